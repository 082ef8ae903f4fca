#include "FluidSynthBackend.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <mutex>
#include <optional>

#include "common/Files.h"
#include "player/CFrameClock.h"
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

}  // namespace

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

    // The synth without its soundfont: quick, so the audio device can be tried first.
    bool Create(double sampleRate, SampleLoading loading = kDefaultSampleLoading) {
        QuietLibrary();
        settings = new_fluid_settings();
        if (settings == nullptr) return false;
        fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", loading == SampleLoading::OnDemand ? 1 : 0);
        synth = new_fluid_synth(settings);
        return synth != nullptr;
    }
    bool Load(const std::string& soundfont) {
        return FileExists(soundfont) && fluid_synth_sfload(synth, soundfont.c_str(), 1) != FLUID_FAILED;
    }
    bool Start(const std::string& soundfont, double sampleRate, SampleLoading loading = kDefaultSampleLoading) {
        return FileExists(soundfont) && Create(sampleRate, loading) && Load(soundfont);
    }
};

namespace {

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

// The synth starts a message's sound at the first of its 64-frame blocks not yet rendered.
// Rendering up to half a block before a message's frame puts its sound on the block
// boundary nearest that frame: never more than 32 frames (0.7 ms) off.
constexpr uint32_t kHalfBlock = 32;


// The offline output: before each message it renders up to the message's own frame, less
// half a block, so the message sounds on the synth block nearest its frame.
class COfflineSynthOut final : public IMidiOut {
public:
    COfflineSynthOut(fluid_synth_t* synth, MidiTime origin, uint32_t sampleRate, std::vector<int16_t>& out)
        : synth_(synth), origin_(origin), sampleRate_(sampleRate), out_(out) {}

