/*
 * Compares what tracks and songs write with the exact bytes of a standard MIDI file, and checks
 * that a save which fails leaves both the song and the file on disk as they were. Single events go
 * through ChunkBody, which serialises one track and cuts off the chunk header; whole songs go
 * through Serialize or Save. Serialize needs a song converted with ToEvents first, while Save
 * takes one in Notes state and leaves it so.
 */
#include <gtest/gtest.h>

#include "MidiFileBuilder.h"
#include "TrackBuilders.h"
#include "midi/CMidiFormat0.h"
#include "midi/CMidiFormat1.h"
#include "midi/MidiErrors.h"
#include "midi/MidiFileReader.h"
#include "support/RecordingReportSink.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

using test::Bytes;
using test::End;

// Takes the track by value, so setting the form does not touch the caller's. The first eight bytes
// are the MTrk tag and the chunk length. A shorter result gives an empty body, so the comparison
// fails without reading past the end.
Bytes ChunkBody(CMidiTrack track) {
    track.SetForm(TrackForm::Events);
    std::vector<uint8_t> out;
    EXPECT_TRUE(track.SerializeTo(out));
    return out.size() >= 8 ? Bytes(out.begin() + 8, out.end()) : Bytes();
}

TEST(WriterTest, OneEmptyTrackIsTwentySixBytes) {
    CMidiFormat0 song;
    song.track().Append(End(0));
    song.SetDivision(96);
    song.ToEvents();
    ASSERT_TRUE(song.Serialize());
    // 14 bytes of file header and 12 of track chunk, 8 of them its own header and 4 the end event.
    const Bytes expected = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                            'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(Bytes(song.Data().begin(), song.Data().end()), expected);
    EXPECT_EQ(song.state(), SongState::Bytes);
}

TEST(WriterTest, EventBytes) {
    CMidiEvent tempo = test::Meta(0, kMetaTempo);
    tempo.value = 500000;
    CMidiEvent text = test::Meta(0, kMetaText);
    const Bytes longText(200, 'a');
    text.SetData(longText);
    CMidiEvent bend(0);
    bend.kind = EventKind::PitchBend;
    bend.channel = 2;
    // 8192 is 64 * 128 + 0. The low seven bits are written first, which gives 0x00 0x40 below.
    bend.SetBend14(8192);

    struct Case {
        const char* name;
        CMidiEvent event;
        Bytes expected;
    };
    // Deltas are written seven bits to a byte, with the high bit set on all but the last. 200 is 1
    // * 128 + 72, so 0x81 0x48; 16384 is 128 squared and needs three bytes, 2097152 is 128 cubed
    // and needs four.
    const Case cases[] = {
        {"delta 200", test::On(200, 60, 100, 1), {0x81, 0x48, 0x91, 0x3C, 0x64}},
        {"delta 16384", test::On(16384, 60), {0x81, 0x80, 0x00, 0x90, 0x3C, 0x64}},
        {"delta past three bytes", test::On(2097152, 60), {0x81, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x64}},
        {"note off at velocity 64", test::Off(0, 60, 15), {0x00, 0x8F, 0x3C, 0x40}},
        {"tempo", tempo, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
        {"pitch bend", bend, {0x00, 0xE2, 0x00, 0x40}},
        {"control", test::Control(0, 7, 100, 3), {0x00, 0xB3, 0x07, 0x64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMidiTrack track;
        track.Append(c.event);
        track.Append(End(0));
        Bytes expected = c.expected;
        expected.insert(expected.end(), {0x00, 0xFF, 0x2F, 0x00});
        EXPECT_EQ(ChunkBody(track), expected);
    }
    // A meta payload of 128 bytes or more gets a length of two bytes.
    test::CRecordingReportSink sink;
    CMidiTrack track;
    track.Append(text);
    track.Append(End(0));
    const Bytes body = ChunkBody(track);
    ASSERT_GE(body.size(), 5u);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 5), (Bytes{0x00, 0xFF, 0x01, 0x81, 0x48}));
    // Delta, 0xFF, type and the two length bytes make 5, then come the 200 characters and the 4
    // bytes of the end event.
    EXPECT_EQ(body.size(), 5u + 200u + 4u);
    // The report is a warning here: the text is still written in full.
    EXPECT_TRUE(sink.Has("MDTK", kMdtkEventTooLarge));
}

TEST(WriterTest, EventsWithoutAFileFormAreLeftOutWithTheirTimeKept) {
    test::CRecordingReportSink sink;
    CMidiTrack track;
    track.Append(test::On(10, 60, 100, 16));
    CMidiEvent unknown(5);
    track.Append(unknown);
    track.Append(test::On(7, 62));
    track.Append(End(0));
    // The two events left out pass their time on: 10 + 5 + 7 = 22, which is 0x16, so the remaining
    // note keeps its absolute time.
    EXPECT_EQ(ChunkBody(track), (Bytes{0x16, 0x90, 0x3E, 0x64, 0x00, 0xFF, 0x2F, 0x00}));
    EXPECT_TRUE(sink.Has("MDTK", kMdtkBadChannel));
    EXPECT_TRUE(sink.Has("MDTK", kMdtkUndefinedEvent));
}

TEST(WriterTest, TrackWithoutEndIsNotWritten) {
    test::CRecordingReportSink sink;
    CMidiTrack track;
    track.Append(test::On(0, 60));
    track.SetForm(TrackForm::Events);
    const Status written = track.Serialize();
    // A missing end comes back as a failed status; no end event is added on the quiet, and the
    // form stays Events.
    ASSERT_FALSE(written);
    EXPECT_EQ(written.report().code, kMdtkInternal);
    EXPECT_EQ(track.form(), TrackForm::Events);
}

TEST(WriterTest, ASongThatDoesNotFitIsNeitherWrittenNorSaved) {
    test::CTemporaryFolder folder;
    // Stands for an earlier save. Its three bytes must survive both failed saves below.
    folder.Write("old.mid", {1, 2, 3});
    test::CRecordingReportSink sink;
    // Tracks of 600 bytes each (song capacity 1200): 70 notes of ten bytes do not fit.
    CMidiTrack track(600);
    for (int i = 0; i < 70; ++i) track.Append(test::Note(200, 60, 150));
    track.Append(End(0));
    track.SetForm(TrackForm::Notes);
    CMidiFormat1 song(std::span<const CMidiTrack>(&track, 1), 96, 1200);
    const Status saved = song.Save(folder.File("old.mid"));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.report().code, kMdtkAppendFailed);
    EXPECT_EQ(folder.Read("old.mid"), (Bytes{1, 2, 3}));
    // The failed save leaves the song in Notes state with its 70 notes and the end, so it can
    // still be edited.
    EXPECT_EQ(song.state(), SongState::Notes);
    EXPECT_EQ(song.track(0).count(), 71);

    // Three tracks of 572 bytes that fit alone but not together.
    sink.Clear();
    CMidiTrack small(1200);
    for (int i = 0; i < 70; ++i) small.Append(test::Note(10, 60, 5));
    small.Append(End(0));
    small.SetForm(TrackForm::Notes);
    const CMidiTrack three[] = {small, small, small};
    // Three times 572 is 1716, more than the 1200 the song may hold. The limit broken is the
    // song's and not a track's, hence an M1DT code where the first case gives an MDTK one.
    CMidiFormat1 pair(three, 96, 1200);
    const Status pairSaved = pair.Save(folder.File("old.mid"));
    ASSERT_FALSE(pairSaved);
    EXPECT_EQ(pairSaved.report().code, kM1dtDataTooLarge);
    // Failures are the caller's to say.
    EXPECT_TRUE(sink.Reports().empty());
    EXPECT_EQ(folder.Read("old.mid"), (Bytes{1, 2, 3}));
}

