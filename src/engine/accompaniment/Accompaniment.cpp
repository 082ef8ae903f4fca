/*
 * Builds one accompaniment track in a fixed order: instrument and set-up, the pattern from code or
 * from a file, the octave shift, then the end. The instrument is resolved first, because
 * SetUpTrack cannot turn a group code into a program.
 */
#include "engine/accompaniment/Accompaniment.h"

#include "engine/TrackSetup.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/FileAccompaniment.h"
#include "engine/patterns/PatternLibrary.h"
#include "midi/TrackEdits.h"

namespace tonkura {

CMidiTrack BuildAccompaniment(EngineState& state, int channel, const ScoreList& reference, int pattern) {
    CMidiTrack track(kEngineTrackCapacity);
    track.SetForm(TrackForm::Notes);
    track.Reserve(ExpectedEvents(state, 12));
    const int32_t code = ResolveInstrument(state.style.instrument[static_cast<size_t>(channel)], state.random);
    SetUpTrack(track, channel, code, state.style.mixer[static_cast<size_t>(channel)], state.reporter, true);
    CNoteWriter out(track, channel);
    out.Silence(0, 0);
    PatternContext context{state, out, channel, pattern, DensityOf(state.style, channel), reference};
    const PatternChoice choice = ChoosePattern(state.patterns, PatternPart::Accompaniment, pattern);
    if (choice.code != nullptr) {
        // The knobs must be in the context before play, which is passed nothing else.
        context.knobs = choice.Knobs();
        choice.code->play(context);
    } else if (choice.file != nullptr) {
        PlayAccompanimentFile(context, *choice.file);
    } else {
        state.reporter.Report(engine_error::kUnknownPattern);
    }
    // Shifts the finished notes, and does so before EndTrack, which drops any left at pitch 0 or
    // below.
    if (const int shift = OctaveShiftOf(state.style, channel); shift != 0) Transpose(track, channel, shift * 12);
    EndTrack(track);
    return track;
}

}  // namespace tonkura
