#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stop_token>

#include "EngineTestSupport.h"
#include "engine/EngineErrors.h"
#include "support/RecordingReportSink.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

struct GivenStyle {
    const char* name;
    int category;
    int slot;
    std::vector<int> channels;  // track order after the conductor
    bool triplet;
    int beats;
};

const GivenStyle kGivenStyles[] = {
    {"Acoustic", 0, 1, {1, 3, 2, 9, 15}, false, 4},
    {"Enka", 1, 1, {1, 3, 7, 2, 9, 15}, true, 4},
    {"JazzWaltz", 2, 17, {1, 3, 7, 4, 2, 9, 15}, false, 3},
    {"TechnoDance", 8, 1, {1, 3, 7, 4, 5, 2, 9, 15}, false, 4},
};

// The notes the song's eighth-note melody must give: lyric notes on the melody channel,
// the others on the solo channel, each sounding its length less 3 ticks.
std::vector<PlayedNote> ExpectedLine(const CSongData& song, bool lyricLine, bool triplet) {
    std::vector<PlayedNote> notes;
    for (int eighth = 0; eighth < song.EighthCount(); ++eighth) {
        const SongEighth& cells = song.Eighth(eighth);
        if (!IsNote(cells.cell[0]) || cells.lyric[0].empty() != !lyricLine) continue;
        const int64_t beatStart = int64_t{eighth / 2} * 96;
        // Under triplet feel a beat of two eighths swings: 64 and 32 ticks.
        const int64_t start = beatStart + (eighth % 2 == 0 ? 0 : (triplet ? 64 : 48));
        const int length = triplet ? (eighth % 2 == 0 ? 64 : 32) : 48;
        notes.push_back({start, cells.cell[0], 0, length - 3});
    }
    return notes;
}

class GivenStylesTest : public ::testing::TestWithParam<GivenStyle> {};

TEST_P(GivenStylesTest, ArrangementsHoldTheirShapeWhateverTheDraws) {
    const GivenStyle& style = GetParam();
    const CSongData song = MakeSong({.measures = 12, .beats = style.beats});
    const int64_t songTicks = int64_t{12} * style.beats * 96;
    for (const uint32_t seed : {1u, 7u, 1234u, 99999u}) {
        SCOPED_TRACE(seed);
        CListSink sink;
        const ReadBack read = ReadArrangement(ArrangeBytes(JobFor(song, style.category, style.slot), seed, sink));
        ASSERT_EQ(read.format, 1);
        EXPECT_EQ(read.division, 96);
        ASSERT_EQ(read.tracks.size(), style.channels.size() + 1);

        // Conductor first, then one channel a track in the fixed order.
        EXPECT_TRUE(read.tracks[0].channels.empty());
        EXPECT_EQ(read.seedText, "random_seed " + std::to_string(seed));
        EXPECT_EQ(read.tempo, 500000);
        EXPECT_EQ(read.timeNumerator, style.beats);
        EXPECT_EQ(read.keySharps, 0);
        EXPECT_EQ(read.keyMinor, 0);
        for (size_t t = 1; t < read.tracks.size(); ++t) {
            const ReadTrack& track = read.tracks[t];
            ASSERT_EQ(track.channels, std::set<int>{style.channels[t - 1]}) << "track " << t;
            EXPECT_EQ(track.endTick % 96, 0) << "track " << t;
            const bool drums = style.channels[t - 1] == 9;
            EXPECT_EQ(track.programs.empty(), drums) << "track " << t;
            for (const PlayedNote& note : track.notes) {
                ASSERT_TRUE(note.note >= 0 && note.note <= 127 && note.velocity >= 1 && note.velocity <= 127);
                ASSERT_LT(note.tick, songTicks) << "channel " << style.channels[t - 1];
            }
        }

        const auto onsetsAndPitches = [](const ReadTrack* track) {
            std::vector<std::tuple<int64_t, int, int>> notes;
            for (const PlayedNote& n : track->notes) notes.emplace_back(n.tick, n.note, n.duration);
            return notes;
        };
        const auto expected = [&](bool lyricLine) {
            std::vector<std::tuple<int64_t, int, int>> notes;
            for (const PlayedNote& n : ExpectedLine(song, lyricLine, style.triplet)) {
                notes.emplace_back(n.tick, n.note, n.duration);
            }
            return notes;
        };
        EXPECT_EQ(onsetsAndPitches(read.Channel(1)), expected(true));
        EXPECT_EQ(onsetsAndPitches(read.Channel(15)), expected(false));
    }
}

