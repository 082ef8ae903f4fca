/*
 * Speech and guide-sound outputs that do no work, so that a benchmark can drive the controller
 * without a voice or a synth and without their cost in its figures.
 */
#pragma once

#include <benchmark/benchmark.h>

#include "app/IGuidePorts.h"

namespace tonkura::bench {

// A voice that says nothing, for timing the controller itself.
class CQuietSpeech final : public ISpeechOutput {
public:
    // Hands the text's pointer to the benchmark library, so the compiler must treat it as used.
    void Speak(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
    [[nodiscard]] std::vector<std::string> VoiceNames() const override { return {}; }
    // No selection, to agree with the empty list of names: no index would be valid.
    [[nodiscard]] std::optional<size_t> SelectedVoice() const override { return std::nullopt; }
    void SelectVoice(size_t) override {}
    [[nodiscard]] std::vector<std::string> FormatNames() const override { return {}; }
    [[nodiscard]] std::optional<size_t> SelectedFormat() const override { return std::nullopt; }
    void SelectFormat(size_t) override {}
    // Rate and volume are fixed and the setters keep nothing: after SetRate(5) this still gives 0.
    [[nodiscard]] int Rate() const override { return 0; }
    [[nodiscard]] int Volume() const override { return 100; }
    void SetRate(int) override {}
    void SetVolume(int) override {}
};

// Guide sounds that sound nothing.
class CQuietSounds final : public IGuideSoundOutput {
public:
    void SetSettings(int, int, int) override {}
    void AuditionCell(int32_t, int, int, double, int32_t) override {}
    void PlayChord(uint32_t, bool) override {}
    void ProgramChange(int, int) override {}
    void PlayDrum(int) override {}
    void AuditionInstrument(int, int) override {}
    void Beep(double, int) override {}
    void Suspend() override {}
    void Resume() override {}
};

}  // namespace tonkura::bench
