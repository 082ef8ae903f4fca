/*
 * Checks the track editing functions against short hand-made tracks whose results can be worked
 * out on paper. Most tests build a track in the Notes form, where a note carries its own duration
 * and a delta counts from the start of the event before, then run an edit and compare fields,
 * deltas or absolute times. The end-of-track event counts as an event, so it is part of the
 * expected counts. Where a report is expected, the recording sink has to exist before the edit
 * runs.
 */
#include <gtest/gtest.h>

#include "TrackBuilders.h"
#include "midi/MidiErrors.h"
#include "midi/TrackEdits.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using test::Control;
using test::End;
using test::Note;

// Copies the payload into a vector so that a comparison covers length and content together.
std::vector<uint8_t> RawOf(const CMidiEvent& event) { return {event.Raw().begin(), event.Raw().end()}; }

TEST(EditTest, Makers) {
    CMidiTrack track;
    AppendGsText(track, 0, "C");
    // The second byte, 0x0A, counts the ten bytes behind it, F7 included. The checksum brings
    // address and text up to a multiple of 128: 0x10 + 0x43 = 83, and 128 - 83 = 45 = 0x2D.
    EXPECT_EQ(RawOf(track[0]),
              (std::vector<uint8_t>{0xF0, 0x0A, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00, 0x43, 0x2D, 0xF7}));
    AppendGsText(track, 0, "p");  // 0x10 + 0x70 = 128: checksum 0
    EXPECT_EQ(track[1].GetByte(10), 0x00);
    // Pitch class 10 in major is B flat with two flats, and -2 is stored as the signed byte 0xFE.
    AppendKeySignature(track, 0, 10, 0);
    EXPECT_EQ(RawOf(track[2]), (std::vector<uint8_t>{0xFE, 0x00}));
    AppendTimeSignature(track, 3, 2);
    // The value packs numerator and real denominator: 3 * 256 + 4 = 772. The argument 2 is the
    // power of two, as in the stored bytes.
    EXPECT_EQ(track[3].value, 772);
    EXPECT_EQ(RawOf(track[3]), (std::vector<uint8_t>{3, 2, 18, 8}));
    AppendGmOn(track);
    EXPECT_EQ(track[4].subKind, kSysExGmOn);
    // 500000 is 0x07A120, stored high byte first.
    AppendTempo(track, 500000);
    EXPECT_EQ(RawOf(track[5]), (std::vector<uint8_t>{0x07, 0xA1, 0x20}));

    test::CRecordingReportSink sink;
    AppendXgText(track, 0, std::string(40, 'a'));
    EXPECT_TRUE(sink.Has("MDTK", kMdtkMetaTooLong));
    // F0, one length byte, six header bytes, the text and F7. The report does not shorten the
    // text: all 40 characters are kept.
    EXPECT_EQ(track[6].length(), 1 + 1 + 6 + 40 + 1);
    // A display text too long for a one-byte length still gets a sound length.
    AppendXgText(track, 0, std::string(200, 'a'));
    // The length is 6 + 200 + 1 = 207, which needs two bytes: 0x81 carries the 128 and the next
    // byte the remaining 79.
    EXPECT_EQ(RawOf(track[7])[1], 0x81);
    EXPECT_EQ(RawOf(track[7])[2], 207 - 128);

    InsertMetaText(track, kMetaTrackName, "");
    // An empty name still leaves a payload of one byte, not an empty one.
    EXPECT_EQ(track[8].length(), 1);
}

TEST(EditTest, TransposeKeepsNotesInRange) {
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 10, 5), Note(0, 120, 5, 1), End(10)});
    // Channel -1 reaches the notes of both channels. 10 - 14 = -4 is below the range and comes
    // back an octave higher as 8, while 120 - 14 = 106 needs no correction.
    Transpose(track, -1, -14);
    EXPECT_EQ(track[0].data1, 8);
    EXPECT_EQ(track[1].data1, 106);
    // With channel 1 given, the note on channel 0 must stay at 8.
    Transpose(track, 1, 20);
    EXPECT_EQ(track[1].data1, 126);
    EXPECT_EQ(track[0].data1, 8);
    track[1].data1 = 120;
    // 120 + 20 = 140, and one octave down is still 128, so two octaves come off: 116. A single
    // correction would not be enough.
    Transpose(track, -1, 20);
    EXPECT_EQ(track[1].data1, 116);
}