TEST_P(GivenStylesTest, TheSeedDecidesTheFile) {
    const GivenStyle& style = GetParam();
    const ArrangementJob job = JobFor(MakeSong({.measures = 16, .beats = style.beats}), style.category, style.slot);
    CListSink sink;
    const std::vector<uint8_t> first = ArrangeBytes(job, 42, sink);
    EXPECT_EQ(ArrangeBytes(job, 42, sink), first);
    EXPECT_NE(ArrangeBytes(job, 43, sink), first);
}

INSTANTIATE_TEST_SUITE_P(Styles, GivenStylesTest, ::testing::ValuesIn(kGivenStyles),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ArrangementTest, SoloInstrumentAndTempoOfTheJob) {
    ArrangementJob job = JobFor(MakeSong({.measures = 2}), 0, 1);
    job.soloInstrument = 128;  // none chosen: the solo line plays the melody's program, muted
    job.tempo = 7;             // below the range: the slowest tempo
    job.accompanimentInstrument = 0;
    CListSink sink;
    const ReadBack read = ReadArrangement(ArrangeBytes(job, 3, sink));
    EXPECT_EQ(read.tempo, (60000 / 30) * 1000);
    ASSERT_NE(read.Channel(15), nullptr);
    EXPECT_EQ(read.Channel(15)->programs, std::vector<int>{22});
    ASSERT_NE(read.Channel(3), nullptr);
    EXPECT_EQ(read.Channel(3)->programs, std::vector<int>{0});

    job.tempo = 0;  // never divides: reported, and the default tempo is used
    CListSink zeroSink;
    const ReadBack zero = ReadArrangement(ArrangeBytes(job, 3, zeroSink));
    EXPECT_EQ(zero.tempo, 500000);
    EXPECT_TRUE(zeroSink.Has(0x1000013));
}

// A style outside the catalogue is said as such (not with a code another fault uses) and
// the first style is arranged instead.
TEST(ArrangementTest, UnknownStyleHasItsOwnCode) {
    for (const auto& [category, slot] : {std::pair{9, 1}, std::pair{0, 24}, std::pair{-1, 1}}) {
        SCOPED_TRACE(category * 100 + slot);
        CListSink sink;
        const std::vector<uint8_t> bytes = ArrangeBytes(JobFor(MakeSong({.measures = 2}), category, slot), 3, sink);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(sink.Has(engine_error::kUnknownStyle));
        EXPECT_FALSE(sink.Has(0));
    }
}

// Songs the song model accepts, however odd, arrange into files other readers accept.
struct OddSong {
    const char* name;
    CSongData (*make)();
};

CSongData EmptySong() { return CSongData(); }
CSongData OneMeasure() { return MakeSong({.measures = 1}); }
CSongData LongestSong() { return MakeSong({.measures = 256}); }
CSongData AllRests() {
    CSongData song;
    (void)song.Reset(8, 4, 15);
    return song;
}
CSongData AllHolds() {
    CSongData song = MakeSong({.measures = 4});
    for (int e = 0; e < song.EighthCount(); ++e) song.MutableEighth(e).cell = {CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET};
    return song;
}
CSongData FirstBeatSkip() {
    CSongData song = MakeSong({.measures = 4});
    song.MutableChord(0).name = "Skip";
    return song;
}
CSongData UnknownChordLetters() { return MakeSong({.measures = 4, .chordPerMeasure = {"X ", "Hm", "C ", "?7"}}); }
CSongData ThreeFour() { return MakeSong({.measures = 6, .beats = 3}); }
CSongData LongNotes() {
    CSongData song = MakeSong({.measures = 4});
    // A note held over three measures: split into pieces of a measure at most.
    for (int e = 1; e < 24; ++e) song.MutableEighth(e).cell = {CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET};
    return song;
}

