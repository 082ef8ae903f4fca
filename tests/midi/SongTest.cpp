/*
 * Moves whole songs between one merged track and separate tracks, and checks the properties a song
 * works out from its tracks: master volume, measure length and leading rests. CMidiFormat1 merges
 * into a CMidiFormat0, and is built from one to split it by channel. Expected values are absolute
 * ticks, so time lost or added while events change tracks shows up. Reports are caught by a sink
 * that has to exist before the call that gives them.
 */
#include <gtest/gtest.h>

#include "TrackBuilders.h"
#include "midi/CMidiFormat0.h"
#include "midi/CMidiFormat1.h"
#include "midi/MidiErrors.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using test::Control;
using test::End;
using test::Note;

TEST(SongTest, MergeInterleavesEventsOfOneTickTrackByTrack) {
    const CMidiTrack tracks[] = {
        test::MakeTrack(TrackForm::Notes, {Control(0, 1, 1), Control(0, 2, 1), Control(96, 3, 1), End(0)}),
        test::MakeTrack(TrackForm::Notes, {Control(0, 11, 1), End(0)}),
    };
    CMidiFormat1 song(tracks, 480);
    CMidiFormat0 merged;
    song.MergeInto(merged);
    EXPECT_EQ(merged.division(), 480);
    const CMidiTrack& track = merged.track();
    ASSERT_EQ(track.count(), 5);
    // At tick 0 the tracks take turns: 1 from the first, 11 from the second, then 2 from the first
    // again. Appending track by track would give 1, 2, 11.
    const uint32_t order[] = {1, 11, 2, 3};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(track[i].subKind, order[i]);
    // Six events went in and five come out, because the two track ends become one.
    EXPECT_EQ(track.AbsoluteTimes(), (std::vector<int64_t>{0, 0, 0, 96, 96}));
    EXPECT_TRUE(track.Last().IsEndOfTrack());

    test::CRecordingReportSink sink;
    CMidiFormat1 none;
    none.MergeInto(merged);
    EXPECT_TRUE(sink.Has("MDTK", kMdtkMergeNoTracks));
}

TEST(SongTest, MergeKeepsTheLatestEnd) {
    const CMidiTrack tracks[] = {
        test::MakeTrack(TrackForm::Notes, {Note(0, 60, 96), End(500)}),
        test::MakeTrack(TrackForm::Notes, {Note(100, 62, 96, 1), End(10)}),
    };
    CMidiFormat1 song(tracks, 96);
    CMidiFormat0 merged;
    song.MergeInto(merged);
    // The second track ends at 110 and the first at 500, so the merged end stands at 500.
    EXPECT_EQ(merged.track().AbsoluteTimes(), (std::vector<int64_t>{0, 100, 500}));
}

TEST(SongTest, SplitSortsByChannel) {
    CMidiFormat0 song;
    song.SetDivision(96);
    CMidiEvent sysex(0);
    sysex.kind = EventKind::SysEx;
    const uint8_t gmOn[] = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    sysex.SetData(gmOn, sizeof gmOn);
    song.track().Append(sysex);
    song.track().Append(test::Meta(0, kMetaTempo));
    song.track().Append(Note(10, 60, 5, 0));
    song.track().Append(Note(10, 62, 5, 9));
    song.track().Append(End(20));
    CMidiFormat1 split(song);
    // One track for events without a channel and one for each of the 16 channels; channel c goes
    // to track c + 1.
    ASSERT_EQ(split.trackCount(), 17);
    EXPECT_EQ(split.division(), 96);
    EXPECT_TRUE(split.track(0)[0].IsMeta(kMetaTempo));
    // The SysEx event has no channel, yet it goes to the first channel track and not to track 0
    // with the tempo.
    EXPECT_EQ(split.track(1)[0].kind, EventKind::SysEx);
    EXPECT_EQ(split.track(1)[1].data1, 60);
    EXPECT_EQ(split.track(1)[1].delta, 10);
    EXPECT_EQ(split.track(10)[0].data1, 62);
    // The note stands at 10 + 10 in the source. Its new track has nothing before it, so the delta
    // grows to 20.
    EXPECT_EQ(split.track(10)[0].delta, 20);
    for (const CMidiTrack& track : split.tracks()) {
        EXPECT_TRUE(track.Last().IsEndOfTrack());
        // Channel tracks without a note also run to the common end at 10 + 10 + 20.
        EXPECT_EQ(track.TotalTicks(), 40);
    }
}

