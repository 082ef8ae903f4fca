// Key detection and the harmony analysis, on weights and on small tracks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "chords/ChordTables.h"
#include "import/HarmonyAnalysis.h"
#include "import/ImportErrors.h"
#include "midi/TrackEdits.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using Weights = std::array<uint32_t, 12>;
using Roles = std::array<ChannelRole, CChannelAnalysis::kChannels>;

// Checks how the import names keys and chords, first with hand-made pitch-class weights and chord
// structs, then with short tracks of timed notes. The weight tests call the chord builders
// directly, so a failure there points at chord naming and not at the reading of notes. The track
// tests go through the fixture, which detects the key from the same track it analyses and compares
// one chord text per half-note window. Ticks count 96 to a quarter, so a window is 192 ticks.
// Weights not listed stay zero, and a pitch class listed twice keeps its last weight.
Weights WeightsOf(std::initializer_list<std::pair<int, uint32_t>> pitchWeights) {
    Weights weights{};
    for (const auto& [pitchClass, weight] : pitchWeights) weights[static_cast<size_t>(pitchClass)] = weight;
    return weights;
}

// Pitch classes of the natural notes, counted in semitones from C, as MIDI note modulo 12 gives
// them. The tests write the black keys as bare numbers, such as 1 for C#.
constexpr int C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, B = 11;

// Notes at absolute ticks in a Notes track that ends at `end`.
struct TimedNote {
    int64_t tick;
    int channel;
    int note;
    int duration;
};
CMidiTrack TrackOf(std::initializer_list<TimedNote> notes, int64_t end) {
    CMidiTrack track;
    int64_t previous = 0;
    for (const TimedNote& n : notes) {
        // AppendNote takes the distance from the event before, so notes must be listed by rising
        // tick; an earlier tick after a later one would give a negative delta. Notes of one chord
        // share a tick and get delta 0.
        AppendNote(track, n.channel, static_cast<int32_t>(n.tick - previous), n.note, 100, n.duration);
        previous = n.tick;
    }
    // The end is a delta from the last note's start, not from its end. A note may therefore ring
    // past the end of the track, but `end` must not lie before the last start.
    AppendMeta(track, static_cast<int32_t>(end - previous), kMetaEndOfTrack, {});
    track.SetForm(TrackForm::Notes);
    return track;
}

Roles RolesOf(std::initializer_list<std::pair<int, ChannelRole>> channelRoles) {
    // Channels not listed keep the zero value of ChannelRole.
    Roles roles{};
    for (const auto& [channel, role] : channelRoles) roles[static_cast<size_t>(channel)] = role;
    return roles;
}

