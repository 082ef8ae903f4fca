#include "FluidSynthBackend.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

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
    int soundfontId = FLUID_FAILED;
    SampleLoading loading = kDefaultSampleLoading;

    SynthParts() = default;
    SynthParts(const SynthParts&) = delete;
    SynthParts& operator=(const SynthParts&) = delete;
    ~SynthParts() {
        if (driver != nullptr) delete_fluid_audio_driver(driver);
        if (synth != nullptr) delete_fluid_synth(synth);
        if (settings != nullptr) delete_fluid_settings(settings);
    }

    // The synth without its soundfont: quick, so the audio device can be tried first.
    bool Create(double sampleRate, SampleLoading sampleLoading = kDefaultSampleLoading) {
        QuietLibrary();
        loading = sampleLoading;
        settings = new_fluid_settings();
        if (settings == nullptr) return false;
        fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", loading == SampleLoading::OnDemand ? 1 : 0);
        synth = new_fluid_synth(settings);
        return synth != nullptr;
    }
    bool Load(const std::string& soundfont) {
        if (!FileExists(soundfont)) return false;
        soundfontId = fluid_synth_sfload(synth, soundfont.c_str(), 1);
        return soundfontId != FLUID_FAILED;
    }
    bool Start(const std::string& soundfont, double sampleRate, SampleLoading sampleLoading = kDefaultSampleLoading) {
        return FileExists(soundfont) && Create(sampleRate, sampleLoading) && Load(soundfont);
    }
};

namespace {

constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// A GM System On, or a GS reset: the synth returns every channel to its power-on state.
bool IsResetMessage(std::span<const uint8_t> bytes) {
    constexpr uint8_t kGmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01};
    constexpr uint8_t kGsReset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00};
    const auto startsWith = [&](std::span<const uint8_t> prefix) {
        return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
    };
    return startsWith(kGmOn) || startsWith(kGsReset);
}

}  // namespace

// Reads instruments' samples on a thread of its own and keeps them in memory (pinned, so
// that a channel leaving an instrument or a reset does not let them go), up to
// kKeptInstruments besides the piano and the standard drum kit that every reset selects;
// the instruments wanted longest ago are let go first, never those of the song prepared.
// Senders tell it what they send; the synth is touched only under samplesMutex.
class CInstrumentLoader {
public:
    static constexpr size_t kKeptInstruments = 24;

