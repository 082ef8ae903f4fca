#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Random.h"
#include "common/Report.h"
#include "common/Status.h"
#include "engine/KnowledgeBase.h"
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

// Calls the engine makes back to its caller.
struct ArrangementHooks {
    std::function<void()> pauseAfterReport;        // after each report; none in tests and tools
    std::function<bool()> confirmSpecialEffects;   // the melody's long-tube or siren effect; none means yes
};

struct Arrangement {
    std::vector<uint8_t> fileBytes;  // a format-1 Standard MIDI File at 96 ticks a quarter
    uint32_t seed = 0;
};

// Arranges the job in its style with a generator seeded from `seed`: the same job,
// knowledge and seed give the same bytes. Reports go to the sink with the engine's tag;
// the arrangement goes on after each. Fails only when no file can be made.
[[nodiscard]] Result<Arrangement> Arrange(const ArrangementJob& job, const CKnowledgeBase& knowledge, uint32_t seed,
                                          IReportSink& sink, const ArrangementHooks& hooks = {});

// Arranges and writes the file atomically; on failure an existing file stays as it was.
[[nodiscard]] Status ComposeSong(const ArrangementJob& job, const CKnowledgeBase& knowledge, uint32_t seed,
                                 IReportSink& sink, const std::string& outputPath, const ArrangementHooks& hooks = {});

}  // namespace tonkura
