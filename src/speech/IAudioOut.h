#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "speech/AudioFormat.h"

namespace tonkura {

// A PCM output: speech and the navigation beeps are written to it.
class IAudioOut {
public:
    virtual ~IAudioOut() = default;
    // False for the null output.
    [[nodiscard]] virtual bool IsOpen() const = 0;
    // Switches to the format; false when the output refuses it (the old one stays).
    virtual bool SetFormat(const AudioFormat& format) = 0;
    [[nodiscard]] virtual AudioFormat Format() const = 0;
    // Queues interleaved frames in the current format (16-bit samples; 8-bit formats are
    // narrowed by the output).
    virtual void Write(std::span<const int16_t> samples) = 0;
    // Cuts off everything queued, at once.
    virtual void Drop() = 0;
    [[nodiscard]] virtual std::string Name() const = 0;
};

class CNullAudioOut final : public IAudioOut {
public:
    [[nodiscard]] bool IsOpen() const override { return false; }
    bool SetFormat(const AudioFormat& format) override {
        format_ = format;
        return true;
    }
    [[nodiscard]] AudioFormat Format() const override { return format_; }
    void Write(std::span<const int16_t>) override {}
    void Drop() override {}
    [[nodiscard]] std::string Name() const override { return "null"; }

private:
    AudioFormat format_;
};

// A sine tone of the given frequency and length in the format (a short fade at both ends
// keeps it from clicking).
[[nodiscard]] std::vector<int16_t> SineTone(const AudioFormat& format, double frequency, int lengthInMs,
                                            double amplitude = 0.3);

}  // namespace tonkura