    CInstrumentLoader(fluid_synth_t* synth, int soundfontId, std::mutex& samplesMutex)
        : synth_(synth), soundfontId_(soundfontId), samplesMutex_(samplesMutex) {
        {
            std::lock_guard samples(samplesMutex_);
            for (const Choice& always : {Choice{0, 0}, Choice{kDrumBank, 0}}) {
                (void)fluid_synth_pin_preset(synth_, soundfontId_, always.bank, always.program);
            }
        }
        thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    ~CInstrumentLoader() { Stop(); }
    CInstrumentLoader(const CInstrumentLoader&) = delete;
    CInstrumentLoader& operator=(const CInstrumentLoader&) = delete;

    // Ends the thread once the instrument it reads is in; waiting preparations give up.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        thread_.request_stop();
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // A channel message on its way to the synth: bank selects are followed, and the
    // instrument of a program change is queued unless it is in memory.
    void Follow(std::span<const uint8_t> bytes) {
        if (bytes.size() < 2) return;
        const int kind = bytes[0] & 0xF0;
        const int channel = bytes[0] & 0x0F;
        if (kind == 0xB0 && bytes[1] == 0 && bytes.size() > 2) {
            std::lock_guard lock(mutex_);
            banks_[static_cast<size_t>(channel)] = bytes[2];
        } else if (kind == 0xC0) {
            std::lock_guard lock(mutex_);
            Want(ChoiceOf(banks_, channel, bytes[1]));
        }
    }
    void ResetChannels() {
        std::lock_guard lock(mutex_);
        banks_.fill(0);
    }

    // Queues the instruments the selections choose after a reset, keeps them from being let
    // go until the next preparation, and waits until all are in memory.
    bool Prepare(std::span<const std::array<uint8_t, 3>> selections, const std::stop_token& stop) {
        std::array<uint8_t, 16> banks{};
        std::vector<Choice> wanted;
        for (const auto& bytes : selections) {
            const int kind = bytes[0] & 0xF0;
            const int channel = bytes[0] & 0x0F;
            if (kind == 0xB0 && bytes[1] == 0) banks[static_cast<size_t>(channel)] = bytes[2];
            if (kind == 0xC0) wanted.push_back(ChoiceOf(banks, channel, bytes[1]));
        }
        std::unique_lock lock(mutex_);
        prepared_ = wanted;
        for (const Choice& choice : wanted) Want(choice);
        changed_.wait(lock, stop, [&] {
            return stopping_ || std::all_of(wanted.begin(), wanted.end(), [&](const Choice& c) { return Ready(c); });
        });
        return !stopping_ && !stop.stop_requested();
    }

    // The driver's thread: true while an instrument is queued or being read.
    [[nodiscard]] bool Busy() const { return pending_.load(std::memory_order_acquire) > 0; }

private:
    struct Choice {
        int bank = 0;
        int program = 0;
        bool operator==(const Choice&) const = default;
    };
    // An instrument as asked for, and the preset the synth plays for it.
    struct Kept {
        Choice asked;
        Choice preset;
    };

    // What a program change asks for, as the synth reads bank selects ("gs": the
    // controller 0 value is the bank; the drum channel plays the drum bank).
    static Choice ChoiceOf(const std::array<uint8_t, 16>& banks, int channel, int program) {
        if (channel == kDrumChannel) return {kDrumBank, program};
        return {banks[static_cast<size_t>(channel)], program};
    }

    // The preset the synth selects for what was asked, with its fallbacks: the drum bank's
    // first kit, else the program in bank 0, else bank 0's first program.
    [[nodiscard]] Choice Resolve(Choice asked) const {
        fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth_, soundfontId_);
        const auto has = [&](Choice c) {
            return font != nullptr && fluid_sfont_get_preset(font, c.bank, c.program) != nullptr;
        };
        if (has(asked)) return asked;
        if (asked.bank == kDrumBank) return {kDrumBank, 0};
        if (has({0, asked.program})) return {0, asked.program};
        return {0, 0};
    }

    [[nodiscard]] bool Ready(Choice asked) const {
        return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.asked == asked; });
    }

    // Under mutex_.
    void Want(Choice asked) {
        const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.asked == asked; });
        if (found != kept_.end()) {
            std::rotate(found, found + 1, kept_.end());  // wanted again: let go last
            return;
        }
        if (std::find(queued_.begin(), queued_.end(), asked) != queued_.end()) return;
        queued_.push_back(asked);
        pending_.fetch_add(1, std::memory_order_acq_rel);
        changed_.notify_all();
    }

    // Under mutex_: the presets to let go, oldest first, until kKeptInstruments remain.
    std::vector<Choice> Release() {
        std::vector<Choice> presets;
        for (const Kept& k : kept_) {
            if (std::find(presets.begin(), presets.end(), k.preset) == presets.end()) presets.push_back(k.preset);
        }
        std::vector<Choice> released;
        for (const Choice& preset : presets) {
            if (presets.size() - released.size() <= kKeptInstruments) break;
            const bool prepared = std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) {
                return k.preset == preset && std::find(prepared_.begin(), prepared_.end(), k.asked) != prepared_.end();
            });
            if (prepared || preset == Choice{0, 0} || preset == Choice{kDrumBank, 0}) continue;
            released.push_back(preset);
            std::erase_if(kept_, [&](const Kept& k) { return k.preset == preset; });
        }
        return released;
    }

    void Run(const std::stop_token& stop) {
        for (;;) {
            Choice asked;
            {
                std::unique_lock lock(mutex_);
                if (!changed_.wait(lock, stop, [&] { return !queued_.empty(); })) return;
                asked = queued_.front();
            }
            Choice preset;
            {
                std::lock_guard samples(samplesMutex_);
                preset = Resolve(asked);
                (void)fluid_synth_pin_preset(synth_, soundfontId_, preset.bank, preset.program);
            }
            std::vector<Choice> released;
            {
                std::lock_guard lock(mutex_);
                queued_.pop_front();
                kept_.push_back({asked, preset});
                released = Release();
            }
            pending_.fetch_sub(1, std::memory_order_acq_rel);
            changed_.notify_all();
            if (!released.empty()) {
                std::lock_guard samples(samplesMutex_);
                for (const Choice& c : released) (void)fluid_synth_unpin_preset(synth_, soundfontId_, c.bank, c.program);
            }
        }
    }

    fluid_synth_t* synth_;
    int soundfontId_;
    std::mutex& samplesMutex_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::array<uint8_t, 16> banks_{};  // the live channels' banks
    std::deque<Choice> queued_;
    std::vector<Kept> kept_;           // wanted longest ago first
    std::vector<Choice> prepared_;     // the instruments of the song prepared last
    std::atomic<int> pending_{0};
    bool stopping_ = false;
    std::jthread thread_;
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
    sampleRate_ = rate;
    clock_.emplace(static_cast<uint32_t>(rate));
}

