/*
 * Builds the bass track in stages: set-up, the chosen pattern's notes, an octave shift, a possible
 * muting under an upbeat, then the end of the track. The pattern plays through a PatternContext
 * holding the engine state and the note writer, so its notes land in this track. The shift and the
 * muting edit events already written, so they must follow the pattern.
 */
#include "engine/bass/Bass.h"

#include <algorithm>

#include "engine/TrackSetup.h"
#include "engine/bass/BassPatterns.h"
#include "engine/patterns/PatternLibrary.h"
#include "midi/TrackEdits.h"

namespace tonkura {
namespace {

// Adds up the rests ahead of the first sounding note, passing over events that are not notes. An
// empty line gives 0, a line of rests alone its whole length.
int64_t InitialRest(const ScoreList& line) {
    int64_t rest = 0;
    for (const ScoreEvent& event : line) {
        if (event.kind != ScoreKind::Note) continue;
        if (!event.IsRest()) return rest;
        rest += event.duration;
    }
    return rest;
}

bool AccompanimentSilent(const StyleParams& style, int channel, int pattern) {
    return style.instrument[static_cast<size_t>(channel)] == kPartOff || pattern == 9;
}

}  // namespace

CMidiTrack BuildBass(EngineState& state, int pattern) {
    CMidiTrack track(kEngineTrackCapacity);
    track.SetForm(TrackForm::Notes);
    track.Reserve(ExpectedEvents(state, 96));
    const int32_t code = ResolveInstrument(state.style.instrument[2], state.random);
    SetUpTrack(track, 2, code, state.style.mixer[2], state.reporter, false);
    CNoteWriter out(track, 2);
    out.Silence(0, 0);
    static const ScoreList kNoReference;
    if (const PatternChoice choice = ChoosePattern(state.patterns, PatternPart::Bass, pattern); choice.code != nullptr) {
        PatternContext context{state, out, 2, pattern, DensityOf(state.style, 2), kNoReference};
        context.knobs = choice.Knobs();
        choice.code->play(context);
    } else {
        state.reporter.Report(engine_error::kUnknownPattern);
    }
    if (const int shift = OctaveShiftOf(state.style, 2); shift != 0) Transpose(track, 2, shift * 12);

    const StyleParams& style = state.style;
    if (AccompanimentSilent(style, 3, style.accompanimentPattern) &&
        AccompanimentSilent(style, 7, style.secondAccompanimentPattern)) {
        const int64_t upbeat = std::min(InitialRest(state.melodyLine), InitialRest(state.soloLine));
        // With a 384-tick measure, rests of 288 and 384 give 288, which counts as an upbeat; a
        // full measure of rest in both lines does not.
        if (upbeat >= 192 && upbeat < state.MeasureTicks()) {
            int64_t time = 0;
            for (CMidiEvent& event : track.Events()) {
                time += event.delta;
                if (time >= state.MeasureTicks()) break;
                // Zeroing the velocity keeps the event and its delta, so later notes stay in
                // place.
                if (event.Is(EventKind::Note)) event.velocity = 0;
            }
        }
    }
    EndTrack(track);
    return track;
}

}  // namespace tonkura
