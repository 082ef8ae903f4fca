/*
 * Builds small karaoke files in memory, loads them with CKaraokeMidi and checks the lyrics text,
 * the kept extra chunks and the chord decoding. The song goes into an ordinary track chunk, while
 * song information and lyrics follow in chunks of their own, XFIH and XFKM. Plain files take the
 * same loading path and must still yield a usable song, with the result saying that it is no
 * karaoke.
 */
#include <gtest/gtest.h>

#include "MidiFileBuilder.h"
#include "common/TextEncoding.h"
#include "midi/CKaraokeMidi.h"
#include "midi/MidiErrors.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using test::Bytes;
using test::Chunk;
using test::Concat;
using test::Header;

// Each lyric comes 16 ticks after the one before. The length counts CP932 bytes, not UTF-8 bytes,
// and is written as a single byte, so a lyric must stay below 128 stored bytes.
Bytes LyricEvents(const std::vector<std::string>& lyricsUtf8) {
    Bytes events;
    for (const std::string& lyric : lyricsUtf8) {
        const std::string stored = Utf8ToCp932(lyric);
        events.insert(events.end(), {0x10, 0xFF, 0x05, static_cast<uint8_t>(stored.size())});
        events.insert(events.end(), stored.begin(), stored.end());
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    return events;
}

Bytes KaraokeFile(const std::vector<std::string>& lyrics) {
    const Bytes song = {0x00, 0xFF, 0x7F, 0x05, 0x43, 0x7B, 0x01, 0x31, 0x00,  // XF chord: C major
                        0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    // The header counts one track although three chunks follow: just the MTrk chunk is a track in
    // its sense.
    return Concat({Header(0, 1, 480), Chunk("MTrk", song),
                   Chunk("XFIH", {0x00, 0xFF, 0x01, 0x03, 'X', 'F', '1', 0x00, 0xFF, 0x2F, 0x00}),
                   Chunk("XFKM", LyricEvents(lyrics))});
}

TEST(KaraokeTest, LyricsText) {
    struct Case {
        const char* name;
        std::vector<std::string> lyrics;
        std::string expected;
    };
    // A slash breaks the line, a caret is a space and square brackets become round ones. A "<"
    // opens a paragraph with an empty line, except at the start of the text. In the last row the
    // second CP932 byte of ゼ is 0x5B, the code of "[", so a scan byte by byte would damage the
    // character.
    const Case cases[] = {
        {"line breaks and spaces", {"ha", "ru/", "na^ka"}, "haru\r\nna ka"},
        {"a slash in front", {"/mo"}, "\r\nmo"},
        {"section markers", {"<イントロ", "ABC<DEF"}, "ABC\r\n\r\nDEF"},
        {"a paragraph at the start is dropped", {"<AB", "[C]"}, "AB(C)"},
        {"double-byte characters stay whole", {"ゼロ", "^ソ"}, "ゼロ ソ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKaraokeMidi song;
        bool isKaraoke = false;
        EXPECT_TRUE(song.LoadBytes(KaraokeFile(c.lyrics), &isKaraoke));
        EXPECT_TRUE(isKaraoke);
        // The fallback keeps a song without lyrics apart from one whose text is empty.
        EXPECT_EQ(song.LyricsText().value_or("none"), c.expected);
    }
}

TEST(KaraokeTest, KaraokeFileKeepsItsChunksAndChords) {
    CKaraokeMidi song;
    bool isKaraoke = false;
    ASSERT_TRUE(song.LoadBytes(KaraokeFile({"a"}), &isKaraoke));
    EXPECT_EQ(song.division(), 480);
    EXPECT_EQ(song.state(), SongState::Notes);
    EXPECT_TRUE(song.HasXfChords());
    // The information chunk is kept with its 8-byte header in front of the 11 bytes of body.
    EXPECT_EQ(song.infoBytes().size(), 8u + 11u);
    ASSERT_TRUE(song.lyricsTrack().has_value());
    EXPECT_TRUE(song.infoTrack().has_value());
    song.ChangeDivision(96);
    EXPECT_EQ(song.division(), 96);
    // 16 * 96 / 480 = 3.2 is cut to 3, and in the same way the note of 96 ticks becomes 19.
    EXPECT_EQ(song.lyricsTrack()->TotalTicks(), 3);  // 16 ticks at 480
    EXPECT_EQ(song.track().FirstNoteIndex(), 1);
    EXPECT_EQ(song.track()[1].duration, 19);
}

TEST(KaraokeTest, PlainFiles) {
    const Bytes format1 = Concat({Header(1, 2, 96), Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00,
                                                                   0xFF, 0x2F, 0x00}),
                                  Chunk("MTrk", {0x00, 0x91, 0x3C, 0x64, 0x60, 0x81, 0x3C, 0x40, 0x00, 0xFF, 0x2F,
                                                 0x00})});
    {
        test::CRecordingReportSink sink;
        CKaraokeMidi song;
        // Starts as true so that the check below proves the loader wrote to it.
        bool isKaraoke = true;
        // False means "not karaoke" here, not a failed load: the song is read and merged all the
        // same.
        EXPECT_FALSE(song.LoadBytes(format1, &isKaraoke));
        EXPECT_FALSE(isKaraoke);
        EXPECT_FALSE(sink.Has("XFDT", kXfdtNotKaraoke));
        EXPECT_TRUE(sink.Has("M1DT", kM1dtMasterVolumeAdded));
        EXPECT_EQ(song.state(), SongState::Notes);
        EXPECT_FALSE(song.LyricsText().has_value());
        // one merged track: tempo, master volume, note, end
        ASSERT_EQ(song.track().count(), 4);
        EXPECT_EQ(song.track()[2].duration, 96);
    }
    test::CRecordingReportSink sink;
    CKaraokeMidi song;
    // With no flag to fill in, the caller learns from a report that the file is plain; with a flag
    // the same finding stays silent.
    EXPECT_FALSE(song.LoadBytes(format1, nullptr));
    EXPECT_TRUE(sink.Has("XFDT", kXfdtNotKaraoke));
}

TEST(KaraokeTest, XfChords) {
    // The low half of the byte is the letter, 1 for C, and the high half the accidental, 3 for
    // natural. 0x27 is B flat, 11 - 1 = 10, and 0x13 is E double flat, 4 - 2 = 2. C triple flat is
    // -3 and wraps round to 9.
    EXPECT_EQ(CKaraokeMidi::XfChordRoot(0x31), 0);
    EXPECT_EQ(CKaraokeMidi::XfChordRoot(0x27), 10);
    EXPECT_EQ(CKaraokeMidi::XfChordRoot(0x46), 10);
    EXPECT_EQ(CKaraokeMidi::XfChordRoot(0x13), 2);
    EXPECT_EQ(CKaraokeMidi::XfChordRoot(0x01), 9);   // C triple flat
    EXPECT_EQ(CKaraokeMidi::XfChordRoot(0xF9), 0);   // unknown letter and accidental
    EXPECT_EQ(CKaraokeMidi::XfChordName(0), "Maj");
    EXPECT_EQ(CKaraokeMidi::XfChordName(19), "7th");
    // 34 is the last type with a name; the next one gives an empty string.
    EXPECT_EQ(CKaraokeMidi::XfChordName(34), "cc");
    EXPECT_EQ(CKaraokeMidi::XfChordName(35), "");
}

}  // namespace
}  // namespace tonkura
