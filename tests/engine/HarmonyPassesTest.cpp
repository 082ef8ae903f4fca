#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EngineState.h"
#include "engine/Melody.h"
#include "engine/NoteWriter.h"
#include "engine/TrackSetup.h"
#include "engine/expression/FollowChords.h"
#include "engine/expression/HarmonyTools.h"
#include "midi/TrackEdits.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura::test {
namespace {

// A chart whose E7 puts a G♯ against the ostinato's G and a held C against B.
const std::vector<std::string> kChart = {"C ", "Am", "F ", "E7"};
struct ChordShape {
    int root;
    std::set<int> tones;
};
const std::map<std::string, ChordShape> kChords = {
    {"C ", {0, {0, 4, 7}}}, {"Am", {9, {9, 0, 4}}}, {"F ", {5, {5, 9, 0}}},  {"E7", {4, {4, 8, 11, 2}}},
    {"D ", {2, {2, 6, 9}}}, {"Bm", {11, {11, 2, 6}}}, {"G ", {7, {7, 11, 2}}}, {"A7", {9, {9, 1, 4, 7}}}};

struct Chart {
    std::vector<std::string> chords = kChart;
    int beats = 4;
    int key = 0;
    int measures = 8;
    [[nodiscard]] int MeasureTicks() const { return beats * 96; }
    [[nodiscard]] const std::string& ChordAt(int64_t tick) const {
        return chords[static_cast<size_t>(tick / MeasureTicks()) % chords.size()];
    }
    [[nodiscard]] bool IsChordTone(int64_t tick, int pitch) const {
        return kChords.at(ChordAt(tick)).tones.contains(pitch % 12);
    }
    [[nodiscard]] int RootAt(int64_t tick) const { return kChords.at(ChordAt(tick)).root; }
};

// The written place of a humanised onset (moved by a few ticks at most).
int64_t Written(int64_t tick) { return (tick + 6) / 12 * 12; }

ReadBack Arranged(const ArrangementJob& job, uint32_t seed = 3) {
    CListSink sink;
    return ReadArrangement(ArrangeBytes(job, seed, sink));
}

ArrangementJob JobOn(const Chart& chart, int category, int style, bool expression = true) {
    ArrangementJob job = JobFor(MakeSong({.measures = chart.measures, .beats = chart.beats, .key = chart.key,
                                          .chordPerMeasure = chart.chords}),
                                category, style);
    job.expression.expression = expression;
    job.expression.ending = false;
    return job;
}

std::string Name(int category, int slot) {
    CRandom random(1);
    return std::to_string(category) + "-" + std::to_string(slot) + " " +
           CStyleCatalogue::BuildSlot(category, slot, random).englishName;
}

template <class Visit>
void ForEveryStyle(Visit visit) {
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            CRandom random(1);
            const StyleParams style = CStyleCatalogue::BuildSlot(category, slot, random);
            if (style.japaneseName.empty()) continue;
            SCOPED_TRACE(Name(category, slot));
            visit(category, slot, style);
        }
    }
}

// In every style, a pitched accompaniment note that sounds on into another chord is a
// tone of it, and a pitch struck again under a new chord is one of its tones. A few ticks
// of slack at the change leave room for a humanised onset.
TEST(FollowChordsTest, HeldAndRepeatedPitchesAreTonesOfTheNewChordInEveryStyle) {
    const Chart chart;
    constexpr int64_t kSlack = 8;
    ForEveryStyle([&](int category, int slot, const StyleParams&) {
        const ReadBack read = Arranged(JobOn(chart, category, slot));
        for (const int channel : {2, 3, 7}) {
            const ReadTrack* track = read.Channel(channel);
            if (track == nullptr) continue;
            // Onsets within the slack of a change count with the chord after it.
            const auto measureOf = [&](int64_t tick) { return (tick + kSlack) / chart.MeasureTicks(); };
            std::map<int64_t, std::set<int>> struck;  // measure -> pitches
            for (const PlayedNote& note : track->notes) struck[measureOf(note.tick)].insert(note.note);
            for (const PlayedNote& note : track->notes) {
                const int64_t measure = measureOf(note.tick);
                if (measure >= chart.measures) continue;
                for (int64_t m = measure + 1; m < chart.measures; ++m) {
                    const int64_t change = m * chart.MeasureTicks();
                    if (change + kSlack >= note.tick + note.duration) break;
                    EXPECT_TRUE(chart.IsChordTone(change, note.note))
                        << "channel " << channel << " note " << note.note << " at " << note.tick << " held into "
                        << chart.ChordAt(change);
                }
                if (measure > 0 && struck[measure - 1].contains(note.note)) {
                    EXPECT_TRUE(chart.IsChordTone(measure * chart.MeasureTicks(), note.note))
                        << "channel " << channel << " repeats " << note.note << " at " << note.tick << " under "
                        << chart.ChordAt(measure * chart.MeasureTicks());
                }
            }
        }
    });
}

