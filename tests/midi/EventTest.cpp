/*
 * Checks a single MIDI event on its own: how a bend is split into two data bytes, how the payload
 * is stored, copied, moved and grown, and how a system exclusive message is turned into a code, a
 * channel and a value. Out-of-range access and oversized data are reported through the sink, yet
 * the event stays usable. Classification reads the payload, so kind and data are set before it is
 * called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "midi/CMidiEvent.h"
#include "midi/MidiErrors.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

// The value field holds the upper seven bits and data1 the lower seven: 8192 = 64 * 128 + 0. A
// value outside 0 to 16383 is moved to the nearer limit, and the false result tells the caller so.
TEST(EventTest, BendStoresSevenBitHalvesAndClamps) {
    CMidiEvent event;
    EXPECT_TRUE(event.SetBend14(kBendCentre));
    EXPECT_EQ(event.GetBend14(), 8192);
    EXPECT_EQ(event.value, 64);
    EXPECT_EQ(event.data1, 0);
    EXPECT_FALSE(event.SetBend14(16384));
    EXPECT_EQ(event.GetBend14(), 16383);
    EXPECT_FALSE(event.SetBend14(-5));
    EXPECT_EQ(event.GetBend14(), 0);
}

TEST(EventTest, BytesAreOwnedAndFollowedByZeros) {
    test::CRecordingReportSink sink;
    const std::vector<uint8_t> text = {'a', 'b', 'c'};
    CMidiEvent event;
    event.SetData(text);
    EXPECT_EQ(event.Text(), "abc");
    // Eight zero bytes follow the three of text, so index 10 is the last that reads without a
    // report. Index 11 gives 0 as well, but is reported.
    EXPECT_EQ(event.GetByte(3 + 7), 0);  // inside the zero tail
    EXPECT_TRUE(sink.Reports().empty());
    EXPECT_EQ(event.GetByte(3 + 8), 0);
    EXPECT_TRUE(sink.Has("MUEV", kMuevBadDataAccess));

    CMidiEvent copy(event);
    // Writing to the copy must not reach the original, or two events would share one payload.
    copy.SetByte(0, 'x');
    EXPECT_EQ(event.Text(), "abc");
    EXPECT_EQ(copy.Text(), "xbc");

    // Long payloads leave the event's own room; copies and moves keep them intact.
    std::vector<uint8_t> large(300, 'z');
    sink.Clear();
    event.SetData(large);
    // The report is a notice, not a refusal: the 300 bytes are stored whole, as the move below
    // shows.
    EXPECT_TRUE(sink.Has("MUEV", kMuevDataTooLarge));
    CMidiEvent moved(std::move(event));
    EXPECT_EQ(moved.length(), 300);
    EXPECT_EQ(moved.Text().size(), 300u);
    // The target holds a short payload at this point, so assignment has to replace it with one of
    // another size.
    copy = moved;
    EXPECT_EQ(copy.Raw()[299], 'z');
    copy.SetByte(400, 1);  // grows
    // Index 400 makes the payload 401 bytes long, and the old last byte at 299 must survive the
    // growth.
    EXPECT_EQ(copy.length(), 401);
    EXPECT_EQ(copy.GetByte(299), 'z');

    sink.Clear();
    CMidiEvent target;
    target.CopyFrom(nullptr);
    EXPECT_TRUE(sink.Has("MDEV", kMdevCopyFromNothing));
}

TEST(EventTest, SysExClassification) {
    struct Case {
        const char* name;
        std::vector<uint8_t> raw;
        uint32_t code;
        int32_t channel;
        int32_t value;
    };
    // In the GS rows the address is at bytes 6 to 8 and the value at byte 9. A part block is the
    // low half of byte 7: block 0 is channel 9, blocks 1 to 9 are one channel lower, so 0x43 gives
    // channel 2, and block 10 stays 10. Some rows carry 0x00 where the checksum belongs and still
    // get their code, so the address decides. The universal and the GS master volume share code 1.
    const Case cases[] = {
        {"universal master volume", {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7}, 1, kNoChannel, 0x64},
        {"GS master volume", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x04, 0x50, 0x6C, 0xF7}, 1, kNoChannel,
         0x50},
        {"GM on", {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 9, kNoChannel, 0},
        {"rhythm part block 0 is channel 9",
         {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x10, 0x15, 0x02, 0x19, 0xF7}, 18, 9, 2},
        {"rhythm part block 1 is channel 0",
         {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 0x00, 0x1A, 0xF7}, 18, 0, 0},
        {"rhythm part block 10 stays", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7}, 18,
         10, 2},
        {"other part parameter keeps its value",
         {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x16, 0x05, 0x00, 0xF7}, 0, kNoChannel, 5},
        {"system mode", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x00, 0x00, 0x7F, 0x00, 0x01, 0xF7}, 19, kNoChannel, 0},
        {"reverb 30", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7}, 20, kNoChannel, 4},
        {"chorus 37", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x37, 0x01, 0x07, 0xF7}, 32, kNoChannel, 1},
        {"3F is 40", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x3F, 0x01, 0x00, 0xF7}, 40, kNoChannel, 1},
        {"36 is none", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x36, 0x01, 0x00, 0xF7}, 0, kNoChannel, 0},
        {"5A", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x5A, 0x03, 0x00, 0xF7}, 64, kNoChannel, 3},
        {"02 03", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x02, 0x03, 0x07, 0x00, 0xF7}, 68, kNoChannel, 7},
        {"part 4p 20", {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x43, 0x20, 0x09, 0x00, 0xF7}, 69, 2, 9},
        {"master balance", {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x02, 0x00, 0x40, 0xF7}, 40, kNoChannel, 0x40},
        {"voice data", {0xF0, 0x07, 0x43, 0x79, 0x06, 0x7F, 0x01, 0x02, 0xF7}, 127, kNoChannel, 0},
        {"short message", {0xF0, 0x03, 0x41, 0x10, 0xF7}, 0, kNoChannel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMidiEvent event;
        event.kind = EventKind::SysEx;
        event.SetData(c.raw);
        ClassifySysExEvent(event);
        EXPECT_EQ(event.subKind, c.code);
        EXPECT_EQ(event.channel, c.channel);
        EXPECT_EQ(event.value, c.value);
    }
}

}  // namespace
}  // namespace tonkura
