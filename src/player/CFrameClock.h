#pragma once

#include <chrono>
#include <cstdint>

#include "player/IMidiOut.h"

namespace tonkura {

// Places moments of the steady clock on the frames of an audio stream that a driver pulls
// in periods, so that a message meant for a moment sounds at its own frame instead of at
// the start of whichever period happens to be rendered next.
//
// Frame f of the stream stands for the moment origin + f / rate. The origin is kept as
// late as it can be while every period, when rendered, ends a safety margin before the
// time of rendering: by then every message for it has arrived. A driver that renders
// several periods at once pushes the origin back; a sound card's clock that runs slower
// than the steady clock lets it creep forward, a little each period; after a stall (an
// underrun, a suspend) the stream is placed anew.
class CFrameClock {
public:
    explicit CFrameClock(uint32_t sampleRate) : sampleRate_(sampleRate) {}

    // The driver is about to render `frames` frames at time `now`.
    void BeginPeriod(MidiTime now, uint32_t frames);
    // The period has been rendered.
    void EndPeriod() { periodStart_ += periodFrames_; }

    // Frame within the current period (0 .. frames) where a message meant for `when`
    // goes: 0 for one that is late, `frames` for one that belongs to a later period.
    [[nodiscard]] uint32_t FrameInPeriod(MidiTime when) const;

    // How long after its moment a frame is rendered, at most, over the last half second.
    [[nodiscard]] std::chrono::nanoseconds Latency() const { return latency_; }
    [[nodiscard]] uint64_t PeriodStart() const { return periodStart_; }
    // The moment the current period's first frame stands for.
    [[nodiscard]] MidiTime PeriodMoment() const { return periodMoment_; }

private:
    [[nodiscard]] std::chrono::nanoseconds TimeOfFrames(uint64_t frames) const;
    void StartWindow();

    uint32_t sampleRate_;
    bool anchored_ = false;
    MidiTime origin_{};
    MidiTime periodMoment_{};  // what the current period's first frame stands for
    uint64_t periodStart_ = 0;
    uint32_t periodFrames_ = 0;
    // Over each half second: the least slack beyond the margin, and the largest latency.
    uint64_t windowStart_ = 0;
    std::chrono::nanoseconds windowSlack_{0};
    std::chrono::nanoseconds windowLatency_{0};
    std::chrono::nanoseconds pendingAdvance_{0};
    std::chrono::nanoseconds latency_{0};
};

}  // namespace tonkura