// The counter-line's notes of a beat or longer and those on a strong beat are chord tones,
// or suspensions that step down to one.
TEST(FollowChordsTest, LongAndStrongCounterLineNotesAreChordTonesOrResolvingSuspensions) {
    const Chart chart;
    int checked = 0;
    ForEveryStyle([&](int category, int slot, const StyleParams& style) {
        if (style.instrument[4] == kPartOff) return;
        const ReadBack read = Arranged(JobOn(chart, category, slot));
        const ReadTrack* track = read.Channel(4);
        if (track == nullptr) return;
        const auto& notes = track->notes;
        for (size_t i = 0; i < notes.size(); ++i) {
            const PlayedNote& note = notes[i];
            const int64_t tick = Written(note.tick);
            if (tick >= chart.measures * chart.MeasureTicks()) continue;
            const int64_t position = tick % chart.MeasureTicks();
            if (note.duration < 90 && position != 0 && position != 192) continue;
            ++checked;
            if (chart.IsChordTone(tick, note.note)) continue;
            const bool resolves = i + 1 < notes.size() && Written(notes[i + 1].tick) - tick <= 192 &&
                                  (note.note - notes[i + 1].note == 1 || note.note - notes[i + 1].note == 2) &&
                                  chart.IsChordTone(Written(notes[i + 1].tick), notes[i + 1].note);
            EXPECT_TRUE(resolves) << "note " << note.note << " at " << note.tick << " under " << chart.ChordAt(tick);
        }
    });
    EXPECT_GT(checked, 0);
}

