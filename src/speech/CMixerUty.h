#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tonkura {

enum class MixerLine { Master, Wave, Midi };

// The system's volume controls: volume in percent (0 = silent) and mute of each line.
// Nothing means the line or its control does not exist.
class IMixer {
public:
    virtual ~IMixer() = default;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    [[nodiscard]] virtual std::optional<int> Volume(MixerLine line) = 0;
    [[nodiscard]] virtual std::optional<bool> Mute(MixerLine line) = 0;
};

class CNullMixer final : public IMixer {
public:
    [[nodiscard]] bool IsOpen() const override { return false; }
    [[nodiscard]] std::optional<int> Volume(MixerLine) override { return std::nullopt; }
    [[nodiscard]] std::optional<bool> Mute(MixerLine) override { return std::nullopt; }
};

// What the mixer check found: message boxes to show, and the status text (replaced by a
// warning when the MIDI line is silent).
struct MixerCheck {
    std::vector<std::string> alerts;
    std::string statusText;
};

// Looks for silent volume controls a user cannot see. A missing line or control counts as
// audible; a mixer that cannot be opened is said once, not at every check.
class CMixerUty {
public:
    explicit CMixerUty(IMixer& mixer) : mixer_(mixer) {}
    virtual ~CMixerUty() = default;

    // Volumes in percent (-1 when the control is missing) and mutes (1 = muted).
    [[nodiscard]] int MasterVolume() { return VolumeOf(MixerLine::Master); }
    [[nodiscard]] int MasterMute() { return MuteOf(MixerLine::Master); }
    [[nodiscard]] int WaveVolume() { return VolumeOf(MixerLine::Wave); }
    [[nodiscard]] int WaveMute() { return MuteOf(MixerLine::Wave); }
    [[nodiscard]] int MidiVolume() { return VolumeOf(MixerLine::Midi); }
    [[nodiscard]] int MidiMute() { return MuteOf(MixerLine::Midi); }

    [[nodiscard]] MixerCheck CheckMixer(std::string statusText);

private:
    int VolumeOf(MixerLine line);
    int MuteOf(MixerLine line);
    IMixer& mixer_;
    bool openFailureSaid_ = false;
};

}  // namespace tonkura
