/*
 * Builds single accompaniment tracks in memory and checks their notes against chord tones worked
 * out separately. Play is the shared path: it prepares an EngineState and a style, turns a chart
 * into chord spans, calls BuildAccompaniment and turns the track's delta times into absolute ticks
 * in a Played. Tests then find the chord under a note with Played::ChordAt and compare pitch,
 * length or position. The last two tests go through a whole arrangement and the program's own
 * listing instead. Seeds are fixed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EngineErrors.h"
#include "engine/EngineState.h"
#include "engine/accompaniment/Accompaniment.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "styles/CStyleCatalogue.h"
#include "styles/DrawFigure.h"
#include "support/RunCommand.h"

namespace tonkura::test {
namespace {

// A chart as the test sees it: chord codes and lengths in ticks.
struct ChartChord {
    // Four letters, read by position: root, third, fifth and extension. Play and ChordTones index
    // all four, so a shorter code must not be used.
    const char* code;
    int length;
};
// A quarter note is 96 ticks, so 384 is one 4/4 measure. The chart runs for eight measures, with
// one chord change in mid-measure and one chord held for two.
const std::vector<ChartChord> kChart44 = {{"CMPS", 384}, {"AmPs", 384}, {"FMPd", 192}, {"GMPs", 192},
                                          {"CMPd", 768}, {"DmPs", 384}, {"GMPs", 384}, {"CMP9", 384}};
// Measures of 3 * 96 = 288 ticks, six in all, with FMPS held for two.
const std::vector<ChartChord> kChart34 = {{"CMPd", 288}, {"AmPs", 288}, {"FMPS", 576}, {"GMPs", 288}, {"CMPd", 288}};

// Pitch classes of a chord code, worked out here from the code's letters, apart from the
// engine's chord model.
std::set<int> ChordTones(const std::string& code) {
    const std::map<char, int> roots = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    const int root = roots.at(code[0]);
    std::set<int> tones = {root};
    // Letters missing from a table add no tone, which is how the d in the last place makes a plain
    // triad. Case matters: S is the major seventh and s the minor one. For example AmPs gives 9, 9
    // + 3 = 0, 9 + 7 = 4 and 9 + 10 = 7, all modulo 12.
    const std::map<char, int> thirds = {{'M', 4}, {'m', 3}, {'4', 5}};
    const std::map<char, int> fifths = {{'P', 7}, {'A', 8}, {'d', 6}};
    const std::map<char, int> extensions = {{'S', 11}, {'s', 10}, {'6', 9}, {'9', 2}, {'o', 0}};
    if (thirds.count(code[1]) != 0) tones.insert((root + thirds.at(code[1])) % 12);
    if (fifths.count(code[2]) != 0) tones.insert((root + fifths.at(code[2])) % 12);
    if (extensions.count(code[3]) != 0) tones.insert((root + extensions.at(code[3])) % 12);
    return tones;
}
// The scale of the key that Play sets, used to accept passing notes outside the chord.
const std::set<int> kCMajor = {0, 2, 4, 5, 7, 9, 11};

// What a test varies; Play takes the rest from the style defaults or fixes it. The tests name
// fields with designated initialisers, which must follow the order of declaration, so moving a
// field breaks them.
struct Setting {
    int timeClass = 0;
    bool triplet = false;
    int density = 100;
    bool bassOff = false;
    int microsecondsPerQuarter = 750000;
};

// Bass and tempo are left out of the text. Within kSettings the density still tells those rows
// apart, which a new row should preserve.
std::string Describe(int pattern, const Setting& s, uint32_t seed) {
    return "pattern " + std::to_string(pattern) + (s.timeClass == 1 ? " 3/4" : " 4/4") +
           (s.triplet ? " triplet" : " straight") + " density " + std::to_string(s.density) + " seed " +
           std::to_string(seed);
}

// The result of one Play call. codes and spans have one entry per chord and starts has one more,
// so chord i runs from starts[i] up to starts[i + 1], the last chord included.
struct Played {
    std::vector<PlayedNote> notes;
    std::vector<uint32_t> reports;
    std::vector<std::string> codes;  // chord code of every span
    std::vector<int64_t> starts;     // start of every span, then the song's end
    std::vector<ChordSpan> spans;

    [[nodiscard]] int64_t End() const { return starts.back(); }
    // A chord owns its first tick but not its end. With starts {0, 384, 768}, tick 383 gives 0 and
    // tick 384 gives 1. The search stops before the closing entry, so even a tick past the end
    // gives the last chord and starts[result + 1] can be read.
    [[nodiscard]] size_t ChordAt(int64_t tick) const {
        size_t i = 0;
        while (i + 2 < starts.size() && starts[i + 1] <= tick) ++i;
        return i;
    }
    [[nodiscard]] bool Reported(uint32_t code) const {
        return std::find(reports.begin(), reports.end(), code) != reports.end();
    }
};

// Builds one accompaniment track over a chart in a plain C major style with a small grid
// (so the grid pattern has something to play) and reads its sounding notes back.
Played Play(int pattern, const std::vector<ChartChord>& chart, const Setting& setting, uint32_t seed,
            const std::array<uint8_t, kPatternDataBytes>* patternData = nullptr, int channel = 3) {
    CListSink sink;
    CEngineReporter reporter(sink);
    EngineState state(reporter, seed);
    state.patterns = &SourceKnowledge().patterns();
    // The style defaults draw from a generator of their own, seeded alike, so a seed fixes both
    // the style and the notes.
    CRandom defaults(seed);
    ApplyStyleDefaults(state.style, defaults);
    // The overrides from here on must follow ApplyStyleDefaults, which would otherwise replace
    // them with drawn values.
    StyleParams& style = state.style;
    style.instrument[3] = 0;
    style.instrument[7] = 0;
    style.instrument[2] = setting.bassOff ? kPartOff : 32;
    style.timeClass = setting.timeClass;
    style.rhythmFeel = setting.triplet ? 3 : 0;
    style.keyMode = 1;
    style.keyPitchClass = 0;
    style.microsecondsPerQuarter = setting.microsecondsPerQuarter;
    // Only the channel under test gets the density of the setting; the others keep their defaults.
    style.density[static_cast<size_t>(channel)] = setting.density;
    style.accompanimentPattern = pattern;
    for (const size_t block : {0u, 1u}) {
        for (const size_t column : {0u, 3u, 6u, 8u, 12u}) {
            for (const size_t row : {2u, 4u, 6u}) style.rhythmGrid[block].cells[row][column] = 1;
        }
    }
    // Without data from the test, the figure bytes stay as the style defaults left them.
    if (patternData != nullptr) style.patternData = *patternData;

    Played played;
    int64_t tick = 0;
    for (const ChartChord& chord : chart) {
        const ChordCode code = {chord.code[0], chord.code[1], chord.code[2], chord.code[3]};
        state.spans.push_back(MakeChordSpan(state, chord.length, code, {'0', '0'}));
        played.codes.emplace_back(chord.code);
        // Recorded before tick moves on, so it is the chord's start and not its end.
        played.starts.push_back(tick);
        tick += chord.length;
    }
    played.starts.push_back(tick);
    // Copied before the build, so the tests compare with the voicings that were handed to the
    // builder.
    played.spans = state.spans;

    const ScoreList reference;
    const CMidiTrack track = BuildAccompaniment(state, channel, reference, pattern);
    int64_t time = 0;
    for (const CMidiEvent& event : track.Events()) {
        // Every event's delta counts, also that of events which are not kept, because each is
        // measured from the event before it. Adding it only for notes would shift all later ones.
        time += event.delta;
        // A note with velocity 0 makes no sound and is not counted as played.
        if (event.Is(EventKind::Note) && event.velocity > 0) {
            played.notes.push_back({time, event.data1, event.velocity, event.duration});
        }
    }
    for (const Report& report : sink.reports) played.reports.push_back(report.code);
    return played;
}

std::vector<int> Numbers() {
    std::vector<int> numbers;
    for (const PatternEntry& entry : AccompanimentPatterns()) numbers.push_back(entry.number);
    return numbers;
}

// The patterns whose notes are given note for note (for pattern 4 and 12, in the
// variants that are).
bool ExactlyGiven(int pattern, const Setting& s) {
    switch (pattern) {
        case 3:
        case 15:
        case 47: return true;
        case 4: return s.triplet || s.density > 80;
        // Densities from 120 to 159 are left out. The row of kSettings with density 130 is
        // therefore held only to the looser scale rule for this pattern.
        case 12: return s.density < 120 || s.density >= 160;
        default: return false;
    }
}

// The densities fall on different sides of the limits at 80, 120 and 160 that the tests
// distinguish. EachNumberPlaysItsOwnFigure picks rows by position, so new rows belong at the end.
const std::vector<Setting> kSettings = {
    {.timeClass = 0, .triplet = false, .density = 100},
    {.timeClass = 0, .triplet = true, .density = 100},
    {.timeClass = 1, .triplet = false, .density = 100},
    {.timeClass = 1, .triplet = true, .density = 100},
    {.timeClass = 0, .triplet = false, .density = 20},
    {.timeClass = 0, .triplet = false, .density = 160},
    {.timeClass = 0, .triplet = true, .density = 160},
    {.timeClass = 0, .triplet = false, .density = 90, .bassOff = true},
    {.timeClass = 1, .triplet = false, .density = 130, .microsecondsPerQuarter = 500000},
};

TEST(AccompanimentTest, EveryPatternFitsTheChordsAndStaysInsideTheSong) {
    for (const Setting& setting : kSettings) {
        // The chart has to match the meter, or its chords would not fill whole measures.
        const auto& chart = setting.timeClass == 1 ? kChart34 : kChart44;
        for (const int pattern : Numbers()) {
            for (const uint32_t seed : {1u, 7u, 4242u}) {
                const Played played = Play(pattern, chart, setting, seed);
                const std::string where = Describe(pattern, setting, seed);
                // The streamed part is evaluated only when the expectation fails, so front() is
                // never called on an empty list.
                EXPECT_TRUE(played.reports.empty()) << where << ": " << std::hex << played.reports.front();
                if (pattern != 18) {
                    EXPECT_FALSE(played.notes.empty()) << where;
                } else {
                    EXPECT_TRUE(played.notes.empty()) << where;
                }
                int fitting = 0;
                // A key not seen before reads as 0, so its first note passes at any tick. A note
                // at tick 0 lasting 47 lets the same key sound again from tick 47 on.
                std::map<int, int64_t> soundsUntil;  // per key
                for (const PlayedNote& note : played.notes) {
                    EXPECT_GE(note.tick, soundsUntil[note.note])
                        << where << ": key " << note.note << " struck again at " << note.tick << " while it sounds";
                    soundsUntil[note.note] = note.tick + note.duration;
                    ASSERT_GE(note.duration, 1) << where << " at " << note.tick;
                    ASSERT_LE(note.tick + note.duration, played.End()) << where << " at " << note.tick;
                    const size_t chord = played.ChordAt(note.tick);
                    const std::set<int> tones = ChordTones(played.codes[chord]);
                    const int pitchClass = note.note % 12;
                    // Patterns given note for note must stay on chord tones throughout; the others
                    // are judged by their share of fitting notes after the loop.
                    if (ExactlyGiven(pattern, setting)) {
                        EXPECT_TRUE(tones.count(pitchClass) != 0)
                            << where << ": " << note.note << " at " << note.tick << " in " << played.codes[chord];
                    }
                    if (tones.count(pitchClass) != 0 || kCMajor.count(pitchClass) != 0) ++fitting;
                }
                // At least nine notes in ten must be in the chord or the scale, in whole numbers:
                // of 52 notes, 47 pass (470 against 468) and 46 do not. With no notes it is 0
                // against 0, so the silent pattern passes.
                EXPECT_GE(fitting * 10, static_cast<int>(played.notes.size()) * 9) << where;
            }
        }
    }
}

TEST(AccompanimentTest, EachNumberPlaysItsOwnFigure) {
    // Numbers that share one row of the table share one player; 18 is silent; below
    // density 120, 2 plays the figure of 1.
    auto sameRow = [](int a, int b, int density) {
        // Below density 120 the first row is {1, 2, 28}. From 120 on it holds 28 twice, which the
        // set reduces to {1, 28}, so 2 must then differ from 1.
        const std::set<std::set<int>> shared = {{1, density < 120 ? 2 : 28, 28}, {11, 54}, {40, 41, 46}};
        return std::any_of(shared.begin(), shared.end(), [&](const std::set<int>& row) {
            return row.count(a) != 0 && row.count(b) != 0;
        });
    };
    for (const Setting& setting : {kSettings[0], kSettings[1], kSettings[2], kSettings[8]}) {
        const auto& chart = setting.timeClass == 1 ? kChart34 : kChart44;
        std::map<int, std::vector<std::pair<int64_t, int>>> figures;
        for (const int pattern : Numbers()) {
            for (const PlayedNote& note : Play(pattern, chart, setting, 11).notes) {
                // A figure is its ticks and keys alone. Patterns that differ only in length or
                // loudness would count as equal and fail.
                figures[pattern].emplace_back(note.tick, note.note);
            }
        }
        for (const auto& [a, first] : figures) {
            for (const auto& [b, second] : figures) {
                // Taking a below b compares each pair once and never a pattern with itself.
                if (a >= b || sameRow(a, b, setting.density) || a == 18 || b == 18) continue;
                EXPECT_NE(first, second) << a << " and " << b << Describe(a, setting, 11);
            }
        }
    }
}

TEST(AccompanimentTest, BrokenChordStartsItsCycleOnTheRootOnlyWithoutBass) {
    // At one note every 48 ticks, 768 ticks hold the eight-step cycle twice and 384 ticks hold it
    // once.
    const std::vector<ChartChord> chart = {{"CMPS", 768}, {"CMPd", 384}};
    for (const bool bassOff : {false, true}) {
        const Played played = Play(3, chart, {.bassOff = bassOff}, 3);
        const ChordSpan& seventh = played.spans[0];
        // With a bass part the cycle opens on the extension; without one it opens on the root.
        const int first = bassOff ? seventh.root : seventh.extension;
        std::vector<int> expected = {first, seventh.fifth, seventh.third, seventh.fifth,
                                     seventh.extension, seventh.third, seventh.fifth, seventh.extension};
        expected.insert(expected.end(), expected.begin(), expected.end());
        // The triad has no extension: steps 0 (with bass), 4 and 7 are silent.
        const ChordSpan& triad = played.spans[1];
        if (bassOff) expected.push_back(triad.root);
        // These are steps 1, 2, 3, 5 and 6 of the cycle, the ones that do not ask for the
        // extension.
        for (const int tone : {triad.fifth, triad.third, triad.fifth, triad.third, triad.fifth}) {
            expected.push_back(tone);
        }
        std::vector<int> notes;
        for (const PlayedNote& note : played.notes) {
            notes.push_back(note.note);
            EXPECT_EQ(note.tick % 48, 0);
            // One tick short of the step, so a note ends before the next begins.
            EXPECT_EQ(note.duration, 47);
            EXPECT_EQ(note.velocity, 64);
        }
        EXPECT_EQ(notes, expected) << (bassOff ? "bass off" : "bass on");
    }
}

TEST(AccompanimentTest, BlockChordsLandOnChordBoundaries) {
    // 12 and 15 begin every chord on its first tick and never hold across into the next.
    for (const int pattern : {12, 15}) {
        for (const Setting& setting : kSettings) {
            const auto& chart = setting.timeClass == 1 ? kChart34 : kChart44;
            const Played played = Play(pattern, chart, setting, 5);
            const std::string where = Describe(pattern, setting, 5);
            std::set<int64_t> onsets;
            for (const PlayedNote& note : played.notes) {
                onsets.insert(note.tick);
                const size_t chord = played.ChordAt(note.tick);
                // For the last chord the limit is the song's end, which closes the list of starts.
                EXPECT_LE(note.tick + note.duration, played.starts[chord + 1]) << where << " at " << note.tick;
            }
            const bool sparse = pattern == 12 && setting.density < 80;  // may rest on a chord's start
            // The sparse flag in the condition skips the whole check. It excuses only pattern 12
            // in the setting with density 20; pattern 15 must strike every chord start there too.
            for (size_t chord = 0; chord + 1 < played.starts.size() && !sparse; ++chord) {
                EXPECT_TRUE(onsets.count(played.starts[chord]) != 0) << where << " chord " << chord;
            }
        }
    }
}

TEST(AccompanimentTest, DefaultBlockChordOfAMeasure) {
    const Played played = Play(12, {{"CMPS", 384}}, {.density = 100}, 9);
    const ChordSpan& c = played.spans[0];
    std::vector<std::tuple<int64_t, int, int>> got;
    for (const PlayedNote& n : played.notes) got.emplace_back(n.tick, n.note, n.duration);
    // The order counts as well: the three notes at tick 0 are expected in the order they stand in
    // the track, from the fifth to the root an octave up. The opening chord stops 8 ticks before
    // the single notes, and the last of those ends at 383, inside the 384-tick measure.
    std::vector<std::tuple<int64_t, int, int>> expected = {
        {0, c.fifth, 232},  {0, c.third, 232},  {0, c.root + 12, 232},
        {240, c.third, 47}, {288, c.fifth, 47}, {336, c.root + 12, 47}};
    EXPECT_EQ(got, expected);
}

TEST(AccompanimentTest, TremoloStepsFollowTheTempo) {
    // The faster tempo takes the longer step: 12 ticks at 750000 last about 94 ms and 24 ticks at
    // 500000 last 125 ms, where 12 ticks would last only 62.5 ms.
    for (const auto& [tempo, step] : std::vector<std::pair<int, size_t>>{{750000, 12}, {500000, 24}}) {
        const Setting setting{.density = 160, .microsecondsPerQuarter = tempo};
        const Played played = Play(12, {{"CMPS", 192}, {"FMPS", 192}}, setting, 1);
        // 32 notes at step 12 and 16 at step 24. Fatal, because the checks below index into the
        // notes.
        ASSERT_EQ(played.notes.size(), 2 * 192 / step) << tempo;
        for (size_t i = 0; i < played.notes.size(); ++i) {
            const PlayedNote& note = played.notes[i];
            // The position starts again with each chord, and so does the cycle of eight
            // velocities: 64 except for 48 at position 3 and 42 at position 7.
            const size_t inChord = i % (192 / step);
            EXPECT_EQ(note.tick, static_cast<int64_t>(i * step));
            EXPECT_EQ(note.duration, static_cast<int>(step / 2));
            EXPECT_EQ(note.velocity, inChord % 8 == 7 ? 42 : inChord % 8 == 3 ? 48 : 64) << i;
        }
        // C: from its root; F: the member of F nearest to C's first note.
        EXPECT_EQ(played.notes[0].note, played.spans[0].root);
        EXPECT_EQ(played.notes[192 / step].note % 12, 0);  // F's fifth, C, is nearest to C
        // The first two notes of each chord must differ, or the tremolo would only repeat a key.
        for (const size_t first : {size_t{0}, 192 / step}) {
            EXPECT_NE(played.notes[first].note, played.notes[first + 1].note) << "two notes, not one";
        }
    }
}

TEST(AccompanimentTest, ShortChordsAndRemaindersNeverShrinkNotesBelowATick) {
    // Remainders a few ticks long (not a whole triplet eighth) and chords of a few ticks
    // still give notes of 1 tick or more, inside their chord.
    const std::vector<ChartChord> chart = {{"CMPS", 34}, {"FMPS", 66}, {"GMPs", 386}, {"CMPd", 1}};
    for (const auto& [pattern, seed] : std::vector<std::pair<int, uint32_t>>{{4, 1}, {4, 2}, {4, 3}, {4, 4}, {15, 1}}) {
        const Played played = Play(pattern, chart, {.triplet = true}, seed);
        EXPECT_FALSE(played.notes.empty());
        for (const PlayedNote& note : played.notes) {
            EXPECT_GE(note.duration, 1);
            EXPECT_LE(note.tick + note.duration, played.starts[played.ChordAt(note.tick) + 1]);
        }
    }
}

TEST(AccompanimentTest, StoredFigureIsReadWithinItsBytes) {
    // 32 triples fill the 96 bytes with no terminator: root on every step, 0xFF silent.
    std::array<uint8_t, kPatternDataBytes> full{};
    for (size_t i = 0; i < full.size(); i += 3) {
        full[i] = 1;
        full[i + 1] = 4;
        full[i + 2] = 0xFF;
    }
    const Played played = Play(41, {{"CMPS", 384}, {"GMPs", 384}}, {}, 1, &full);
    // One note for each triple, 24 ticks apart: 32 * 24 = 768 ticks, the length of both chords
    // together. Note 16 falls on tick 384, where the second chord's root takes over.
    ASSERT_EQ(played.notes.size(), 32u);
    for (size_t i = 0; i < played.notes.size(); ++i) {
        EXPECT_EQ(played.notes[i].tick, static_cast<int64_t>(i) * 24);
        EXPECT_EQ(played.notes[i].note, played.spans[i < 16 ? 0 : 1].root);
    }
    // Codes outside the table and an empty figure play nothing and end.
    std::array<uint8_t, kPatternDataBytes> odd{};
    odd[0] = 2;
    odd[1] = 12;
    odd[2] = 200;
    EXPECT_TRUE(Play(41, {{"CMPS", 384}}, {}, 1, &odd).notes.empty());
    const std::array<uint8_t, kPatternDataBytes> empty{};
    EXPECT_TRUE(Play(41, {{"CMPS", 384}}, {}, 1, &empty).notes.empty());
}

TEST(AccompanimentTest, FiguresKeepToTheVoiceTable) {
    // Drawn figures sound chord tones, or the sixth (fifth + 2) of codes 2, 3 and 9.
    for (const int pattern : {40, 46}) {
        for (const bool triplet : {false, true}) {
            const Played played = Play(pattern, kChart44, {.triplet = triplet}, 21);
            ASSERT_FALSE(played.notes.empty());
            for (const PlayedNote& note : played.notes) {
                const ChordSpan& span = played.spans[played.ChordAt(note.tick)];
                std::set<int> allowed = ChordTones(played.codes[played.ChordAt(note.tick)]);
                // The sixth is allowed on every step, whichever code the figure uses there. For C
                // the fifth is G, and two semitones more give A.
                allowed.insert((span.fifth + 2) % 12);
                EXPECT_TRUE(allowed.count(note.note % 12) != 0) << pattern << " at " << note.tick;
            }
        }
    }
}

TEST(AccompanimentTest, ImpossibleSettingsAreReported) {
    struct Case {
        int pattern;
        std::vector<ChartChord> chart;
        Setting setting;
        uint32_t code;
    };
    // 0 and 64 lie just outside the numbers 1 to 63, and 48 is a gap within them.
    const std::vector<Case> cases = {
        {48, kChart44, {}, engine_error::kUnknownPattern},
        {0, kChart44, {}, engine_error::kUnknownPattern},
        {64, kChart44, {}, engine_error::kUnknownPattern},
        {60, {{"CMPS", 384}, {"GMPs", 120}}, {}, engine_error::kMeterAndSteps},
        {13, {{"CMPS", 336}}, {.timeClass = 2}, engine_error::kImpossibleMeter},
    };
    for (const Case& c : cases) {
        const Played played = Play(c.pattern, c.chart, c.setting, 1);
        EXPECT_TRUE(played.Reported(c.code)) << c.pattern;
        // Only an unknown pattern must leave the track empty. For the two meter errors the report
        // alone is required, and the notes are not checked.
        if (c.code == engine_error::kUnknownPattern) {
            EXPECT_TRUE(played.notes.empty()) << c.pattern;
        }
    }
}

TEST(AccompanimentTest, EveryNumberArrangesWithSoundOnBothChannels) {
    const CSongData song = MakeSong({.measures = 4});
    for (int pattern = 1; pattern <= 63; ++pattern) {
        ArrangementJob job = JobFor(song, 0, 1);
        job.accompanimentInstrument = 24;
        job.subAccompanimentInstrument = 0;
        // Both parts get the same number, so one arrangement tests it on channel 3 and on channel
        // 7.
        job.overrides.accompaniment = pattern;
        job.overrides.secondAccompaniment = pattern;
        CListSink sink;
        const ReadBack read = ReadArrangement(ArrangeBytes(job, 3, sink));
        // Checked in both directions: 48 must give this report and no other number may.
        EXPECT_EQ(sink.Has(0xff010027), pattern == 48) << pattern;
        for (const int channel : {3, 7}) {
            const ReadTrack* track = read.Channel(channel);
            // A silent part still has its track; only its notes are missing.
            ASSERT_NE(track, nullptr) << pattern << " on " << channel;
            // The style's grid for channel 7 (block 1) is empty, so 47 is silent there.
            const bool silent = pattern == 18 || pattern == 48 || (pattern == 47 && channel == 7);
            EXPECT_EQ(track->notes.empty(), silent) << pattern << " on " << channel;
        }
    }
}

TEST(AccompanimentTest, ListingNamesEveryAccompanimentNumber) {
    const CommandRun run = RunCommand(std::string(TONKURA_BINARY) + " arrange --list-patterns");
    EXPECT_EQ(run.exitCode, 0);
    const std::string& out = run.out;
    const size_t accompaniment = out.find("accompaniment:\n");
    const size_t bass = out.find("bass:\n");
    ASSERT_NE(accompaniment, std::string::npos);
    ASSERT_NE(bass, std::string::npos);
    ASSERT_NE(out.find("drums:\n"), std::string::npos);
    // The search is kept to this section, so that a number listed under another heading cannot
    // stand in for a missing one. This relies on the bass heading coming after the accompaniment.
    const std::string section = out.substr(accompaniment, bass - accompaniment);
    for (int pattern = 1; pattern <= 63; ++pattern) {
        char line[16];
        // The number is padded to two places and the line break is part of the search, so 5 is not
        // found inside 15 or in the middle of a description.
        std::snprintf(line, sizeof line, "\n  %2d  ", pattern);
        const size_t at = section.find(line);
        EXPECT_EQ(at == std::string::npos, pattern == 48) << pattern;
        // Each listed number says what it plays.
        if (at != std::string::npos) {
            EXPECT_NE(section[at + 6], '\n') << pattern;
        }
    }
}

}  // namespace
}  // namespace tonkura::test