// The pedal and the ostinato are the patterns' own figures with expression off; on, the
// pedal plays each chord's bass note and the ostinato rocks from each chord's root down to
// the chord tone below it.
TEST(FollowChordsTest, PedalAndOstinatoBassFollowTheChordsOnlyWithExpression) {
    struct Case {
        const char* name;
        int pattern;
        Chart chart;
    };
    const Case cases[] = {
        {"pedal in C", 2, {}},
        {"ostinato in C", 21, {}},
        {"ostinato in D", 21, {.chords = {"D ", "Bm", "G ", "A7"}, .key = 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrangementJob plain = JobOn(c.chart, 0, 1, false);
        plain.overrides.bass = c.pattern;
        ArrangementJob shaped = JobOn(c.chart, 0, 1, true);
        shaped.overrides.bass = c.pattern;
        const ReadBack written = Arranged(plain);
        const ReadBack after = Arranged(shaped);
        const ReadTrack* before = written.Channel(2);
        const ReadTrack* bass = after.Channel(2);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(bass, nullptr);
        ASSERT_FALSE(bass->notes.empty());
        std::set<int> pitches;
        for (const PlayedNote& note : before->notes) pitches.insert(note.note);
        if (c.pattern == 2) {
            EXPECT_EQ(pitches.size(), 1u);
            for (const PlayedNote& note : bass->notes) {
                EXPECT_EQ(note.note % 12, c.chart.RootAt(Written(note.tick))) << "at " << note.tick;
            }
            continue;
        }
        EXPECT_EQ(pitches, (std::set<int>{43, 45}));
        // The figure's A and G become a chord's root and the tone under it: under E7 the
        // D a step below, as written; under a triad its fifth.
        ASSERT_EQ(bass->notes.size(), before->notes.size());
        std::set<int> tops;
        for (size_t i = 0; i < bass->notes.size(); ++i) {
            const PlayedNote& note = bass->notes[i];
            const int64_t tick = Written(note.tick);
            if (tick >= c.chart.measures * c.chart.MeasureTicks()) continue;
            const ChordShape& chord = kChords.at(c.chart.ChordAt(tick));
            const bool seventh = chord.tones.size() == 4;
            const int below = (chord.root + (seventh ? 10 : 7)) % 12;
            const bool top = before->notes[i].note == 45;
            EXPECT_EQ(note.note % 12, top ? chord.root : below) << note.note << " at " << note.tick;
            if (top) tops.insert(note.note);
        }
        EXPECT_EQ(*tops.begin() / 12, 3) << "the figure keeps its register";
    }
}

// The pass alone on tracks made here, over chords given as codes and lengths.
class FollowChordsPassTest : public ::testing::Test {
protected:
    FollowChordsPassTest() : reporter(sink), state(reporter, 5) {}
    void Chords(const std::vector<std::pair<ChordCode, int32_t>>& chords) {
        for (const auto& [code, length] : chords) state.spans.push_back(MakeChordSpan(state, length, code, {'0', '0'}));
    }
    static CMidiTrack Track(int channel, const std::vector<PlayedNote>& notes) {
        CMidiTrack track(kEngineTrackCapacity);
        track.SetForm(TrackForm::Notes);
        AppendBankMsbProgram(track, channel, 0, 0);
        CNoteWriter out(track, channel);
        for (const PlayedNote& n : notes) out.NoteAt(n.tick, n.note, n.velocity, n.duration);
        EndTrack(track);
        return track;
    }
    static std::map<int64_t, std::set<int>> Sounding(const CMidiTrack& track) {
        std::map<int64_t, std::set<int>> notes;
        int64_t time = 0;
        for (const CMidiEvent& event : track.Events()) {
            time += event.delta;
            if (event.Is(EventKind::Note) && event.velocity > 0) notes[time].insert(event.data1);
        }
        return notes;
    }
    CListSink sink;
    CEngineReporter reporter;
    EngineState state;
    ExpressionOptions options;
};

// A chord part sounds its chord: a colour heard as harmony becomes the nearest chord tone;
// a passing or neighbour note, a grace and the next chord come early keep their pitch.
TEST_F(FollowChordsPassTest, ChordPartColoursBecomeChordTones) {
    Chords({{MakeChordCode("CMPS"), 384}, {MakeChordCode("GMPs"), 384}});
    struct Case {
        const char* name;
        PlayedNote note;
        int expected;
    };
    const Case cases[] = {
        {"a sixth an eighth long", {48, 69, 64, 40}, 67},
        {"a sixteenth on the beat", {96, 62, 64, 20}, 60},
        {"a passing note from E to G", {168, 65, 64, 20}, 65},
        {"a fourth reached by a leap", {264, 77, 64, 20}, 76},
        {"a grace", {326, 74, 64, 4}, 74},
        {"the seventh's B a sixteenth early", {360, 71, 64, 20}, 71},
    };
    std::vector<PlayedNote> written = {{144, 64, 64, 20}, {192, 67, 64, 40}, {240, 72, 64, 20}, {288, 76, 64, 20}};
    for (const Case& c : cases) written.push_back(c.note);
    std::sort(written.begin(), written.end(), [](const PlayedNote& a, const PlayedNote& b) { return a.tick < b.tick; });
    std::vector<ChannelTrack> tracks;
    tracks.push_back({3, Track(3, written)});
    ApplyFollowChords(state, tracks, options);
    const auto sounding = Sounding(tracks[0].track);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sounding.contains(c.note.tick));
        EXPECT_EQ(sounding.at(c.note.tick), std::set<int>{c.expected});
    }
}

// The ostinato's written A and G become the chord's root and the tone under it, even
// where the lead sounds a tone a semitone from the written A.
TEST_F(FollowChordsPassTest, OstinatoKeepsItsShapeUnderTheLead) {
    Chords({{MakeChordCode("EMPs"), 384}});
    state.style.bassPattern = 21;
    std::vector<ChannelTrack> tracks;
    tracks.push_back({1, Track(1, {{0, 68, 64, 384}})});
    tracks.push_back({2, Track(2, {{0, 45, 64, 93}, {96, 43, 64, 93}, {192, 45, 64, 93}, {288, 43, 64, 93}})});
    ApplyFollowChords(state, tracks, options);
    const std::map<int64_t, std::set<int>> expected = {{0, {40}}, {96, {38}}, {192, {40}}, {288, {38}}};
    EXPECT_EQ(Sounding(tracks[1].track), expected);
}

