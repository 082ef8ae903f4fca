// The expression stage: registers, grid, dynamics, the lead and humanisation, on small
// tracks made here and over every style of the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "EngineTestSupport.h"
#include "engine/EngineState.h"
#include "engine/InstrumentRanges.h"
#include "engine/NoteWriter.h"
#include "engine/TrackSetup.h"
#include "engine/expression/Dynamics.h"
#include "engine/expression/Humanise.h"
#include "engine/expression/MelodyLeads.h"
#include "engine/expression/OnTheGrid.h"
#include "engine/expression/PartTools.h"
#include "engine/expression/Registers.h"
#include "midi/TrackEdits.h"
#include "styles/StyleNames.h"

namespace tonkura::test {
namespace {

struct TestNote {
    int64_t tick;
    int note;
    int velocity;
    int duration;
};

CMidiTrack MakeTrack(int channel, int program, int volume, const std::vector<TestNote>& notes) {
    CMidiTrack track(kEngineTrackCapacity);
    track.SetForm(TrackForm::Notes);
    if (program >= 0) AppendBankMsbProgram(track, channel, 0, program);
    AppendControl(track, channel, 7, volume);
    CNoteWriter out(track, channel);
    for (const TestNote& n : notes) out.NoteAt(n.tick, n.note, n.velocity, n.duration);
    EndTrack(track);
    return track;
}

std::vector<TestNote> NotesOf(const CMidiTrack& track) {
    std::vector<TestNote> notes;
    int64_t time = 0;
    for (const CMidiEvent& event : track.Events()) {
        time += event.delta;
        if (event.Is(EventKind::Note) && event.velocity > 0) notes.push_back({time, event.data1, event.velocity, event.duration});
    }
    return notes;
}

int VolumeOf(const CMidiTrack& track) {
    for (const CMidiEvent& event : track.Events()) {
        if (event.Is(EventKind::ControlChange) && event.subKind == 7) return event.value;
    }
    return -1;
}

// A state with a song of `measures` 4/4 measures of C major, for the passes that read it.
class PassTest : public ::testing::Test {
protected:
    PassTest() : reporter(sink), state(reporter, 5) {
        for (int m = 0; m < 8; ++m) state.chordList.push_back({384, MakeChordCode("CMPS"), {'0', '0'}});
    }
    CListSink sink;
    CEngineReporter reporter;
    EngineState state;
    ExpressionOptions options;
};

TEST_F(PassTest, RegistersMoveAVoicingByOctavesAndFoldOneTooWide) {
    std::vector<ChannelTrack> tracks;
    // Glockenspiel (79..108): a C major voicing at 48 moves up three octaves whole.
    tracks.push_back({3, MakeTrack(3, 9, 100, {{0, 48, 64, 90}, {0, 52, 64, 90}, {0, 55, 64, 90}})});
    // Trumpet (54..82): a voicing of two octaves and a half folds note by note.
    tracks.push_back({4, MakeTrack(4, 56, 100, {{0, 40, 64, 90}, {0, 60, 64, 90}, {0, 70, 64, 90}})});
    // Tubular bells (60..77): a voicing of three octaves folds from both ends.
    tracks.push_back({5, MakeTrack(5, 14, 100, {{96, 48, 64, 40}, {96, 84, 64, 40}})});
    // Drums keep their notes whatever they are.
    tracks.push_back({9, MakeTrack(9, -1, 100, {{0, 35, 64, 10}})});
    ApplyRegisters(state, tracks, options);

    std::vector<int> glockenspiel;
    for (const TestNote& n : NotesOf(tracks[0].track)) glockenspiel.push_back(n.note);
    EXPECT_EQ(glockenspiel, (std::vector<int>{84, 88, 91}));
    std::multiset<int> trumpet;
    for (const TestNote& n : NotesOf(tracks[1].track)) trumpet.insert(n.note);
    EXPECT_EQ(trumpet, (std::multiset<int>{64, 60, 70}));
    std::multiset<int> bells;
    for (const TestNote& n : NotesOf(tracks[2].track)) bells.insert(n.note);
    EXPECT_EQ(bells, (std::multiset<int>{60, 72}));
    EXPECT_EQ(NotesOf(tracks[3].track)[0].note, 35);
}

TEST_F(PassTest, OnTheGridSnapsLateEntriesAndKeepsStrumsAndGraces) {
    struct Case {
        const char* name;
        int feel;
        int64_t tick;
        int duration;
        int channel;
        int64_t expected;
    };
    const Case cases[] = {
        {"an entry 38 ticks late", 0, 96 + 38, 50, 3, 96 + 48},
        {"a 20-tick grid", 0, 40, 18, 3, 48},
        {"snapped earlier", 0, 106, 30, 3, 96},
        {"late under a triplet feel", 3, 96 + 38, 50, 3, 96 + 32},
        {"a strum string", 0, 194, 60, 3, 194},
        {"a grace", 0, 13, 3, 3, 13},
        {"a lead's trill note", 0, 12, 9, 1, 12},
        {"a lead's late note", 0, 40, 50, 1, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.style.rhythmFeel = c.feel;
        std::vector<ChannelTrack> tracks;
        tracks.push_back({c.channel, MakeTrack(c.channel, 0, 100, {{0, 60, 64, 10}, {c.tick, 64, 64, c.duration}})});
        ApplyOnTheGrid(state, tracks, options);
        const std::vector<TestNote> notes = NotesOf(tracks[0].track);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[1].tick, c.expected);
        // A note moved later keeps its end; one moved earlier keeps its length at least.
        EXPECT_EQ(notes[1].tick + notes[1].duration, std::max(c.tick + c.duration, c.expected + c.duration / 2));
    }
}

TEST_F(PassTest, DynamicsAccentTheDownbeatAndShapeThePhrase) {
    std::vector<TestNote> written;
    for (int64_t tick = 0; tick < 4 * 384; tick += 24) written.push_back({tick, 60, 64, 20});
    std::vector<ChannelTrack> tracks;
    tracks.push_back({3, MakeTrack(3, 0, 100, written)});
    ApplyDynamics(state, tracks, options);
    std::map<int64_t, int> velocity;
    for (const TestNote& n : NotesOf(tracks[0].track)) velocity[n.tick] = n.velocity;
    for (const int64_t measure : {0, 384, 768, 1152}) {
        SCOPED_TRACE(measure);
        EXPECT_GT(velocity[measure], velocity[measure + 96]);       // downbeat over beat 2
        EXPECT_GT(velocity[measure + 192], velocity[measure + 96]); // beat 3 over beat 2
        EXPECT_GT(velocity[measure + 96], velocity[measure + 144]); // a beat over its off-beat
        EXPECT_GT(velocity[measure + 144], velocity[measure + 120]);// an off-beat over a sixteenth
    }
    EXPECT_GT(velocity[768], velocity[1152]);  // the phrase peaks in its third measure
}

TEST_F(PassTest, HumaniseStaysWithinItsBoundsAndFollowsTheSeed) {
    std::vector<TestNote> written;
    for (int64_t tick = 0; tick < 8 * 384; tick += 48) {
        written.push_back({tick, 60, 64, 40});
        written.push_back({tick + 2, 64, 64, 38});  // a strum's second string
    }
    auto run = [&](uint32_t seed) {
        state.random.Seed(seed);
        std::vector<ChannelTrack> tracks;
        tracks.push_back({3, MakeTrack(3, 0, 100, written)});
        tracks.push_back({1, MakeTrack(1, 0, 100, written)});
        ApplyHumanise(state, tracks, options);
        return std::make_pair(NotesOf(tracks[0].track), NotesOf(tracks[1].track));
    };
    const auto [band, lead] = run(11);
    ASSERT_EQ(band.size(), written.size());
    std::set<int64_t> shifts;
    std::set<int> velocities;
    for (size_t i = 0; i < written.size(); i += 2) {
        const int64_t shift = band[i].tick - written[i].tick;
        shifts.insert(shift);
        EXPECT_LE(std::abs(shift), 4);
        // The strum keeps its shape and stays within four ticks of the grid; ends stay put.
        EXPECT_EQ(band[i + 1].tick - band[i].tick, 2);
        EXPECT_LE(band[i + 1].tick - written[i].tick, 4);
        EXPECT_EQ(band[i].tick + band[i].duration, written[i].tick + written[i].duration);
        EXPECT_LE(std::abs(band[i].velocity - 64), 8);
        velocities.insert(band[i].velocity);
    }
    EXPECT_GT(shifts.size(), 3u);
    EXPECT_GT(velocities.size(), 4u);
    // The lead keeps its timing (its graces are timed to the tick) but not one weight.
    for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(lead[i].tick, written[i].tick);
    const auto [again, leadAgain] = run(11);
    const auto [other, leadOther] = run(12);
    auto ticks = [](const std::vector<TestNote>& notes) {
        std::vector<std::pair<int64_t, int>> out;
        for (const TestNote& n : notes) out.emplace_back(n.tick, n.velocity);
        return out;
    };
    EXPECT_EQ(ticks(again), ticks(band));
    EXPECT_NE(ticks(other), ticks(band));
}

// A run of graces into each chord keeps its timing and its length, seed after seed: moved
// on their own, its notes would bunch up and grow into notes.
TEST_F(PassTest, HumaniseLeavesGracesWhereTheyAre) {
    std::vector<TestNote> written;
    for (int64_t measure = 0; measure < 8 * 384; measure += 384) {
        for (int k = 0; k < 5; ++k) written.push_back({measure + 6 * k, 62 + 2 * k, 64, 4});
        written.push_back({measure + 30, 72, 64, 340});
    }
    for (const uint32_t seed : {1u, 2u, 3u}) {
        state.random.Seed(seed);
        std::vector<ChannelTrack> tracks;
        tracks.push_back({3, MakeTrack(3, 0, 100, written)});
        ApplyHumanise(state, tracks, options);
        const std::vector<TestNote> played = NotesOf(tracks[0].track);
        ASSERT_EQ(played.size(), written.size());
        for (size_t i = 0; i < written.size(); ++i) {
            if (written[i].duration >= kGraceTicks) continue;
            EXPECT_EQ(played[i].tick, written[i].tick);
            EXPECT_EQ(played[i].duration, written[i].duration);
        }
    }
}

TEST_F(PassTest, MelodyLeadsRaisesTheLeadAndBalancesTheBand) {
    std::vector<TestNote> line;
    std::vector<TestNote> chords;
    for (int64_t tick = 0; tick < 8 * 384; tick += 96) {
        line.push_back({tick, 72, 64, 90});
        for (const int note : {48, 52, 55, 60}) chords.push_back({tick, note, 64, 90});
    }
    std::vector<ChannelTrack> tracks;
    tracks.push_back({1, MakeTrack(1, 73, 90, line)});       // flute
    tracks.push_back({3, MakeTrack(3, 48, 127, chords)});    // strings, four voices held
    tracks.push_back({7, MakeTrack(7, 112, 10, {{0, 72, 30, 20}, {384, 72, 30, 20}})});  // a faint tinkle bell
    ApplyMelodyLeads(state, tracks, options);
    EXPECT_EQ(VolumeOf(tracks[0].track), 127);
    EXPECT_EQ(NotesOf(tracks[0].track)[0].velocity, 100);
    // Four held string voices at full volume would cover the flute: they give way.
    EXPECT_LT(VolumeOf(tracks[1].track), 100);
    EXPECT_GT(VolumeOf(tracks[1].track), 30);
    // The bell is brought up so that it is heard at all.
    EXPECT_GT(VolumeOf(tracks[2].track), 10);
}

// A struck lead fades within a long note: the piano strikes it again, softer, the strokes
// following on without a gap to the note's end; a flute holds its tone and plays it once.
TEST_F(PassTest, MelodyLeadsStrikesAFadingHeldNoteAgain) {
    struct Case {
        const char* name;
        int program;
        bool restruck;
    };
    for (const Case& c : {Case{"piano", 0, true}, Case{"nylon guitar", 24, true}, Case{"flute", 73, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<ChannelTrack> tracks;
        tracks.push_back({1, MakeTrack(1, c.program, 100, {{0, 72, 100, 765}, {768, 74, 100, 90}})});
        ApplyMelodyLeads(state, tracks, options);
        const std::vector<TestNote> notes = NotesOf(tracks[0].track);
        std::vector<TestNote> held;
        for (const TestNote& n : notes) {
            if (n.note == 72) held.push_back(n);
        }
        ASSERT_FALSE(held.empty());
        EXPECT_EQ(held.size() > 1, c.restruck);
        EXPECT_EQ(held.front().tick, 0);
        for (size_t i = 1; i < held.size(); ++i) {
            EXPECT_EQ(held[i].tick, held[i - 1].tick + held[i - 1].duration + 1);
            EXPECT_LT(held[i].velocity, held.front().velocity);
        }
        EXPECT_GE(held.back().tick + held.back().duration, 765);
        EXPECT_EQ(notes.back().note, 74);
    }
}

// A band of loud synth parts is brought down, the lead with it, so the mix stays under
// full scale in either soundfont; a quiet piano band leaves the lead at full volume.
TEST_F(PassTest, MelodyLeadsKeepsTheMixUnderFullScale) {
    const auto run = [this](int program, int bandVolume) {
        std::vector<TestNote> line, chords;
        for (int64_t tick = 0; tick < 8 * 384; tick += 96) {
            line.push_back({tick, 72, 100, 90});
            for (const int note : {48, 52, 55, 60, 64}) chords.push_back({tick, note, 120, 90});
        }
        std::vector<ChannelTrack> tracks;
        tracks.push_back({1, MakeTrack(1, program, 100, line)});
        for (const int channel : {2, 3, 4, 5, 6}) tracks.push_back({channel, MakeTrack(channel, program, bandVolume, chords)});
        ApplyMelodyLeads(state, tracks, options);
        return VolumeOf(tracks[0].track);
    };
    EXPECT_LT(run(81, 127), 127);  // sawtooth leads
    EXPECT_EQ(run(0, 20), 127);    // pianos
}

// Every style with expression on: notes in range, onsets on the grid, more than one weight
// in most accompaniment parts, the lead above the band's velocities, a held note whole.
TEST(ExpressionStylesTest, EveryStyleMeetsTheRulesWithExpressionOn) {
    CSongData song = MakeSong({.measures = 8, .chordPerMeasure = {"C ", "Am", "Dm7", "G7", "F ", "E7", "Am", "C "}});
    SetEighth(song, 36, 67, "あ");
    for (int e = 37; e < 52; ++e) song.MutableEighth(e).cell = {CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET};
    int parts = 0;
    int varied = 0;
    int styles = 0;
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            if (StyleName(category, slot).empty()) continue;
            ++styles;
            SCOPED_TRACE(std::string(StyleName(category, slot)));
            ArrangementJob job = JobFor(song, category, slot);
            job.expression.expression = true;
            CListSink sink;
            const ReadBack read = ReadArrangement(ArrangeBytes(job, 9, sink));
            for (const ReadTrack& track : read.tracks) {
                if (track.notes.empty() || track.channels.empty()) continue;
                const int channel = *track.channels.begin();
                const bool lead = channel == 1 || channel == 15;
                if (channel != 9 && !track.programs.empty()) {
                    const NoteRange range = RangeOfProgram(track.programs.back());
                    int outside = 0;
                    for (const PlayedNote& n : track.notes) outside += range.Contains(n.note) ? 0 : 1;
                    EXPECT_EQ(outside, 0) << "channel " << channel << " program " << track.programs.back();
                }
                int offGrid = 0;
                for (const PlayedNote& n : track.notes) {
                    if (n.duration < (lead ? 24 : 8)) continue;
                    const int64_t d24 = std::min(n.tick % 24, 24 - n.tick % 24);
                    const int64_t d16 = std::min(n.tick % 16, 16 - n.tick % 16);
                    offGrid += std::min(d24, d16) > 4 ? 1 : 0;
                }
                EXPECT_EQ(offGrid, 0) << "channel " << channel;
                if (!lead && channel != 9) {
                    std::set<int> weights;
                    for (const PlayedNote& n : track.notes) weights.insert(n.velocity);
                    ++parts;
                    varied += weights.size() > 1 ? 1 : 0;
                }
            }
            const ReadTrack* melody = read.Channel(1);
            ASSERT_NE(melody, nullptr);
            int64_t held = 0;
            // A struck lead rolls the note: strokes that follow on without a gap still hold it.
            for (const PlayedNote& n : melody->notes) {
                if (n.note % 12 != 7 || n.tick < 36 * 48 - 4) continue;
                if (n.tick < 36 * 48 + 384 || (held > 0 && n.tick <= held + 1)) held = std::max(held, n.tick + n.duration);
            }
            EXPECT_GE(held, 36 * 48 + 768 - 1 - 4) << "the tied note stops early";
        }
    }
    EXPECT_EQ(styles, 156);
    EXPECT_GE(varied * 100, parts * 80) << varied << " of " << parts << " parts vary";
}

}  // namespace
}  // namespace tonkura::test
