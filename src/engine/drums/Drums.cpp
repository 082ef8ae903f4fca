/*
 * Builds the drum track: sets it up, picks the pattern by number, lets it write its notes and
 * closes the track. A pattern in code wins over one from a file.
 */
#include "engine/drums/Drums.h"

#include "engine/TrackSetup.h"
#include "engine/drums/DrumPatterns.h"
#include "engine/drums/FileDrums.h"
#include "engine/patterns/PatternLibrary.h"

namespace tonkura {

CMidiTrack BuildDrums(EngineState& state, int pattern) {
    CMidiTrack track(kEngineTrackCapacity);
    track.SetForm(TrackForm::Notes);
    track.Reserve(ExpectedEvents(state, 12));
    SetUpTrack(track, 9, 0, state.style.mixer[9], state.reporter, false);
    CNoteWriter out(track, 9);
    out.Silence(0, 0);
    static const ScoreList kNoReference;
    PatternContext context{state, out, 9, pattern, DensityOf(state.style, 9), kNoReference};
    const PatternChoice choice = ChoosePattern(state.patterns, PatternPart::Drums, pattern);
    if (choice.code != nullptr) {
        // Set before the player runs, since it receives its settings through the context.
        context.knobs = choice.Knobs();
        choice.code->play(context);
    } else if (choice.file != nullptr) {
        PlayDrumFile(context, *choice.file);
    } else {
        state.reporter.Report(engine_error::kUnknownDrumPattern);
    }
    // Reached on every path, so an unknown pattern still yields a finished track.
    EndTrack(track);
    return track;
}

}  // namespace tonkura
