/*
 * Feeds byte images to the track reader and to the format 0 and format 1 songs, and checks both
 * what is read and what is reported. Tests of single events call ReadTrackChunks directly and see
 * the track in the Events form; the song classes go further, to the Notes form with durations.
 * Damaged input is expected to give a returned refusal or a report during reading, and to leave
 * the song in a state that can be worked with.
 */
#include <gtest/gtest.h>

#include "MidiFileBuilder.h"
#include "TrackBuilders.h"
#include "common/GeneralErrors.h"
#include "midi/CMidiFormat0.h"
#include "midi/CMidiFormat1.h"
#include "midi/MidiErrors.h"
#include "midi/MidiFileReader.h"
#include "support/RecordingReportSink.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

using test::Bytes;
using test::Concat;
using test::Format0File;
using test::Header;
using test::Timed;
using test::Timeline;
using test::Track;

// The events of the one track chunk in these bytes, in the Events form.
CMidiTrack ReadOneTrack(const Bytes& file) {
    std::vector<CMidiTrack> tracks;
    // 14 is the size of the file header, an 8-byte chunk head and 6 bytes of data, so reading
    // starts at the first track chunk. The file must have no prefix.
    ReadTrackChunks(file, 14, 1, kStandardCapacity, tracks);
    EXPECT_EQ(tracks.size(), 1u);
    // The check above does not stop the test, so an empty result needs its own way out.
    return tracks.empty() ? CMidiTrack() : std::move(tracks.front());
}

TEST(ReaderTest, RunningStatusAndNoteOnZero) {
    // The second and third messages have no status byte and run on 0x90. The second has velocity 0
    // and must read as a note-off at 16; the last note ends at 16 + 32 = 48.
    const Bytes file = Format0File({0x00, 0x90, 0x3C, 0x64, 0x10, 0x3C, 0x00, 0x00, 0x3E, 0x50, 0x20, 0x80, 0x3E, 0x40});
    const CMidiTrack track = ReadOneTrack(file);
    const std::vector<Timed> expected = {{0, EventKind::NoteOn, 60, 0},
                                         {16, EventKind::NoteOff, 60, 0},
                                         {16, EventKind::NoteOn, 62, 0},
                                         {48, EventKind::NoteOff, 62, 0},
                                         {48, EventKind::Meta, -1, 0}};
    EXPECT_EQ(Timeline(track), expected);
}

TEST(ReaderTest, PrefixedFileReadsLikeThePlainOne) {
    const Bytes plain = Format0File({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40});
    // 128 bytes in front of the MThd tag must be skipped, with the same events as a result.
    Bytes prefixed(128, 0x20);
    prefixed.insert(prefixed.end(), plain.begin(), plain.end());
    CMidiFormat0 a;
    CMidiFormat0 b;
    ASSERT_TRUE(a.ReadFromBytes(plain));
    ASSERT_TRUE(b.ReadFromBytes(prefixed));
    EXPECT_EQ(Timeline(a.track()), Timeline(b.track()));
    EXPECT_EQ(b.division(), 96);
    EXPECT_EQ(b.state(), SongState::Notes);
    EXPECT_EQ(b.track()[0].duration, 96);
}

TEST(ReaderTest, MetaEvents) {
    test::CRecordingReportSink sink;
    const Bytes file = Format0File({
        0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08,  // 6/8
        0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00,        // tempo 0
        0x00, 0xFF, 0x09, 0x02, 'S', 'C',                // device name, read as instrument name
        0x00, 0xFF, 0x20, 0x01, 0x05,                    // channel prefix keeps its value
        0x00, 0xFF, 0x21, 0x01, 0x00,                    // port: not kept
        0x00, 0xFF, 0x05, 0x00,                          // empty lyric
        0x00, 0xFF, 0x58, 0x04, 0x00, 0x02, 0x18, 0x08,  // numerator 0
    });
    const CMidiTrack track = ReadOneTrack(file);
    // Seven meta events are in the data and the port is dropped, which leaves six and the
    // end-of-track.
    ASSERT_EQ(track.count(), 7);
    EXPECT_EQ(track[0].value, 6 * 256 + 8);
    // A tempo of 0 is replaced by 500000, which is 120 beats a minute, and reported.
    EXPECT_EQ(track[1].value, 500000);
    EXPECT_TRUE(sink.Has("MDTK", kMdtkBadTempo));
    EXPECT_EQ(track[2].subKind, kMetaInstrumentName);
    EXPECT_EQ(track[2].Text(), "SC");
    EXPECT_EQ(track[3].subKind, kMetaChannelPrefix);
    EXPECT_EQ(track[3].GetByte(0), 5);
    EXPECT_EQ(track[4].subKind, kMetaLyric);
    EXPECT_EQ(track[4].Text(), "");
    // A numerator of 0 turns the signature into 4/4: 4 * 256 + 4 = 1028.
    EXPECT_EQ(track[5].value, 1028);
    EXPECT_TRUE(sink.Has("MDTK", kMdtkBadTimeSignature));
}

