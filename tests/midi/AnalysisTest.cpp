/*
 * Checks which role the analysis gives a channel and which channel it takes as the melody.
 * MakeSong lays out every part from tick 0, merges the parts by time and turns the times into
 * deltas; each test passes the song to Analyse and then reads the results from the analysis
 * object. At 96 ticks a quarter, a length of 48 is an eighth and 192 a half note.
 */
#include <gtest/gtest.h>

#include "TrackBuilders.h"
#include "midi/CChannelAnalysis.h"
#include "midi/TrackEdits.h"

namespace tonkura {
namespace {

constexpr int32_t kDivision = 96;

// A song in the Notes form; each part plays `count` notes one after the other.
struct Part {
    int32_t channel;
    int32_t program;
    int32_t firstNote;
    int32_t count;
    int32_t length;
    // Notes struck together, each four semitones above the one before.
    int32_t voices = 1;
};

CMidiFormat0 MakeSong(const std::vector<Part>& parts) {
    struct Timed {
        int64_t time;
        CMidiEvent event;
    };
    std::vector<Timed> events;
    for (const Part& part : parts) {
        CMidiEvent program(0);
        program.kind = EventKind::ProgramChange;
        program.channel = part.channel;
        program.value = part.program;
        events.push_back({0, program});
        for (int32_t i = 0; i < part.count; ++i) {
            for (int32_t v = 0; v < part.voices; ++v) {
                // The pitch goes round in three steps: a part from 60 plays 60, 62, 64 and then 60
                // again. With three voices from 52 the first chord is 52, 56, 60.
                const int32_t note = part.firstNote + (i % 3) * 2 + v * 4;
                events.push_back({int64_t{i} * part.length, test::Note(0, note, part.length, part.channel)});
            }
        }
    }
    // The sort must be stable: at time 0 a part's program change was added before its notes and
    // has to stay there.
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) { return a.time < b.time; });
    CMidiFormat0 song;
    song.SetDivision(kDivision);
    int64_t previous = 0;
    for (Timed& timed : events) {
        // The notes were made with a delta of 0; the real one is known only now that the parts are
        // merged.
        timed.event.delta = static_cast<int32_t>(timed.time - previous);
        previous = timed.time;
        song.track().Append(timed.event);
    }
    song.track().Append(test::End(kDivision));
    return song;
}

TEST(AnalysisTest, OnlyDrumsGiveNoMelody) {
    CChannelAnalysis analysis;
    // Channels count from 0, so 9 is the General MIDI drum channel, usually called 10.
    analysis.Analyse(MakeSong({{9, 0, 36, 80, 48}}), kDivision);
    EXPECT_EQ(analysis.MelodyChannel(), -1);
    EXPECT_EQ(analysis.role[9], ChannelRole::Drums);
    EXPECT_EQ(analysis.usedCount, 1);
}

TEST(AnalysisTest, MonophonicPianoIsTheMelody) {
    CChannelAnalysis analysis;
    analysis.Analyse(MakeSong({{0, 0, 60, 40, 192}}), kDivision);  // 20 measures
    // 40 notes of 192 ticks are 7680 ticks, and a 4/4 measure has 384: 20 measures.
    EXPECT_EQ(analysis.measures, 20);
    EXPECT_EQ(analysis.MelodyChannel(), 0);
    EXPECT_EQ(analysis.single[0], 40);
    EXPECT_EQ(analysis.high[0], 40);
}

TEST(AnalysisTest, LowSingleNotesAreTheBass) {
    CChannelAnalysis analysis;
    analysis.Analyse(MakeSong({{0, 0, 60, 40, 192}, {2, 33, 36, 40, 96}}), kDivision);
    EXPECT_EQ(analysis.role[2], ChannelRole::Bass);
    EXPECT_EQ(analysis.MelodyChannel(), 0);
    // Alone, the bass is the only line there is to take as the melody.
    analysis.Analyse(MakeSong({{2, 33, 36, 40, 96}}), kDivision);
    EXPECT_EQ(analysis.MelodyChannel(), 2);
}

TEST(AnalysisTest, RolesOfABand) {
    CChannelAnalysis analysis;
    // Every part lasts 3072 ticks (64 * 48, 32 * 96, 16 * 192), so all of them sound through the
    // same eight measures.
    analysis.Analyse(MakeSong({{0, 0, 60, 64, 48},            // melody
                               {1, 33, 36, 32, 96},           // bass
                               {3, 0, 52, 16, 192, 3},        // chords
                               {9, 0, 36, 64, 48}}),
                     kDivision);
    EXPECT_EQ(analysis.role[0], ChannelRole::Melody);
    EXPECT_EQ(analysis.role[1], ChannelRole::Bass);
    EXPECT_EQ(analysis.role[3], ChannelRole::Harmony);
    EXPECT_EQ(analysis.role[9], ChannelRole::Drums);
    EXPECT_GT(analysis.overlapped[3], 0);
}

TEST(AnalysisTest, GsRhythmPartsAreDrums) {
    CMidiFormat0 song = MakeSong({{0, 0, 60, 40, 192}, {10, 0, 60, 40, 192}});
    const uint8_t part10[] = {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7};
    const uint8_t part0[] = {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 0x02, 0x18, 0xF7};
    for (const auto& bytes : {std::vector<uint8_t>(std::begin(part10), std::end(part10)),
                              std::vector<uint8_t>(std::begin(part0), std::end(part0))}) {
        CMidiEvent sysex(0);
        sysex.kind = EventKind::SysEx;
        sysex.SetData(bytes);
        // Each message goes in front of all events, ahead of the notes it governs. The second
        // pushes the first to index 1.
        song.track().InsertAt(0, sysex, InsertMode::Before);
    }
    CChannelAnalysis analysis;
    analysis.Analyse(song, kDivision);
    EXPECT_EQ(analysis.role[10], ChannelRole::Drums);
    EXPECT_EQ(analysis.role[0], ChannelRole::Drums);
    EXPECT_EQ(analysis.MelodyChannel(), -1);

    // Value 0 makes the part a normal one again.
    const uint8_t part0Off[] = {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 0x00, 0x1A, 0xF7};
    CMidiEvent off(0);
    off.kind = EventKind::SysEx;
    off.SetData(part0Off, sizeof part0Off);
    // Placed after both earlier messages, since the later one for a part must win. Only channel 0
    // changes back; channel 10 stays drums.
    song.track().InsertAt(1, off, InsertMode::After);
    analysis.Analyse(song, kDivision);
    EXPECT_EQ(analysis.role[10], ChannelRole::Drums);
    EXPECT_EQ(analysis.MelodyChannel(), 0);
}

}  // namespace
}  // namespace tonkura
