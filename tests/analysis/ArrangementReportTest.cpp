/*
 * Checks the arrangement measurements against small MIDI files built in memory, so each expected
 * share or count can be worked out by hand. Notes listed in a test are turned into file bytes, a
 * short song text is parsed beside them, and the measuring code gets both and returns one report
 * for the file with a part for a channel. Channel numbers are zero-based and times are in ticks:
 * 96 to a quarter, 384 to a measure of four beats. The level tests use made-up samples or a simple
 * renderer in place of a synthesizer, so no soundfont is needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/AnalysisErrors.h"
#include "analysis/ArrangementReport.h"
#include "engine/InstrumentRanges.h"
#include "song/SongText.h"

namespace tonkura {
namespace {

struct Note {
    int channel;
    int pitch;
    int start;
    int length;
    int velocity = 80;
};

// Writes a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last byte. For 200 the loop stores 0x48 and then 0x01, and the second loop
// emits them reversed as 0x81 0x48. The four-byte buffer holds 28 bits, so the value must stay
// below 2^28.
void Variable(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    int count = 0;
    // The body runs once even for zero, because a delta time of 0 still needs its one byte.
    do {
        bytes[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        --count;
        out.push_back(static_cast<uint8_t>(bytes[count] | (count > 0 ? 0x80 : 0)));
    }
}

// A format-0 file at 96 ticks a quarter: the programs at the start, then the notes.
std::vector<uint8_t> FileOf(const std::vector<Note>& notes, const std::vector<std::pair<int, int>>& programs = {}) {
    struct Event {
        int tick;
        // Breaks ties at one tick: programs are 0, note-offs 1 and note-ons 2. A pitch struck
        // again just as it ends therefore gets its off before the new on; the other way round, the
        // off would end the new note at once.
        int order;
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events;
    for (const auto& [channel, program] : programs) {
        events.push_back({0, 0, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)}});
    }
    for (const Note& n : notes) {
        events.push_back({n.start, 2, {static_cast<uint8_t>(0x90 | n.channel), static_cast<uint8_t>(n.pitch),
                                       static_cast<uint8_t>(n.velocity)}});
        events.push_back({n.start + n.length, 1, {static_cast<uint8_t>(0x80 | n.channel), static_cast<uint8_t>(n.pitch), 0}});
    }
    // Delta times are differences between neighbours, so the events must be in time order before
    // they are written. The stable sort keeps events with equal tick and order as the test listed
    // them.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<uint8_t> track;
    int tick = 0;
    for (const Event& event : events) {
        Variable(track, static_cast<uint32_t>(event.tick - tick));
        tick = event.tick;
        track.insert(track.end(), event.bytes.begin(), event.bytes.end());
    }
    // The end-of-track event, with a delta time of 0; it belongs to the track and so is counted in
    // the length below.
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    // The header chunk has six bytes of data: format 0, one track, 96 ticks a quarter. The track
    // chunk's name follows, and its length can be added only now that the track is complete.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    const auto length = static_cast<uint32_t>(track.size());
    // The length is big-endian: 300 is written as 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(length >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// Lengths after the slash count eighths, so "r/8" is a rest filling one measure of four beats. A
// text that fails to parse is recorded as a failure and an empty song returned, so the caller
// carries on without reading a missing value.
CSongData SongOf(const std::string& measures, const std::string& key = "C") {
    Result<CSongData> song = ParseSongText("key " + key + "\nbeats 4\n" + measures);
    EXPECT_TRUE(song) << measures;
    return song ? song.value() : CSongData();
}

// Measures without a renderer, for the tests that look at the notes alone. A failed measurement
// marks the test as failed and gives an empty report.
ArrangementFileReport Measure(const CSongData& song, const std::vector<Note>& notes,
                   const std::vector<std::pair<int, int>>& programs = {}) {
    Result<ArrangementFileReport> report = MeasureArrangement(song, FileOf(notes, programs));
    EXPECT_TRUE(report);
    return report ? report.value() : ArrangementFileReport();
}

// Returns a reference into the report, so the report must outlive it. A channel without a part
// fails the test and yields a static empty part, which stays valid after the call.
const PartReport& Part(const ArrangementFileReport& report, int channel) {
    static const PartReport none;
    for (const PartReport& part : report.parts) {
        if (part.channel == channel) return part;
    }
    ADD_FAILURE() << "no part on channel " << channel;
    return none;
}

TEST(ArrangementReportTest, OnsetsCountAsChordTonesOfTheChordOrOfOneStartingWithinTheNextEighth) {
    const CSongData song = SongOf("m C | r/8\nm F | r/8\n");
    const ArrangementFileReport report = Measure(song, {
                                                {3, 64, 0, 48},     // E over C
                                                {3, 69, 360, 24},   // A a sixteenth before F
                                                {3, 69, 288, 48},   // A a beat before F: in the scale only
                                                {3, 61, 96, 48},    // C#: neither
                                                {3, 63, 184, 4},    // a grace: not counted
                                                {3, 66, 188, 7},    // nor this one
                                            });
    // The two graces drop out, leaving four onsets. E and the late A are chord tones, 2/4; the
    // earlier A adds a scale tone, 3/4. The accompaniment's share equals the part's because
    // channel 3 is the only part.
    EXPECT_DOUBLE_EQ(Part(report, 3).chordToneShare, 0.5);
    EXPECT_DOUBLE_EQ(Part(report, 3).chordOrScaleShare, 0.75);
    EXPECT_DOUBLE_EQ(report.accompanimentChordToneShare, 0.5);
}

// The shares are weighted by sounding time, and the interval is taken regardless of octave: 11 and
// 13 semitones clash just as 1 does.
TEST(ArrangementReportTest, ClashesAreSemitonesBetweenPartsUnlessBothAreChordTones) {
    struct Case {
        const char* name;
        const char* chord;
        std::vector<Note> notes;
        double accompanimentClash;
        double melodyClash;
    };
    // In the second case C sounds for 384 ticks and B for 192. They overlap for 192, so 192 + 192
    // of the 576 sounding ticks clash, which is 2/3. With the melody on its chord tone E, the F
    // below it lasts 192 of 384 ticks in both the melody and the accompaniment, hence 0.5 each. A
    // melody note off the chord leaves the melody's own share at zero while the accompaniment's
    // still counts.
    const Case cases[] = {
        {"semitone between parts", "C", {{3, 64, 0, 384}, {4, 65, 0, 384}}, 1.0, 0.0},
        {"a major seventh for half the time", "C", {{3, 60, 0, 384}, {4, 71, 0, 192}}, 2.0 / 3.0, 0.0},
        {"a minor ninth", "C", {{3, 64, 0, 384}, {4, 77, 0, 384}}, 1.0, 0.0},
        {"both chord tones of a seventh chord", "CM7", {{3, 59, 0, 384}, {4, 60, 0, 384}}, 0.0, 0.0},
        {"within one part", "C", {{3, 64, 0, 384}, {3, 65, 0, 384}}, 0.0, 0.0},
        {"melody on its chord tone", "C", {{1, 64, 0, 384}, {3, 65, 0, 192}, {3, 60, 192, 192}}, 0.5, 0.5},
        {"melody off its chord tones", "C", {{1, 65, 0, 384}, {3, 64, 0, 384}}, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArrangementFileReport report = Measure(SongOf(std::string("m ") + c.chord + " | r/8\n"), c.notes);
        // The shares are quotients such as 2/3, so they are compared with a small tolerance.
        EXPECT_NEAR(report.accompanimentClashShare, c.accompanimentClash, 1e-9);
        EXPECT_NEAR(report.melodyClashShare, c.melodyClash, 1e-9);
    }
}

TEST(ArrangementReportTest, CountsRangeGridLongNotesVelocitiesAndPatterns) {
    const CSongData song = SongOf("m C | r/8\nm C | r/8\nm C | r/8\nm C | r/8\n");
    // The limits come from the same table the engine uses, so the notes just outside stay just
    // outside if the trumpet's range is changed. Channel 3 is given program 56 in the file below;
    // without it the part would not be judged as a trumpet.
    const NoteRange trumpet = RangeOfProgram(56);
    const ArrangementFileReport report = Measure(song,
                                      {
                                          {3, trumpet.lowest - 1, 0, 24, 70},   // too low
                                          {3, trumpet.lowest, 96, 24, 70},
                                          {3, trumpet.highest + 1, 192, 24, 71},  // too high
                                          {4, 60, 5, 24},    // five ticks late
                                          {4, 60, 100, 24},  // four: as a player's hand puts it
                                          {4, 60, 224, 24},  // on the triplet
                                          {4, 60, 208, 16},  // on the sixteenth triplet
                                          {4, 60, 232, 24},  // between triplet and sixteenth
                                          {4, 62, 233, 4},   // a grace
                                          {5, 60, 0, 768},      // two measures: not long
                                          {5, 60, 768, 769},    // longer
                                          {9, 36, 0, 10},   {9, 38, 192, 10},    // two measures alike
                                          {9, 36, 384, 10}, {9, 38, 576, 10},
                                          {9, 36, 768, 10}, {9, 36, 960, 10},  // and one not
                                      },
                                      {{3, 56}});
    EXPECT_EQ(Part(report, 3).outOfRange, 2);
    EXPECT_EQ(report.outOfRange, 2);
    // The note at 5 is five ticks from the nearest grid point, one more than the four allowed at
    // 100. The note at 232 is eight ticks from 224 and 240, the nearest points on the triplet and
    // sixteenth grids. 224 is 7 x 32 and 208 is 13 x 16, both on a triplet grid, and the grace at
    // 233 is passed over.
    EXPECT_EQ(Part(report, 4).offGrid, 2);
    EXPECT_EQ(Part(report, 5).longNotes, 1);
    // Counts distinct values, not notes: 70, 70 and 71 make two.
    EXPECT_EQ(Part(report, 3).velocities, 2);
    // The first two measures share one pattern and the third has another; the empty fourth measure
    // adds none.
    EXPECT_EQ(Part(report, 9).patterns, 2);
    EXPECT_EQ(Part(report, 9).role, PartRole::Drums);
}

TEST(ArrangementReportTest, HeldMelodyNotesSoundTheirWholeWrittenLength) {
    // C5 tied over the bar line: eight beats.
    const CSongData song = SongOf("m C | C5/8\nm C | ~/8\nm C | E5/4 r/4\n");
    struct Case {
        const char* name;
        std::vector<Note> melody;
        // How many of the two written notes the file fails to hold to their end.
        int cut;
    };
    // What matters is that the pitch, in whatever octave, is still sounding near the written end.
    // After the trill C returns at 48 and lasts to 768, so nothing is cut; the neighbour D at 385
    // replaces C for good, so C counts as cut. Channel 15 carries the solo line.
    const Case cases[] = {
        {"whole", {{1, 72, 0, 768}, {1, 76, 768, 192}}, 0},
        {"a tick short", {{1, 72, 0, 767}, {1, 76, 768, 191}}, 0},
        {"stopped at the bar line", {{1, 72, 0, 384}, {1, 76, 768, 192}}, 1},
        {"struck again at the bar line", {{1, 72, 0, 384}, {1, 72, 384, 384}, {1, 76, 768, 192}}, 0},
        {"an octave higher, a little late", {{1, 84, 3, 765}, {1, 88, 768, 192}}, 0},
        {"missing", {{1, 76, 768, 192}}, 1},
        {"on the solo line", {{15, 72, 0, 768}, {15, 76, 768, 192}}, 0},
        {"a trill on its head", {{1, 72, 0, 30}, {1, 71, 32, 14}, {1, 72, 48, 720}, {1, 76, 768, 192}}, 0},
        {"a neighbour after it stops", {{1, 72, 0, 384}, {1, 74, 385, 383}, {1, 76, 768, 192}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArrangementFileReport report = Measure(song, c.melody);
        // The total comes from the song and not from the file, so it stays 2 even where a note is
        // missing.
        EXPECT_EQ(report.heldNotes, 2);
        EXPECT_EQ(report.heldCutShort, c.cut);
    }
}

TEST(ArrangementReportTest, ComparesTheMelodysLevelWithTheRestFrameByFrame) {
    // Ten frames of 100 ms at 1 kHz, mono: the rest twice as loud (6.02 dB), then a little less.
    OfflineAudio melody{std::vector<int16_t>(1000, 1000), 1000, 1};
    OfflineAudio rest{std::vector<int16_t>(1000, 2000), 1000, 1};
    std::fill(rest.samples.begin() + 500, rest.samples.end(), int16_t{1900});
    std::vector<bool> frames(10, true);
    frames[9] = false;  // the melody rests here: not counted
    const LevelReport level = CompareLevels(melody, rest, frames, 0.1);
    // Ten frames less the one masked out.
    EXPECT_EQ(level.frames, 9);
    // In the first five frames the melody is 6.02 dB under the rest and counts as buried; in the
    // next four, 1000 against 1900 is about 5.6 dB under and does not. The two levels thus enclose
    // the limit from both sides.
    EXPECT_NEAR(level.buriedShare, 5.0 / 9.0, 1e-9);
    // The fifth of nine sorted values is still one of the five at -6.02.
    EXPECT_NEAR(level.medianMelodyOverRestDb, -6.02, 0.01);
    EXPECT_NEAR(level.melodyDbfs, 20 * std::log10(1000.0 / 32768), 0.01);
    // The peak is that of the mix, 1000 + 2000, not of either signal alone.
    EXPECT_NEAR(level.peakDbfs, 20 * std::log10(3000.0 / 32768), 0.01);
}

// Sounds each note of the song at 8 kHz, mono, at 120 beats a minute: a woodblock (115)
// strikes for 50 ms and then only its echo sounds, 50 dB down, to the note's written end;
// any other program holds its level to the note's end.
class CStrokeRenderer : public IOfflineRenderer {
public:
    Result<OfflineAudio> Render(const PlaySong& song) override {
        constexpr uint32_t kRate = 8000;
        // Two quarters pass in a second, so a tick lasts 1 / (2 x division) seconds: at 96 ticks a
        // quarter, tick 192 falls on sample 8000.
        const auto sampleAt = [&song](uint32_t tick) { return static_cast<size_t>(tick) * kRate / (2 * song.division); };
        // The buffer reaches one second past the last event, which is the latest only if the
        // events are in time order.
        OfflineAudio audio{std::vector<int16_t>(sampleAt(song.events.empty() ? 0 : song.events.back().tick) + kRate, 0),
                           kRate, 1};
        std::array<int, 16> program{};
        // The start tick and velocity of the latest note-on, by channel and pitch, kept until its
        // note-off arrives.
        std::array<std::array<std::pair<uint32_t, int>, 128>, 16> sounding{};
        for (const PlayEvent& event : song.events) {
            const int channel = event.status & 0x0F;
            const int kind = event.status & 0xF0;
            if (kind == 0xC0) program[static_cast<size_t>(channel)] = event.data1;
            if (kind == 0x90 && event.data2 > 0) sounding[static_cast<size_t>(channel)][event.data1] = {event.tick, event.data2};
            // A note is mixed in when it ends, as its length is known only then. A note-on with
            // velocity 0 is an end too; anything else goes no further.
            if (kind != 0x80 && !(kind == 0x90 && event.data2 == 0)) continue;
            const auto [start, velocity] = sounding[static_cast<size_t>(channel)][event.data1];
            // A twentieth of a second is 400 samples. Other programs get a limit no sample
            // reaches, so they never drop to the echo.
            const size_t strokeEnd = program[static_cast<size_t>(channel)] == 115 ? sampleAt(start) + kRate / 20 : SIZE_MAX;
            for (size_t i = sampleAt(start); i < sampleAt(event.tick) && i < audio.samples.size(); ++i) {
                // Velocity 100 gives a steady 10000; dividing by 316 lowers it by about 50 dB.
                const double level = velocity * 100.0 * (i < strokeEnd ? 1.0 : 1.0 / 316);
                // Notes add up in the buffer, and the sum is capped so that it cannot wrap round
                // to a negative sample.
                audio.samples[i] = static_cast<int16_t>(std::min(32767.0, audio.samples[i] + level));
            }
        }
        return audio;
    }
};

TEST(ArrangementReportTest, AStruckPartIsHeardAtItsStrokesNotOverItsWrittenLength) {
    // The melody holds its notes; a woodblock as loud strikes every half note, its notes
    // written as long as the melody's.
    std::vector<Note> notes;
    // Eight half notes fill the four measures, and each lasts one second at the renderer's tempo.
    for (int half = 0; half < 8; ++half) {
        notes.push_back({kReportMelodyChannel, 72, half * 192, 192, 100});
        notes.push_back({5, 76, half * 192, 190, 100});
        notes.push_back({3, 60, half * 192, 192, 60});
    }
    CStrokeRenderer renderer;
    const CSongData song = SongOf("m C | r/8\nm C | r/8\nm C | r/8\nm C | r/8\n");
    Result<ArrangementFileReport> report =
        MeasureArrangement(song, FileOf(notes, {{5, 115}}), {.renderer = &renderer, .partLevels = true});
    ASSERT_TRUE(report);
    // Within a few decibels of the melody at its strokes (the stroke fills half a frame).
    ASSERT_TRUE(Part(report.value(), 5).levelUnderMelodyDb);
    // By energy, a stroke filling half a frame is about 3 dB down. Averaged over the whole second
    // it would be about 13 dB down, so a limit of 6 tells the two ways of measuring apart.
    EXPECT_LT(*Part(report.value(), 5).levelUnderMelodyDb, 6.0);
    // A held part is heard over its notes' length: 60 against 100 is 4.4 dB down.
    ASSERT_TRUE(Part(report.value(), 3).levelUnderMelodyDb);
    EXPECT_NEAR(*Part(report.value(), 3).levelUnderMelodyDb, 4.4, 0.2);
    EXPECT_TRUE(report.value().quietParts.empty());
}

TEST(ArrangementReportTest, DamagedFilesReportThatTheyCannotBeRead) {
    const std::vector<uint8_t> good = FileOf({{3, 60, 0, 96}});
    // Proves the undamaged bytes readable, so each failure below comes from its damage alone.
    ASSERT_TRUE(ReadArrangedFile(good));
    // Removes the end-of-track event and the last two bytes of the note-off, while the track
    // header still announces the full length.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 6);
    std::vector<uint8_t> noStatus = good;
    // Offset 23 follows 14 header bytes, 8 bytes of track name and length, and the first delta
    // time. A change to what FileOf writes before it would move this byte.
    noStatus[23] = 0x40;  // the first event's status byte, with no status to run on
    std::vector<uint8_t> notMidi = good;
    notMidi[0] = 'X';
    for (const auto& bytes : {truncated, noStatus, notMidi}) {
        Result<ArrangedFile> read = ReadArrangedFile(bytes);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.report().tag, "ANLZ");
        EXPECT_EQ(read.report().code, kAnalysisUnreadableFile);
    }
}

}  // namespace
}  // namespace tonkura