TEST(ChordFromHarmony, BuildsTheChordOnTheWindowBass) {
    struct Case {
        const char* name;
        Weights harmony;
        int bass;
        const char* text;
    };
    // Intervals are counted from the bass, not from the root of the stacked thirds. C, E and G
    // over A lie 3, 7 and 10 semitones up, hence Am7; G7 over B has D at 3 and F at 6, hence Bdim,
    // and its G is not written. The two rows with A over G7 bracket the weight a ninth needs: 100
    // is enough, 76 is not. A missing third or fifth counts as major.
    const Case cases[] = {
        {"triad over its root", WeightsOf({{C, 192}, {E, 192}, {G, 192}}), C, "C"},
        {"triad over the sixth", WeightsOf({{C, 192}, {E, 192}, {G, 192}}), A, "Am7"},
        {"dominant seventh", WeightsOf({{G, 192}, {B, 192}, {D, 192}, {F, 192}}), G, "G7"},
        {"dominant over its third", WeightsOf({{G, 192}, {B, 192}, {D, 192}, {F, 192}}), B, "Bdim"},
        {"long ninth", WeightsOf({{G, 192}, {B, 192}, {D, 192}, {F, 192}, {A, 100}}), G, "G7(9)"},
        {"short ninth is no tension", WeightsOf({{G, 192}, {B, 192}, {D, 192}, {F, 192}, {A, 76}}), G, "G7"},
        {"ninth not allowed on C#", WeightsOf({{1, 192}, {5, 192}, {8, 192}, {3, 192}}), 1, "C#"},
        {"single pitch class is major", WeightsOf({{D, 50}}), D, "D"},
        {"suspended fourth", WeightsOf({{D, 192}, {G, 192}, {A, 192}}), D, "Dsus4"},
        {"no harmony, only bass", Weights{}, E, "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChordText(ChordFromHarmony(c.harmony, 192, c.bass, 0)), c.text);
    }
}

TEST(ChordFromHarmony, WithoutBassTakesTheHeaviestOrThePreviousBass) {
    // The second argument is the weight of the bass in the window, the third its pitch class or -1
    // for none, the fourth the bass of the window before. C is the heaviest here with 192 against
    // 150 and 100.
    const Weights harmony = WeightsOf({{A, 100}, {C, 192}, {E, 150}});
    // No bass at all: the heaviest harmony pitch class; bass still sounding: the previous one.
    EXPECT_EQ(ChordFromHarmony(harmony, 0, -1, F).root, C);
    // F is not among the harmony notes, so the root can come from nowhere but the previous bass.
    EXPECT_EQ(ChordFromHarmony(harmony, 40, -1, F).root, F);
}

TEST(ChordText, WritesQualitySeventhAndTensions) {
    struct Case {
        HarmonyChord chord;
        const char* text;
    };
    // After the root come semitone distances for third, fifth, seventh and the three tensions. A
    // root of -1 means no chord, a seventh of 0 none and 9 a sixth, a third of 5 a suspended
    // fourth, and a tension of -1 is left out. In the G7 row with all three tensions, 1, 6 and 8
    // are written b9, #11 and b13.
    const Case cases[] = {
        {{-1, 4, 7, 0, -1, -1, -1}, "UnKnown"},
        {{0, 4, 7, 0, -1, -1, -1}, "C"},
        {{9, 3, 7, 10, -1, -1, -1}, "Am7"},
        {{11, 3, 6, 0, -1, -1, -1}, "Bdim"},
        {{6, 3, 7, 9, -1, -1, -1}, "F#m6"},
        {{2, 5, 7, 0, -1, -1, -1}, "Dsus4"},
        {{0, 4, 7, 11, -1, -1, 9}, "CM7(13)"},
        {{5, 4, 7, 0, -1, 6, -1}, "F(#11)"},
        {{7, 4, 7, 10, 1, 6, 8}, "G7(b9,#11,b13)"},
        {{7, 4, 7, 10, 3, -1, -1}, "G7(#9)"},
        {{2, 3, 7, 10, -1, 5, -1}, "Dm7(11)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChordText(c.chord), c.text);
}

TEST(ChordFromMelody, PrefersChordsWithThirdAndFifth) {
    // Only the scale mask is filled in; it decides the third when the melody does not sing one.
    KeyGuess cMajor;
    cMajor.scaleMask = "xxxx909099090909";
    struct Case {
        const char* name;
        Weights melody;
        const char* text;
    };
    // A, C and E could also be a C chord without its fifth, but Am has root, third and fifth all
    // sung and wins. A lone D takes F as its third because F# is outside C major; a lone F takes A
    // because A flat is outside it.
    const Case cases[] = {
        {"major triad", WeightsOf({{C, 1}, {E, 1}, {G, 1}}), "C"},
        {"minor triad wins on its fifth", WeightsOf({{A, 1}, {C, 1}, {E, 1}}), "Am"},
        {"lone tone, minor third in the scale", WeightsOf({{D, 1}}), "Dm"},
        {"lone tone, major third in the scale", WeightsOf({{F, 1}}), "F"},
        {"nothing sung", Weights{}, "UnKnown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChordText(ChordFromMelody(c.melody, cMajor)), c.text);
    }
}

TEST(DetectKey, TakesTheCommonestPitchClassAsMajorTonic) {
    // E flat major, E flat most often; many drum notes on D must not count.
    CMidiTrack track = TrackOf({{0, 0, 63, 10}, {10, 0, 63, 10}, {20, 0, 63, 10}, {30, 0, 65, 10}, {40, 0, 67, 10},
                                {50, 0, 68, 10}, {60, 0, 70, 10}, {70, 0, 72, 10}, {80, 0, 74, 10}, {90, 9, 38, 10},
                                {91, 9, 38, 10}, {92, 9, 38, 10}, {93, 9, 38, 10}, {94, 9, 38, 10}},
                               200);
    // Notes 74 and 38 are both D, so with channel 9 counted D would have six notes against three
    // for E flat.
    const KeyGuess key = DetectKey(track);
    EXPECT_EQ(key.tonic, 3);
    // keyIndex is a position in kKeys and differs in meaning from tonic, which is a pitch class.
    EXPECT_EQ(kKeys[static_cast<size_t>(key.keyIndex)].name, "Eb");
    EXPECT_EQ(key.scaleMask, "xxxx909909099090");
}

TEST(DetectKey, TiesGoToTheLowerPitchClassAndTonicsUseTheFirstMajorKey) {
    // C# and F# tie with C#'s count first: C# is the tonic, and the key is "C#", not "Db".
    CMidiTrack track = TrackOf({{0, 0, 61, 10}, {10, 0, 66, 10}}, 100);
    // Notes 61 and 66 are pitch classes 1 and 6, with one note each.
    const KeyGuess key = DetectKey(track);
    EXPECT_EQ(key.tonic, 1);
    EXPECT_EQ(kKeys[static_cast<size_t>(key.keyIndex)].name, "C#");
}

// GoogleTest builds a new fixture for each test, so reports_ starts empty and holds what that one
// test caused.
class AnalyseHarmonyTest : public ::testing::Test {
protected:
    HarmonyAnalysis Analyse(const CMidiTrack& track, const Roles& roles, int maxWindows = kMaxHarmonyWindows) {
        return AnalyseHarmony(track, roles, DetectKey(track), reports_, maxWindows);
    }
    test::CRecordingReportSink reports_;
    const Roles roles_ = RolesOf({{0, ChannelRole::Melody}, {1, ChannelRole::Bass}, {2, ChannelRole::Harmony}});
};

TEST_F(AnalyseHarmonyTest, CountsHalfNoteWindowsWhereTimePasses) {
    struct Case {
        int64_t end;
        int windows;
    };
    // Lengths round up to whole windows: 5760 / 192 is exactly 30, one tick more opens a 31st, and
    // a track of no length has none. The note has no duration, so the count follows the track's
    // end.
    for (const Case& c : {Case{5760, 30}, Case{5761, 31}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.end);
        EXPECT_EQ(Analyse(TrackOf({{0, 0, 60, 0}}, c.end), roles_).WindowCount(), c.windows);
    }
    // 1920 ticks would make ten windows; the limit of 4 stops the analysis there and sets the cut
    // flag.
    const HarmonyAnalysis cut = Analyse(TrackOf({{0, 0, 60, 10}}, 192 * 10), roles_, 4);
    EXPECT_EQ(cut.WindowCount(), 4);
    EXPECT_TRUE(cut.cut);
}

TEST_F(AnalyseHarmonyTest, NotesRunningPastAWindowWeighInTheNext) {
    // A whole-note C major chord over a half-note C: both halves are C; the third window
    // has only a melody and takes its chord from it.
    const CMidiTrack track = TrackOf({{0, 1, 36, 192}, {0, 2, 60, 384}, {0, 2, 64, 384}, {0, 2, 67, 384},
                                      {384, 0, 69, 64}, {448, 0, 72, 64}, {512, 0, 76, 64}},
                                     576);
    // The bass stops at tick 192, so the second window has chord notes but no bass of its own. The
    // last window holds A, C and E for 64 ticks each.
    const HarmonyAnalysis analysis = Analyse(track, roles_);
    ASSERT_EQ(analysis.WindowCount(), 3);
    EXPECT_EQ(analysis.windowTexts[0], "C");
    EXPECT_EQ(analysis.windowTexts[1], "C");
    EXPECT_EQ(analysis.windowTexts[2], "Am");
}

TEST_F(AnalyseHarmonyTest, SecondHalfKeepsTheBassWhileItFitsTheChord) {
    // The bass moves to E, a tone of the chord before: in a measure's second half the chord
    // stays on C, in the next measure's first half it is built on E.
    const CMidiTrack track = TrackOf({{0, 1, 36, 192}, {0, 2, 60, 192}, {0, 2, 64, 192}, {0, 2, 67, 192},
                                      {192, 1, 40, 192}, {192, 2, 60, 192}, {192, 2, 64, 192}, {192, 2, 67, 192},
                                      {384, 1, 40, 192}, {384, 2, 60, 192}, {384, 2, 64, 192}, {384, 2, 67, 192}},
                                     576);
    // Two windows make a measure of 4/4: window 1 is a second half, window 2 opens the next
    // measure. Both hold the same notes, so the differing texts come from position alone. Over E,
    // the G lies 3 semitones up, which gives the minor third of Em.
    const HarmonyAnalysis analysis = Analyse(track, roles_);
    ASSERT_EQ(analysis.WindowCount(), 3);
    EXPECT_EQ(analysis.windowTexts[1], "C");
    EXPECT_EQ(analysis.windowTexts[2], "Em");
}

TEST_F(AnalyseHarmonyTest, OnlyMelodyBassAndHarmonyChannelsCount) {
    // Channel 3 has no role: its chord is not heard, and the window falls back to the melody.
    const CMidiTrack track = TrackOf({{0, 3, 62, 192}, {0, 3, 66, 192}, {0, 3, 69, 192}, {0, 0, 72, 192}}, 192);
    // Channel 3 plays D, F# and A, which would make a D chord if it were heard; the melody's 72 is
    // a C.
    const HarmonyAnalysis analysis = Analyse(track, roles_);
    ASSERT_EQ(analysis.WindowCount(), 1);
    EXPECT_EQ(analysis.windowTexts[0], "C");
    EXPECT_TRUE(reports_.Reports().empty());
}

TEST_F(AnalyseHarmonyTest, NegativeDurationIsReported) {
    CMidiTrack track = TrackOf({{0, 2, 60, 10}}, 192);
    // The length is spoilt after the track is built; event 0 is the note, as TrackOf appends it
    // first. The track still ends at 192, so there is a window to analyse.
    track[0].duration = -5;
    (void)Analyse(track, roles_);
    EXPECT_TRUE(reports_.Has("CDST", kHarmonyNegativeCarry));
}

}  // namespace
}  // namespace tonkura