TEST(EditTest, QuantizeSnapsDeltasAndCarriesTheRest) {
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(30, 60, 10), Note(34, 62, 10), End(0)});
    // The grids are 96 / 4 = 24 and 96 / 6 = 16 ticks. Tick 30 lies between 24 and 32, and 32 is
    // nearer. The second note was at 64 = 4 * 16 already, so its delta gives back the 2 ticks the
    // first one gained.
    Quantize(track, 4, 6, 96, 0, 0);
    EXPECT_EQ(track[0].delta, 32);
    EXPECT_EQ(track[1].delta, 32);  // 34 - 2 carried = 32, on both grids
}

TEST(EditTest, QuantizeRefusesBadArgumentsWithAReportAndLeavesTheTrack) {
    struct Case {
        const char* name;
        int32_t d1, d2, division;
        int64_t start;
    };
    // Each row breaks one rule. 96 / 192 would be a grid of 0 ticks; -24 is a multiple of 24, so
    // its sign alone refuses it; 24 fits the 24-tick grid but not the 16-tick one.
    const Case cases[] = {
        {"zero grid", 0, 4, 96, 0},       {"negative grid", 4, -2, 96, 0},  {"grid finer than the division", 192, 4, 96, 0},
        {"negative start", 4, 4, 96, -24}, {"start off the first grid", 4, 6, 96, 8}, {"start off the second grid", 4, 6, 96, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CRecordingReportSink reports;
        CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(30, 60, 10), Note(34, 62, 10), End(0)});
        Quantize(track, c.d1, c.d2, c.division, c.start, 0);
        EXPECT_EQ(track[0].delta, 30);
        EXPECT_EQ(track[1].delta, 34);
        // The sink is made anew for each case, so the count shows that a refusal is reported
        // exactly once.
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_TRUE(reports.Has("MDTK", kMdtkInvalidArgument));
    }
}

TEST(EditTest, QuantizeKeepsLaterEventsInPlaceAfterAStrum) {
    // The first note moves up to 32; the one a tick after it cannot go back before it, and
    // what remains of the move must not push the following note off its grid place.
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(30, 60, 10), Note(1, 64, 10), Note(65, 67, 10), End(0)});
    Quantize(track, 4, 6, 96, 0, 0);
    // The second note would need a delta of 1 - 2 = -1 and is held at 0. The third was at 30 + 1 +
    // 65 = 96 and must stay there. The end comes out at 106, where the last note stops.
    EXPECT_EQ(track.AbsoluteTimes(), (std::vector<int64_t>{32, 32, 96, 106}));
}

TEST(EditTest, FixOverlapsEndsTheEarlierNote) {
    for (const bool insertOffs : {true, false}) {
        SCOPED_TRACE(insertOffs);
        CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 100), Note(50, 60, 100), End(200)});
        EXPECT_TRUE(FixOverlaps(track, insertOffs));
        ASSERT_EQ(track.form(), TrackForm::Notes);
        // With note-offs put in, the first note stops at 50 where the same pitch starts again, and
        // the second runs to 100, the old end of the first. Without them the second note is gone
        // and the first keeps its full 100 ticks.
        if (insertOffs) {
            ASSERT_EQ(track.count(), 3);
            EXPECT_EQ(track[0].duration, 50);
            EXPECT_EQ(track[1].duration, 50);
        } else {
            ASSERT_EQ(track.count(), 2);
            EXPECT_EQ(track[0].duration, 100);
        }
    }
}

