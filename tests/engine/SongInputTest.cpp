#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/EngineState.h"
#include "engine/SongInput.h"

namespace tonkura::test {
namespace {

struct Converted {
    std::vector<std::pair<int, int>> melody;  // (duration, value)
    std::vector<std::pair<int, int>> solo;
    std::vector<std::pair<int, std::string>> chords;
};

Converted Convert(const CSongData& song, bool triplet = false) {
    CListSink sink;
    CEngineReporter reporter(sink);
    EngineState state(reporter, 1);
    state.style.rhythmFeel = triplet ? 3 : 0;
    ConvertSongInput(state, song);
    Converted out;
    for (const ScoreEvent& e : state.melodyLine) out.melody.emplace_back(e.duration, e.value);
    for (const ScoreEvent& e : state.soloLine) out.solo.emplace_back(e.duration, e.value);
    for (const ChordEntry& c : state.chordList) out.chords.emplace_back(c.length, std::string(c.code.begin(), c.code.end()));
    return out;
}

CSongData RestSong(int measures, int beats = 4) {
    CSongData song;
    EXPECT_TRUE(static_cast<bool>(song.Reset(measures, beats, 0)));
    return song;
}

TEST(SongInputTest, LyricNotesGoToTheMelodyAndOthersToTheSolo) {
    CSongData song = RestSong(1);
    SetEighth(song, 0, 60, "あ");
    SetEighth(song, 1, 62);
    SetEighth(song, 2, CELL_REST);
    const Converted c = Convert(song);
    EXPECT_EQ(c.melody, (std::vector<std::pair<int, int>>{{48, 60}, {48, 0}, {288, 0}}));
    EXPECT_EQ(c.solo, (std::vector<std::pair<int, int>>{{48, 0}, {48, 62}, {288, 0}}));
}

TEST(SongInputTest, LongNotesAreSplitIntoMeasures) {
    CSongData song = RestSong(3);
    SetEighth(song, 0, 64, "あ");
    for (int e = 1; e < 20; ++e) song.MutableEighth(e).cell = {CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET};
    SetEighth(song, 20, CELL_REST);
    const Converted c = Convert(song);
    // 20 eighths held: a measure of note, then the remainder as rests, none over 384.
    EXPECT_EQ(c.melody, (std::vector<std::pair<int, int>>{{384, 64}, {384, 0}, {192, 0}, {192, 0}}));
}

TEST(SongInputTest, LeadingHoldIsARestAndSkipBeatsAddNoTime) {
    CSongData song = RestSong(1);
    song.MutableEighth(0).cell = {CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET};
    song.MutableChord(0).name = "Skip";
    song.MutableChord(1).name = "F ";
    song.MutableChord(2).name = "F ";
    song.MutableChord(3).name = "G ";
    const Converted c = Convert(song);
    EXPECT_EQ(c.melody, (std::vector<std::pair<int, int>>{{288, 0}}));
    // The list starts with the first chord that is not skipped; no entry of 0 ticks.
    EXPECT_EQ(c.chords, (std::vector<std::pair<int, std::string>>{{192, "FMPo"}, {96, "GMPo"}}));
}

TEST(SongInputTest, ChordEntriesAreAtMostTwoMeasures) {
    const Converted c = Convert(RestSong(3));
    EXPECT_EQ(c.chords, (std::vector<std::pair<int, std::string>>{{768, "CMPo"}, {384, "CMPo"}}));
}

TEST(SongInputTest, SecondChordNameSplitsTheBeatUnlessSwung) {
    CSongData song = RestSong(1);
    song.MutableChord(0).secondName = "G ";
    EXPECT_EQ(Convert(song).chords,
              (std::vector<std::pair<int, std::string>>{{48, "CMPo"}, {48, "GMPo"}, {288, "CMPo"}}));
    EXPECT_EQ(Convert(song, true).chords, (std::vector<std::pair<int, std::string>>{{384, "CMPo"}}));
}

TEST(SongInputTest, TripletFeelSwingsEighthsAndRegroupsSixteenths) {
    CSongData eighths = RestSong(1);
    SetEighth(eighths, 0, 60);
    SetEighth(eighths, 1, 62);
    SetEighth(eighths, 2, CELL_REST);
    const Converted swung = Convert(eighths, true);
    ASSERT_GE(swung.solo.size(), 2u);
    EXPECT_EQ(std::vector(swung.solo.begin(), swung.solo.begin() + 2),
              (std::vector<std::pair<int, int>>{{64, 60}, {32, 62}}));

    CSongData sixteenths = RestSong(1);
    sixteenths.MutableEighth(0).cell = {60, 62, CELL_NOT_TRIPLET};
    sixteenths.MutableEighth(1).cell = {64, 65, CELL_NOT_TRIPLET};
    SetEighth(sixteenths, 2, CELL_REST);
    const Converted c = Convert(sixteenths, true);
    ASSERT_GE(c.solo.size(), 4u);
    EXPECT_EQ(std::vector(c.solo.begin(), c.solo.begin() + 4),
              (std::vector<std::pair<int, int>>{{16, 60}, {16, 62}, {32, 64}, {32, 65}}));
}

// The chord names and syllables the file carries for other players, at the ticks the
// melody plays them: a skipped beat takes no time, a chord held on is named once, a second
// chord starts on the back eighth (straight only), a slash chord names its bass, and a
// swung beat moves its back eighth.
TEST(SongInputTest, ChordSymbolsAndLyricsAreTimedWithTheMelody) {
    CSongData song = RestSong(2);
    song.MutableChord(0).name = "Skip";
    song.MutableChord(1).name = "Bb ";
    song.MutableChord(2).name = "Bb ";
    song.MutableChord(3).name = "Gm7";
    song.MutableChord(3).secondName = "C7";
    song.SetBass(3, 0, 4);
    for (int beat = 4; beat < 8; ++beat) song.MutableChord(beat).name = "F ";
    song.SetBass(4, 4, 4);
    SetEighth(song, 0, 60, "ら");  // in the skipped beat: no time, no syllable
    SetEighth(song, 2, 62, "さ");
    SetEighth(song, 3, 64, "く");
    SetEighth(song, 5, 65);      // no syllable: the solo line's
    song.MutableEighth(8).cell = {67, 69, CELL_NOT_TRIPLET};
    song.MutableEighth(8).lyric = {"は", "な", ""};
    SetEighth(song, 9, CELL_REST);

    for (const bool swung : {false, true}) {
        SCOPED_TRACE(swung);
        CListSink sink;
        CEngineReporter reporter(sink);
        EngineState state(reporter, 1);
        state.style.rhythmFeel = swung ? 3 : 0;
        ConvertSongInput(state, song);
        const std::vector<TimedText> chords = swung
            ? std::vector<TimedText>{{0, "Bb"}, {192, "Gm7"}, {288, "F/A"}, {384, "F"}}
            : std::vector<TimedText>{{0, "Bb"}, {192, "Gm7"}, {240, "C7/E"}, {288, "F/A"}, {384, "F"}};
        EXPECT_EQ(state.chordSymbols, chords);
        // Swung, the beat of two eighths is 64 + 32 ticks, and two sixteenths on a beat become
        // the first and last of a triplet.
        const std::vector<TimedText> lyrics = {{0, "さ"}, {swung ? 64 : 48, "く"}, {288, "は"}, {swung ? 320 : 312, "な"}};
        EXPECT_EQ(state.lyrics, lyrics);
    }
}

}  // namespace
}  // namespace tonkura::test