TEST(SongTest, MasterVolumeIsEnsuredOnTheFirstChannelTrack) {
    const CMidiTrack tracks[] = {
        test::MakeTrack(TrackForm::Notes, {test::Meta(0, kMetaTempo), End(0)}),
        test::MakeTrack(TrackForm::Notes, {Note(5, 60, 10, 2), End(0)}),
    };
    test::CRecordingReportSink sink;
    CMidiFormat1 song(tracks, 96);
    song.EnsureMasterVolume(true);
    EXPECT_TRUE(sink.Has("M1DT", kM1dtMasterVolumeAdded));
    // Track 0 holds no channel event, so the volume goes to the front of track 1. With delta 0 it
    // leaves the note's delta of 5 unchanged.
    const CMidiEvent& volume = song.track(1)[0];
    EXPECT_EQ(std::vector<uint8_t>(volume.Raw().begin(), volume.Raw().end()),
              (std::vector<uint8_t>{0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7}));
    EXPECT_EQ(volume.delta, 0);
    EXPECT_EQ(song.track(1)[1].delta, 5);
    EXPECT_EQ(song.track(1).MasterVolume(), 127);

    sink.Clear();
    // Both copies already carry the volume added above, which is what brings the second report.
    const CMidiTrack twice[] = {song.track(1), song.track(1)};
    CMidiFormat1 doubled(twice, 96);
    doubled.EnsureMasterVolume(true);
    EXPECT_TRUE(sink.Has("M1DT", kM1dtSeveralMasterVolumes));
}

TEST(SongTest, MeasuresAndLeadingRests) {
    CMidiFormat0 song;
    song.SetDivision(96);
    EXPECT_EQ(song.MeasureTicks(), 384);
    song.SetDivision(480);
    // With no time signature set, the length stays 384 although the division has changed.
    EXPECT_EQ(song.MeasureTicks(), 384);
    // The numerator sits above the low byte and the denominator in it. At 480 ticks a quarter, 3/4
    // gives 3 * 480 and 6/8 gives 6 * 240, both 1440.
    song.SetTimeSignature(3 * 256 + 4);
    EXPECT_EQ(song.MeasureTicks(), 1440);
    song.SetTimeSignature(6 * 256 + 8);
    EXPECT_EQ(song.MeasureTicks(), 1440);

    song.SetTimeSignature(4 * 256 + 4);
    song.SetDivision(96);
    song.track().Append(Control(0, 7, 100));
    song.track().Append(Note(800, 60, 10));
    song.track().Append(End(10));
    // Whole measures are removed: 800 ticks hold two measures of 384, so 768 go and the note lands
    // on 32. The control at tick 0 stays where it is.
    EXPECT_EQ(song.SkipLeadingRests(), 768);
    EXPECT_EQ(song.track().AbsoluteTimes(), (std::vector<int64_t>{0, 32, 42}));
}

TEST(SongTest, WrongStateIsReported) {
    test::CRecordingReportSink sink;
    CMidiFormat0 song;
    song.ToNotes();
    EXPECT_FALSE(song.Serialize());
    EXPECT_TRUE(sink.Has("M0DT", kM0dtWrongState));
    CMidiFormat1 song1;
    song1.ToNotes();
    EXPECT_FALSE(song1.Serialize());
    EXPECT_TRUE(sink.Has("M1DT", kM1dtWrongState));
}

}  // namespace
}  // namespace tonkura
