/*
 * Reads volume and mute of the mixer lines and turns silent ones into warnings. Master and wave
 * problems become alerts, while MIDI problems replace the status text.
 */
#include "speech/CMixerUty.h"

namespace tonkura {

// -1 keeps a missing control apart from volume 0, which CheckMixer warns about.
int CMixerUty::VolumeOf(MixerLine line) { return mixer_.Volume(line).value_or(-1); }

int CMixerUty::MuteOf(MixerLine line) {
    const auto mute = mixer_.Mute(line);
    return mute && *mute ? 1 : 0;
}

MixerCheck CMixerUty::CheckMixer(std::string statusText) {
    MixerCheck check;
    check.statusText = std::move(statusText);
    if (!mixer_.IsOpen()) {
        if (!openFailureSaid_) check.alerts.emplace_back("ERROR: Can't open Mixer Device!");
        openFailureSaid_ = true;
        return check;
    }
    if (MasterVolume() == 0) check.alerts.emplace_back("マスターボリュームがゼロです。");
    if (WaveVolume() == 0) check.alerts.emplace_back("音声ボリュームがゼロです。");
    if (MidiVolume() == 0) check.statusText = "MIDIのボリュームがゼロに設定されているため発音されません。";
    if (MasterMute() == 1) check.alerts.emplace_back("マスターボリュームがミュートされています。");
    // Checked after the volume, so a line both muted and at zero reports the mute.
    if (MidiMute() == 1) check.statusText = "MIDIがミュートされているため発音されません。";
    if (WaveMute() == 1) check.alerts.emplace_back("音声ボリュームがミュートされています。");
    return check;
}

}  // namespace tonkura
