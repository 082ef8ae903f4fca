/*
 * Reads volume and mute state from the default card's simple mixer, changing neither.
 * OpenAlsaMixer opens, attaches, registers and loads the handle in the order ALSA needs, then
 * gives it to a CAlsaMixer, which closes it at the end. Both queries take the same lock, refresh
 * the handle's state and look the element up anew, while the MIDI line bypasses ALSA.
 */
#include <alsa/asoundlib.h>

#include <mutex>

#include "AlsaBackends.h"

namespace tonkura {
namespace {

class CAlsaMixer final : public IMixer {
public:
    CAlsaMixer(snd_mixer_t* mixer, std::function<std::optional<int>()> midiVolume)
        : mixer_(mixer), midiVolume_(std::move(midiVolume)) {}
    ~CAlsaMixer() override { snd_mixer_close(mixer_); }

    [[nodiscard]] bool IsOpen() const override { return true; }

    [[nodiscard]] std::optional<int> Volume(MixerLine line) override {
        if (line == MixerLine::Midi) return midiVolume_ ? midiVolume_() : std::nullopt;
        std::lock_guard lock(mutex_);
        // Takes in changes other programs have made; without it, older values would be returned
        // again.
        snd_mixer_handle_events(mixer_);
        snd_mixer_elem_t* element = Find(line);
        if (element == nullptr || !snd_mixer_selem_has_playback_volume(element)) return std::nullopt;
        long low = 0, high = 0, value = 0;
        snd_mixer_selem_get_playback_volume_range(element, &low, &high);
        // An empty range has no percentage, and would divide by zero below.
        if (snd_mixer_selem_get_playback_volume(element, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0 || high <= low) {
            return std::nullopt;
        }
        // Percentage of the range, rounded down: in a range of 0 to 87 a value of 44 gives 4400 /
        // 87 = 50.
        return static_cast<int>((value - low) * 100 / (high - low));
    }

    [[nodiscard]] std::optional<bool> Mute(MixerLine line) override {
        if (line == MixerLine::Midi) return std::nullopt;
        std::lock_guard lock(mutex_);
        snd_mixer_handle_events(mixer_);
        snd_mixer_elem_t* element = Find(line);
        if (element == nullptr || !snd_mixer_selem_has_playback_switch(element)) return std::nullopt;
        int on = 1;
        if (snd_mixer_selem_get_playback_switch(element, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0) return std::nullopt;
        // ALSA's switch is 1 when sound passes, so mute is its opposite.
        return on == 0;
    }

private:
    snd_mixer_elem_t* Find(MixerLine line) {
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, line == MixerLine::Master ? "Master" : "PCM");
        return snd_mixer_find_selem(mixer_, id);
    }

    std::mutex mutex_;
    snd_mixer_t* mixer_;
    std::function<std::optional<int>()> midiVolume_;
};

}  // namespace

bool AnySoundCard() {
    QuietAlsa();
    int card = -1;
    // Starting from -1 asks for the first card; with no card the call still succeeds but leaves
    // -1, hence both tests.
    return snd_card_next(&card) == 0 && card >= 0;
}

std::unique_ptr<IMixer> OpenAlsaMixer(std::function<std::optional<int>()> midiVolume) {
    QuietAlsa();
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) return nullptr;
    if (snd_mixer_attach(mixer, "default") < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    return std::make_unique<CAlsaMixer>(mixer, std::move(midiVolume));
}

}  // namespace tonkura
