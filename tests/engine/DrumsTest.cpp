/*
 * Renders the drum patterns over a fixed chart and checks the notes that come out. Broad tests
 * sweep the pattern numbers through time signatures, triplet feel, densities and sound sets,
 * checking note sets, step positions and song bounds. Narrower ones pin exact hits for a few
 * patterns. The last test goes through the whole arranger and reads the finished bytes back, which
 * also covers the pattern listing and the report for an unknown number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

#include "ChartRender.h"
#include "engine/Patterns.h"
#include "engine/drums/DrumPatterns.h"

namespace tonkura::test {
namespace {

constexpr uint32_t kUnknownDrumPattern = 0xff010001;
constexpr uint32_t kUnknownDrumCode = 0xff010002;

struct Kit {
    int kick;
    int snare;
    int hiHat;
};

// Sound sets 1 and 3 have kits of their own; every other number falls to the last line, so sets 2
// and 4 share one kit.
Kit KitFor(int soundSet) {
    if (soundSet == 1) return {35, 38, 42};
    if (soundSet == 3) return {66, 65, 69};
    return {36, 40, 42};
}

// Every note a step code can sound with a sound set.
std::set<int> StepCodeNotes(int soundSet) {
    const Kit kit = KitFor(soundSet);
    std::set<int> notes = {kit.kick, kit.snare, kit.hiHat, 50, 47, 45, 54, 62, 63, 64, 52, 60, 67, 68, 75, 76,
                           37,       80,        17,        18, 41, 58, 59, 56, 84, 81, 83, 71, 35, 78, 79};
    if (soundSet == 3) {
        notes.insert(70);
    } else {
        // 46 and 51 belong to the sets other than 3, which has 70 in their place. A pattern that
        // let either through under set 3 would fail the step code test.
        notes.insert({46, 51});
    }
    return notes;
}

// A drum grid: kick (row 1, note 36) on the beats, the closed hat (row 5, note 42) on the
// eighths, the snare (row 2, note 38) on two and four, and a tie flag that must not matter.
GridBlock BackbeatGrid() {
    // Cells are addressed by row index, not by the code stored in rowValues: row 2 holds code 3. A
    // column is a sixteenth of 24 ticks, so column 4 falls on tick 96 and column 12 on tick 288.
    GridBlock grid{};
    constexpr int kRows[] = {0, 1, 3, 4, 5, 7, 9, 10, 11, 14, 15, 16, 19, 24};
    for (size_t row = 0; row < 14; ++row) grid.rowValues[row] = kRows[row];
    for (size_t column = 0; column < 16; column += 2) grid.cells[5][column] = 1;
    for (size_t column = 0; column < 16; column += 4) grid.cells[1][column] = 1;
    grid.cells[2][4] = 1;
    grid.cells[2][12] = 1;
    grid.tieFlags[1] = 1;
    return grid;
}

struct Setting {
    int beats;
    bool triplet;
    int density;
    int soundSet;
};
// Entries 0 and 2 are also picked by index as the straight and the triplet 4/4 case, so keep their
// places when adding settings. Together the entries cover four sound sets and densities of 20, 100
// and 160.
constexpr Setting kSettings[] = {
    {4, false, 100, 1}, {3, false, 100, 2}, {4, true, 100, 3}, {3, true, 100, 4},
    {4, false, 20, 1},  {4, false, 160, 3}, {3, true, 160, 2}, {4, true, 20, 1},
};

// The grid goes into every run because pattern 28 takes its notes from it; the sweep expects that
// pattern to sound too.
ChartRun RunFor(const Setting& setting, uint32_t seed) {
    return {.chart = TestChart(setting.beats), .beats = setting.beats, .triplet = setting.triplet,
            .density = setting.density, .soundSet = setting.soundSet, .seed = seed, .grid = BackbeatGrid()};
}

TEST(DrumsTest, EveryPatternPlaysStepCodesOnTheStepGrid) {
    for (int pattern = 1; pattern <= 39; ++pattern) {
        for (const Setting& setting : kSettings) {
            for (const uint32_t seed : {1u, 6u, 13u}) {
                const ChartResult result = RenderDrums(pattern, RunFor(setting, seed));
                SCOPED_TRACE(::testing::Message() << "pattern " << pattern << " beats " << setting.beats << " triplet "
                                                  << setting.triplet << " density " << setting.density << " set "
                                                  << setting.soundSet << " seed " << seed);
                EXPECT_FALSE(result.notes.empty());
                EXPECT_EQ(result.channels, std::set<int>{9});
                EXPECT_TRUE(result.reports.empty());
                std::set<int> allowed = StepCodeNotes(setting.soundSet);
                if (pattern == 1 || pattern == 39) allowed.insert({36, 37, 38, 42});  // their fixed notes
                // Assigned rather than inserted: the grid names its notes itself, so the kit of
                // the current sound set must not appear.
                if (pattern == 28) allowed = {36, 38, 42};
                for (const PlayedNote& note : result.notes) {
                    EXPECT_EQ(allowed.count(note.note), 1u) << note.note << " at " << note.tick;
                    EXPECT_LE(note.tick + note.duration, result.songTicks) << note.tick;
                    // Ticks are counted at 96 to the beat. Straight settings allow 0, 24, 48 and
                    // 72 within a beat; triplet settings allow 0, 32 and 64 besides.
                    const int64_t inBeat = note.tick % 96;
                    if (setting.triplet) {
                        // Triplet eighths, or the sixteenths of the patterns that keep them.
                        EXPECT_TRUE(inBeat % 32 == 0 || inBeat % 24 == 0) << note.tick;
                    } else {
                        EXPECT_EQ(inBeat % 24, 0) << note.tick;
                    }
                }
            }
        }
    }
}

TEST(DrumsTest, KickOnEveryChordStart) {
    for (const int pattern : {1, 17}) {
        for (const Setting& setting : kSettings) {
            const ChartResult result = RenderDrums(pattern, RunFor(setting, 3));
            const int kick = KitFor(setting.soundSet).kick;
            for (const int64_t start : result.chordStarts) {
                const bool struck = std::any_of(result.notes.begin(), result.notes.end(), [&](const PlayedNote& n) {
                    // Pattern 1 can strike 36 where the kit's kick is another note: the density 20
                    // case further down expects 36 under sound set 1, whose kick is 35.
                    return n.tick == start && (n.note == kick || n.note == 36);
                });
                EXPECT_TRUE(struck) << "pattern " << pattern << " at " << start << " set " << setting.soundSet;
            }
        }
    }
}

TEST(DrumsTest, SoundSetThreeReplacesKickSnareAndHat) {
    for (int pattern = 1; pattern <= 39; ++pattern) {
        if (pattern == 28) continue;  // the style's own drum notes
        for (const bool triplet : {false, true}) {
            const ChartResult result = RenderDrums(pattern, RunFor({4, triplet, 100, 3}, 2));
            for (const PlayedNote& note : result.notes) {
                EXPECT_TRUE(note.note != 38 && note.note != 40 && note.note != 42) << pattern << " " << note.note;
                // Fixed kicks: the bell-tree codes' 35 and the off-grid kick of 39.
                if (pattern != 36) {
                    EXPECT_NE(note.note, 35) << pattern;
                }
                if (pattern != 39) {
                    EXPECT_NE(note.note, 36) << pattern;
                }
            }
        }
    }
}

// All patterns share one seed and setting, and only tick and note are compared. Two patterns that
// differed just in velocity or duration would count as repeats. When emplace finds the figure
// already there, its iterator leads to the earlier pattern's number for the message.
TEST(DrumsTest, EachPatternIsItsOwnFigure) {
    for (const Setting& setting : {kSettings[0], kSettings[2]}) {
        std::map<std::vector<std::tuple<int64_t, int>>, int> seen;
        for (int pattern = 1; pattern <= 39; ++pattern) {
            std::vector<std::tuple<int64_t, int>> figure;
            for (const PlayedNote& note : RenderDrums(pattern, RunFor(setting, 4)).notes) {
                figure.emplace_back(note.tick, note.note);
            }
            const auto [where, fresh] = seen.emplace(figure, pattern);
            EXPECT_TRUE(fresh) << "pattern " << pattern << " repeats " << where->second;
        }
    }
}

using Hits = std::vector<std::tuple<int64_t, int>>;  // tick, note

// The range is half open, so a hit on the next measure's first tick stays out. Sorting by tick and
// then note frees the expected lists from the order in which simultaneous notes were written.
Hits HitsOf(const ChartResult& result, int64_t from, int64_t to) {
    Hits hits;
    for (const PlayedNote& note : result.notes) {
        if (note.tick >= from && note.tick < to) hits.emplace_back(note.tick, note.note);
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

TEST(DrumsTest, GivenPatternsPlayAsWritten) {
    // Kick and hat, hats and an open hat on eighths, no snare.
    const ChartResult seventeen = RenderDrums(17, RunFor({4, false, 100, 1}, 1));
    EXPECT_EQ(HitsOf(seventeen, 0, 384), (Hits{{0, 35}, {0, 42}, {48, 42}, {96, 42}, {144, 46}, {192, 35},
                                               {192, 42}, {240, 42}, {288, 42}, {336, 35}, {336, 42}}));
    const ChartResult triplet = RenderDrums(17, RunFor({4, true, 100, 1}, 1));
    EXPECT_EQ(HitsOf(triplet, 0, 128), (Hits{{0, 35}, {0, 42}, {32, 42}, {64, 42}, {96, 37}}));

    // The drum grid: every marked row at once, hats softer, the tie flag ignored.
    const ChartResult grid = RenderDrums(28, RunFor({4, false, 100, 3}, 1));
    // Sound set 3 is chosen on purpose: 36, 38 and 42 still come out, which shows that the grid's
    // notes bypass the kit. Tick 96 is column 4, where three rows are marked.
    EXPECT_EQ(HitsOf(grid, 0, 192), (Hits{{0, 36}, {0, 42}, {48, 42}, {96, 36}, {96, 38}, {96, 42}, {144, 42}}));
    for (const PlayedNote& note : grid.notes) {
        EXPECT_EQ(note.velocity, note.note == 42 ? 49 : 64);
        // One tick short of the 24-tick column.
        EXPECT_EQ(note.duration, 23);
    }

    // Density below 100 in 4/4: the side stick in the first half of the entries (up to
    // the middle one), the snare after.
    const ChartResult light = RenderDrums(1, RunFor({4, false, 20, 1}, 1));
    // With nine entries the index is 9 / 2 + 1 = 5, and entry 5 starts at 384 + 384 + 192 + 192 +
    // 384 = 1536. Entries 0 to 4 therefore belong to the first half.
    const int64_t secondHalf = light.chordStarts[light.chordStarts.size() / 2 + 1];
    std::set<int> firstNotes;
    std::set<int> laterNotes;
    for (const PlayedNote& note : light.notes) (note.tick < secondHalf ? firstNotes : laterNotes).insert(note.note);
    EXPECT_EQ(firstNotes, (std::set<int>{36, 37, 42}));
    EXPECT_EQ(laterNotes, (std::set<int>{36, 38, 42}));
}

// A second 48-tick step would have only 24 ticks left before the next chord, so the first step
// takes them over and nothing may start at tick 48. Its length is 72 less one tick, and two notes
// share it.
TEST(DrumsTest, AShortEntryAbsorbsItsRemainder) {
    // 72 ticks on eighth steps: one step, 71 ticks long.
    ChartRun run = RunFor({4, false, 100, 1}, 1);
    run.chart = {{"CMPd", 72}, {"GMPd", 312}};
    const ChartResult result = RenderDrums(2, run);
    std::vector<int> durations;
    for (const PlayedNote& note : result.notes) {
        if (note.tick == 0) durations.push_back(note.duration);
        EXPECT_NE(note.tick, 48);
    }
    EXPECT_EQ(durations, (std::vector<int>{71, 71}));
}

TEST(DrumsTest, EveryNumberArrangesWithSound) {
    // Every number has its line in the listing, in order, from code or from its file.
    std::vector<int> listed;
    for (const PatternListing& listing : ListPatterns(SourceKnowledge())) {
        if (listing.kind != PatternKind::Drums) continue;
        listed.push_back(listing.number);
        EXPECT_FALSE(listing.description.empty()) << listing.number;
    }
    std::vector<int> numbers(55);
    std::iota(numbers.begin(), numbers.end(), 1);
    EXPECT_EQ(listed, numbers);
    // Runs one past the last listed number, so 56 shows the unknown case: it is reported, and the
    // drum track is still there but has no notes.
    for (int pattern = 1; pattern <= 56; ++pattern) {
        ArrangementJob job = JobFor(MakeSong({.measures = 4}), 0, 1);
        job.overrides.drums = pattern;
        CListSink sink;
        const ReadBack read = ReadArrangement(ArrangeBytes(job, 5, sink));
        const ReadTrack* drums = read.Channel(9);
        // Must stay an assertion that ends the test, since the pointer is dereferenced below.
        ASSERT_NE(drums, nullptr) << pattern;
        EXPECT_EQ(sink.Has(kUnknownDrumPattern), pattern == 56) << pattern;
        EXPECT_FALSE(sink.Has(kUnknownDrumCode)) << pattern;
        // The style has no drum grid, so the grid pattern stays silent here.
        EXPECT_EQ(drums->notes.empty(), pattern == 28 || pattern == 56) << pattern;
    }
}

}  // namespace
}  // namespace tonkura::test