TEST(ReaderTest, RunningStatusIsClearedBySystemMessagesAndChunks) {
    test::CRecordingReportSink sink;
    // After a meta event a data byte has no status to run on: it is dropped and reported;
    // the time of a dropped event still counts.
    const Bytes file = Concat({Header(1, 2, 96),
                               Track({0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x01, 0x01, 'a', 0x10, 0x3C, 0x20, 0x80,
                                      0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00}),
                               Track({0x00, 0x3C, 0x05, 0xFF, 0x2F, 0x00})});
    std::vector<CMidiTrack> tracks;
    ReadTrackChunks(file, 14, 2, kStandardCapacity, tracks);
    ASSERT_EQ(tracks.size(), 2u);
    // The 0x3C behind the text event is dropped, but its delta of 16 counts. The next byte, 0x20,
    // is then read as a delta, which puts the note-off at 16 + 32 = 48.
    const std::vector<Timed> first = {{0, EventKind::NoteOn, 60, 0},
                                      {0, EventKind::Meta, -1, 0},
                                      {48, EventKind::NoteOff, 60, 0},
                                      {48, EventKind::Meta, -1, 0}};
    EXPECT_EQ(Timeline(tracks[0]), first);
    EXPECT_TRUE(sink.Has("MDTK", kMdtkUndefinedEvent));
    // The 0x90 of the first chunk must not carry over. The leading 0x3C is dropped, and the 5
    // behind it becomes the delta of the end-of-track.
    const std::vector<Timed> second = {{5, EventKind::Meta, -1, 0}};
    EXPECT_EQ(Timeline(tracks[1]), second);
}

TEST(ReaderTest, SystemExclusiveTakesItsDeclaredLength) {
    // The data holds an F7 early; the declared length still decides where the next event is.
    const Bytes file = Format0File({0x00, 0xF0, 0x05, 0x7E, 0xF7, 0x09, 0x01, 0xF7, 0x00, 0xF7, 0x02, 0x01, 0x02,
                                    0x10, 0xC0, 0x05});
    const CMidiTrack track = ReadOneTrack(file);
    ASSERT_EQ(track.count(), 4);
    EXPECT_EQ(track[0].kind, EventKind::SysEx);
    // The stored payload includes the status and the length byte: 2 + 5 = 7. The escape event
    // below gives 2 + 2 = 4 in the same way.
    EXPECT_EQ(track[0].length(), 7);
    EXPECT_EQ(track[1].kind, EventKind::SysExEscape);
    EXPECT_EQ(track[1].length(), 4);
    EXPECT_EQ(track[2].kind, EventKind::ProgramChange);
    // A reader that stopped at the early F7 would take the rest of the data for events and miss
    // this delta.
    EXPECT_EQ(track[2].delta, 16);
}

// Tag and code together name the expected report, since the cases end in different parts of the
// reader.
struct BadInput {
    const char* name;
    Bytes file;
    const char* tag;
    uint32_t code;
};

