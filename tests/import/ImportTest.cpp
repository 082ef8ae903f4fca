// Whole imports of small files built byte by byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/TextEncoding.h"
#include "import/CImportSource.h"
#include "import/CTkImport.h"
#include "import/ImportErrors.h"
#include "import/LyricCleaning.h"
#include "midi/MidiErrors.h"
#include "midi/TrackEdits.h"
#include "SmfBuilder.h"
#include "song/SongFile.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using test::Bytes;
using test::CSmfBuilder;

// Takes MIDI files from bytes to finished songs and checks the measures, chords, lyrics, melody
// and reports that come out. ImportBytes runs the two steps, reading the source and then making
// the song, and returns the first failure it meets. MustImport is for files that have to succeed,
// while tests of refusals and reports call ImportBytes with their own report sink. Channels count
// from 0 here, and ticks run 96 to a quarter, so a cell group of one eighth covers 48. The last
// tests check the cleaning of lyric text directly.
Result<CSongData> ImportBytes(const Bytes& bytes, IReportSink& reports, std::optional<int> channel = std::nullopt) {
    Result<std::shared_ptr<const CImportSource>> source = CImportSource::FromBytes(bytes, reports);
    if (!source) return source.status();
    return source.value()->MakeSong(channel, reports);
}

CSongData MustImport(const Bytes& bytes, std::optional<int> channel = std::nullopt) {
    test::CRecordingReportSink reports;
    Result<CSongData> song = ImportBytes(bytes, reports, channel);
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
    // void. After a failure the caller goes on with an empty song.
    EXPECT_TRUE(song) << (song ? "" : song.report().Line());
    return song ? song.value() : CSongData();
}

// A melody of quarter notes filling `windows` half notes.
CSmfBuilder QuarterNotes(int windows) {
    CSmfBuilder file;
    // Two quarters fill one half note: 30 windows give 60 notes and 5760 ticks. Pitches cycle
    // through 60 to 64.
    for (int q = 0; q < windows * 2; ++q) file.Note(q * 96, 0, 60 + (q % 5), 96);
    return file;
}