TEST(WriterTest, SavedSongReadsBackTheSame) {
    test::CTemporaryFolder folder;
    CMidiTrack conductor;
    CMidiEvent tempo = test::Meta(0, kMetaTempo);
    tempo.value = 600000;
    conductor.Append(tempo);
    // Three bytes of seven bits reach 2,097,151, so this delta takes four.
    conductor.Append(End(3000000));  // a delta past three bytes
    conductor.SetForm(TrackForm::Notes);
    CMidiTrack part;
    part.Append(test::Note(0, 60, 96, 1));
    part.Append(test::Note(96, 64, 48, 1));
    part.Append(End(0));
    part.SetForm(TrackForm::Notes);
    const CMidiTrack tracks[] = {conductor, part};
    CMidiFormat1 song(tracks, 96);
    song.EnsureMasterVolume(false);
    ASSERT_TRUE(song.Save(folder.File("song.mid")));
    // Save returns the song to Notes state, so the timelines below compare notes with notes.
    EXPECT_EQ(song.state(), SongState::Notes);

    CMidiFormat1 read;
    ASSERT_TRUE(read.ReadFromFile(folder.File("song.mid")));
    ASSERT_EQ(read.trackCount(), 2);
    EXPECT_EQ(test::Timeline(read.track(0)), test::Timeline(song.track(0)));
    EXPECT_EQ(test::Timeline(read.track(1)), test::Timeline(song.track(1)));
    EXPECT_EQ(read.track(0).Last().delta, 3000000);
    EXPECT_EQ(read.track(1)[0].kind, EventKind::SysEx);
    // The volume added before saving is still recognised as one after reading, not just as some
    // SysEx.
    EXPECT_EQ(read.track(1)[0].subKind, kSysExMasterVolume);
}

}  // namespace
}  // namespace tonkura