CSynthStream::~CSynthStream() { Close(); }

std::unique_ptr<CSynthStream> CSynthStream::Create(const std::string& soundfont, double sampleRate,
                                                   SampleLoading loading) {
    auto parts = std::make_unique<SynthParts>();
    if (!parts->Start(soundfont, sampleRate, loading)) return nullptr;
    auto stream = std::unique_ptr<CSynthStream>(new CSynthStream(std::move(parts)));
    stream->StartLoader();
    stream->loaded_ = true;
    return stream;
}

void CSynthStream::StartLoader() {
    std::lock_guard lock(mutex_);
    if (parts_ == nullptr || parts_->loading != SampleLoading::OnDemand) return;
    loader_ = std::make_shared<CInstrumentLoader>(parts_->synth, parts_->soundfontId, samplesMutex_);
    driverLoader_.store(loader_.get(), std::memory_order_release);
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
    std::lock_guard lock(mutex_);
    if (parts_ == nullptr) return false;
    // Before the message is queued: the driver's thread then holds it until its instrument is in.
    if (loader_) loader_->Follow(bytes);
    if (direct_) return Apply(parts_->synth, bytes);
    return queue_->SendShort(bytes, when);
}

bool CSynthStream::SendLong(std::span<const uint8_t> bytes, MidiTime when) {
    if (bytes.size() < 2 || bytes.front() != 0xF0) return false;
    std::lock_guard lock(mutex_);
    if (parts_ == nullptr) return false;
    if (loader_ && IsResetMessage(bytes)) loader_->ResetChannels();
    if (direct_) return ApplySysex(parts_->synth, bytes);
    return queue_->SendLong(bytes, when);
}

bool CSynthStream::Reset() {
    std::lock_guard lock(mutex_);
    if (parts_ == nullptr) return true;
    if (loader_) loader_->ResetChannels();
    if (direct_) return fluid_synth_system_reset(parts_->synth) == FLUID_OK;
    // The driver's thread drops what waits and resets the synth, in the order sent.
    return queue_->Clear();
}

bool CSynthStream::PrepareInstruments(std::span<const std::array<uint8_t, 3>> selections, std::stop_token stop) {
    std::shared_ptr<CInstrumentLoader> loader;
    {
        std::lock_guard lock(mutex_);
        if (parts_ == nullptr) return false;
        loader = loader_;
    }
    if (!loader) return !stop.stop_requested();
    return loader->Prepare(selections, stop);
}

