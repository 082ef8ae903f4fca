#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonkura {

// The voice as the controller uses it. Speak stops what is still being spoken first, so an
// empty text silences.
class ISpeechOutput {
public:
    virtual ~ISpeechOutput() = default;
    virtual void Speak(std::string_view text) = 0;
    [[nodiscard]] virtual std::vector<std::string> VoiceNames() const = 0;
    [[nodiscard]] virtual std::optional<size_t> SelectedVoice() const = 0;
    virtual void SelectVoice(size_t index) = 0;
    [[nodiscard]] virtual std::vector<std::string> FormatNames() const = 0;
    [[nodiscard]] virtual std::optional<size_t> SelectedFormat() const = 0;
    virtual void SelectFormat(size_t index) = 0;
    // Rate -10..10, volume 0..100.
    [[nodiscard]] virtual int Rate() const = 0;
    [[nodiscard]] virtual int Volume() const = 0;
    virtual void SetRate(int rate) = 0;
    virtual void SetVolume(int volume) = 0;
};

// The short MIDI sounds that answer the editing commands, and the navigation beeps.
// Nothing is heard while the output is closed (during playback).
class IGuideSoundOutput {
public:
    virtual ~IGuideSoundOutput() = default;
    virtual void SetSettings(int restSound, int beatSound, int chordDelayInMs) = 0;
    // The note or rest of a cell, then the beat click on the first cell of a beat.
    // lengthInEighths is the note's length; previousSounding what a continuation continues.
    virtual void AuditionCell(int32_t value, int eighth, int cell, double lengthInEighths,
                              int32_t previousSounding) = 0;
    // Four tones packed one byte each (root tone highest byte, 255 for none).
    virtual void PlayChord(uint32_t packedTones, bool soft) = 0;
    virtual void ProgramChange(int program, int channel) = 0;
    // A percussion note on channel 9 (the rest and beat sound choices).
    virtual void PlayDrum(int note) = 0;
    virtual void AuditionInstrument(int program, int channel) = 0;
    virtual void Beep(double frequency, int lengthInMs) = 0;
    // While a song plays the guide sounds are silent (their channels are the song's);
    // Resume opens the output again, and the controller then sends the instruments.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

}  // namespace tonkura
