/*
 * Looks up measured levels by program or drum note and soundfont, bringing each index into its
 * table's range before reading.
 */
#include "engine/expression/InstrumentLoudness.h"

#include <algorithm>

namespace tonkura {
namespace {

struct MeasuredLoudness {
    double strike;
    double hold;
    double late;
};

#include "engine/expression/InstrumentLoudnessData.inc"

constexpr int kSnare = 38;

// An index past the last soundfont reads the last one's column.
size_t Valid(size_t soundfont) { return std::min(soundfont, kLoudnessSoundfonts - 1); }

}  // namespace

Loudness ProgramLoudness(int program, size_t soundfont, SoundRegister where) {
    const auto& table = where == SoundRegister::Melody ? kLeadLoudness : kProgramLoudness;
    const MeasuredLoudness& measured = table[std::clamp(program, 0, 127)][Valid(soundfont)];
    // Keeps only the fade of the clamped row, with the strike at 0: levels of -3, -8 and -15
    // become 0, -5 and -12.
    if (program < 0 || program > 127) return {0.0, measured.hold - measured.strike, measured.late - measured.strike};
    return {measured.strike, measured.hold, measured.late};
}

double DrumNoteLoudness(int note, size_t soundfont) {
    if (note < kLoudnessFirstDrumNote || note > kLoudnessLastDrumNote) note = kSnare;
    return kDrumNoteLoudness[note - kLoudnessFirstDrumNote][Valid(soundfont)];
}

double PianoStrikeDbfs(size_t soundfont) { return kPianoStrikeDbfs[Valid(soundfont)]; }

}  // namespace tonkura
