#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

#include "ChartRender.h"
#include "engine/Patterns.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura::test {
namespace {

constexpr uint32_t kUnknownPattern = 0xff010027;

// A bass grid: row 0 (code 7, the bass note) on columns 0 and 1 with column 1 tied to
// column 0; row 4 (code 11, the fifth) on column 4.
GridBlock TiedGrid() {
    GridBlock grid{};
    for (int row = 0; row < 14; ++row) grid.rowValues[static_cast<size_t>(row)] = row + 7;
    grid.cells[0][0] = 1;
    grid.cells[0][1] = 1;
    grid.tieFlags[1] = 1;
    grid.cells[4][4] = 1;
    return grid;
}

struct Setting {
    int beats;
    bool triplet;
    int density;
};
constexpr Setting kSettings[] = {
    {4, false, 100}, {3, false, 100}, {4, true, 100}, {3, true, 100}, {4, false, 20}, {4, false, 160}, {3, true, 160},
};

ChartRun RunFor(const Setting& setting, uint32_t seed) {
    ChartRun run{.chart = TestChart(setting.beats), .beats = setting.beats, .triplet = setting.triplet,
                 .density = setting.density, .seed = seed};
    run.grid = TiedGrid();
    return run;
}

// Pitch classes sounding exactly at a tick.
std::set<int> ClassesAt(const ChartResult& result, int64_t tick) {
    std::set<int> classes;
    for (const PlayedNote& note : result.notes) {
        if (note.tick == tick) classes.insert(note.note % 12);
    }
    return classes;
}

TEST(BassTest, EveryPatternPlaysOnTheBassChannelWithinTheSong) {
    for (int pattern = 1; pattern <= 23; ++pattern) {
        for (const Setting& setting : kSettings) {
            for (const uint32_t seed : {1u, 5u, 9u}) {
                const ChartRun run = RunFor(setting, seed);
                const ChartResult result = RenderBass(pattern, run);
                SCOPED_TRACE(::testing::Message() << "pattern " << pattern << " beats " << setting.beats << " triplet "
                                                  << setting.triplet << " density " << setting.density << " seed "
                                                  << seed);
                EXPECT_FALSE(result.notes.empty());
                EXPECT_EQ(result.channels, std::set<int>{2});
                EXPECT_EQ(std::count(result.reports.begin(), result.reports.end(), kUnknownPattern), 0);
                for (const PlayedNote& note : result.notes) {
                    EXPECT_GE(note.duration, 1) << note.tick;
                    EXPECT_LE(note.tick + note.duration, result.songTicks) << note.tick;
                    EXPECT_GE(note.note, 13) << note.tick;
                    EXPECT_LE(note.note, 72) << note.tick;  // the bass register and an octave above
                }
            }
        }
    }
}

// The given patterns sound the chord's bass pitch class as each chord starts (pattern 13
// above density 110 plays the root there); the written ones on at least 80 % of the
// chords (the pedal, the ostinato and the grid excepted).
TEST(BassTest, ChordsStartOnTheirBassNote) {
    const std::set<int> exact = {1, 9, 13, 15};
    const std::set<int> free = {2, 20, 21};
    for (int pattern = 1; pattern <= 23; ++pattern) {
        if (free.count(pattern) == 1) continue;
        for (const Setting& setting : kSettings) {
            for (const uint32_t seed : {2u, 3u, 11u}) {
                const ChartRun run = RunFor(setting, seed);
                const ChartResult result = RenderBass(pattern, run);
                int hits = 0;
                for (size_t i = 0; i < run.chart.size(); ++i) {
                    const bool root = pattern == 13 && setting.density > 110 && run.chart[i].ticks > 3 * 32;
                    const int expected = root ? ChartRootClass(run.chart[i]) : ChartBassClass(run.chart[i]);
                    const bool hit = ClassesAt(result, result.chordStarts[i]).count(expected) == 1;
                    hits += hit ? 1 : 0;
                    if (exact.count(pattern) == 1) {
                        EXPECT_TRUE(hit) << "pattern " << pattern << " chord " << i << " seed " << seed << " beats "
                                         << setting.beats << " triplet " << setting.triplet << " density "
                                         << setting.density;
                    }
                }
                EXPECT_GE(hits * 10, static_cast<int>(run.chart.size()) * 8)
                    << "pattern " << pattern << " seed " << seed << " beats " << setting.beats;
            }
        }
    }
}

TEST(BassTest, EachPatternIsItsOwnFigure) {
    for (const Setting& setting : {kSettings[0], kSettings[2]}) {
        std::map<std::vector<std::tuple<int64_t, int, int>>, int> seen;
        for (int pattern = 1; pattern <= 23; ++pattern) {
            std::vector<std::tuple<int64_t, int, int>> figure;
            for (const PlayedNote& note : RenderBass(pattern, RunFor(setting, 4)).notes) {
                figure.emplace_back(note.tick, note.note, note.duration);
            }
            const auto [where, fresh] = seen.emplace(figure, pattern);
            EXPECT_TRUE(fresh) << "pattern " << pattern << " repeats " << where->second;
        }
    }
}

using Figure = std::vector<std::tuple<int64_t, int, int>>;  // tick, note, duration

Figure FigureOf(const ChartResult& result, int64_t from, int64_t to) {
    Figure figure;
    for (const PlayedNote& note : result.notes) {
        if (note.tick >= from && note.tick < to) figure.emplace_back(note.tick, note.note, note.duration);
    }
    return figure;
}

TEST(BassTest, GivenFiguresPlayAsWritten) {
    ChartRun run = RunFor({4, false, 100}, 1);
    // Pulses: a whole measure in two halves, a 768-tick chord in four, the odd ones doubled.
    const ChartResult pulses = RenderBass(1, run);
    EXPECT_EQ(FigureOf(pulses, 0, 384), (Figure{{0, 36, 188}, {0, 48, 188}, {192, 36, 188}}));
    EXPECT_EQ(FigureOf(pulses, 2304, 3072), (Figure{{2304, 40, 188}, {2304, 52, 188}, {2496, 40, 188},
                                                    {2688, 40, 188}, {2688, 52, 188}, {2880, 40, 188}}));
    // Two notes a beat, the fifth on the even beats.
    EXPECT_EQ(FigureOf(RenderBass(15, run), 0, 384),
              (Figure{{0, 36, 62}, {72, 36, 14}, {96, 43, 62}, {168, 43, 14}, {192, 36, 62}, {264, 36, 14},
                      {288, 43, 62}, {360, 43, 14}}));
    run.triplet = true;
    EXPECT_EQ(FigureOf(RenderBass(15, run), 0, 192), (Figure{{0, 36, 54}, {64, 36, 22}, {96, 43, 54}, {160, 43, 22}}));

    // Bass, third and fifth, then the third and the bass note's pickup.
    run.triplet = false;
    const Figure walk = FigureOf(RenderBass(12, run), 0, 384);
    ASSERT_EQ(walk.size(), 5u);
    const int third = std::get<1>(walk[1]);
    EXPECT_TRUE(third == 40 || third == 52) << third;
    EXPECT_EQ(walk, (Figure{{0, 36, 30}, {96, third, 30}, {192, 43, 30}, {288, third, 15}, {336, 36, 15}}));
}

TEST(BassTest, PedalAndOstinatoIgnoreTheHarmony) {
    for (const int key : {0, 3}) {
        ChartRun run = RunFor({4, false, 100}, 3);
        if (key == 3) run.chart = {{"eMPd", 384}, {"bMPs", 384}, {"aMPd", 768}};
        const ChartResult pedal = RenderBass(2, run);
        const ChartResult ostinato = RenderBass(21, run);
        ASSERT_FALSE(pedal.notes.empty());
        const int first = key == 0 ? 36 : 39;
        for (const PlayedNote& note : pedal.notes) EXPECT_EQ(note.note, first) << note.tick;
        int expected = 45;
        for (const PlayedNote& note : ostinato.notes) {
            EXPECT_EQ(note.note, expected) << note.tick;
            EXPECT_TRUE(note.duration == 189 || note.duration == 93) << note.duration;
            expected = expected == 45 ? 43 : 45;
        }
    }
}

// Every change of the test chart has a tone of the old chord a step from the new bass
// note, so the walking line's last beat before each change is a tone of its own chord
// (with a chromatic step or the next chord's fifth there, most were not).
TEST(BassTest, WalkingApproachesAreTonesOfTheirChord) {
    for (const uint32_t seed : {1u, 5u, 9u}) {
        const ChartRun run = RunFor({4, false, 100}, seed);
        const ChartResult walk = RenderBass(24, run);
        for (size_t i = 0; i + 1 < run.chart.size(); ++i) {
            const ChartChord& chord = run.chart[i];
            const int root = ChartRootClass(chord);
            std::set<int> tones = {ChartBassClass(chord), root, (root + (chord.code[1] == 'm' ? 3 : 4)) % 12,
                                   (root + 7) % 12};
            if (chord.code[3] == 's') tones.insert((root + 10) % 12);  // the chart's sevenths are minor
            const int64_t lastBeat = walk.chordStarts[i + 1] - 96;
            const auto approach = std::find_if(walk.notes.begin(), walk.notes.end(),
                                               [&](const PlayedNote& note) { return note.tick == lastBeat; });
            ASSERT_NE(approach, walk.notes.end()) << "chord " << i << " seed " << seed;
            EXPECT_EQ(tones.count(approach->note % 12), 1u) << "chord " << i << " seed " << seed << " note " << approach->note;
        }
    }
}

TEST(BassTest, TheBassGridHoldsATiedColumn) {
    // Column 1 is tied to column 0: the bass note sounds from column 0 for two steps; the
    // fifth of column 4 follows two steps after the held note.
    for (const bool triplet : {false, true}) {
        ChartRun run = RunFor({4, triplet, 100}, 1);
        run.chart = {{"CMPd", 384}, {"FMPd", 384}};
        const int step = triplet ? 32 : 24;
        const Figure figure = FigureOf(RenderBass(20, run), 0, 384);
        EXPECT_EQ(figure, (Figure{{0, 36, 2 * (step - 1)}, {4 * step, 43, step - 1}})) << triplet;
    }
}

// Eighth steps with split sixteenths: a chord's first step is its bass note an octave
// down and louder; no note sounds longer than its step.
TEST(BassTest, DrawnEighthStepsStartEachChordLow) {
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        const ChartRun run = RunFor({4, false, 100}, seed);
        const ChartResult result = RenderBass(9, run);
        for (size_t i = 0; i < run.chart.size(); ++i) {
            const int expected = ChartBassClass(run.chart[i]);
            const auto at = std::find_if(result.notes.begin(), result.notes.end(),
                                         [&](const PlayedNote& n) { return n.tick == result.chordStarts[i]; });
            ASSERT_NE(at, result.notes.end()) << i;
            EXPECT_EQ(at->note % 12, expected);
            EXPECT_LT(at->note, 36);
            EXPECT_EQ(at->velocity, 76);
        }
        for (const PlayedNote& note : result.notes) {
            EXPECT_EQ(note.tick % 24, 0);
            EXPECT_TRUE(note.duration == 23 || note.duration == 47) << note.duration;
        }
    }
}

