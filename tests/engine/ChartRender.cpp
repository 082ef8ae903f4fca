/*
 * Turns a short chord chart into one bass or drum track and flattens that track into notes with
 * absolute ticks. An engine state is filled by hand with style settings, chord spans and section
 * markers, then handed to the track builder for the channel. The chart's own lengths give the
 * chord starts and the song length, so tests can compare the notes with figures the builder did
 * not supply.
 */
#include "ChartRender.h"

#include <cctype>

#include "engine/ChordModel.h"
#include "engine/EngineState.h"
#include "engine/bass/Bass.h"
#include "engine/drums/Drums.h"

namespace tonkura::test {
namespace {

ChordCode CodeOf(const char* text) { return {text[0], text[1], text[2], text[3]}; }

ChartResult Render(int channel, int pattern, const ChartRun& run) {
    CListSink sink;
    CEngineReporter reporter(sink);
    EngineState state(reporter, run.seed);
    state.patterns = &(run.knowledge != nullptr ? *run.knowledge : SourceKnowledge()).patterns();
    StyleParams& style = state.style;
    style.timeClass = run.beats == 3 ? 1 : 0;
    style.rhythmFeel = run.triplet ? 3 : 0;
    style.keyMode = 1;
    style.keyPitchClass = 0;
    style.instrument[2] = 33;
    style.instrument[9] = run.soundSet;
    style.density[static_cast<size_t>(channel)] = run.density;
    style.rhythmGrid[channel == 9 ? kGridDrums : kGridBass] = run.grid;

    ChartResult result;
    for (size_t i = 0; i < run.chart.size(); ++i) {
        const ChartChord& chord = run.chart[i];
        // The slash interval travels as two decimal digits, so 4 becomes "04"; it has to stay
        // within 0 to 99.
        const std::array<char, 2> digits{static_cast<char>('0' + chord.slash / 10),
                                         static_cast<char>('0' + chord.slash % 10)};
        state.spans.push_back(MakeChordSpan(state, chord.ticks, CodeOf(chord.code), digits));
        ScoreEvent marker;
        marker.kind = ScoreKind::Section;
        marker.duration = chord.ticks;
        // Sections are lettered every four entries and their last entry is tagged E. The nine
        // entries of the test chart give AX AX AX AE BX BX BX BE CE.
        const bool last = i % 4 == 3 || i + 1 == run.chart.size();
        marker.tag = {static_cast<char>('A' + i / 4), last ? 'E' : 'X', 'X', 'X'};
        state.markers.Append(marker);
        result.chordStarts.push_back(result.songTicks);
        result.songTicks += chord.ticks;
    }
    // Making the chord spans can draw random octaves, so the generator is seeded again here. The
    // builder's draws then start from the seed itself, however many the chords used.
    state.random.Seed(run.seed);
    const CMidiTrack track = channel == 9 ? BuildDrums(state, pattern) : BuildBass(state, pattern);
    int64_t time = 0;
    for (const CMidiEvent& event : track.Events()) {
        time += event.delta;
        if (event.channel != kNoChannel) result.channels.insert(event.channel);
        if (event.Is(EventKind::Note) && event.velocity > 0) {
            result.notes.push_back({time, event.data1, event.velocity, event.duration});
        }
    }
    for (const Report& report : sink.reports) result.reports.push_back(report.code);
    return result;
}

// A lower-case letter is the flat of its note: 'b' gives (11 + 11) % 12 = 10, and 'e' gives 3. The
// letter indexes the table directly, so it must be A to G in either case.
int LetterClass(char letter) {
    static constexpr int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    const int natural = kClasses[std::toupper(static_cast<unsigned char>(letter)) - 'A'];
    return std::islower(static_cast<unsigned char>(letter)) != 0 ? (natural + 11) % 12 : natural;
}

}  // namespace

std::vector<ChartChord> TestChart(int beatsPerMeasure) {
    const int measure = beatsPerMeasure * 96;
    return {{"CMPd", measure},     {"AmPs", measure}, {"FMPd", 192},         {"GMPs", measure - 192},
            {"CMPd", measure, 4},  {"DmPd", measure}, {"GMPs", measure},     {"EMPs", 2 * measure},
            {"CMPd", measure}};
}

ChartResult RenderBass(int pattern, const ChartRun& run) { return Render(2, pattern, run); }
ChartResult RenderDrums(int pattern, const ChartRun& run) { return Render(9, pattern, run); }

int ChartRootClass(const ChartChord& chord) { return LetterClass(chord.code[0]); }
int ChartBassClass(const ChartChord& chord) { return (ChartRootClass(chord) + chord.slash) % 12; }

}  // namespace tonkura::test