bool CSynthStream::Close() {
    std::unique_ptr<SynthParts> parts;
    std::shared_ptr<CInstrumentLoader> loader;
    {
        std::lock_guard lock(mutex_);
        parts = std::move(parts_);
        loader = std::move(loader_);
    }
    // The driver goes first: its thread renders with the synth until then; then the
    // loader, which reads into the synth.
    if (parts != nullptr && parts->driver != nullptr) {
        delete_fluid_audio_driver(parts->driver);
        parts->driver = nullptr;
    }
    driverLoader_.store(nullptr, std::memory_order_release);
    if (loader) loader->Stop();
    return true;
}

CSynthStream::NoteLateness CSynthStream::TakeNoteLateness() {
    return {std::chrono::nanoseconds(worstFirstNoteNs_.exchange(0)), std::chrono::nanoseconds(worstNoteNs_.exchange(0))};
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

void CSynthStream::NoteApplied(std::span<const uint8_t> bytes, MidiTime when,
                               std::optional<std::chrono::nanoseconds>& firstNote,
                               std::optional<std::chrono::nanoseconds>& anyNote) {
    if (bytes.size() < 2) return;
    const int kind = bytes[0] & 0xF0;
    const auto channel = static_cast<size_t>(bytes[0] & 0x0F);
    if (kind == 0xC0) awaitingFirstNote_[channel] = true;
    if (kind != 0x90 || bytes.size() < 3 || bytes[2] == 0 || when == MidiTime{}) return;
    // Applied in time, a note sounds at its own frame; one held back starts this period.
    const auto late = std::max(std::chrono::nanoseconds(0),
                               std::chrono::duration_cast<std::chrono::nanoseconds>(clock_->PeriodMoment() - when));
    anyNote = std::max(anyNote.value_or(late), late);
    if (awaitingFirstNote_[channel]) {
        firstNote = std::max(firstNote.value_or(late), late);
        awaitingFirstNote_[channel] = false;
    }
}

namespace {

void KeepWorst(std::atomic<int64_t>& worst, std::chrono::nanoseconds value) {
    int64_t seen = worst.load(std::memory_order_relaxed);
    while (value.count() > seen && !worst.compare_exchange_weak(seen, value.count(), std::memory_order_relaxed)) {
    }
}

bool IsProgramChange(const CTimedMessageQueue::Message& message) {
    return message.sysexSlot == CTimedMessageQueue::kNoSlot && (message.bytes[0] & 0xF0) == 0xC0;
}

}  // namespace

int CSynthStream::Render(MidiTime now, int length, int effectCount, float* effects[], int outCount, float* out[]) {
    if (length <= 0 || outCount <= 0 || outCount > kMaxBuffers || effectCount > kMaxBuffers) return FLUID_OK;
    // Silence while the soundfont loads: the synth is not touched from here until then.
    if (!loaded_.load(std::memory_order_acquire)) return FLUID_OK;
    const auto frames = static_cast<uint32_t>(length);
    fluid_synth_t* synth = driverParts_->synth;
    const CInstrumentLoader* loader = driverLoader_.load(std::memory_order_acquire);
    clock_->BeginPeriod(now, frames);
    // Silence while the loader reads samples into the synth: waiting would stall the
    // period; what is due now sounds in the next one.
    std::unique_lock samples(samplesMutex_, std::try_to_lock);
    if (!samples.owns_lock()) {
        clock_->EndPeriod();
        return FLUID_OK;
    }
    if (queue_->TakeSent()) fluid_synth_system_reset(synth);
    std::optional<std::chrono::nanoseconds> firstNote;
    std::optional<std::chrono::nanoseconds> anyNote;
    uint32_t done = 0;
    while (queue_->HasPending()) {
        const CTimedMessageQueue::Message& message = queue_->Front();
        const uint32_t frame = clock_->FrameInPeriod(message.when);
        if (frame >= frames) break;
        // Applied now, a program change for an instrument not yet in would read its
        // samples here: it and all after it wait for the loader.
        if (loader != nullptr && IsProgramChange(message) && loader->Busy()) break;
        const uint32_t at = std::max<uint32_t>(done, frame > kHalfBlock ? frame - kHalfBlock : 0);
        RenderFrames(synth, done, at - done, effectCount, effects, outCount, out);
        done = at;
        const auto bytes = queue_->Bytes(message);
        if (message.sysexSlot != CTimedMessageQueue::kNoSlot) {
            (void)ApplySysex(synth, bytes);  // the synth ignores what it does not know
        } else {
            (void)Apply(synth, bytes);
            NoteApplied(bytes, message.when, firstNote, anyNote);
        }
        queue_->PopFront();
    }
    RenderFrames(synth, done, frames - done, effectCount, effects, outCount, out);
    clock_->EndPeriod();
    if (anyNote) {
        // A period rendered slower than it plays is heard late by the difference.
        const auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 * frames / sampleRate_));
        const auto overrun = std::max(std::chrono::nanoseconds(0), MidiTime::clock::now() - now - period);
        KeepWorst(worstNoteNs_, *anyNote + overrun);
        if (firstNote) KeepWorst(worstFirstNoteNs_, *firstNote + overrun);
    }
    return FLUID_OK;
}

