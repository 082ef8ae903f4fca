/*
 * Declares the general module's error codes and the calls that turn a code into a message, a
 * report, or a report that is raised. The functions take a plain uint32_t, so values outside the
 * enum are accepted too.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "common/Report.h"

namespace tonkura {

// Codes of the general module ("GENE").
enum GeneralErrorCode : uint32_t {
    kGeneNoMemory = 0x1000002,
    kGenePerformanceDropped = 0x1000004,
    kGeneFileNotFound = 0x1000005,
    kGeneBadHexData = 0x1000006,
    kGeneCannotOpenFile = 0x1000007,
    kGeneDataTooLarge = 0x100000A,
    kGeneBadParameter = 0x100000B,
    kGeneNoCurrentFolder = 0x100000C,
    kGeneFileSizeError = 0x100000D,
    kGeneTimeSignatureError = 0x100000E,
    kGeneArrangementError1 = 0x100000F,
    kGeneAnalysisError = 0x1000010,
    kGeneArrangementError2 = 0x1000011,
    kGeneBpmConversion = 0x1000012,
    kGeneTempoConversion = 0x1000013,
    kGeneUnusableShortcutFile = 0x1000014,
    kGenePathTooLong = 0x1000015,
};

[[nodiscard]] std::string_view GeneralMessage(uint32_t code);
// Only builds the report, for callers that return it instead of raising it.
[[nodiscard]] Report GeneralReport(uint32_t code);
void ReportGeneral(uint32_t code);

}  // namespace tonkura
