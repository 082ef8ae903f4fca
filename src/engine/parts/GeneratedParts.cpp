/*
 * Fills the state's two extra lines, clearing each before it writes. Part A is either the melody
 * delayed by 384 ticks or the work of CPartGenerator, whose opening may afterwards be silenced
 * over a pickup. Part B is either the melody line unchanged or a one-pitch rhythm laid out over
 * the chord spans. In both lines a note of value 0 is a rest.
 */
#include "engine/parts/GeneratedParts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/parts/PartGenerator.h"

namespace tonkura {
namespace {

void AppendChordEvent(ScoreList& list, const ChordSpan& span) {
    ScoreEvent chord;
    chord.kind = ScoreKind::Chord;
    chord.duration = span.length;
    chord.chordCode = span.code;
    chord.bassDigits = span.bassDigits;
    list.Append(chord);
}

// Ticks of rest before a line's first note.
int64_t LeadingRest(const ScoreList& line) {
    // Chord events cover the same ticks as the notes, so only notes are counted. A line without a
    // sounding note gives its whole length, an empty one 0.
    int64_t ticks = 0;
    for (const ScoreEvent& event : line) {
        if (event.kind != ScoreKind::Note) continue;
        if (!event.IsRest()) break;
        ticks += event.duration;
    }
    return ticks;
}

}  // namespace

void GeneratePart(EngineState& state) {
    state.partA.Clear();
    if (state.style.partASource == 8) {
        // The melody one 4/4 measure late.
        state.partA.AppendNote(384, 0);
        for (const ScoreEvent& event : state.melodyLine) state.partA.Append(event);
        return;
    }
    CPartGenerator generator(state, 4);
    generator.Generate(state.partA);

    // Over a pickup with no accompaniment to carry it, the part waits for the melody's
    // first full measure.
    const StyleParams& style = state.style;
    const bool quietStart = (style.instrument[3] == kPartOff || style.accompanimentPattern == 9) &&
                            (style.instrument[7] == kPartOff || style.secondAccompanimentPattern == 9);
    const int64_t pickup = std::min(LeadingRest(state.melodyLine), LeadingRest(state.soloLine));
    // Applies only when the part would enter before both tunes. With a pickup of 288 in a measure
    // of 384, the notes starting at ticks 0 to 383 become rests; their durations stay, so nothing
    // after them shifts.
    if (quietStart && pickup < state.MeasureTicks() && pickup > LeadingRest(state.partA)) {
        int64_t time = 0;
        for (ScoreEvent& event : state.partA.Events()) {
            if (event.kind != ScoreKind::Note) continue;
            if (time >= state.MeasureTicks()) break;
            event.value = 0;
            time += event.duration;
        }
    }
}

void GenerateSecondPart(EngineState& state) {
    state.partB.Clear();
    if (state.style.secondPartRhythm != 1) {
        for (const ScoreEvent& event : state.melodyLine) state.partB.Append(event);
        return;
    }
    constexpr std::array<std::array<int, 16>, 2> kRows = {{
        {1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0},
        {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},
    }};
    const int step = state.Triplet() ? 32 : 48;
    int stepNumber = 0;
    size_t row = 0;
    for (size_t k = 0; k < state.spans.size(); ++k) {
        const ChordSpan& span = state.spans[k];
        // The first five spans use row 0 without a draw. Later, with even draws, row 1 follows row
        // 0 one time in four and follows itself one time in two (1/3 + 2/3 * 1/4).
        if (k >= 5) {
            const bool keep = row == 1 && state.Draw(1, 3) == 1;
            row = keep || state.Draw(1, 4) == 1 ? 1 : 0;
        }
        AppendChordEvent(state.partB, span);
        // stepNumber runs on across spans, so a chord change does not restart the pattern. A span
        // of 120 with step 48 gives pieces of 48, 48 and 24, and the short one still uses up a
        // whole step.
        for (int position = 0; position < span.length; position += step, ++stepNumber) {
            const int piece = std::min(step, span.length - position);
            const bool sounds = kRows[row][static_cast<size_t>(stepNumber % 16)] == 1;
            state.partB.AppendNote(piece, sounds ? 60 : 0);
        }
    }
}

}  // namespace tonkura
