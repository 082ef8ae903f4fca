/*
 * Composes lines for channels 4 and 5 over a small known song and checks them against rules worked
 * out here from that song. A PartShape holds the settings a test varies; StyleFor lays them over
 * one fixed catalogue style, and GenerateFor runs song conversion, sections, chord spans and part
 * generation in that order on a seeded EngineState. Collect turns the resulting events into a
 * PartRun with start ticks, ready to compare with chart, melody and range. Tests that need an
 * altered song, the second part or hand-made sections run the steps themselves, and the last one
 * reads back MIDI bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "EngineTestSupport.h"
#include "engine/SongInput.h"
#include "engine/parts/GeneratedParts.h"
#include "engine/parts/PartVoice.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura::test {
namespace {

// The chart MakeSong writes, read here without the engine: one chord a measure, C Am F G7,
// and a melody of eighths 60 + kMelodySteps[(measure + eighth) % 8].
const std::vector<std::set<int>> kChordTones = {{0, 4, 7}, {9, 0, 4}, {5, 9, 0}, {7, 11, 2, 5}};
constexpr int kMelodySteps[] = {0, 4, 7, 12, 7, 4, 2, 4};

// Tests fill this with designated initializers, which C++ accepts only in declaration order, so
// moving a field can break them. The defaults are a four-beat song of eight measures with a range
// of two octaves, 55 to 79.
struct PartShape {
    int algorithm = 2;
    int rhythmType = 2;
    int consonance = 5;
    int density = 100;
    int lowest = 55;
    int highest = 79;
    int tensionMode = 0;
    int restMode = 0;
    int rhythmImitation = 0;
    int intervalImitation = 0;
    int directionMode = 0;
    int beats = 4;
    bool triplet = false;
    int measures = 8;
    int pedal = 0;
    int partASource = 7;
};

struct Note {
    int64_t tick;
    int pitch;
    int length;
};

struct PartRun {
    std::vector<ScoreEvent> events;
    std::vector<Note> notes;  // sounding ones
    int64_t ticks = 0;        // of notes and rests
    // Kept in the result so that a test can still read the reports after the engine objects of the
    // run are gone.
    CListSink sink;
};

StyleParams StyleFor(const PartShape& shape) {
    // Built once with a fixed seed, so the fields that a shape does not set are the same in each
    // call, whatever seed the test composes with.
    static const StyleParams base = [] {
        CRandom random(1);
        return CStyleCatalogue::BuildRecord(0, 1, random);
    }();
    StyleParams style = base;
    style.timeClass = shape.beats == 4 ? 0 : 1;
    style.rhythmFeel = shape.triplet ? 3 : 0;
    style.keyMode = 1;
    style.keyPitchClass = 0;
    style.partASource = shape.partASource;
    style.instrument[4] = 0;
    style.instrument[3] = kPartOff;
    style.instrument[7] = kPartOff;
    PartRecord& part = style.part[4];
    part[kConsonance] = shape.consonance;
    part[kRhythmType] = shape.rhythmType;
    part[kRestMode] = shape.restMode;
    part[kHighestNote] = shape.highest;
    part[kLowestNote] = shape.lowest;
    part[kPitchAlgorithm] = shape.algorithm;
    part[kTensionMode] = shape.tensionMode;
    part[kRhythmImitation] = shape.rhythmImitation;
    part[kIntervalImitation] = shape.intervalImitation;
    part[kDirectionMode] = shape.directionMode;
    style.density[4] = shape.density;
    style.mixer[4][kMixPedal] = static_cast<uint8_t>(shape.pedal);
    return style;
}

// Only note events move the clock; chord and pedal events are kept but take no time here. A
// sounding note is stored before its own length is added: after a rest of 48, a note of 96 gets
// tick 48 and ticks becomes 144.
void Collect(const ScoreList& list, PartRun& run) {
    for (const ScoreEvent& event : list) {
        run.events.push_back(event);
        if (event.kind != ScoreKind::Note) continue;
        if (!event.IsRest()) run.notes.push_back({run.ticks, event.value, event.duration});
        run.ticks += event.duration;
    }
}

// Channel 4's list for MakeSong's chart, before rendering.
PartRun GenerateFor(const PartShape& shape, uint32_t seed) {
    PartRun run;
    CEngineReporter reporter(run.sink);
    EngineState state(reporter, seed);
    state.style = StyleFor(shape);
    ConvertSongInput(state, MakeSong({.measures = shape.measures, .beats = shape.beats}));
    BuildSections(state);
    // Chord spans are taken from state.sections, so the sections have to exist first; GeneratePart
    // then writes its line to state.partA.
    BuildChordSpans(state);
    GeneratePart(state);
    Collect(state.partA, run);
    return run;
}

int MeasureTicks(const PartShape& shape) { return shape.beats * 96; }

// Works for ticks inside an eighth as well as at its start, since both divisions round down. Tick
// 912 with four beats is measure 2 with 144 left, so eighth 3; index 5 of the steps gives 4, and
// the pitch is 64.
int MelodyAt(int64_t tick, const PartShape& shape) {
    const int64_t measure = tick / MeasureTicks(shape);
    const int64_t eighth = tick % MeasureTicks(shape) / 48;
    return 60 + kMelodySteps[(measure + eighth) % 8];
}

std::string Describe(const PartShape& s, uint32_t seed) {
    return "algorithm " + std::to_string(s.algorithm) + " rhythm " + std::to_string(s.rhythmType) + " beats " +
           std::to_string(s.beats) + (s.triplet ? " triplet" : " straight") + " seed " + std::to_string(seed);
}

// Every rule and method over both meters and feels: the line fills the song exactly, in
// pieces the renderer takes, within the part's range, and nothing is reported.
TEST(PartsTest, EveryRhythmAndPitchMethodFillsTheSongWithinTheRange) {
    // Eleven rules, seven methods, two meters, two feels and two seeds make 616 runs; restMode
    // alternates with the rule number, so even rules run with 0 and odd ones with 1.
    for (int rhythm = 0; rhythm <= 10; ++rhythm) {
        for (int algorithm = 1; algorithm <= 7; ++algorithm) {
            for (const int beats : {4, 3}) {
                for (const bool triplet : {false, true}) {
                    for (const uint32_t seed : {2u, 11u}) {
                        const PartShape shape{.algorithm = algorithm,
                                              .rhythmType = rhythm,
                                              .restMode = rhythm % 2,
                                              .beats = beats,
                                              .triplet = triplet};
                        SCOPED_TRACE(Describe(shape, seed));
                        const PartRun run = GenerateFor(shape, seed);
                        ASSERT_EQ(run.ticks, 8 * MeasureTicks(shape));
                        // The message after << is evaluated only when the check fails, and then
                        // the list has a first report to read.
                        EXPECT_TRUE(run.sink.reports.empty()) << std::hex << run.sink.reports.front().code;
                        int64_t chordTicks = 0;
                        int64_t noteTicks = 0;
                        for (const ScoreEvent& event : run.events) {
                            if (event.kind == ScoreKind::Chord) chordTicks += event.duration;
                            if (event.kind != ScoreKind::Note) continue;
                            noteTicks += event.duration;
                            ASSERT_GE(event.duration, 1);
                            ASSERT_LE(event.duration, 384);
                        }
                        // Chord events and notes describe the same stretch of time in parallel, so
                        // their lengths must add up alike: 3072 ticks for eight measures of four
                        // beats, 2304 for three.
                        EXPECT_EQ(chordTicks, noteTicks);
                        for (const Note& note : run.notes) {
                            ASSERT_GE(note.pitch, shape.lowest) << "tick " << note.tick;
                            ASSERT_LE(note.pitch, shape.highest) << "tick " << note.tick;
                        }
                        // Each rule and method sounds: the phrase ends leave rests, not silence.
                        EXPECT_GE(run.notes.size(), 4u);
                    }
                }
            }
        }
    }
}

TEST(PartsTest, ChordEventsFollowTheChartExceptForTheBarCrossingRule) {
    for (const int rhythm : {2, 9}) {
        const PartRun run = GenerateFor({.rhythmType = rhythm}, 5);
        std::vector<int> lengths;
        for (const ScoreEvent& event : run.events) {
            if (event.kind == ScoreKind::Chord) lengths.push_back(event.duration);
        }
        ASSERT_EQ(lengths.size(), 8u);
        if (rhythm == 2) {
            EXPECT_EQ(lengths, std::vector<int>(8, 384));
            continue;
        }
        // An eighth lent to a chord is paid back by the next, within the section.
        for (size_t section = 0; section < 2; ++section) {
            // Eight one-measure chords make two sections of four. Lengths such as 432, 336, 384,
            // 384 pass, and so do 432, 384, 336, 384, where the second chord pays back one eighth
            // and lends another; both add up to 1536.
            int sum = 0;
            for (size_t k = 0; k < 4; ++k) {
                const int length = lengths[section * 4 + k];
                EXPECT_TRUE(length == 384 || length == 432 || length == 336) << length;
                sum += length;
            }
            EXPECT_EQ(sum, 4 * 384);
            // The last chord has no later one in its section to pay it back, so it may be 384 or
            // 336 but not 432.
            EXPECT_EQ(lengths[section * 4 + 3] == 432, false);
        }
    }
}

// The line keeps off a semitone against the tune where it strikes, whatever its method,
// and with consonance 10 the weight search takes only the chord's own tones in the key.
TEST(PartsTest, NoMinorSecondsAgainstTheMelodyAtOnsetsAndOnlyChordTonesWithConsonanceTen) {
    for (int algorithm = 1; algorithm <= 7; ++algorithm) {
        int onsets = 0;
        int clashes = 0;
        for (const uint32_t seed : {1u, 4u, 9u}) {
            for (const int consonance : {5, 10}) {
                for (const int beats : {4, 3}) {
                    const PartShape shape{
                        .algorithm = algorithm, .consonance = consonance, .beats = beats, .measures = 16};
                    SCOPED_TRACE(Describe(shape, seed));
                    const PartRun run = GenerateFor(shape, seed);
                    for (const Note& note : run.notes) {
                        // Taken modulo 12, so a semitone counts in any octave and from either
                        // side: 59 or 73 against 60 gives 1, and 71 against 60 gives 11. Only the
                        // start of a note is compared, so a held note may meet a semitone later
                        // when the tune moves on.
                        const int distance = std::abs(note.pitch - MelodyAt(note.tick, shape)) % 12;
                        ++onsets;
                        if (distance == 1 || distance == 11) ++clashes;
                        // The four-chord chart repeats: with three beats, tick 1000 is in measure
                        // 3 (1000 / 288), so the G7 tones apply, and tick 1200 is in measure 4,
                        // which is C again.
                        const size_t chord = static_cast<size_t>(note.tick / MeasureTicks(shape) % 4);
                        if (consonance == 10 && algorithm <= 4) {
                            EXPECT_EQ(kChordTones[chord].count(note.pitch % 12), 1u) << "tick " << note.tick;
                        }
                    }
                }
            }
        }
        // Without enough onsets, zero clashes would prove nothing.
        ASSERT_GT(onsets, 100);
        EXPECT_EQ(clashes, 0) << "algorithm " << algorithm << ": " << clashes << " of " << onsets;
    }
}

TEST(PartsTest, DensityTwentyPlaysAboutHalfAsManyNotesAndOneSixtyAtLeastAsMany) {
    for (const int algorithm : {1, 2, 3, 6}) {
        std::map<int, size_t> notes;
        for (const int density : {20, 100, 160}) {
            for (uint32_t seed = 1; seed <= 8; ++seed) {
                notes[density] +=
                    GenerateFor({.algorithm = algorithm, .density = density, .measures = 16}, seed).notes.size();
            }
        }
        SCOPED_TRACE("algorithm " + std::to_string(algorithm));
        // Scaled to stay in whole numbers: the low density must land above 20 and below 70 percent
        // of the count at 100, the high one at 90 percent or more. With 400 notes at density 100,
        // that allows 81 to 279 at 20 and 360 upwards at 160.
        EXPECT_GT(notes[20] * 10, notes[100] * 2);
        EXPECT_LT(notes[20] * 10, notes[100] * 7);
        EXPECT_GE(notes[160] * 10, notes[100] * 9);
    }
}

TEST(PartsTest, SingleNoteMethodStaysInTheMiddleOfTheRange) {
    const PartRun run = GenerateFor({.algorithm = 7, .lowest = 50, .highest = 71}, 3);
    ASSERT_FALSE(run.notes.empty());
    // The middle is rounded down: (50 + 71) / 2 is 60.5, so 60.
    for (const Note& note : run.notes) EXPECT_EQ(note.pitch, 60);
}

TEST(PartsTest, TheSameSeedComposesTheSameLineAndAnotherSeedAnother) {
    // Method 7 is left out because it holds one pitch, so a new seed could change no more than its
    // rhythm.
    for (int algorithm = 1; algorithm <= 6; ++algorithm) {
        const PartShape shape{.algorithm = algorithm, .tensionMode = 2, .rhythmImitation = 1, .intervalImitation = 1};
        const PartRun first = GenerateFor(shape, 42);
        const PartRun again = GenerateFor(shape, 42);
        const PartRun other = GenerateFor(shape, 43);
        auto key = [](const PartRun& run) {
            std::vector<std::pair<int64_t, int>> k;
            for (const Note& note : run.notes) k.emplace_back(note.tick, note.pitch);
            return k;
        };
        EXPECT_EQ(key(first), key(again)) << algorithm;
        EXPECT_NE(key(first), key(other)) << algorithm;
    }
}

TEST(PartsTest, ImitationRepeatsTheFirstChordsRhythmAndShape) {
    // With both imitations always on, chords 2..4 of a section take chord 1's lengths.
    const PartRun run = GenerateFor({.algorithm = 2, .rhythmType = 4, .rhythmImitation = 2, .intervalImitation = 2}, 7);
    std::vector<std::vector<int>> lengths;
    for (const ScoreEvent& event : run.events) {
        if (event.kind == ScoreKind::Chord) lengths.emplace_back();
        if (event.kind == ScoreKind::Note) lengths.back().push_back(event.duration);
    }
    ASSERT_EQ(lengths.size(), 8u);
    // The last chord of a section ends its phrase early, so compare the middle ones.
    for (const size_t section : {0u, 4u}) {
        for (const size_t k : {1u, 2u}) {
            const std::vector<int>& model = lengths[section];
            const std::vector<int>& copy = lengths[section + k];
            // Leaves out the last length of the shorter list: with five and six entries, four are
            // compared. Both lists need at least one entry, since zero minus one would wrap around
            // in size_t.
            const size_t shared = std::min(model.size(), copy.size()) - 1;
            EXPECT_TRUE(std::equal(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(shared), model.begin()))
                << "chord " << section + k;
        }
    }
}

// Eight chords in two sections give 17 values: one press, seven pairs of release and press, and
// two section releases. The first section's closing release is followed at once by the release of
// the next chord, hence the two zeros in a row.
TEST(PartsTest, PedalValueIsPressedAtEachChordAndReleasedAtEachSectionEnd) {
    const PartRun run = GenerateFor({.pedal = 100}, 1);
    std::vector<int> pedals;
    for (const ScoreEvent& event : run.events) {
        if (event.kind == ScoreKind::Pedal) pedals.push_back(event.value);
    }
    // The song's first chord presses only; every later chord releases and presses again;
    // each section releases at its end.
    const std::vector<int> expected = {100, 0, 100, 0, 100, 0, 100, 0, 0, 100, 0, 100, 0, 100, 0, 100, 0};
    EXPECT_EQ(pedals, expected);
}

TEST(PartsTest, OverAPickupWithoutAccompanimentTheFirstMeasureWaits) {
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        CListSink sink;
        CEngineReporter reporter(sink);
        EngineState state(reporter, seed);
        state.style = StyleFor({.algorithm = 7, .rhythmType = 4});
        CSongData song = MakeSong({.measures = 4});
        for (int eighth = 0; eighth < 6; ++eighth) SetEighth(song, eighth, CELL_REST);  // a two-eighth pickup
        ConvertSongInput(state, song);
        BuildSections(state);
        BuildChordSpans(state);
        GeneratePart(state);
        PartRun run;
        Collect(state.partA, run);
        ASSERT_FALSE(run.notes.empty());
        // The tune enters at eighth 6, tick 288, and the line may not join it before the second
        // measure at 384.
        EXPECT_GE(run.notes.front().tick, 384) << seed;
    }
}

TEST(PartsTest, SourceEightPlaysTheMelodyAMeasureLate) {
    const PartRun run = GenerateFor({.partASource = 8}, 1);
    ASSERT_FALSE(run.notes.empty());
    EXPECT_EQ(run.notes.front().tick, 384);
    // 60 is the tune's very first note. At tick 384 the tune itself has step index 1, pitch 64, so
    // this tells a delayed copy from one that merely starts late.
    EXPECT_EQ(run.notes.front().pitch, 60);
}

// Channel 5's percussive rhythm: a step every eighth (a triplet eighth with the triplet
// feel) counted on across chords; the first five chords play row 0, later ones either row.
TEST(PartsTest, SecondPartPlaysTheFixedRowsOrCopiesTheMelody) {
    constexpr std::array<std::array<int, 16>, 2> kRows = {
        {{1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0}, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1}}};
    bool usedRowOne = false;
    for (const int beats : {4, 3}) {
        for (const bool triplet : {false, true}) {
            const PartShape shape{.beats = beats, .triplet = triplet, .measures = 12};
            SCOPED_TRACE(Describe(shape, 5));
            CListSink sink;
            CEngineReporter reporter(sink);
            EngineState state(reporter, 5);
            state.style = StyleFor(shape);
            // Rhythm 1 asks for the fixed rows; the melody copy at the end of this test leaves the
            // field as the base record has it.
            state.style.secondPartRhythm = 1;
            ConvertSongInput(state, MakeSong({.measures = shape.measures, .beats = beats}));
            BuildSections(state);
            BuildChordSpans(state);
            GenerateSecondPart(state);
            const int step = triplet ? 32 : 48;
            std::vector<std::vector<int>> chords;  // 1 = a step that sounds
            for (const ScoreEvent& event : state.partB) {
                if (event.kind == ScoreKind::Chord) chords.emplace_back();
                if (event.kind != ScoreKind::Note) continue;
                ASSERT_EQ(event.duration, step);
                chords.back().push_back(event.value == 60 ? 1 : 0);
                ASSERT_TRUE(event.value == 60 || event.value == 0);
            }
            ASSERT_EQ(chords.size(), 12u);
            // Not reset at a chord: with three beats and straight eighths a chord takes six steps,
            // so the third chord begins at step 12 and wraps to the start of the row after four.
            size_t stepNumber = 0;
            for (size_t k = 0; k < chords.size(); ++k) {
                // The chosen row is not visible in the events, so both start as candidates and a
                // mismatch strikes one out. The rows agree for at most five steps running, 8 to
                // 12, and a measure has six or more, so a filled measure fits one row at most.
                bool rows[2] = {true, true};
                for (const int sounds : chords[k]) {
                    for (size_t r = 0; r < 2; ++r) rows[r] = rows[r] && kRows[r][stepNumber % 16] == sounds;
                    ++stepNumber;
                }
                if (k < 5) {
                    EXPECT_TRUE(rows[0]) << "chord " << k;
                }
                EXPECT_TRUE(rows[0] || rows[1]) << "chord " << k;
                usedRowOne = usedRowOne || !rows[0];
            }
        }
    }
    // Asked once for the four runs together, because a single run may keep to row 0 throughout.
    EXPECT_TRUE(usedRowOne);
    CListSink sink;
    CEngineReporter reporter(sink);
    EngineState state(reporter, 5);
    state.style = StyleFor({});
    ConvertSongInput(state, MakeSong({.measures = 4}));
    // The melody copy needs the converted song only, so sections and chord spans are not built.
    GenerateSecondPart(state);
    ASSERT_EQ(state.partB.size(), state.melodyLine.size());
    for (size_t i = 0; i < state.partB.size(); ++i) EXPECT_EQ(state.partB[i].value, state.melodyLine[i].value);
}

// Records a style can hold that once stopped an arrangement or played out of bounds.
TEST(PartsTest, OddRecordsStillComposeAndReportOnce) {
    struct Case {
        const char* name;
        PartShape shape;
        uint32_t report;  // 0: none expected
    };
    const Case cases[] = {
        {"consonance 0 with the blue-note tension", {.algorithm = 1, .consonance = 0, .tensionMode = 1}, 0},
        {"consonance 0 in the fold and search",
         {.algorithm = 2, .consonance = 0, .tensionMode = 1, .directionMode = 1},
         0},
        {"a range of four semitones for the 1/f methods", {.algorithm = 3, .lowest = 60, .highest = 63}, 0},
        {"a range of one note", {.algorithm = 4, .lowest = 64, .highest = 64}, 0},
        {"a range upside down", {.algorithm = 2, .lowest = 79, .highest = 55}, 0},
        {"a narrow range for the melody table", {.algorithm = 6, .lowest = 60, .highest = 62}, 0},
        {"an unknown pitch method", {.algorithm = 12}, part_error::kUnknownAlgorithm},
        {"an unknown rhythm rule", {.rhythmType = 256}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const uint32_t seed : {1u, 2u, 3u}) {
            const PartRun run = GenerateFor(c.shape, seed);
            // The line must fill the song even where the method is unknown; the range check below
            // passes by itself when there are no sounding notes.
            EXPECT_EQ(run.ticks, 8 * 384);
            const int lowest = std::min(c.shape.lowest, c.shape.highest);
            const int highest = std::max(c.shape.lowest, c.shape.highest);
            for (const Note& note : run.notes) {
                EXPECT_GE(note.pitch, lowest);
                EXPECT_LE(note.pitch, highest);
            }
            const size_t expected = c.report == 0 ? 0 : 1;
            EXPECT_EQ(run.sink.reports.size(), expected);
            if (c.report != 0 && !run.sink.reports.empty()) {
                EXPECT_EQ(run.sink.reports.front().code, c.report);
            }
        }
    }
}

TEST(PartsTest, ASectionTooShortForTheCurveSkipsItAndAnEmptyOneIsReported) {
    // A one-tick section has room for the curve's four points only when its drawn
    // stretch is 3; otherwise the curve is skipped and reported.
    for (const int ticks : {1, 0}) {
        bool reported = false;
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            CListSink sink;
            CEngineReporter reporter(sink);
            EngineState state(reporter, seed);
            state.style = StyleFor({.algorithm = 1});
            ScoreEvent chord;
            chord.kind = ScoreKind::Chord;
            chord.duration = ticks;
            chord.chordCode = MakeChordCode("CMPd");
            state.sections = {{chord}};
            BuildChordSpans(state);
            GeneratePart(state);
            EXPECT_EQ(state.partA.NoteTicks(), ticks);
            // Collected over six seeds, since the stretch is drawn and a given seed may let the
            // curve fit. The length above is checked for each seed, reported or not.
            reported = reported || sink.Has(ticks == 0 ? engine_error::kSectionEmpty : part_error::kMethodSkipped);
        }
        EXPECT_TRUE(reported) << ticks;
    }
}

// Through the whole engine and the MIDI file: channel 4 and 5 end with the song, on a
// style that plays both.
TEST(PartsTest, ArrangedPartsEndWithTheSong) {
    for (const uint32_t seed : {1u, 6u}) {
        for (const auto& [category, slot, beats] : {std::tuple{2, 17, 3}, std::tuple{8, 1, 4}}) {
            CListSink sink;
            const ReadBack read = ReadArrangement(
                ArrangeBytes(JobFor(MakeSong({.measures = 8, .beats = beats}), category, slot), seed, sink));
            const ReadTrack* part = read.Channel(4);
            ASSERT_NE(part, nullptr) << category << "/" << slot;
            EXPECT_FALSE(part->notes.empty());
            for (const int channel : {4, 5}) {
                const ReadTrack* track = read.Channel(channel);
                // Channel 4 is already known to exist here; channel 5 may be absent and is then
                // passed over.
                if (track == nullptr) continue;
                for (const PlayedNote& note : track->notes) {
                    EXPECT_LE(note.tick + note.duration, 8 * beats * 96) << "channel " << channel;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tonkura::test
