/*
 * Connects the controller's interfaces to the speech front and the guide sounds. Each adapter
 * keeps a reference to an object it doesn't own, which must outlive it, and forwards the calls. A
 * few rules are added on the way: rate and volume are set only while an engine is available, and
 * program numbers outside 0 to 127 are dropped. Suspend closes the sound output, and Resume opens
 * it again through the opener given at construction.
 */
#pragma once

#include <functional>
#include <memory>

#include "app/IGuidePorts.h"
#include "speech/CGuideSounds.h"
#include "speech/CSpeechCommon.h"

namespace tonkura {

// The speech front as the controller's voice.
class CSpeechCommonOutput final : public ISpeechOutput {
public:
    explicit CSpeechCommonOutput(CSpeechCommon& speech) : speech_(speech) {}
    void Speak(std::string_view text) override { speech_.Speak(text); }
    [[nodiscard]] std::vector<std::string> VoiceNames() const override;
    [[nodiscard]] std::optional<size_t> SelectedVoice() const override { return speech_.SelectedVoice(); }
    void SelectVoice(size_t index) override { speech_.SelectVoice(index); }
    [[nodiscard]] std::vector<std::string> FormatNames() const override;
    [[nodiscard]] std::optional<size_t> SelectedFormat() const override { return speech_.SelectedFormat(); }
    void SelectFormat(size_t index) override { speech_.ApplyOutputFormat(index); }
    [[nodiscard]] int Rate() const override { return speech_.Engine().Rate(); }
    [[nodiscard]] int Volume() const override { return speech_.Engine().Volume(); }
    // Without an engine there is nothing to set, and nothing to report.
    void SetRate(int rate) override {
        if (speech_.Engine().IsAvailable()) speech_.ChangeRate(rate);
    }
    void SetVolume(int volume) override {
        if (speech_.Engine().IsAvailable()) speech_.ChangeVolume(volume);
    }

private:
    CSpeechCommon& speech_;
};

// The guide sounds as the controller's sound output; openOutput gives the output back
// after a playback (nothing: the guide sounds stay silent after the first playback).
class CGuideSoundsOutput final : public IGuideSoundOutput {
public:
    using OutputOpener = std::function<std::unique_ptr<CMidiOut>()>;
    explicit CGuideSoundsOutput(CGuideSounds& sounds, OutputOpener openOutput = {})
        : sounds_(sounds), openOutput_(std::move(openOutput)) {}
    void SetSettings(int restSound, int beatSound, int chordDelayInMs) override {
        // The three ints are passed by position, so their order must follow the fields of
        // GuideSoundSettings; a swap would still compile.
        sounds_.SetSettings(GuideSoundSettings{restSound, beatSound, chordDelayInMs});
    }
    void AuditionCell(int32_t value, int eighth, int cell, double lengthInEighths, int32_t previousSounding) override {
        sounds_.AuditionCell(value, eighth, cell, lengthInEighths, previousSounding);
    }
    void PlayChord(uint32_t packedTones, bool soft) override { sounds_.PlayChord(packedTones, soft); }
    void ProgramChange(int program, int channel) override {
        if (program < 0 || program > 127) return;  // part off, or a tone the engine picks
        sounds_.WithOutput([&](CMidiOut& out) { out.ProgramChange(program, channel); });
    }
    void PlayDrum(int note) override { sounds_.PlayGuideNote(note, 127, 9, 10); }
    void AuditionInstrument(int program, int channel) override { sounds_.AuditionInstrument(program, channel); }
    void Beep(double frequency, int lengthInMs) override { sounds_.Beep(frequency, lengthInMs); }
    void Suspend() override { sounds_.CloseOutput(); }
    void Resume() override {
        // A repeated Resume, or one without a Suspend before it, leaves an open output alone,
        // because the opener runs only when none is open. The opener itself is tested because
        // calling an empty std::function throws.
        if (!sounds_.IsOpen() && openOutput_) sounds_.OpenOutput(openOutput_());
    }

private:
    CGuideSounds& sounds_;
    OutputOpener openOutput_;
};

}  // namespace tonkura
