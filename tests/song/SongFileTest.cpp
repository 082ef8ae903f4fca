/*
 * Pins down the byte layout of a song file and how it is written, read and repaired. Current
 * images come from a CSongData through BuildSongImage or Save, while the older layouts are put
 * together from numeric offsets. The tests then look at raw bytes, or read the image back and
 * compare the song. The damage cases also watch a recording report sink, because a refusal travels
 * back in the Result whereas a repair is reported during parsing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace std::string_literals;

#include "common/ByteCursor.h"
#include "common/GeneralErrors.h"
#include "common/TextEncoding.h"
#include "song/SongErrors.h"
#include "song/SongFile.h"
#include "support/RecordingReportSink.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

using Bytes = std::vector<uint8_t>;

// The cast keeps the bit pattern, so a stored negative value compares equal to a signed constant.
int32_t I32At(const Bytes& bytes, size_t offset) { return static_cast<int32_t>(GetU32LittleEndian(&bytes[offset])); }
void SetI32(Bytes& bytes, size_t offset, int32_t value) { PutU32LittleEndian(&bytes[offset], static_cast<uint32_t>(value)); }
// Copies the characters without a terminating zero, so whatever follows in the image decides where
// the text ends. The damage cases use this to fill a field completely. The caller must leave room
// for the text after offset.
void SetText(Bytes& bytes, size_t offset, std::string_view text) { std::memcpy(&bytes[offset], text.data(), text.size()); }
// An eighth's record holds three four-byte cells at +0, +4 and +8, then their three eight-byte
// lyric fields from +12.
size_t EighthAt(int eighth) { return kEighthsOffset + static_cast<size_t>(eighth) * kSongEighthRecordSize; }

// Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and cannot stand in a
// function that returns a song.
CSongData NewSong(int measures = 4, int beats = 4) {
    CSongData song;
    EXPECT_TRUE(song.Reset(measures, beats, 0, 1));
    return song;
}

// Takes the song by value, so building the image works on a copy and the caller's song stays as it
// was.
Bytes ImageOf(CSongData song) { return BuildSongImage(song); }

Result<CSongData> Parse(const Bytes& bytes) { return ParseSongImage(bytes, bytes.size()); }

TEST(SongFileTest, NewSongFileLayout) {
    test::CTemporaryFolder folder;
    CSongData song = NewSong();
    ASSERT_TRUE(song.Save(folder.File("x.mwd")));
    const Bytes bytes = folder.Read("x.mwd");
    // The offsets from here on are plain numbers, so moving a layout constant fails this test,
    // while tests written with the constants would move along with it.
    ASSERT_EQ(bytes.size(), 94540u);
    // The explicit length 3 brings the terminating zero into the comparison; the blank after C
    // belongs to the stored name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[0]), 3), std::string("C \0", 3));
    // Chord slots are 16 bytes apart, and beat 16 is the first one after 4 measures of 4 beats, so
    // it holds the filler name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[16 * 16]), 5), std::string("----\0", 5));
    EXPECT_EQ(I32At(bytes, 0x4000), CELL_REST);
    EXPECT_EQ(I32At(bytes, 0x4004), CELL_HOLD);
    EXPECT_EQ(I32At(bytes, 0x4008), CELL_NOT_TRIPLET);
    EXPECT_EQ(I32At(bytes, 0x160C8), 120);
    EXPECT_EQ(I32At(bytes, 0x16140), 4);
    EXPECT_EQ(GetU16LittleEndian(&bytes[0x16144]), 4);
    EXPECT_EQ(GetU16LittleEndian(&bytes[0x16146]), 1);
    EXPECT_EQ(I32At(bytes, 0x16148), 0);
}

TEST(SongFileTest, SaveThenOpenGivesTheSameSong) {
    test::CTemporaryFolder folder;
    CSongData song = NewSong(3, 3);
    ASSERT_TRUE(song.SetNoteLength(0, 0, 60, 3, 0));
    song.MutableEighth(2).cell = {62, 64, 65};  // a triplet
    ASSERT_TRUE(song.SetLyric(0, 0, "さく", 0));
    ASSERT_TRUE(song.SetLyric(0, 2, "ﾗ", 1));
    ASSERT_TRUE(song.SetChord(1, 0, 9, 4, 3, 0));
    song.MutableChord(2).secondName = "G7";
    song.SetBass(2, 4, 7);
    SongAttributes& a = song.attributes();
    a.title = "春の歌　 ";  // trailing blanks are trimmed on save
    a.tempo = 96;
    a.famousFlag = 120;
    a.reservedAt128[5] = 0xAB;
    a.fifthText = "ﾊﾙ";
    song.SetLyricsText("さくら さくら\r\nやよいの");
    song.extraTexts()[0] = "作曲者のメモ";
    song.extraTexts()[7] = "最後";

    const std::string path = folder.File("song.mwd");
    const CSongData before = song;
    ASSERT_TRUE(song.Save(path));
    EXPECT_TRUE(song == before);  // saving leaves the song in memory alone
    // The 32 measures of 4 beats are what a missing file would get; the song saved here has 3 of
    // 3, so these arguments must not win over the file.
    Result<CSongData> opened = OpenSongFile(path, 32, 4, 0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.value().attributes().title, "春の歌");
    // Saving tidies the text, so the file is compared with the tidied song and not with the one in
    // memory, whose title still ends in blanks.
    CSongData tidied = TidiedForSaving(song);
    // Gives the expected song the path it is opened from, so that a remembered path cannot make
    // the two differ.
    tidied.SetFilePath(path);
    EXPECT_TRUE(opened.value() == tidied);
    EXPECT_EQ(opened.value().extraTexts()[0], "作曲者のメモ");
    EXPECT_EQ(opened.value().extraTexts()[7], "最後");
    EXPECT_EQ(opened.value().LyricText(0, 0), "さく");
}

TEST(SongFileTest, EveryTempoTheKeysAllowSurvivesSaveAndOpen) {
    test::CTemporaryFolder folder;
    // Includes both ends of the range, since opening replaces a tempo it finds out of range, as
    // LegacyLayouts shows with 25 becoming 80.
    for (const int tempo : {kMinTempo, 39, 120, kMaxTempo}) {
        SCOPED_TRACE(tempo);
        CSongData song = NewSong();
        song.attributes().tempo = tempo;
        ASSERT_TRUE(song.Save(folder.File("tempo.mwd")));
        Result<CSongData> opened = OpenSongFile(folder.File("tempo.mwd"), 4, 4, 0);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened.value().attributes().tempo, tempo);
    }
}

TEST(SongFileTest, ExtraTextsArePackedIntoNonNoteCells) {
    // A new song has no notes, only a rest and holds, so the packing can start in the very first
    // lyric field.
    CSongData song = NewSong();
    song.extraTexts()[0] = "ABCDEFGHIJKLMNOPQRST";
    const Bytes bytes = ImageOf(song);
    // The stream is 20 bytes, a zero and seven more zeros for the empty texts: 28 bytes
    // over the lyric fields of eighth 0's three cells and eighth 1's first.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[EighthAt(0) + 12]), 24), "ABCDEFGHIJKLMNOPQRST\0\0\0\0"s);
    // Eighth 0 takes 24 of the 28 bytes; the last 4 fall in this field, whose other 4 bytes are
    // zero as well.
    EXPECT_EQ(Bytes(&bytes[EighthAt(1) + 12], &bytes[EighthAt(1) + 20]), Bytes(8, 0));
    Result<CSongData> opened = Parse(bytes);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.value().extraTexts()[0], "ABCDEFGHIJKLMNOPQRST");
    // The packed letters sit in the lyric field of this cell, yet they must not show up as its
    // syllable.
    EXPECT_EQ(opened.value().LyricText(0, 0), "");
}

// Older layouts, built byte by byte.
Bytes OldestFile(int measures, int beats) {
    // Chord names of 8 bytes come first, then from 8192 one 12-byte record for each eighth, then
    // from 32768 the measures, beats and key. There are no attributes.
    Bytes bytes(kOldestSongFileSize, 0);
    for (int beat = 0; beat < kBeatCapacity; ++beat) SetText(bytes, static_cast<size_t>(beat) * 8, beat < measures * beats ? "E9" : "----");
    // This layout has a single cell per eighth, followed at +4 by its lyric.
    for (int e = 0; e < kEighthCapacity; ++e) SetI32(bytes, 8192 + static_cast<size_t>(e) * 12, e == 0 ? 67 : CELL_HOLD);
    // Text is stored in code page 932 and is UTF-8 in memory, so it has to be converted before it
    // goes into the image.
    SetText(bytes, 8192 + 4, Utf8ToCp932("ラ"));
    SetI32(bytes, 32768, measures);
    PutU16LittleEndian(&bytes[32772], static_cast<uint16_t>(beats));
    SetI32(bytes, 32776, 3);
    return bytes;
}

Bytes EightByteChordFile(int measures, int beats) {
    const Bytes current = ImageOf(NewSong(measures, beats));
    Bytes bytes(kEightByteChordFileSize, 0);
    for (int beat = 0; beat < kBeatCapacity; ++beat) {
        // Keeps the first half of each 16-byte chord slot, which is all that this layout has room
        // for.
        std::memcpy(&bytes[static_cast<size_t>(beat) * 8], &current[static_cast<size_t>(beat) * 16], 8);
    }
    // The eighths have the same records as in the current layout and only start earlier, at 8192
    // instead of 0x4000.
    std::memcpy(&bytes[8192], &current[kEighthsOffset], kEighthCapacity * kSongEighthRecordSize);
    SetText(bytes, 0, "Fadd9ABC");  // eight bytes: the last one is dropped
    std::memcpy(&bytes[81920], &current[kTrailerOffset], 12);
    return bytes;
}

Bytes CurrentFileOfSize(size_t size) {
    CSongData song = NewSong(2, 4);
    song.SetLyricsText("  歌詞　の  テキスト \r\n 二行目 ");
    song.SetBass(0, 3, 0);
    song.attributes().tempo = 25;
    Bytes bytes = ImageOf(song);
    // A smaller size cuts off the blocks at the end; a larger one adds filler that is not zero, so
    // reading the padding as data would show.
    bytes.resize(size, 0x5A);
    return bytes;
}

TEST(SongFileTest, LegacyLayouts) {
    {
        SCOPED_TRACE("32,780 bytes");
        Result<CSongData> song = Parse(OldestFile(5, 3));
        ASSERT_TRUE(song);
        const CSongData& s = song.value();
        EXPECT_EQ(s.measureCount(), 5);
        EXPECT_EQ(s.beatsPerMeasure(), 3);
        EXPECT_EQ(s.key(), 3);
        // The file has no attributes block, so tempo and style are the defaults.
        EXPECT_EQ(s.attributes().tempo, 120);
        EXPECT_EQ(s.attributes().style, 1);
        // The file gives only the first cell; the reader has to fill in the other two as a hold
        // and as not a triplet.
        EXPECT_EQ(s.Eighth(0).cell, (std::array<int32_t, 3>{67, CELL_HOLD, CELL_NOT_TRIPLET}));
        EXPECT_EQ(s.Eighth(5).cell, (std::array<int32_t, 3>{CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET}));
        EXPECT_EQ(s.LyricText(0, 0), "ラ");
        EXPECT_EQ(s.Chord(0).name, "Eadd9");
        // With 5 measures of 3 beats, beat 15 is the first one past the end.
        EXPECT_EQ(s.Chord(15).name, "----");
    }
    {
        SCOPED_TRACE("81,932 bytes");
        Result<CSongData> song = Parse(EightByteChordFile(4, 4));
        ASSERT_TRUE(song);
        EXPECT_EQ(song.value().Chord(0).name, "Fadd9AB");
        EXPECT_EQ(song.value().Chord(1).name, "C ");
        EXPECT_TRUE(song.value().attributes() == SongAttributes{});
    }
    struct Case {
        size_t size;
        bool hasLyrics;
        bool hasBass;
    };
    // The size alone tells the layouts apart, so each case also states which blocks a file of that
    // size still has.
    for (const Case& c : {Case{kNoLyricsSongFileSize, false, false}, Case{kNoBassSongFileSize, true, false},
                          Case{kSongFileSize, true, true}, Case{kPaddedSongFileSize, true, true}}) {
        SCOPED_TRACE(c.size);
        Result<CSongData> song = Parse(CurrentFileOfSize(c.size));
        ASSERT_TRUE(song);
        EXPECT_EQ(song.value().attributes().tempo, 80);  // 25 is outside 30..210
        // Runs of blanks, wide ones included, have become one space, and blanks at the start of
        // the text and at line ends are gone. The single blank that begins the second line stays.
        EXPECT_EQ(song.value().lyricsText(), c.hasLyrics ? "歌詞 の テキスト\r\n 二行目" : "");
        EXPECT_EQ(song.value().FirstBass(0), c.hasBass ? 3 : 0);
    }
}

TEST(SongFileTest, BadFilesAreRefusedOrRepairedWithTheirReport) {
    // Each case damages a valid image of 4 measures of 4 beats. A code of 0 means that nothing at
    // all may be reported, and check runs only when the song opens.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        uint32_t code;
        bool opens;
        std::function<void(const CSongData&)> check;
    };
    const auto none = [](const CSongData&) {};
    // In the case with 257 measures the song would need 257 * 4 = 1028 beats, but only 1024 chord
    // slots of 16 bytes fit before the eighths at 0x4000.
    const Case cases[] = {
        {"beats 5", [](Bytes& b) { PutU16LittleEndian(&b[kTrailerOffset + 4], 5); }, kSongFileBadBeats, false, none},
        {"no measures anywhere",
         [](Bytes& b) {
             // Both counts have to be cleared, because a bad count in the trailer alone is made
             // good from the attributes.
             SetI32(b, kTrailerOffset, 0);
             SetI32(b, kAttributesOffset, 0);
         },
         kSongFileBadMeasureCount, false, none},
        {"more beats than the room", [](Bytes& b) { SetI32(b, kTrailerOffset, 257); }, kSongFileBadMeasureCount, false,
         none},
        {"measure count in the attributes",
         [](Bytes& b) {
             // The attributes begin with their own measures, beats and key. All three are taken
             // from there: the trailer still says 4 beats, but the song opens with 3.
             SetI32(b, kTrailerOffset, -1);
             SetI32(b, kAttributesOffset, 2);
             SetI32(b, kAttributesOffset + 4, 3);
             SetI32(b, kAttributesOffset + 8, 5);
         },
         0, true,
         [](const CSongData& s) {
             EXPECT_EQ(s.measureCount(), 2);
             EXPECT_EQ(s.beatsPerMeasure(), 3);
             EXPECT_EQ(s.key(), 5);
         }},
        {"key 30", [](Bytes& b) { SetI32(b, kTrailerOffset + 8, 30); }, kSongFileBadKey, true,
         [](const CSongData& s) { EXPECT_EQ(s.key(), 0); }},
        {"category 9", [](Bytes& b) { SetI32(b, kAttributesOffset + 192, 9); }, kSongFileBadStyle, true,
         [](const CSongData& s) { EXPECT_EQ(s.attributes().category, 0); }},
        {"freed-memory style", [](Bytes& b) { SetI32(b, kAttributesOffset + 196, static_cast<int32_t>(0xFEEEFEEE)); },
         0, true, [](const CSongData& s) { EXPECT_EQ(s.attributes().style, 1); }},
        {"cells out of range",
         [](Bytes& b) {
             // 128 is one above the highest MIDI note. Bad values in the first two cells turn into
             // holds, and in the third into the mark for no triplet.
             SetI32(b, EighthAt(3), 128);
             SetI32(b, EighthAt(3) + 4, static_cast<int32_t>(0xCDCDCDCD));
             SetI32(b, EighthAt(9) + 8, -4);
         },
         kSongFileBadCells, true,
         [](const CSongData& s) {
             EXPECT_EQ(s.Eighth(3).cell, (std::array<int32_t, 3>{CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET}));
             EXPECT_EQ(s.Cell(9, 2), CELL_NOT_TRIPLET);
         }},
        {"unterminated chord and title",
         [](Bytes& b) {
             // Eight letters leave no zero in the field, so the last one gives way to the
             // terminator. In the next case that would cut the two-byte character 82 A0 in half,
             // so its lead byte goes too and ABCDEF remains.
             SetText(b, 0, "ABCDEFGH");
             std::memset(&b[kAttributesOffset + 256], 'x', 33);
         },
         kSongFileUnterminatedText, true,
         [](const CSongData& s) {
             EXPECT_EQ(s.Chord(0).name, "ABCDEFG");
             EXPECT_EQ(s.attributes().title, std::string(32, 'x'));
         }},
        {"a double-byte character cut by the repair",
         [](Bytes& b) { SetText(b, 0, "ABCDEF\x82\xA0"); },
         kSongFileUnterminatedText, true, [](const CSongData& s) { EXPECT_EQ(s.Chord(0).name, "ABCDEF"); }},
        {"too short for its blocks", [](Bytes& b) { b.resize(100); }, kSongFileIncomplete, false, none},
        {"empty", [](Bytes& b) { b.clear(); }, kSongFileBadMeasureCount, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = ImageOf(NewSong(4, 4));
        c.damage(bytes);
        // Created after the image is built, so that it records only what parsing reports.
        test::CRecordingReportSink reports;
        Result<CSongData> song = Parse(bytes);
        // Must stop the test on a mismatch, since the code below reads either the report or the
        // value depending on this result.
        ASSERT_EQ(static_cast<bool>(song), c.opens);
        if (c.code != 0 && !song) {
            // A refusal is returned for the caller to say; repairs on the way are said here.
            EXPECT_TRUE(song.report().code == c.code || reports.Has("SGDT", c.code));
            EXPECT_FALSE(reports.Has("SGDT", song.report().code));
        } else if (c.code != 0) {
            EXPECT_TRUE(reports.Has("SGDT", c.code));
        } else {
            EXPECT_TRUE(reports.Reports().empty());
        }
        if (song) c.check(song.value());
    }
}

TEST(SongFileTest, OpeningAndSavingFailuresAreReported) {
    test::CTemporaryFolder folder;
    // A missing file is no failure: it gives a new song of the requested size that already carries
    // the path.
    Result<CSongData> missing = OpenSongFile(folder.File("none.mwd"), 32, 4, 0);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing.value().measureCount(), 32);
    EXPECT_EQ(missing.value().filePath(), folder.File("none.mwd"));

    // Failures are returned for the caller to say, not said here.
    test::CRecordingReportSink reports;
    folder.Write("bad.mwd", Bytes(50, 0));
    EXPECT_FALSE(OpenSongFile(folder.File("bad.mwd"), 32, 4, 0));

    CSongData song = NewSong();
    // Saving does not create the folder, so this has to fail.
    const Status saved = song.Save(folder.File("no-folder/x.mwd"));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.report().code, kGeneFileNotFound);
    EXPECT_FALSE(CSongData().Save());  // a new song has no path yet
    EXPECT_FALSE(reports.Has("GENE", kGeneFileNotFound));
}

}  // namespace
}  // namespace tonkura