const OddSong kOddSongs[] = {
    {"Empty", EmptySong},          {"OneMeasure", OneMeasure},   {"Measures256", LongestSong},
    {"AllRests", AllRests},        {"AllHolds", AllHolds},       {"FirstBeatSkip", FirstBeatSkip},
    {"UnknownChords", UnknownChordLetters}, {"ThreeFour", ThreeFour}, {"LongNotes", LongNotes},
};

class OddSongTest : public ::testing::TestWithParam<OddSong> {};

TEST_P(OddSongTest, ArrangesIntoAFileThatReadsBack) {
    CTemporaryFolder folder;
    for (const auto& [category, slot] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 17}, std::pair{8, 1}}) {
        SCOPED_TRACE(category);
        CListSink sink;
        const std::vector<uint8_t> bytes = ArrangeBytes(JobFor(GetParam().make(), category, slot), 11, sink);
        ASSERT_FALSE(bytes.empty());
        const std::string path = folder.File("odd.mid");
        folder.Write("odd.mid", bytes);
        const std::string dump = std::string(TONKURA_BINARY) + " midi dump " + path + " > /dev/null";
        EXPECT_EQ(std::system(dump.c_str()), 0);
        const std::string csv = "midicsv " + path + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(csv.c_str()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, OddSongTest, ::testing::ValuesIn(kOddSongs),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ArrangementTest, LongNotesKeepTheMelodyWhole) {
    CListSink sink;
    const ReadBack read = ReadArrangement(ArrangeBytes(JobFor(LongNotes(), 0, 1), 2, sink));
    const ReadTrack* melody = read.Channel(1);
    ASSERT_NE(melody, nullptr);
    // The held note sounds its three measures; the melody goes on after the hold.
    ASSERT_FALSE(melody->notes.empty());
    EXPECT_EQ(melody->notes.front().tick, 0);
    EXPECT_EQ(melody->notes.front().duration, 24 * 48 - 1);
    EXPECT_EQ(melody->notes[1].tick, 24 * 48);
    EXPECT_FALSE(sink.Has(0xff010029));
}

// What the chord and MIDI layers report while a song is arranged is the job's: it reaches
// the job's sink, and none of it the program's channel.
TEST(ArrangementTest, ReportsFromBeneathTheEngineGoToTheJobsSink) {
    CRecordingReportSink program;
    CListSink sink;
    // Sharp and flat roots on letters no key has are reported by the chord layer.
    const CSongData song = MakeSong({.measures = 2, .chordPerMeasure = {"H#", "Xb"}});
    ASSERT_FALSE(ArrangeBytes(JobFor(song, 0, 1), 11, sink).empty());
    EXPECT_TRUE(std::any_of(sink.reports.begin(), sink.reports.end(),
                            [](const Report& report) { return report.tag == "CTKA"; }));
    EXPECT_TRUE(program.Reports().empty());
}

// A note tied over two measures sounds them both, on the melody (with a lyric) and on the
// solo line, with the expression stage off and on, in styles whose melodies carry figures.
TEST(ArrangementTest, TiedNoteSoundsItsWholeLength) {
    struct Case {
        const char* name;
        int category;
        int slot;
        bool lyric;
        bool expression;
    };
    const Case cases[] = {
        {"AcousticMelody", 0, 1, true, false},  {"AcousticSolo", 0, 1, false, false},
        {"EnkaMelody", 1, 1, true, true},       {"EnkaSolo", 1, 1, false, false},
        {"TechnoMelody", 8, 1, true, true},     {"JazzWaltzSolo", 2, 17, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSongData song = MakeSong({.measures = 4});
        SetEighth(song, 4, 67, c.lyric ? "あ" : "");
        for (int e = 5; e < 20; ++e) song.MutableEighth(e).cell = {CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET};
        ArrangementJob job = JobFor(std::move(song), c.category, c.slot);
        job.expression.expression = c.expression;
        CListSink sink;
        const ReadBack read = ReadArrangement(ArrangeBytes(job, 3, sink));
        const ReadTrack* line = read.Channel(c.lyric ? 1 : 15);
        ASSERT_NE(line, nullptr);
        // 16 eighths from the third beat: 768 ticks from tick 192 (the bar line at 384 inside).
        // A struck lead may strike the note again as it fades: strokes of its pitch that
        // follow on without a gap still hold it; no other note starts inside the hold.
        int64_t soundsUntil = 0;
        for (const PlayedNote& note : line->notes) {
            const bool joins = soundsUntil > 0 && note.tick <= soundsUntil + 1;
            if (note.note % 12 == 67 % 12 && ((note.tick >= 192 - 4 && note.tick < 192 + 4) || joins)) {
                soundsUntil = std::max(soundsUntil, note.tick + note.duration);
            } else {
                EXPECT_FALSE(note.tick > 192 + 4 && note.tick < 192 + 768 - 4) << "a new note inside the hold at " << note.tick;
            }
        }
        EXPECT_GE(soundsUntil, 192 + 768 - 1 - 4);
    }
}

// A lead on a struck instrument that dies away (Theme of Mouse's marimba) rolls a held note:
// strokes of its pitch, one after the other without a gap, to the note's end.
TEST(ArrangementTest, AStruckLeadRollsAHeldNote) {
    CSongData song = MakeSong({.measures = 4});
    SetEighth(song, 4, 67, "");
    for (int e = 5; e < 20; ++e) song.MutableEighth(e).cell = {CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET};
    ArrangementJob job = JobFor(std::move(song), 6, 7);
    job.expression.expression = true;
    CListSink sink;
    const ReadBack read = ReadArrangement(ArrangeBytes(job, 3, sink));
    const ReadTrack* solo = read.Channel(15);
    ASSERT_NE(solo, nullptr);
    std::vector<PlayedNote> strokes;
    for (const PlayedNote& note : solo->notes) {
        if (note.tick >= 192 && note.tick < 192 + 768) strokes.push_back(note);
    }
    ASSERT_GE(strokes.size(), 16u);
    for (size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_EQ(strokes[i].note % 12, 67 % 12);
        if (i > 0) {
            EXPECT_LE(strokes[i].tick, strokes[i - 1].tick + strokes[i - 1].duration + 1);
        }
    }
    EXPECT_GE(strokes.back().tick + strokes.back().duration, 192 + 768 - 2);
}

TEST(ArrangementTest, ComposeSongFailsWithoutTouchingAnything) {
    CTemporaryFolder folder;
    CListSink sink;
    const Status written = ComposeSong(JobFor(MakeSong(), 0, 1), SourceKnowledge(), 1, sink, folder.File("none/x.mid"));
    EXPECT_FALSE(static_cast<bool>(written));
    EXPECT_TRUE(static_cast<bool>(ComposeSong(JobFor(MakeSong(), 0, 1), SourceKnowledge(), 1, sink, folder.File("x.mid"))));
    EXPECT_FALSE(folder.Read("x.mid").empty());
}

TEST(ArrangementTest, AStopDuringThePauseAfterAReportEndsTheArrangementWithoutAFile) {
    CTemporaryFolder folder;
    CListSink sink;
    std::stop_source cancel;
    int pauses = 0;
    ArrangementHooks hooks;
    // The request is cancelled while the listener hears the first report.
    hooks.pauseAfterReport = [&] {
        ++pauses;
        cancel.request_stop();
    };
    const ArrangementJob job = JobFor(MakeSong({.measures = 8}), 0, 999);  // no such style: one report
    const Status written = ComposeSong(job, SourceKnowledge(), 1, sink, folder.File("temp.mid"), hooks, cancel.get_token());
    ASSERT_FALSE(static_cast<bool>(written));
    EXPECT_EQ(written.report().code, engine_error::kCancelled);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(sink.reports.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.File("temp.mid")));
}

}  // namespace
}  // namespace tonkura::test
