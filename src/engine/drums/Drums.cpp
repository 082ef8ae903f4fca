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
    const PatternDefinition* file =
        state.patterns != nullptr ? state.patterns->Find(PatternPart::Drums, pattern) : nullptr;
    if (const PatternPlayer play = FindPattern(DrumPatterns(), pattern)) {
        play(context);
    } else if (file != nullptr) {
        PlayDrumFile(context, *file);
    } else {
        state.reporter.Report(engine_error::kUnknownDrumPattern);
    }
    EndTrack(track);
    return track;
}

}  // namespace tonkura