// A part that pushes into the next chord a beat early (the bass, or another chord part's
// pickup on the next root): the chord part's voice a semitone from it ends where the push
// starts, or waits for the change; the other voices stay.
TEST_F(FollowChordsPassTest, ChordPartLeavesRoomForAPush) {
    Chords({{MakeChordCode("CMPS"), 384}, {MakeChordCode("FMPS"), 384}});
    struct Case {
        const char* name;
        int channel;
        std::vector<PlayedNote> part;
        int32_t heldE;  // the held E's length after the pass
    };
    const Case cases[] = {
        {"the bass a beat early, held into the change", 2, {{0, 36, 64, 280}, {288, 41, 64, 190}}, 288},
        {"a pickup an eighth early", 7, {{0, 72, 64, 280}, {336, 77, 64, 47}}, 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ChannelTrack> tracks;
        tracks.push_back({c.channel, Track(c.channel, c.part)});
        tracks.push_back({3, Track(3, {{0, 64, 64, 330}, {0, 67, 64, 330},                       // held into the push
                                       {336, 60, 64, 44}, {336, 64, 64, 44}, {336, 67, 64, 44},  // struck under it
                                       {384, 65, 64, 96}, {384, 69, 64, 96}})});
        ApplyFollowChords(state, tracks, options);
        std::map<std::pair<int64_t, int>, int32_t> lengths;
        int64_t time = 0;
        for (const CMidiEvent& event : tracks[1].track.Events()) {
            time += event.delta;
            if (event.Is(EventKind::Note) && event.velocity > 0) lengths[{time, event.data1}] = event.duration;
        }
        const std::map<std::pair<int64_t, int>, int32_t> expected = {
            {{0, 64}, c.heldE}, {{0, 67}, 330}, {{336, 60}, 44}, {{336, 67}, 44}, {{384, 65}, 96}, {{384, 69}, 96}};
        EXPECT_EQ(lengths, expected);
    }
}

// Part B's fixed note plays each chord's root on a pitched instrument.
TEST(FollowChordsTest, FixedSecondPartFollowsTheRootOnPitchedInstruments) {
    const Chart chart;
    int styles = 0;
    ForEveryStyle([&](int category, int slot, const StyleParams& style) {
        if (style.secondPartRhythm != 1 || style.instrument[5] == kPartOff || styles >= 3) return;
        const int program = ProgramOfCode(style.instrument[5]);
        if (program >= 0 && IsUnpitchedProgram(program)) return;
        const ReadBack plain = Arranged(JobOn(chart, category, slot, false));
        const ReadBack read = Arranged(JobOn(chart, category, slot));
        const ReadTrack* before = plain.Channel(5);
        const ReadTrack* after = read.Channel(5);
        if (before == nullptr || after == nullptr) return;
        ++styles;
        std::set<int> written;
        for (const PlayedNote& note : before->notes) written.insert(note.note);
        EXPECT_EQ(written.size(), 1u);
        for (const PlayedNote& note : after->notes) {
            EXPECT_EQ(note.note % 12, chart.RootAt(Written(note.tick))) << note.tick;
        }
    });
    EXPECT_GT(styles, 0);
}

struct EndingCase {
    const char* name;
    int beats;
    bool ending;
    bool wholeSong;
};

// The closing measure: kick and crash on its first beat, the bass on the last chord's
// bass and the accompaniment on its tones, and every track ends with it. No closing
// measure when the ending is off or one measure is played.
TEST(EndingTest, ClosingMeasureOnlyForTheWholeSongWithTheEndingOn) {
    const EndingCase cases[] = {
        {"4/4 with ending", 4, true, true},
        {"3/4 with ending", 3, true, true},
        {"ending off", 4, false, true},
        {"one measure", 4, true, false},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Chart chart{.chords = {"C ", "Am", "F ", "G "}, .beats = c.beats, .measures = 4};
        ArrangementJob job = JobOn(chart, 0, 1);
        job.expression.ending = c.ending;
        job.expression.wholeSong = c.wholeSong;
        const ReadBack read = Arranged(job);
        const int64_t songEnd = int64_t{chart.measures} * chart.MeasureTicks();
        const bool closes = c.ending && c.wholeSong;
        const ReadTrack* drums = read.Channel(9);
        ASSERT_NE(drums, nullptr);
        std::set<int> closing;
        for (const PlayedNote& note : drums->notes) {
            if (Written(note.tick) >= songEnd) closing.insert(note.note);
        }
        const std::set<int> expected = closes ? std::set<int>{36, 49} : std::set<int>{};
        EXPECT_EQ(closing, expected);
        for (const int channel : {2, 3}) {
            const ReadTrack* track = read.Channel(channel);
            ASSERT_NE(track, nullptr);
            int held = 0;
            for (const PlayedNote& note : track->notes) {
                if (Written(note.tick) < songEnd) continue;
                ++held;
                EXPECT_EQ(Written(note.tick), songEnd);
                EXPECT_TRUE(channel == 2 ? note.note % 12 == 7 : chart.IsChordTone(songEnd - 1, note.note)) << note.note;
            }
            EXPECT_EQ(held > 0, closes) << "channel " << channel;
        }
        for (const ReadTrack& track : read.tracks) {
            if (track.notes.empty()) continue;
            if (closes) {
                EXPECT_EQ(track.endTick, songEnd + chart.MeasureTicks());
            } else {
                EXPECT_LE(track.endTick, songEnd + 768);
            }
        }
    }
}

// The melody's articulation chain: controllers 1, 64 and 11 of the figures go, notes are
// held into each other, each next pitch is reached by a glide of eight bends, long notes
// get a late vibrato and a swell of four steps.
TEST(MelodyTest, ArticulationChainHoldsGlidesAndSwellsTheLine) {
    CListSink sink;
    CEngineReporter reporter(sink);
    EngineState state(reporter, 1);
    state.style = CStyleCatalogue::BuildRecord(0, 1, state.random);
    state.style.part[1][kOrnamentA] = 0;
    state.style.part[1][kOrnamentB] = 21;
    state.style.mixer[1][kMixPedal] = 0;
    ScoreList line;
    for (const auto& [length, pitch] : std::vector<std::pair<int, int>>{{96, 0}, {96, 60}, {192, 64}, {96, 0}, {96, 62}}) {
        line.AppendNote(length, pitch);
    }
    const CMidiTrack track = RenderPart(state, line, 1);
    struct Seen {
        int64_t time;
        CMidiEvent event;
    };
    std::vector<Seen> notes;
    std::vector<std::pair<int64_t, int>> bends;  // time, offset from the centre
    std::vector<int> swell;
    int64_t time = 0;
    int bendRanges = 0;
    for (const CMidiEvent& event : track.Events()) {
        time += event.delta;
        if (event.Is(EventKind::Note)) notes.push_back({time, event});
        if (event.Is(EventKind::PitchBend)) bends.emplace_back(time, event.GetBend14() - kBendCentre);
        if (event.Is(EventKind::ControlChange) && event.subKind == 11) swell.push_back(event.value);
        if (event.Is(EventKind::ControlChange) && event.subKind == 64) ADD_FAILURE() << "sustain kept";
        if (event.Is(EventKind::ControlChange) && event.subKind == 6) ++bendRanges;
    }
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].event.duration, 96) << "held to the next note";
    EXPECT_EQ(notes[1].event.duration, 288) << "held over the rest";
    EXPECT_EQ(bendRanges, 1);
    // A glide up into 64 and one down into 62, each in the 24 ticks before the note, and a
    // fall at the end.
    const auto glide = [&](int64_t from, int64_t to) {
        int up = 0;
        int down = 0;
        for (const auto& [at, offset] : bends) {
            if (at < from || at >= to) continue;
            if (offset > 0) ++up;
            if (offset < 0) ++down;
        }
        return std::pair{up, down};
    };
    EXPECT_EQ(glide(192 - 24, 192), std::pair(7, 0));
    EXPECT_EQ(glide(480 - 24, 480), std::pair(0, 7));
    EXPECT_EQ(glide(576 - 24, 576), std::pair(0, 7));
    EXPECT_NE(std::find(swell.begin(), swell.end(), 103), swell.end());
    EXPECT_NE(std::find(swell.begin(), swell.end(), 127), swell.end());
}

}  // namespace
}  // namespace tonkura::test