TEST(EditTest, SwingMovesTheSecondEighth) {
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 40), Note(48, 62, 40), End(48)});
    // The offbeat moves from half to two thirds of the 96-tick beat, 48 to 64. The end stays at
    // 96, so its delta has to shrink by the same 16 ticks.
    Swing(track, 96);
    EXPECT_EQ(track.AbsoluteTimes(), (std::vector<int64_t>{0, 64, 96}));
}

TEST(EditTest, TopNotesOnlyKeepsTheHighest) {
    CMidiTrack track = test::MakeTrack(
        TrackForm::Notes, {Note(0, 60, 96), Note(0, 64, 96), Note(0, 67, 96), Note(48, 72, 96), End(100)});
    // Of the chord at tick 0 just 67 remains, and it is cut to 48 ticks because the higher 72
    // starts there.
    TopNotesOnly(track, kNoChannel);
    ASSERT_EQ(track.count(), 3);
    EXPECT_EQ(track[0].data1, 67);
    EXPECT_EQ(track[0].duration, 48);
    EXPECT_EQ(track[1].data1, 72);
}

TEST(EditTest, LegatoAndBendRange) {
    // Controllers 101 and 100 at zero select the bend range, and controller 6 then sets it, here
    // to two semitones.
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Control(0, 101, 0), Control(0, 100, 0), Control(0, 6, 2),
                                                          Note(0, 60, 10), Note(100, 62, 10), End(500)});
    Legato(track, 384);
    EXPECT_EQ(track[3].duration, 100);
    // The last note has no successor to reach; it gets the limit of 384, although the end is 500
    // ticks away.
    EXPECT_EQ(track[4].duration, 384);
    EXPECT_EQ(BendRange(track), 2);
    ClearBendRangeData(track);
    // One event goes, from six to five: the data entry. Without it BendRange falls back to 12, so
    // the positions checked below, not the value, prove that the later insert took place.
    EXPECT_EQ(track.count(), 5);
    EXPECT_EQ(BendRange(track), 12);
    InsertBendRange(track, 12);
    EXPECT_EQ(BendRange(track), 12);
    // behind everything at tick 0, the first note included
    EXPECT_EQ(track[5].subKind, 6u);
    EXPECT_EQ(track[5].value, 12);
    EXPECT_TRUE(track[6].Is(EventKind::Note));
}

// BendsToNotes takes velocities from the same function, so a change here also alters the notes it
// makes.
TEST(EditTest, Decay) {
    EXPECT_EQ(Decay(100, 3), 72);
    EXPECT_EQ(Decay(100, 7), 100);
    EXPECT_EQ(Decay(100, 0), 100);
}

TEST(EditTest, BendsBecomeNotes) {
    CMidiEvent up(50);
    up.kind = EventKind::PitchBend;
    up.channel = 0;
    // A full upward bend is 8191 above the centre, so with a range of 12 one semitone is 8191 / 12
    // = 682 and two are 1364.
    up.SetBend14(kBendCentre + 2 * (8191 / 12));  // two semitones with a range of 12
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 100), up, End(100)});
    // The bend at tick 50 splits the note: 60 sounds for 50 ticks and 62 for the other 50. The
    // bend itself disappears, and the end stays at 150.
    BendsToNotes(track, 12);
    ASSERT_EQ(track.count(), 3);
    EXPECT_EQ(track[0].data1, 60);
    EXPECT_EQ(track[0].duration, 50);
    EXPECT_EQ(track[1].data1, 62);
    EXPECT_EQ(track[1].duration, 50);
    EXPECT_EQ(track[1].velocity, Decay(100, 2));
    EXPECT_EQ(track.AbsoluteTimes(), (std::vector<int64_t>{0, 50, 150}));
}

TEST(EditTest, ExpressionSwellAfterALongNote) {
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 96), Note(192, 62, 10), End(10)});
    ExpressionSwell(track, 48, 4);
    // Two notes, the end and four expression events: the 10-tick note gets none.
    ASSERT_EQ(track.count(), 7);
    const std::vector<int64_t> times = track.AbsoluteTimes();
    const int32_t values[] = {103, 111, 119, 127};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(track[1 + k].subKind, 11u);
        EXPECT_EQ(track[1 + k].value, values[k]);
        // Four steps over 48 ticks lie 12 apart, starting with the note itself.
        EXPECT_EQ(times[static_cast<size_t>(1 + k)], 12 * k);
    }
    EXPECT_EQ(times[5], 192);
}

