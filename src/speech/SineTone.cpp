/*
 * Computes a sine tone as interleaved 16-bit samples, the same value in each channel; a zero or
 * negative length gives an empty vector.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "speech/IAudioOut.h"

namespace tonkura {

std::vector<int16_t> SineTone(const AudioFormat& format, double frequency, int lengthInMs, double amplitude) {
    const size_t frames = static_cast<size_t>(format.sampleRate) * static_cast<size_t>(std::max(lengthInMs, 0)) / 1000;
    // Five milliseconds, 220 frames at 44100 Hz, but at most half the tone so the two ramps never
    // overlap. With no fade frames neither ramp runs, so nothing divides by zero.
    const size_t fade = std::min<size_t>(frames / 2, format.sampleRate / 200);
    std::vector<int16_t> samples(frames * format.channels);
    for (size_t frame = 0; frame < frames; ++frame) {
        double gain = amplitude;
        if (frame < fade) gain *= static_cast<double>(frame) / static_cast<double>(fade);
        if (frames - frame <= fade) gain *= static_cast<double>(frames - frame - 1) / static_cast<double>(fade);
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(frame) / format.sampleRate;
        const auto value = static_cast<int16_t>(std::lround(32767.0 * gain * std::sin(phase)));
        for (size_t channel = 0; channel < format.channels; ++channel) samples[frame * format.channels + channel] = value;
    }
    return samples;
}

}  // namespace tonkura
