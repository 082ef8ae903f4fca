#include <gtest/gtest.h>

#include <map>

#include "EngineTestSupport.h"

namespace tonkura::test {
namespace {

// Pitch classes of the chords MakeSong writes, one a measure: C, Am, F, G7.
const std::vector<std::set<int>> kChordTones = {{0, 4, 7}, {9, 0, 4}, {5, 9, 0}, {7, 11, 2, 5}};
const std::vector<int> kRoots = {0, 9, 5, 7};

ReadBack ArrangeAcoustic(int measures, uint32_t seed, CListSink& sink, PatternOverrides overrides = {}) {
    ArrangementJob job = JobFor(MakeSong({.measures = measures}), 0, 1);
    job.overrides = overrides;
    return ReadArrangement(ArrangeBytes(job, seed, sink));
}

TEST(PatternTest, TheRhythmGridPlaysTonesOfTheSoundingChordOnItsSteps) {
    for (const uint32_t seed : {3u, 8u, 21u}) {
        CListSink sink;
        const ReadBack read = ArrangeAcoustic(8, seed, sink);
        const ReadTrack* grid = read.Channel(3);
        ASSERT_NE(grid, nullptr);
        ASSERT_FALSE(grid->notes.empty());
        for (const PlayedNote& note : grid->notes) {
            const size_t measure = static_cast<size_t>(note.tick / 384);
            // A step tied over a chord change sounds the next chord early, on its last steps.
            const size_t next = static_cast<size_t>((note.tick + 48) / 384);
            EXPECT_TRUE(kChordTones[measure % 4].count(note.note % 12) == 1 ||
                        kChordTones[next % 4].count(note.note % 12) == 1)
                << "tick " << note.tick;
            // Strummed 2 ticks apart from a sixteenth step.
            EXPECT_LE(note.tick % 24, 4) << "tick " << note.tick;
            EXPECT_LE(note.tick + note.duration, static_cast<int64_t>(measure + 1) * 384 + 24 * 16);
        }
    }
}

TEST(PatternTest, TheMysteryCaveGridPlaysItsBrokenChord) {
    ArrangementJob job = JobFor(MakeSong({.measures = 2, .chordPerMeasure = {"C "}}), 6, 2);
    job.accompanimentInstrument = 24;  // the style leaves its accompaniment to the song
    CListSink sink;
    const ReadBack read = ReadArrangement(ArrangeBytes(job, 4, sink));
    ASSERT_NE(read.Channel(3), nullptr);
    std::vector<std::tuple<int64_t, int, int>> firstMeasure;
    for (const PlayedNote& n : read.Channel(3)->notes) {
        if (n.tick < 384) firstMeasure.emplace_back(n.tick, n.note, n.duration);
    }
    // Root, third, root + 2, fifth - 2, third, fifth, nothing, fifth; then silence.
    EXPECT_EQ(firstMeasure, (std::vector<std::tuple<int64_t, int, int>>{
                                {0, 60, 15}, {24, 64, 15}, {48, 62, 15}, {72, 65, 15}, {96, 64, 15}, {120, 67, 15}, {168, 67, 15}}));
}

TEST(PatternTest, BassStartsEveryChordOnItsBassNote) {
    for (const uint32_t seed : {3u, 8u, 21u}) {
        CListSink sink;
        const ReadBack read = ArrangeAcoustic(8, seed, sink);
        const ReadTrack* bass = read.Channel(2);
        ASSERT_NE(bass, nullptr);
        std::map<int64_t, int> firstAt;
        for (const PlayedNote& note : bass->notes) firstAt.emplace(note.tick, note.note);
        for (int64_t measure = 0; measure < 8; ++measure) {
            ASSERT_EQ(firstAt.count(measure * 384), 1u) << measure;
            EXPECT_EQ(firstAt[measure * 384] % 12, kRoots[static_cast<size_t>(measure % 4)]) << measure;
            EXPECT_LT(firstAt[measure * 384], 48);  // two octaves below the chord
        }
    }
}

TEST(PatternTest, DrumsStrikeOnTheStepGridWithTheSoundSet) {
    CListSink sink;
    const ReadBack read = ArrangeAcoustic(4, 5, sink);
    const ReadTrack* drums = read.Channel(9);
    ASSERT_NE(drums, nullptr);
    std::set<int> notes;
    for (const PlayedNote& note : drums->notes) {
        EXPECT_EQ(note.tick % 48, 0);
        notes.insert(note.note);
    }
    EXPECT_EQ(notes, (std::set<int>{35, 38, 42}));  // kick, snare and hi-hat of sound set 1

    CListSink fourteenSink;
    const ReadBack fourteen = ArrangeAcoustic(4, 5, fourteenSink, {.drums = 14, .drumSet = 3});
    for (const PlayedNote& note : fourteen.Channel(9)->notes) {
        EXPECT_EQ(note.tick % 24, 0);
        EXPECT_NE(note.note, 35);  // sound set 3 has its own kick
    }
}

TEST(PatternTest, TheSecondAccompanimentPlaysRootAndFifthWithAPickup) {
    // Techno Dance: pattern 15 on channel 7, two octaves up.
    CListSink sink;
    const ReadBack read = ReadArrangement(ArrangeBytes(JobFor(MakeSong({.measures = 4}), 8, 1), 1, sink));
    const ReadTrack* second = read.Channel(7);
    ASSERT_NE(second, nullptr);
    std::vector<std::tuple<int64_t, int, int, int>> firstMeasure;
    for (const PlayedNote& n : second->notes) {
        if (n.tick < 384) firstMeasure.emplace_back(n.tick, n.note, n.velocity, n.duration);
    }
    // C: the fifth G 67 - 12 and the root 60 - 12, held; then the root twice as a pickup.
    EXPECT_EQ(firstMeasure, (std::vector<std::tuple<int64_t, int, int, int>>{
                                {0, 55 + 24, 44, 136}, {0, 48 + 24, 64, 136}, {336, 48 + 24, 49, 23}, {360, 48 + 24, 49, 23}}));
}

TEST(PatternTest, UnknownPatternsAreReportedAndStaySilent) {
    CListSink sink;
    const ReadBack read = ArrangeAcoustic(2, 1, sink, {.accompaniment = 48, .bass = 26, .drums = 56});
    EXPECT_TRUE(sink.Has(0xff010027));
    EXPECT_TRUE(sink.Has(0xff010001));
    for (const int channel : {2, 3, 9}) {
        ASSERT_NE(read.Channel(channel), nullptr) << channel;
        EXPECT_TRUE(read.Channel(channel)->notes.empty()) << channel;
    }
}

}  // namespace
}  // namespace tonkura::test