TEST(EditTest, GlidesAndModulation) {
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 192), Note(192, 64, 192), End(192)});
    DelayedModulation(track, 96);
    // modulation 0, note, modulation 127 at 96, modulation 0, note, modulation 127, end
    ASSERT_EQ(track.count(), 7);
    EXPECT_EQ(track.AbsoluteTimes(), (std::vector<int64_t>{0, 0, 96, 192, 192, 288, 384}));
    EXPECT_EQ(track[2].value, 127);

    CMidiTrack glide = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 192, 2), Note(192, 62, 192, 2), End(192)});
    Glides(glide, 24, 8, 12);
    int bends = 0;
    for (const CMidiEvent& event : glide.Events()) bends += event.Is(EventKind::PitchBend) ? 1 : 0;
    // centre before each note, 8 towards the next note, 8 falling at the end, one last centre
    EXPECT_EQ(bends, 2 + 8 + 8 + 1);
    const std::vector<int64_t> times = glide.AbsoluteTimes();
    EXPECT_EQ(times[2], 168);
    // Two semitones are 682 * 2 = 1364, and one of eight steps is 170 above the centre. The glide
    // starts at 192 - 24 = 168.
    EXPECT_EQ(glide[3].GetBend14(), kBendCentre + 682 * 2 / 8);
    EXPECT_TRUE(glide.Last().IsEndOfTrack());
    EXPECT_EQ(times.back(), 384);
}

TEST(EditTest, RemapChannelRewritesGsPartAddresses) {
    CMidiTrack track;
    CMidiEvent part;
    part.kind = EventKind::SysEx;
    const uint8_t rhythm[] = {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7};
    part.SetData(rhythm, sizeof rhythm);
    // The channel comes from the classification, which needs the bytes in place; RemapChannel is
    // tested on an event that already knows its channel.
    ClassifySysExEvent(part);
    ASSERT_EQ(part.channel, 10);
    track.Append(part);
    track.Append(Control(0, 7, 100, 10));
    track.Append(End(0));
    RemapChannel(track, 10, 9);
    EXPECT_EQ(track[0].channel, 9);
    // Channel 9 lives in part block 0, so the address byte turns from 0x1A to 0x10, not to 0x19.
    EXPECT_EQ(track[0].GetByte(7), 0x10);
    // The changed address needs a new checksum: the sum is 103, giving 25. The outer remainder
    // turns 128 into 0.
    EXPECT_EQ(track[0].GetByte(10), (128 - (0x40 + 0x10 + 0x15 + 0x02) % 128) % 128);
    EXPECT_EQ(track[1].channel, 9);
}

TEST(EditTest, ThinBendsKeepsPeaksAndValleys) {
    auto bend = [](int32_t delta, int32_t value) {
        CMidiEvent event(delta);
        event.kind = EventKind::PitchBend;
        event.channel = 0;
        event.SetBend14(value);
        return event;
    };
    CMidiTrack track = test::MakeTrack(TrackForm::Events, {bend(0, 8192), bend(10, 9000), bend(10, 10000),
                                                           bend(10, 9000), bend(10, 9000), End(10)});
    ThinBends(track);
    std::vector<int32_t> values;
    for (const CMidiEvent& event : track.Events()) {
        if (event.Is(EventKind::PitchBend)) values.push_back(event.GetBend14());
    }
    // The 9000 on the way up is dropped and the peak of 10000 stays; of the two equal values after
    // it one remains. The deltas of dropped events must move on to later ones, or the total would
    // fall below 50.
    EXPECT_EQ(values, (std::vector<int32_t>{8192, 10000, 9000}));
    EXPECT_EQ(track.TotalTicks(), 50);
}

}  // namespace
}  // namespace tonkura
