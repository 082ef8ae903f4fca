#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "common/Report.h"

namespace tonkura {

inline constexpr std::string_view kEngineTag = "ZMQC";

// The codes the engine raises.
namespace engine_error {
inline constexpr uint32_t kUnknownDrumPattern = 0xff010001;
inline constexpr uint32_t kUnknownDrumCode = 0xff010002;
inline constexpr uint32_t kChordOverrun = 0xff010007;
inline constexpr uint32_t kChordListFull = 0xff010010;
inline constexpr uint32_t kUnknownRoot = 0xff010022;
inline constexpr uint32_t kUnknownThird = 0xff010023;
inline constexpr uint32_t kUnknownFifth = 0xff010024;
inline constexpr uint32_t kUnknownExtension = 0xff010025;
inline constexpr uint32_t kUnknownPattern = 0xff010027;  // accompaniment or bass
inline constexpr uint32_t kUnknownTrackChannel = 0xff010028;
inline constexpr uint32_t kMelodyNoteTooLong = 0xff010029;
inline constexpr uint32_t kPatternFileMissing = 0xff010035;
inline constexpr uint32_t kCadenceFileMissing = 0xff010036;
inline constexpr uint32_t kCadenceTimeChartMissing = 0xff010037;
inline constexpr uint32_t kTimeChartMissing = 0xff010038;
inline constexpr uint32_t kSectionEmpty = 0xff01006f;
inline constexpr uint32_t kImpossibleMeter = 0xff010133;
inline constexpr uint32_t kListFull = 0xff010134;
inline constexpr uint32_t kBadInstrument = 0xff010156;
inline constexpr uint32_t kNoteCheckFailed = 0xff0101aa;
inline constexpr uint32_t kScoopOnNonNote = 0xff0101b4;
inline constexpr uint32_t kMarkersAtSameTime = 0xff0101cd;
inline constexpr uint32_t kOrnamentLowNote = 0xff0101ce;
inline constexpr uint32_t kMeterAndSteps = 0xff0101d4;
inline constexpr uint32_t kUnknownStyle = 0xff0101e0;  // a category or slot outside the catalogue
}  // namespace engine_error

// The engine's message for a code; codes without one get the undefined-error message.
[[nodiscard]] std::string_view EngineErrorMessage(uint32_t code);
[[nodiscard]] Report EngineReport(uint32_t code);

// Where one arrangement's reports go. The pause after each report is injected: none in
// tests and tools, a short one where a listener needs time to hear each.
class CEngineReporter {
public:
    explicit CEngineReporter(IReportSink& sink, std::function<void()> pauseAfterReport = {})
        : sink_(sink), pause_(std::move(pauseAfterReport)) {}

    void Report(uint32_t code);
    [[nodiscard]] int count() const { return count_; }

private:
    IReportSink& sink_;
    std::function<void()> pause_;
    int count_ = 0;
};

}  // namespace tonkura