TEST(Import, TimeSignatureAndLengthGiveTheMeasures) {
    struct Case {
        const char* name;
        int numerator;
        int exponent;  // 0: no time signature
        int beats;
        int measures;
    };
    // All rows last 60 quarters: 15 measures of four beats or 20 of three. The exponent is a power
    // of two as MIDI stores it, 2 for a quarter and 3 for an eighth. Apart from 3/4, the
    // signatures tried here come out as four beats.
    const Case cases[] = {
        {"4/4", 4, 2, 4, 15}, {"3/4", 3, 2, 3, 20}, {"6/8 as 4/4", 6, 3, 4, 15},
        {"2/4 as 4/4", 2, 2, 4, 15}, {"none", 0, 0, 4, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSmfBuilder file = QuarterNotes(30);
        if (c.exponent > 0) file.TimeSignature(c.numerator, c.exponent);
        const CSongData song = MustImport(file.Format0());
        EXPECT_EQ(song.beatsPerMeasure(), c.beats);
        EXPECT_EQ(song.measureCount(), c.measures);
    }
}

TEST(Import, KaraokeChordsFillTheBeatsUpToTheNextChord) {
    struct Case {
        const char* name;
        std::array<int, 3> chordBeats;
        std::array<const char*, 12> names;
    };
    // A chord lasts until the beat before the next one, and the first also covers the beats ahead
    // of it. In the second row C starts at beat 2 but fills 0 to 4, Am fills 5 to 10, and G7 has
    // beat 11 alone. One-letter names are padded to two characters.
    const Case cases[] = {
        {"chords at beats 0, 4, 8", {0, 4, 8}, {"C ", "C ", "C ", "C ", "Am", "Am", "Am", "Am", "G7", "G7", "G7", "G7"}},
        {"first chord late", {2, 5, 11}, {"C ", "C ", "C ", "C ", "C ", "Am", "Am", "Am", "Am", "Am", "Am", "G7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSmfBuilder file = QuarterNotes(6);
        file.KaraokeChord(c.chordBeats[0] * 96, 0x31, 0);   // C major
        file.KaraokeChord(c.chordBeats[1] * 96, 0x36, 8);   // A minor
        file.KaraokeChord(c.chordBeats[2] * 96, 0x35, 19);  // G seventh
        const CSongData song = MustImport(file.Format0());
        // Six half notes make 12 beats. The check is fatal because the loop below reads that many
        // chords.
        ASSERT_EQ(song.BeatCount(), 12);
        for (int beat = 0; beat < 12; ++beat) EXPECT_EQ(song.Chord(beat).name, c.names[static_cast<size_t>(beat)]) << beat;
    }
}

TEST(Import, LyricsGoOnTheNotesTheyFallOn) {
    CSmfBuilder file;
    // The notes start on eighths 0, 2 and 4. The end at 384 leaves a rest from 288, and the last
    // lyric at 336 falls on it, at eighth 7.
    file.Note(0, 0, 60, 96).Note(96, 0, 62, 96).Note(192, 0, 64, 96).End(384);
    file.Lyric(0, Utf8ToCp932("<イントロ/あ"));
    // Plain text longer than a cell's room is cut, here to six bytes.
    file.Lyric(96, "abcdefgh");
    file.Lyric(192, Utf8ToCp932("[か]^"));
    file.Lyric(336, Utf8ToCp932("ん"));  // on the rest: dropped
    const CSongData song = MustImport(file.Format0());
    EXPECT_EQ(song.Eighth(0).lyric[0], "あ");
    EXPECT_EQ(song.Eighth(2).lyric[0], "abcdef");
    EXPECT_EQ(song.Eighth(4).lyric[0], "か");
    for (int e = 5; e < song.EighthCount(); ++e) EXPECT_EQ(song.Eighth(e).lyric[0], "") << e;
}

TEST(Import, MelodyMovesByAnOctaveOnlyWhenItLiesLowOrHigh) {
    struct Case {
        int low;
        int high;
        int movedLow;
        int movedHigh;
    };
    // The whole melody moves by 12 semitones, so its intervals stay as they were. A lowest note of
    // 40 sends it up and a highest of 90 sends it down, while 45 to 88 stays in place.
    for (const Case& c : {Case{40, 70, 52, 82}, Case{64, 90, 52, 78}, Case{45, 88, 45, 88}}) {
        SCOPED_TRACE(c.low);
        CSmfBuilder file;
        file.Note(0, 0, c.low, 96).Note(96, 0, c.high, 96);
        file.Meta(0, 0x51, {0x0F, 0x42, 0x40});  // a quarter of a second: 60 a minute
        const CSongData song = MustImport(file.Format0());
        int low = 0;
        int high = 0;
        song.PitchRange(low, high, 0, -1);
        EXPECT_EQ(low, c.movedLow);
        EXPECT_EQ(high, c.movedHigh);
        EXPECT_EQ(song.attributes().tempo, 120);
    }
}

TEST(Import, TheChosenChannelIsTheMelody) {
    CSmfBuilder file;
    // Channel 0 sounds at the same time with a 60; finding it in the first cell would mean the
    // choice was ignored.
    file.Note(0, 0, 60, 192).Note(0, 4, 72, 96).Note(96, 4, 74, 96);
    const CSongData song = MustImport(file.Format0(), 4);
    EXPECT_EQ(song.Eighth(0).cell[0], 72);
    EXPECT_EQ(song.Eighth(2).cell[0], 74);
}

TEST(Import, BadFilesAreRefusedWithTheirReason) {
    const Bytes good = QuarterNotes(2).Format0();
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes smpte = good;
    // Byte 12 is the high byte of the time division. With its top bit set the division counts
    // frames, and 0xE7 read as a signed byte is -25.
    smpte[12] = 0xE7;  // 25 frames a second
    // The header announces one track and no track follows.
    const Bytes noTracks = test::Header(0, 1, 96);
    Bytes format2 = good;
    format2[9] = 2;
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t code;
        std::optional<int> channel = std::nullopt;
    };
    // The channel rows differ from each other in kind: channel 5 exists but has no notes in this
    // file. A file whose notes all have length 0 is refused just like one with no notes.
    const Case cases[] = {
        {"not MIDI", Bytes{'h', 'e', 'l', 'l', 'o'}, kImportNotMidi},
        {"truncated", truncated, kImportTruncated},
        {"announced track missing", noTracks, kImportTruncated},
        {"frames as time unit", smpte, kImportBadDivision},
        {"format 2", format2, kImportFormat2},
        {"a channel without notes", good, kImportEmptyChannel, 5},
        {"no notes", CSmfBuilder().Meta(0, 0x51, {0x07, 0xA1, 0x20}).End(384).Format0(), kImportNoNotes},
        {"notes that never sound", CSmfBuilder().Note(0, 0, 60, 0).Format0(), kImportNoNotes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CRecordingReportSink reports;
        Result<CSongData> song = ImportBytes(c.bytes, reports, c.channel);
        ASSERT_FALSE(song);
        EXPECT_EQ(song.report().tag, "CTKI");
        EXPECT_EQ(song.report().code, c.code);
        // The reason must reach the caller in the result and the report sink as well, under the
        // same code.
        EXPECT_TRUE(reports.Has("CTKI", c.code));
    }
    test::CRecordingReportSink reports;
    // 16 is the first number past the MIDI channels 0 to 15.
    Result<CSongData> badChannel = ImportBytes(good, reports, 16);
    ASSERT_FALSE(badChannel);
    EXPECT_EQ(badChannel.report().code, kImportBadChannel);
}

TEST(Import, AMasterVolumeTheReaderAddsIsNotReported) {
    // Format 1, no master volume: the reader adds one, which is nothing the user can mend.
    const Bytes format1 = test::Concat(
        {test::Header(1, 2, 96), test::Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00}),
         test::Track({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40, 0x00, 0x90, 0x3E, 0x64, 0x60, 0x80, 0x3E, 0x40,
                      0x00, 0xFF, 0x2F, 0x00})});
    test::CRecordingReportSink reports;
    Result<CSongData> song = ImportBytes(format1, reports);
    ASSERT_TRUE(song) << song.report().Line();
    EXPECT_EQ(song.value().Cell(0, 0), 60);
    EXPECT_FALSE(reports.Has("M1DT", kM1dtMasterVolumeAdded));
}

TEST(Import, AFileWhereNoTimePassesLeavesTheSongAsItWas) {
    // Notes that claim a length while the track ends where it starts.
    CKaraokeMidi midi;
    // The track is put together directly, because in a MIDI file a length of 96 needs a note-off
    // 96 ticks later, and then time would pass.
    midi.SetDivision(96);
    AppendNote(midi.track(), 0, 0, 60, 100, 96);
    AppendMeta(midi.track(), 0, kMetaEndOfTrack, {});
    midi.track().SetForm(TrackForm::Notes);
    CSongData song;
    ASSERT_TRUE(song.Reset(2, 3, 4, 1));
    song.attributes().title = "mine";
    // Import writes into the caller's song, so the copy shows that a failure changed nothing in
    // it, neither title nor measures.
    const CSongData before = song;
    test::CRecordingReportSink reports;
    const Status status = CTkImport::Import(midi, CChannelAnalysis(), song, {}, reports);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.report().code, kImportNoTime);
    EXPECT_EQ(song, before);
}

