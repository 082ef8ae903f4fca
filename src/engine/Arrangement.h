#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "common/Random.h"
#include "common/Report.h"
#include "common/Status.h"
#include "engine/ArrangementJob.h"
#include "engine/KnowledgeBase.h"

namespace tonkura {

namespace engine_error {
inline constexpr uint32_t kCancelled = 0xff0101de;  // the caller asked the arrangement to stop
}  // namespace engine_error

// Calls the engine makes back to its caller.
struct ArrangementHooks {
    std::function<void()> pauseAfterReport;        // after each report; none in tests and tools; ends at a stop
    std::function<bool()> confirmSpecialEffects;   // the melody's long-tube or siren effect; none means yes
};

struct Arrangement {
    std::vector<uint8_t> fileBytes;  // a format-1 Standard MIDI File at 96 ticks a quarter
    uint32_t seed = 0;
};

// Arranges the job in its style with a generator seeded from `seed`: the same job,
// knowledge and seed give the same bytes. Reports go to the sink with the engine's tag;
// the arrangement goes on after each. Fails only when no file can be made, or with
// engine_error::kCancelled once stop is requested (no report, no pause after that).
[[nodiscard]] Result<Arrangement> Arrange(const ArrangementJob& job, const CKnowledgeBase& knowledge, uint32_t seed,
                                          IReportSink& sink, const ArrangementHooks& hooks = {},
                                          std::stop_token stop = {});

// Arranges and writes the file atomically; on failure an existing file stays as it was,
// and a cancelled arrangement writes nothing.
[[nodiscard]] Status ComposeSong(const ArrangementJob& job, const CKnowledgeBase& knowledge, uint32_t seed,
                                 IReportSink& sink, const std::string& outputPath, const ArrangementHooks& hooks = {},
                                 std::stop_token stop = {});

}  // namespace tonkura
