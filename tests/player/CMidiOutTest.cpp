/*
 * Sends messages through CMidiOut and compares what a recording port received with the expected
 * bytes. The wire form tests hand CMidiOut a port directly; the opening and closing tests let it
 * open one from a provider that can have no device or fail to open. The log is held apart from the
 * port, so it stays readable once the output owns or has closed the port.
 */
#include <gtest/gtest.h>

#include "player/CMidiOut.h"
#include "support/RecordingMidiOut.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using Bytes = std::vector<uint8_t>;

struct SendCase {
    const char* name;
    void (*send)(CMidiOut&);
    std::vector<Bytes> expected;
};

TEST(CMidiOutTest, SendsTheMessagesInTheirWireForm) {
    const SendCase cases[] = {
        {"velocity above 127 is sent as 127", [](CMidiOut& out) { out.NoteOn(60, 200, 1); }, {{0x91, 60, 127}}},
        {"note off has velocity 0", [](CMidiOut& out) { out.NoteOff(60, 9); }, {{0x89, 60, 0}}},
        {"program change", [](CMidiOut& out) { out.ProgramChange(24, 3); }, {{0xC3, 24}}},
        {"control change through SendShort", [](CMidiOut& out) { out.SendShort(100, 7, 0xB2); }, {{0xB2, 7, 100}}},
        {"stored system exclusive loses its length byte",
         [](CMidiOut& out) {
             // The 0x05 counts the five bytes after it, 7E to F7. It belongs to the stored form
             // only, so seven bytes go in and six come out.
             const Bytes stored = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
             out.SendLong(stored);
         },
         {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}},
        {"System On", [](CMidiOut& out) { out.SendGmOn(); }, {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto port = std::make_unique<test::CRecordingMidiOut>();
        // Taken before the move below, which leaves port empty.
        const auto log = port->Log();
        CMidiOut out(std::move(port));
        c.send(out);
        EXPECT_EQ(log->Bytes(), c.expected);
    }
}

TEST(CMidiOutTest, AllNotesOffGoesToEverySixteenChannelsInOrder) {
    auto port = std::make_unique<test::CRecordingMidiOut>();
    const auto log = port->Log();
    CMidiOut out(std::move(port));
    out.AllNotesOff();
    const auto messages = log->Messages();
    ASSERT_EQ(messages.size(), 16u);
    for (uint8_t channel = 0; channel < 16; ++channel) {
        EXPECT_EQ(messages[channel].bytes, (Bytes{static_cast<uint8_t>(0xB0 + channel), 0x7B, 0x00}));
    }
}

TEST(CMidiOutTest, NoDeviceIsReportedOnceForItsNoticeAndLeavesASilentOutput) {
    test::CRecordingReportSink reports;
    test::CRecordingMidiProvider none;
    none.names.clear();
    // Shared by first and second, so the second opening adds no report.
    NoDeviceNotice notice;
    {
        CMidiOut first(none, {}, &notice);
        EXPECT_FALSE(first.HasHandle());
        first.NoteOn(60, 100, 0);  // goes nowhere, no crash
        CMidiOut second(none, {}, &notice);
        EXPECT_FALSE(second.HasHandle());
    }
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_TRUE(reports.Has("MDCT", kMdctOpenFailed));

    // Another program's notice (another job) is its own; without one, every opening says it.
    reports.Clear();
    NoDeviceNotice other;
    CMidiOut third(none, {}, &other);
    CMidiOut fourth(none);
    EXPECT_EQ(reports.Reports().size(), 2u);

    // A device that exists but fails to open is said every time.
    reports.Clear();
    test::CRecordingMidiProvider failing;
    failing.openFails = true;
    CMidiOut a(failing, {}, &notice);
    // The notice was already used up by first, yet both openings report: it mutes only the lack of
    // a device.
    CMidiOut b(failing, {}, &notice);
    EXPECT_EQ(reports.Reports().size(), 2u);
}

TEST(CMidiOutTest, CloseResetsTheDeviceAndLaterSendsGoNowhere) {
    test::CRecordingMidiProvider provider;
    CMidiOut out(provider);
    ASSERT_TRUE(out.HasHandle());
    out.Close();
    ASSERT_EQ(provider.Logs().size(), 1u);
    EXPECT_TRUE(provider.Logs().front()->Closed());
    EXPECT_EQ(provider.Logs().front()->Resets(), 1);
    EXPECT_FALSE(out.HasHandle());
    // Nothing is asserted here; the send only has to return without a crash.
    out.NoteOn(60, 100, 0);
}

}  // namespace
}  // namespace tonkura
