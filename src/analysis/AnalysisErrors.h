/*
 * Numbers the analysis failures and declares the lookup that makes their reports.
 */
#pragma once

#include <cstdint>

#include "common/Report.h"

namespace tonkura {

inline constexpr uint32_t kAnalysisUnreadableFile = 0x40000001;
inline constexpr uint32_t kAnalysisRenderFailed = 0x40000002;

[[nodiscard]] Report AnalysisReport(uint32_t code);

}  // namespace tonkura