    void RenderUntil(MidiTime when, uint64_t framesEarly = 0) {
        if (when <= origin_) return;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(when - origin_).count();
        const uint64_t frame = static_cast<uint64_t>(nanoseconds) * sampleRate_ / 1000000000u;
        const uint64_t target = frame > framesEarly ? frame - framesEarly : 0;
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
        RenderUntil(when, kHalfBlock);
        return Apply(synth_, bytes);
    }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override {
        RenderUntil(when, kHalfBlock);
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

CSynthStream::CSynthStream(std::unique_ptr<SynthParts> parts)
    : parts_(std::move(parts)), driverParts_(parts_.get()), queue_(std::make_unique<CTimedMessageQueue>()) {
    double rate = 44100;
    fluid_settings_getnum(parts_->settings, "synth.sample-rate", &rate);
    clock_.emplace(static_cast<uint32_t>(rate));
}

CSynthStream::~CSynthStream() { Close(); }

std::unique_ptr<CSynthStream> CSynthStream::Create(const std::string& soundfont, double sampleRate,
                                                   SampleLoading loading) {
    auto parts = std::make_unique<SynthParts>();
    if (!parts->Start(soundfont, sampleRate, loading)) return nullptr;
    auto stream = std::unique_ptr<CSynthStream>(new CSynthStream(std::move(parts)));
    stream->loaded_ = true;
    return stream;
}

int CSynthStream::RenderCallback(void* data, int length, int effectCount, float* effects[], int outCount,
                                 float* out[]) {
    return static_cast<CSynthStream*>(data)->Render(std::chrono::steady_clock::now(), length, effectCount, effects,
                                                    outCount, out);
}

bool CSynthStream::StartDriver() {
    parts_->driver = new_fluid_audio_driver2(parts_->settings, &CSynthStream::RenderCallback, this);
    if (parts_->driver == nullptr) {
        std::lock_guard lock(mutex_);
        direct_ = true;
        parts_->driver = new_fluid_audio_driver(parts_->settings, parts_->synth);
    }
    return parts_->driver != nullptr;
}

bool CSynthStream::IsOpen() const {
    std::lock_guard lock(mutex_);
    return parts_ != nullptr;
}

bool CSynthStream::SendShort(std::span<const uint8_t> bytes, MidiTime when) {
    if (bytes.empty() || bytes.size() > 3) return false;
    if (direct_) {
        std::lock_guard lock(mutex_);
        return parts_ != nullptr && Apply(parts_->synth, bytes);
    }
    return IsOpen() && queue_->SendShort(bytes, when);
}

bool CSynthStream::SendLong(std::span<const uint8_t> bytes, MidiTime when) {
    if (bytes.size() < 2 || bytes.front() != 0xF0) return false;
    if (direct_) {
        std::lock_guard lock(mutex_);
        return parts_ != nullptr && ApplySysex(parts_->synth, bytes);
    }
    return IsOpen() && queue_->SendLong(bytes, when);
}

bool CSynthStream::Reset() {
    if (direct_) {
        std::lock_guard lock(mutex_);
        return parts_ == nullptr || fluid_synth_system_reset(parts_->synth) == FLUID_OK;
    }
    // The driver's thread drops what waits and resets the synth, in the order sent.
    return !IsOpen() || queue_->Clear();
}

bool CSynthStream::Close() {
    std::unique_ptr<SynthParts> parts;
    {
        std::lock_guard lock(mutex_);
        parts = std::move(parts_);
    }
    // The driver goes first: its thread renders with the synth until then.
    if (parts != nullptr && parts->driver != nullptr) {
        delete_fluid_audio_driver(parts->driver);
        parts->driver = nullptr;
    }
    return true;
}

namespace {

// More audio buffers than any driver hands over.
constexpr int kMaxBuffers = 64;

// Renders count frames from frame `from` of the period's buffers (at most kMaxBuffers).
void RenderFrames(fluid_synth_t* synth, uint32_t from, uint32_t count, int effectCount, float* effects[],
                  int outCount, float* out[]) {
    if (count == 0) return;
    std::array<float*, kMaxBuffers> outAt{};
    std::array<float*, kMaxBuffers> effectsAt{};
    for (size_t i = 0; i < static_cast<size_t>(outCount); ++i) outAt[i] = out[i] + from;
    // A driver without effect buffers gets reverb and chorus mixed into the output.
    if (effectCount <= 0 || effects == nullptr) {
        fluid_synth_process(synth, static_cast<int>(count), outCount, outAt.data(), outCount, outAt.data());
        return;
    }
    for (size_t i = 0; i < static_cast<size_t>(effectCount); ++i) effectsAt[i] = effects[i] + from;
    fluid_synth_process(synth, static_cast<int>(count), effectCount, effectsAt.data(), outCount, outAt.data());
}

}  // namespace

int CSynthStream::Render(MidiTime now, int length, int effectCount, float* effects[], int outCount, float* out[]) {
    if (length <= 0 || outCount <= 0 || outCount > kMaxBuffers || effectCount > kMaxBuffers) return FLUID_OK;
    // Silence while the soundfont loads: the synth is not touched from here until then.
    if (!loaded_.load(std::memory_order_acquire)) return FLUID_OK;
    const auto frames = static_cast<uint32_t>(length);
    fluid_synth_t* synth = driverParts_->synth;
    clock_->BeginPeriod(now, frames);
    if (queue_->TakeSent()) fluid_synth_system_reset(synth);
    uint32_t done = 0;
    while (queue_->HasPending()) {
        const CTimedMessageQueue::Message& message = queue_->Front();
        const uint32_t frame = clock_->FrameInPeriod(message.when);
        if (frame >= frames) break;
        const uint32_t at = std::max<uint32_t>(done, frame > kHalfBlock ? frame - kHalfBlock : 0);
        RenderFrames(synth, done, at - done, effectCount, effects, outCount, out);
        done = at;
        const auto bytes = queue_->Bytes(message);
        if (message.sysexSlot != CTimedMessageQueue::kNoSlot) {
            (void)ApplySysex(synth, bytes);  // the synth ignores what it does not know
        } else {
            (void)Apply(synth, bytes);
        }
        queue_->PopFront();
    }
    RenderFrames(synth, done, frames - done, effectCount, effects, outCount, out);
    clock_->EndPeriod();
    return FLUID_OK;
}

std::vector<std::string> CFluidSynthProvider::OutputNames() {
    if (noAudioDevice_ || !FileExists(soundfont_)) return {};
    return {kSynthOutputName};
}

std::unique_ptr<IMidiOut> CFluidSynthProvider::Open(const std::string& name) {
    if (!name.empty() && name != kSynthOutputName) return nullptr;
    auto parts = std::make_unique<SynthParts>();
    if (!parts->Create(44100.0)) return nullptr;
    auto out = std::unique_ptr<CSynthStream>(new CSynthStream(std::move(parts)));
    // The audio device first: without one this fails in moments, not after the seconds a
    // large soundfont takes to load. The driver renders silence until the load is done.
    if (!out->StartDriver()) {
        noAudioDevice_ = true;
        return nullptr;
    }
    if (!out->LoadSoundfont(soundfont_)) return nullptr;
    return out;
}

bool CSynthStream::LoadSoundfont(const std::string& soundfont) {
    if (!parts_->Load(soundfont)) return false;
    loaded_.store(true, std::memory_order_release);
    return true;
}

namespace {

RenderedAudio RenderWith(fluid_synth_t* synth, const PlaySong& song, uint32_t sampleRate, double tailSeconds) {
    RenderedAudio audio;
    audio.sampleRate = sampleRate;
    // Any fixed origin serves: times are only ever compared with it.
    const MidiTime origin = MidiTime::clock::time_point(std::chrono::hours(1));
    auto port = std::make_unique<COfflineSynthOut>(synth, origin, sampleRate, audio.samples);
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

}  // namespace

Result<RenderedAudio> RenderOffline(const PlaySong& song, const std::string& soundfont, uint32_t sampleRate,
                                    double tailSeconds) {
    SynthParts parts;
    if (!parts.Start(soundfont, sampleRate)) return ReportAndFail(MidiDeviceReport(kMdctOpenFailed));
    return RenderWith(parts.synth, song, sampleRate, tailSeconds);
}

COfflineSynth::COfflineSynth(std::unique_ptr<SynthParts> parts, uint32_t sampleRate)
    : parts_(std::move(parts)), sampleRate_(sampleRate) {}

COfflineSynth::~COfflineSynth() = default;

std::unique_ptr<COfflineSynth> COfflineSynth::Create(const std::string& soundfont, uint32_t sampleRate) {
    auto parts = std::make_unique<SynthParts>();
    if (!parts->Start(soundfont, sampleRate)) return nullptr;
    return std::unique_ptr<COfflineSynth>(new COfflineSynth(std::move(parts), sampleRate));
}

RenderedAudio COfflineSynth::Render(const PlaySong& song, double tailSeconds) {
    // Each song starts from a synth as fresh as a loaded one: no notes, default programs
    // and controllers, the effects' tails gone.
    fluid_synth_system_reset(parts_->synth);
    return RenderWith(parts_->synth, song, sampleRate_, tailSeconds);
}

bool StartSynthOnce(const std::string& soundfont, SampleLoading loading) {
    SynthParts parts;
    return parts.Start(soundfont, 44100.0, loading);
}

}  // namespace tonkura