TEST(BassTest, EveryNumberArrangesWithSound) {
    // Every number has its line in the listing, in order, from code or from its file.
    std::vector<int> listed;
    for (const PatternListing& listing : ListPatterns(SourceKnowledge())) {
        if (listing.kind != PatternKind::Bass) continue;
        listed.push_back(listing.number);
        EXPECT_FALSE(listing.description.empty()) << listing.number;
    }
    std::vector<int> numbers(25);
    std::iota(numbers.begin(), numbers.end(), 1);
    EXPECT_EQ(listed, numbers);
    for (int pattern = 1; pattern <= 26; ++pattern) {
        ArrangementJob job = JobFor(MakeSong({.measures = 4}), 0, 1);
        job.overrides.bass = pattern;
        CListSink sink;
        const ReadBack read = ReadArrangement(ArrangeBytes(job, 5, sink));
        const ReadTrack* bass = read.Channel(2);
        ASSERT_NE(bass, nullptr) << pattern;
        EXPECT_EQ(sink.Has(kUnknownPattern), pattern == 26) << pattern;
        // The style has no bass grid, so the grid pattern stays silent here.
        EXPECT_EQ(bass->notes.empty(), pattern == 20 || pattern == 26) << pattern;
    }
}

}  // namespace
}  // namespace tonkura::test
