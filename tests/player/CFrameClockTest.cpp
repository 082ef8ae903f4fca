#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "player/CFrameClock.h"

namespace tonkura {
namespace {

using namespace std::chrono_literals;

// How a driver pulls audio: `burst` periods of `period` frames rendered at once, its sound
// card's clock running `skew` fast against the steady clock, each callback up to `jitter`
// late.
struct Driver {
    const char* name;
    uint32_t period;
    uint32_t burst;
    double skew;
    std::chrono::microseconds jitter;
};

// Messages meant for every millisecond, each arriving up to 1 ms late, are placed on the
// stream; returns their frames.
std::vector<uint64_t> PlaceMessages(const Driver& driver, double seconds, std::chrono::nanoseconds& latency) {
    constexpr uint32_t kRate = 44100;
    CFrameClock clock(kRate);
    const MidiTime start = MidiTime(1h);
    const double burstSeconds = driver.burst * driver.period / (kRate * (1 + driver.skew));
    std::vector<uint64_t> frames;
    size_t nextMessage = 0;
    std::vector<MidiTime> pending;
    const auto messageTime = [&](size_t i) { return start + std::chrono::milliseconds(i) + 300us; };
    const auto arrival = [&](size_t i) { return messageTime(i) + std::chrono::microseconds((i * 379) % 1000); };
    for (uint32_t b = 0; b * burstSeconds < seconds; ++b) {
        const auto jitter = std::chrono::microseconds((b * 7919) % (driver.jitter.count() + 1));
        const MidiTime now = start + std::chrono::nanoseconds(static_cast<int64_t>(b * burstSeconds * 1e9)) + jitter;
        for (uint32_t p = 0; p < driver.burst; ++p) {
            while (arrival(nextMessage) <= now) pending.push_back(messageTime(nextMessage++));
            clock.BeginPeriod(now, driver.period);
            while (!pending.empty()) {
                const uint32_t at = clock.FrameInPeriod(pending.front());
                if (at == driver.period) break;
                frames.push_back(clock.PeriodStart() + at);
                pending.erase(pending.begin());
            }
            clock.EndPeriod();
        }
    }
    latency = clock.Latency();
    return frames;
}

TEST(CFrameClockTest, MessagesKeepTheirSpacingWhateverTheDriversPace) {
    const Driver drivers[] = {
        {"steady small periods", 64, 1, 0.0, 50us},
        {"bursts of sixteen periods", 64, 16, 0.0, 200us},
        {"one large period", 1024, 1, 0.0, 500us},
        {"a sound card 200 ppm fast", 256, 4, 200e-6, 300us},
        {"a sound card 200 ppm slow", 256, 1, -200e-6, 300us},
    };
    for (const Driver& driver : drivers) {
        SCOPED_TRACE(driver.name);
        std::chrono::nanoseconds latency{};
        const std::vector<uint64_t> frames = PlaceMessages(driver, 60.0, latency);
        ASSERT_GT(frames.size(), 59000u);
        // After the first half second the latency has found its size: every millisecond is
        // 44.1 frames later than the one before, none crowded into the start of a period.
        // Following a drifting card moves a message by a few frames (0.06 ms) at most.
        double worst = 0;
        for (size_t i = 501; i < frames.size(); ++i) {
            const double step = static_cast<double>(frames[i]) - static_cast<double>(frames[i - 1]);
            worst = std::max(worst, std::abs(step - 44.1));
        }
        EXPECT_LE(worst, 2.5);
        // Long enough for the bursts, no longer.
        const double burstMs = driver.burst * driver.period * 1000.0 / 44100;
        const double latencyMs = std::chrono::duration<double, std::milli>(latency).count();
        EXPECT_LE(latencyMs, burstMs + 5.0);
    }
}

TEST(CFrameClockTest, AStreamThatStoppedIsPlacedAnew) {
    CFrameClock clock(1000);
    const MidiTime start = MidiTime(1h);
    clock.BeginPeriod(start, 10);  // 10 ms periods
    EXPECT_EQ(clock.FrameInPeriod(start - clock.Latency()), 0u);
    EXPECT_EQ(clock.FrameInPeriod(start - clock.Latency() + 4ms), 4u);
    EXPECT_EQ(clock.FrameInPeriod(start - clock.Latency() + 50ms), 10u);  // a later period
    clock.EndPeriod();
    // Two seconds without a callback: the next period is placed at its own moment again.
    const MidiTime resumed = start + 2s;
    clock.BeginPeriod(resumed, 10);
    EXPECT_EQ(clock.FrameInPeriod(resumed - clock.Latency() + 3ms), 3u);
    EXPECT_EQ(clock.FrameInPeriod(resumed - 1s), 0u);  // late: at once
}

}  // namespace
}  // namespace tonkura
