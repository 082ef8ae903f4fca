#include "player/CFrameClock.h"

#include <algorithm>

namespace tonkura {
namespace {

// How late a sender may be.
constexpr std::chrono::nanoseconds kSafety = std::chrono::milliseconds(3);
// A callback this much later than the stream's pace means the stream stopped for a while.
constexpr std::chrono::nanoseconds kStall = std::chrono::milliseconds(250);
// The origin creeps forward by at most this part of each period (1000 ppm), so that no
// step is heard.
constexpr int64_t kCreepDivisor = 1000;

}  // namespace

// Without overflow for as long as any program runs.
std::chrono::nanoseconds CFrameClock::TimeOfFrames(uint64_t frames) const {
    const uint64_t seconds = frames / sampleRate_;
    const uint64_t rest = frames % sampleRate_;
    return std::chrono::seconds(seconds) + std::chrono::nanoseconds(rest * 1'000'000'000u / sampleRate_);
}

void CFrameClock::StartWindow() {
    windowStart_ = periodStart_;
    windowSlack_ = std::chrono::nanoseconds::max();
    windowLatency_ = std::chrono::nanoseconds(0);
}

void CFrameClock::BeginPeriod(MidiTime now, uint32_t frames) {
    periodFrames_ = frames;
    if (!anchored_) {
        origin_ = now - kSafety - TimeOfFrames(periodStart_ + frames);
        anchored_ = true;
        latency_ = kSafety + TimeOfFrames(frames);
        pendingAdvance_ = std::chrono::nanoseconds(0);
        StartWindow();
    } else if (pendingAdvance_.count() > 0) {
        const auto step = std::min(pendingAdvance_, TimeOfFrames(frames) / kCreepDivisor);
        origin_ += step;
        pendingAdvance_ -= step;
    }

    auto slack = std::chrono::duration_cast<std::chrono::nanoseconds>(
        now - kSafety - (origin_ + TimeOfFrames(periodStart_ + frames)));
    if (slack > kStall || slack.count() < 0) {
        // Stalled, or rendering further ahead than before: place the period at its limit.
        origin_ += slack;
        slack = std::chrono::nanoseconds(0);
        pendingAdvance_ = std::chrono::nanoseconds(0);
    }
    periodMoment_ = origin_ + TimeOfFrames(periodStart_);
    windowSlack_ = std::min(windowSlack_, slack);
    windowLatency_ =
        std::max(windowLatency_, std::chrono::duration_cast<std::chrono::nanoseconds>(now - periodMoment_));
    if (periodStart_ + frames - windowStart_ >= sampleRate_ / 2) {
        // Half of the spare time goes each window: it converges without overshooting.
        pendingAdvance_ = windowSlack_ / 2;
        latency_ = windowLatency_;
        StartWindow();
        windowStart_ = periodStart_ + frames;
    }
}

uint32_t CFrameClock::FrameInPeriod(MidiTime when) const {
    if (when <= periodMoment_) return 0;
    const auto after = std::chrono::duration_cast<std::chrono::nanoseconds>(when - periodMoment_).count();
    const auto frame = static_cast<uint64_t>(after) * sampleRate_ / 1'000'000'000u;
    return static_cast<uint32_t>(std::min<uint64_t>(frame, periodFrames_));
}

}  // namespace tonkura
