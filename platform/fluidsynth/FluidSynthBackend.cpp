#include "FluidSynthBackend.h"

#include <fluidsynth.h>

#include <mutex>

#include "common/Files.h"
#include "player/CMidiOut.h"
#include "player/CPlayerCore.h"

namespace tonkura {
namespace {

// The library prints its own errors; ours are reported in words instead.
void QuietLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
    });
}

// Settings, synth and soundfont, released in the right order.
struct SynthParts {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;

    SynthParts() = default;
    SynthParts(const SynthParts&) = delete;
    SynthParts& operator=(const SynthParts&) = delete;
    ~SynthParts() {
        if (driver != nullptr) delete_fluid_audio_driver(driver);
        if (synth != nullptr) delete_fluid_synth(synth);
        if (settings != nullptr) delete_fluid_settings(settings);
    }

    bool Start(const std::string& soundfont, double sampleRate) {
        QuietLibrary();
        if (!FileExists(soundfont)) return false;
        settings = new_fluid_settings();
        if (settings == nullptr) return false;
        fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
        synth = new_fluid_synth(settings);
        return synth != nullptr && fluid_synth_sfload(synth, soundfont.c_str(), 1) != FLUID_FAILED;
    }
};

// Applies one message to the synth.
bool Apply(fluid_synth_t* synth, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return false;
    const int channel = bytes[0] & 0x0F;
    const int data1 = bytes.size() > 1 ? bytes[1] : 0;
    const int data2 = bytes.size() > 2 ? bytes[2] : 0;
    switch (bytes[0] & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth, channel, data1); return true;
        case 0x90:
            if (data2 == 0) {
                fluid_synth_noteoff(synth, channel, data1);
            } else {
                fluid_synth_noteon(synth, channel, data1, data2);
            }
            return true;
        case 0xA0: return fluid_synth_key_pressure(synth, channel, data1, data2) == FLUID_OK;
        case 0xB0: return fluid_synth_cc(synth, channel, data1, data2) == FLUID_OK;
        case 0xC0: return fluid_synth_program_change(synth, channel, data1) == FLUID_OK;
        case 0xD0: return fluid_synth_channel_pressure(synth, channel, data1) == FLUID_OK;
        case 0xE0: return fluid_synth_pitch_bend(synth, channel, data2 << 7 | data1) == FLUID_OK;
        default: return false;
    }
}

bool ApplySysex(fluid_synth_t* synth, std::span<const uint8_t> bytes) {
    // The synth wants the message without its F0 and F7.
    if (bytes.size() < 2 || bytes.front() != 0xF0) return false;
    const size_t length = bytes.size() - (bytes.back() == 0xF7 ? 2 : 1);
    return fluid_synth_sysex(synth, reinterpret_cast<const char*>(bytes.data() + 1), static_cast<int>(length),
                             nullptr, nullptr, nullptr, 0) == FLUID_OK;
}

// The real-time output: messages are applied as they arrive, the audio driver renders.
class CFluidSynthOut final : public IMidiOut {
public:
    explicit CFluidSynthOut(std::unique_ptr<SynthParts> parts) : parts_(std::move(parts)) {}
    [[nodiscard]] bool IsOpen() const override { return parts_ != nullptr; }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime) override {
        std::lock_guard lock(mutex_);
        return parts_ != nullptr && Apply(parts_->synth, bytes);
    }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime) override {
        std::lock_guard lock(mutex_);
        return parts_ != nullptr && ApplySysex(parts_->synth, bytes);
    }
    bool Reset() override {
        std::lock_guard lock(mutex_);
        return parts_ == nullptr || fluid_synth_system_reset(parts_->synth) == FLUID_OK;
    }
    bool Close() override {
        std::lock_guard lock(mutex_);
        parts_.reset();
        return true;
    }
    [[nodiscard]] std::string Name() const override { return kSynthOutputName; }

private:
    std::mutex mutex_;
    std::unique_ptr<SynthParts> parts_;
};

// The offline output: before each message it renders up to the message's own time, so the
// message takes effect at exactly its sample.
class COfflineSynthOut final : public IMidiOut {
public:
    COfflineSynthOut(fluid_synth_t* synth, MidiTime origin, uint32_t sampleRate, std::vector<int16_t>& out)
        : synth_(synth), origin_(origin), sampleRate_(sampleRate), out_(out) {}

    void RenderUntil(MidiTime when) {
        if (when <= origin_) return;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(when - origin_).count();
        const auto target = static_cast<uint64_t>(nanoseconds) * sampleRate_ / 1000000000u;
        while (rendered_ < target) {
            const auto frames = static_cast<int>(std::min<uint64_t>(target - rendered_, 4096));
            const size_t at = out_.size();
            out_.resize(at + static_cast<size_t>(frames) * 2);
            fluid_synth_write_s16(synth_, frames, out_.data() + at, 0, 2, out_.data() + at, 1, 2);
            rendered_ += static_cast<uint64_t>(frames);
        }
    }
    [[nodiscard]] bool IsOpen() const override { return true; }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override {
        RenderUntil(when);
        return Apply(synth_, bytes);
    }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override {
        RenderUntil(when);
        return ApplySysex(synth_, bytes);
    }
    bool Reset() override { return true; }
    bool Close() override { return true; }
    [[nodiscard]] std::string Name() const override { return "offline"; }

private:
    fluid_synth_t* synth_;
    MidiTime origin_;
    uint32_t sampleRate_;
    std::vector<int16_t>& out_;
    uint64_t rendered_ = 0;
};

}  // namespace

std::vector<std::string> CFluidSynthProvider::OutputNames() {
    if (failed_ || !FileExists(soundfont_)) return {};
    return {kSynthOutputName};
}

std::unique_ptr<IMidiOut> CFluidSynthProvider::Open(const std::string& name) {
    if (!name.empty() && name != kSynthOutputName) return nullptr;
    auto parts = std::make_unique<SynthParts>();
    if (parts->Start(soundfont_, 44100.0)) {
        parts->driver = new_fluid_audio_driver(parts->settings, parts->synth);
        if (parts->driver != nullptr) return std::make_unique<CFluidSynthOut>(std::move(parts));
    }
    failed_ = true;
    return nullptr;
}

Result<RenderedAudio> RenderOffline(const PlaySong& song, const std::string& soundfont, uint32_t sampleRate,
                                    double tailSeconds) {
    SynthParts parts;
    if (!parts.Start(soundfont, sampleRate)) return ReportAndFail(MidiDeviceReport(kMdctOpenFailed));
    RenderedAudio audio;
    audio.sampleRate = sampleRate;
    // Any fixed origin serves: times are only ever compared with it.
    const MidiTime origin = MidiTime::clock::time_point(std::chrono::hours(1));
    auto port = std::make_unique<COfflineSynthOut>(parts.synth, origin, sampleRate, audio.samples);
    COfflineSynthOut* offline = port.get();
    {
        CMidiOut out(std::move(port));
        CPlayerCore core(out, {});
        core.Start(song, 0, origin, StartMode::kFromSongStart);
        MidiTime last = origin;
        for (auto due = core.NextDue(); due; due = core.Advance(*due)) last = std::max(last, *due);
        const auto tail = std::chrono::duration_cast<MidiTime::duration>(std::chrono::duration<double>(tailSeconds));
        offline->RenderUntil(last + tail);
    }
    return audio;
}

bool StartSynthOnce(const std::string& soundfont) {
    SynthParts parts;
    return parts.Start(soundfont, 44100.0);
}

}  // namespace tonkura