std::vector<std::string> CFluidSynthProvider::OutputNames() {
    if (noAudioDevice_ || !FileExists(soundfont_)) return {};
    return {kSynthOutputName};
}

std::unique_ptr<IMidiOut> CFluidSynthProvider::Open(const std::string& name) { return OpenEarlyAnswer(name, {}); }

std::unique_ptr<IMidiOut> CFluidSynthProvider::OpenEarlyAnswer(const std::string& name,
                                                               const std::function<void()>& deviceAnswered) {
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
    if (deviceAnswered) deviceAnswered();
    if (!out->LoadSoundfont(soundfont_)) return nullptr;
    return out;
}

bool CSynthStream::LoadSoundfont(const std::string& soundfont) {
    if (!parts_->Load(soundfont)) return false;
    StartLoader();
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
    if (!parts.Start(soundfont, sampleRate, SampleLoading::AtStart)) {
        return ReportAndFail(MidiDeviceReport(kMdctOpenFailed));
    }
    return RenderWith(parts.synth, song, sampleRate, tailSeconds);
}

COfflineSynth::COfflineSynth(std::unique_ptr<SynthParts> parts, uint32_t sampleRate)
    : parts_(std::move(parts)), sampleRate_(sampleRate) {}

COfflineSynth::~COfflineSynth() = default;

std::unique_ptr<COfflineSynth> COfflineSynth::Create(const std::string& soundfont, uint32_t sampleRate) {
    auto parts = std::make_unique<SynthParts>();
    if (!parts->Start(soundfont, sampleRate, SampleLoading::AtStart)) return nullptr;
    return std::unique_ptr<COfflineSynth>(new COfflineSynth(std::move(parts), sampleRate));
}

RenderedAudio COfflineSynth::Render(const PlaySong& song, double tailSeconds) {
    // A reset synth still keeps traces of what it played (its place inside a block, the
    // phase of its effects' modulation), and they change the next render by a decibel or
    // more. Each song gets a new synth over the soundfont loaded once, so a render is the
    // same whatever was rendered before.
    fluid_sfont_t* soundfont = fluid_synth_get_sfont_by_id(parts_->synth, parts_->soundfontId);
    fluid_synth_t* fresh = soundfont != nullptr ? new_fluid_synth(parts_->settings) : nullptr;
    if (fresh == nullptr || fluid_synth_add_sfont(fresh, soundfont) == FLUID_FAILED) {
        if (fresh != nullptr) delete_fluid_synth(fresh);
        fluid_synth_system_reset(parts_->synth);
        return RenderWith(parts_->synth, song, sampleRate_, tailSeconds);
    }
    RenderedAudio audio = RenderWith(fresh, song, sampleRate_, tailSeconds);
    // The soundfont stays the loading synth's, to be freed with it.
    (void)fluid_synth_remove_sfont(fresh, soundfont);
    delete_fluid_synth(fresh);
    return audio;
}

bool StartSynthOnce(const std::string& soundfont, SampleLoading loading) {
    SynthParts parts;
    return parts.Start(soundfont, 44100.0, loading);
}

}  // namespace tonkura
