#pragma once

#include <utility>

#include "engine/expression/ExpressionStage.h"
#include "song/CSongData.h"

namespace tonkura {

// Pattern numbers that replace the style's own (negative: keep the style's).
struct PatternOverrides {
    int accompaniment = -1;
    int secondAccompaniment = -1;
    int bass = -1;
    int drums = -1;
    int drumSet = -1;
};

// What to arrange: a song (the whole one, or a measure of it) and the settings the song
// and the caller give. Instrument codes are the engine's (0..127 programs, 128..144
// variation tones and groups, 256 the part off).
struct ArrangementJob {
    CSongData song;
    int category = 0;
    int style = 1;
    int melodyInstrument = 0;
    int accompanimentInstrument = -1;     // negative: the style's own
    int subAccompanimentInstrument = -1;  // negative: the style's own
    int tempo = 120;                      // quarter notes a minute
    int soloInstrument = 128;             // 128 or more: none chosen (the solo line is muted)
    PatternOverrides overrides;
    ExpressionOptions expression;
};

// The job for a song with the style, instruments and tempo its attributes give.
[[nodiscard]] inline ArrangementJob ArrangementJobOf(CSongData song, const SongAttributes& attributes) {
    ArrangementJob job;
    job.song = std::move(song);
    job.category = attributes.category;
    job.style = attributes.style;
    job.melodyInstrument = attributes.songInstrument;
    job.soloInstrument = attributes.soloInstrument;
    job.accompanimentInstrument = attributes.accompanimentInstrument;
    job.subAccompanimentInstrument = attributes.subAccompanimentInstrument;
    job.tempo = attributes.tempo;
    return job;
}

}  // namespace tonkura