TEST(ReaderTest, BadInputIsReportedAndReadsAsFarAsPossible) {
    // 128 bytes of prefix and 7 of header: the file is longer than 14 bytes, but what follows the
    // prefix is too short to be a header.
    Bytes prefixedShort(128, 0);
    for (uint8_t b : Bytes{'M', 'T', 'h', 'd', 0, 0, 0}) prefixedShort.push_back(b);
    // The rows go from the header through the chunk heads to single events. A length of 0xFFFFFFFF
    // must not wrap round when added to a position. The long delta has four bytes with the
    // continuation bit and so needs a fifth, one more than the format allows. The sysex row
    // declares 0x81 0x00 = 128 bytes with two left.
    const BadInput cases[] = {
        {"empty", {}, "M1DT", kM1dtNotMidiFile},
        {"shorter than a header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "M1DT", kM1dtNotMidiFile},
        {"prefixed and shorter than a header", prefixedShort, "M1DT", kM1dtNotMidiFile},
        {"not MIDI", Bytes(200, 'x'), "M1DT", kM1dtNotMidiFile},
        {"format 2", Concat({Header(2, 1, 96), Track({0x00, 0xFF, 0x2F, 0x00})}), "M1DT", kM1dtFormat2},
        {"division 0", Format0File({}, 0), "M0DT", kM0dtBadDivision},
        {"SMPTE division", Format0File({}, 0xE728), "M0DT", kM0dtBadDivision},
        {"chunk past the end", Concat({Header(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x00, 0x90, 0x3C, 0x40}}),
         "MDTK", kMdtkInternal},
        {"chunk length overflowing",
         Concat({Header(0, 1, 96), {'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x2F, 0x00}}), "MDTK",
         kMdtkInternal},
        {"no track chunk", Header(0, 1, 96), "MDTK", kMdtkInternal},
        {"delta over four bytes", Format0File({0x81, 0x81, 0x81, 0x81, 0x00, 0x90, 0x3C, 0x40}), "MDTK", kMdtkInternal},
        {"meta length past the end", Concat({Header(0, 1, 96), Track({0x00, 0xFF, 0x01, 0x7F, 'a'})}), "MDTK",
         kMdtkInternal},
        {"sysex length past the end", Concat({Header(0, 1, 96), Track({0x00, 0xF0, 0x81, 0x00, 0x7E, 0xF7})}), "MDTK",
         kMdtkInternal},
        {"event cut short", Concat({Header(0, 1, 96), Track({0x00, 0x90, 0x3C})}), "MDTK", kMdtkInternal},
        {"note number 128", Format0File({0x00, 0x90, 0x3C, 0x40, 0x00, 0x80, 0x80, 0x40}), "MDTK", kMdtkBadNoteNumber},
        {"system common byte", Format0File({0x00, 0xF2, 0x00, 0x90, 0x3C, 0x40}), "MDTK", kMdtkUndefinedEvent},
        {"program 128", Format0File({0x00, 0xC0, 0x80}), "MDTK", kMdtkBadProgram},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        test::CRecordingReportSink sink;
        CMidiFormat0 song;
        const Status read = song.ReadFromBytes(c.file);
        // A refusal comes back with the read; a repair is reported as it is made.
        const bool returned = !read && read.report().tag == c.tag && read.report().code == c.code;
        EXPECT_TRUE(returned || sink.Has(c.tag, c.code));
        // The state is the Notes form after a refusal too, so a caller finds the same state
        // whichever way the read went.
        EXPECT_EQ(song.state(), SongState::Notes);
        // Whatever was read can be written again.
        song.ToEvents();
        // A refused file may leave no events at all, and then there is nothing to write.
        if (song.track().count() > 0) {
            EXPECT_TRUE(song.Serialize());
        }
    }
}

TEST(ReaderTest, AChunkWithMoreEventsThanATrackHoldsIsCut) {
    // Program changes under running status take two bytes each: more events than the
    // room of capacity / 3.
    Bytes events = {0x00, 0xC0, 0x01};
    // With the first program change and the end this makes 3002 events, in a file of 6029 bytes. A
    // capacity of 6029 gives room for 6029 / 3 = 2009.
    for (int i = 0; i < 3000; ++i) events.insert(events.end(), {0x00, 0x02});
    const Bytes file = Format0File(events);
    test::CRecordingReportSink sink;
    CMidiFormat0 song(static_cast<int32_t>(file.size()));
    ASSERT_TRUE(song.ReadFromBytes(file));
    EXPECT_TRUE(sink.Has("MDTK", kMdtkTooMuchData));
    EXPECT_EQ(song.track().count(), song.track().Room());
    // The end-of-track in the data lies beyond the cut, so the reader has to finish the shortened
    // track with one of its own.
    EXPECT_TRUE(song.track().Last().IsEndOfTrack());
}

TEST(ReaderTest, UnknownChunksAreSteppedOver) {
    test::CRecordingReportSink sink;
    // The header promises two tracks and four chunks follow. The foreign ones must not count
    // towards the two, and the empty one still takes up its 8-byte head.
    const Bytes file = Concat({Header(1, 2, 96), test::Chunk("JUNK", {1, 2, 3}), Track({0x00, 0xFF, 0x2F, 0x00}),
                               test::Chunk("ABCD", {}), Track({0x00, 0x90, 0x3C, 0x40, 0x10, 0x3C, 0x00, 0x00, 0xFF,
                                                               0x2F, 0x00})});
    CMidiFormat1 song;
    ASSERT_TRUE(song.ReadFromBytes(file, false));
    ASSERT_EQ(song.trackCount(), 2);
    EXPECT_EQ(song.track(1).FirstNoteIndex(), 1);  // behind the master volume that was put in
    EXPECT_TRUE(sink.Reports().empty());
}

TEST(ReaderTest, TrackCounts) {
    test::CRecordingReportSink sink;
    Bytes file = Header(1, 70, 96);
    for (int i = 0; i < 70; ++i) file = Concat({file, Track({0x00, 0xC0, 0x01, 0x00, 0xFF, 0x2F, 0x00})});
    CMidiFormat1 song;
    ASSERT_TRUE(song.ReadFromBytes(file, false));
    // Reading stops at 32 of the 70 tracks; the song stays usable and the surplus is reported.
    EXPECT_EQ(song.trackCount(), 32);
    EXPECT_TRUE(sink.Has("M1DT", kM1dtTrackCount));

    sink.Clear();
    const Bytes missing = Concat({Header(1, 3, 96), Track({0x00, 0xFF, 0x2F, 0x00})});
    ASSERT_TRUE(song.ReadFromBytes(missing, false));
    // The same object is read into again, so the count of 1 also shows that the 32 earlier tracks
    // are gone.
    EXPECT_EQ(song.trackCount(), 1);
    EXPECT_TRUE(sink.Has("M1DT", kM1dtMissingTracks));
}

TEST(ReaderTest, FilesAreLoadedWholeOrNotAtAll) {
    test::CTemporaryFolder folder;
    const Bytes file = Format0File({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40});
    folder.Write("song.mid", file);
    {
        // The capacity is one byte short of the file, the smallest excess there is. The read must
        // refuse it before any event reaches the track.
        CMidiFormat0 song(static_cast<int32_t>(file.size() - 1));
        const Status read0 = song.ReadFromFile(folder.File("song.mid"));
        ASSERT_FALSE(read0);
        EXPECT_EQ(read0.report().code, kGeneDataTooLarge);
        EXPECT_EQ(song.track().count(), 0);
        CMidiFormat1 song1(static_cast<int32_t>(file.size() - 1));
        const Status read1 = song1.ReadFromFile(folder.File("song.mid"));
        ASSERT_FALSE(read1);
        // The two classes refuse the same excess with different codes, so a caller has to know
        // which one it asked.
        EXPECT_EQ(read1.report().code, kM1dtDataTooLarge);
    }
    // A missing file is returned as missing, said by no one here, without trying the other
    // format over and over.
    test::CRecordingReportSink sink;
    CMidiFormat0 song;
    const Status read0 = song.ReadFromFile(folder.File("missing.mid"));
    ASSERT_FALSE(read0);
    EXPECT_EQ(read0.report().code, kGeneFileNotFound);
    CMidiFormat1 song1;
    const Status read1 = song1.ReadFromFile(folder.File("missing.mid"));
    ASSERT_FALSE(read1);
    EXPECT_EQ(read1.report().code, kGeneFileNotFound);
    EXPECT_TRUE(sink.Reports().empty());

    // Each format reads the other.
    sink.Clear();
    ASSERT_TRUE(song1.ReadFromFile(folder.File("song.mid")));
    // A single-track file read as format 1 is divided into a fixed number of tracks, whatever
    // channels it uses; here it has notes on one channel.
    EXPECT_EQ(song1.trackCount(), kSplitTracks);
    EXPECT_TRUE(sink.Reports().empty());
}

}  // namespace
}  // namespace tonkura
