/*
 * Pins the byte-level conversions for MIDI data: tempo, variable-length numbers, time signatures,
 * port names and a 128-byte prefix. Tempo values that cannot be converted give 0 and a report.
 */
#include <gtest/gtest.h>

#include "common/GeneralErrors.h"
#include "common/MidiBytes.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

TEST(MidiBytesTest, TempoConversions) {
    EXPECT_EQ(BpmFromTempo(500000), 120u);
    EXPECT_EQ(TempoFromBpm(120), 500000u);
    // 60,000,000 / 7 is 8,571,428; the result is cut to whole thousands.
    EXPECT_EQ(TempoFromBpm(7), 8571000u);
    test::CRecordingReportSink sink;
    EXPECT_EQ(BpmFromTempo(999), 0u);
    EXPECT_EQ(TempoFromBpm(0), 0u);
    EXPECT_TRUE(sink.Has("GENE", kGeneBpmConversion));
    EXPECT_TRUE(sink.Has("GENE", kGeneTempoConversion));
}

TEST(MidiBytesTest, VariableLengthNumbers) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    // Seven bits go in each byte, highest first, with the top bit set on all but the last: 128 is
    // 1 * 128 + 0, so 0x81 0x00.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x81, 0x80, 0x00}},
        {2097151, {0xFF, 0xFF, 0x7F}},
        {2097152, {0x81, 0x80, 0x80, 0x00}},  // deltas past three bytes still encode
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<uint8_t> out;
        EXPECT_EQ(AppendVariableLength(out, c.value), c.bytes.size());
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(MidiBytesTest, TimeSignatureAndPortNamesAndPrefix) {
    // 0x304 is 3 over 4. The denominator is stored as a power of two, so 4 becomes 2 and 8 becomes
    // 3.
    EXPECT_EQ(TimeSignatureBytes(0x304), (std::array<uint8_t, 4>{3, 2, 18, 8}));
    EXPECT_EQ(TimeSignatureBytes(0x608), (std::array<uint8_t, 4>{6, 3, 18, 8}));
    EXPECT_TRUE(IsPortBName("Roland SC-88 B"));
    EXPECT_FALSE(IsPortBName("Roland SC-88 A"));

    std::vector<uint8_t> data(128, 0);
    for (char c : std::string("MThd!")) data.push_back(static_cast<uint8_t>(c));
    std::vector<uint8_t> other = data;
    EXPECT_FALSE(RemovePrefix128(other, "MTrk"));
    EXPECT_TRUE(RemovePrefix128(data, "MThd"));
    EXPECT_EQ(data.size(), 5u);
    // Only two bytes follow the prefix, too few for the tag.
    std::vector<uint8_t> shortData(130, 0);
    EXPECT_FALSE(RemovePrefix128(shortData, "MThd"));
}

}  // namespace
}  // namespace tonkura