TEST(Import, FilesLongerThanTheRoomAreTakenUpToIt) {
    struct Case {
        const char* name;
        int beats;
        int fileMeasures;
        int songMeasures;
    };
    // The room fits 2048 eighths: 256 measures of 4/4 fill it exactly, and 341 of 3/4 take 2046,
    // while one more would need 2052. The third file spans 2000 half-note windows.
    const Case cases[] = {
        {"300 measures of 4/4", 4, 300, 256},
        {"400 measures of 3/4", 3, 400, 341},
        {"1,000 measures: more windows than one analysis takes", 4, 1000, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSmfBuilder file;
        file.TimeSignature(c.beats, 2);
        // Each measure opens with a pitch that tells its number modulo 12, so a shifted measure
        // would show up at the end.
        for (int m = 0; m < c.fileMeasures; ++m) file.Note(int64_t{m} * 96 * c.beats, 0, 60 + m % 12, 96);
        test::CRecordingReportSink reports;
        Result<CSongData> song = ImportBytes(file.Format0(), reports);
        ASSERT_TRUE(song);
        EXPECT_EQ(song.value().measureCount(), c.songMeasures);
        // Running out of room is reported, yet the import still succeeds with the measures that
        // fit.
        EXPECT_TRUE(reports.Has("CTKI", kImportRoomExhausted));
        // Both sizes give eighth 2040: 255 * 8 and 340 * 6. The pitches there are 63 and 64.
        const int lastMeasureStart = (c.songMeasures - 1) * 2 * c.beats;
        EXPECT_EQ(song.value().Eighth(lastMeasureStart).cell[0], 60 + (c.songMeasures - 1) % 12);
    }
}

TEST(Import, SavedAndOpenedAgainTheSongKeepsItsBytes) {
    CSmfBuilder file = QuarterNotes(8);
    // Tick 40 starts neither a sixteenth nor a triplet cell, so the song gets more than plain
    // quarters to store, along with a syllable and a chord.
    file.Note(40, 0, 72, 20).Lyric(0, Utf8ToCp932("さ")).KaraokeChord(0, 0x36, 10);
    CSongData song = MustImport(file.Format0());
    const std::vector<uint8_t> image = BuildSongImage(song);
    Result<CSongData> opened = ParseSongImage(image, image.size());
    ASSERT_TRUE(opened);
    // Comparing the images and not the songs also catches a field that is read back but written
    // differently.
    EXPECT_EQ(BuildSongImage(opened.value()), image);
}

TEST(LyricCleaning, SyllablesLoseMarkersAndLayoutCharacters) {
    struct Case {
        const char* utf8;
        const char* cleaned;
    };
    // In CP932 the second byte of ゼ is 0x5B, the code of '[', and those of タ and ゾ are the codes
    // of '^' and ']'. Removing layout characters byte by byte would tear these characters apart,
    // so the cleaning has to step over whole characters. Section words such as 間奏 go too, even
    // when nothing is left.
    const Case cases[] = {
        {"<イントロ/あ", "あ"}, {"間奏", ""}, {"エンドか", "か"}, {"[は]^", "は"}, {"<a>/", "a"},
        // Second bytes of double-byte characters are never taken for layout characters.
        {"ゼ/", "ゼ"}, {"タゾ", "タゾ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp932ToUtf8(CleanLyricSyllable(Utf8ToCp932(c.utf8))), c.cleaned);
    }
    // Four letters take four bytes and あ takes two. A cut at 5 would split it, so the text ends at
    // 4.
    EXPECT_EQ(CutCp932(Utf8ToCp932("abcdあい"), 5), "abcd");
}

TEST(LyricCleaning, LyricsTextKeepsAtMostOneEmptyLine) {
    struct Case {
        const char* text;
        const char* cleaned;
    };
    // Between lines, a run of breaks shrinks to two, which show as one empty line, be it four
    // breaks or seven. Breaks at the very start go completely, and a single break stays.
    const Case cases[] = {
        {"\r\n\r\nabc", "abc"},
        {"a\r\n\r\n\r\n\r\nb", "a\r\n\r\nb"},
        {"a\r\n\r\n\r\n\r\n\r\n\r\n\r\nb\r\nc", "a\r\n\r\nb\r\nc"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanLyricsText(c.text), c.cleaned);
}

}  // namespace
}  // namespace tonkura
