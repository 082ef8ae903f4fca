/*
 * Speaks Japanese text through the one global espeak-ng synthesizer. Speak stores the newest text
 * and raises a generation count; a worker thread turns the text into a reading, synthesizes it,
 * and passes the samples through a converter to the audio output. Samples whose generation is out
 * of date stop the synthesis, which is how new text interrupts old. Render uses the same
 * synthesizer but collects the samples instead of playing them. Two locks are involved:
 * gSynthMutex for the library, converter and format, and the engine's mutex for the text and
 * counters; where both are held, gSynthMutex is taken first.
 */
#include "CEspeakEngine.h"

#include <espeak-ng/speak_lib.h>
#include <soxr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "speech/CSpeechCommon.h"

namespace tonkura {
namespace {

using Clock = std::chrono::steady_clock;

// The library is one global synthesizer: every call into it holds this lock.
std::mutex gSynthMutex;
// Create claims this and the destructor gives it back, so a second engine is refused while one
// lives.
std::atomic<bool> gEngineExists{false};

// Where the synthesizer's samples go during one synthesis.
struct ISampleSink {
    virtual ~ISampleSink() = default;
    // False stops the synthesis.
    virtual bool OnSamples(const short* samples, size_t count) = 0;
};

// Called by the library during espeak_Synth; user_data is the last argument given there and picks
// the sink. Returning 1 aborts the synthesis.
int SynthCallback(short* samples, int count, espeak_EVENT* events) {
    if (events == nullptr || events->user_data == nullptr) return 0;
    auto* sink = static_cast<ISampleSink*>(events->user_data);
    if (samples == nullptr || count <= 0) return 0;
    return sink->OnSamples(samples, static_cast<size_t>(count)) ? 0 : 1;
}

// Rate -10..10 as words per minute: each step of ten triples or thirds the speed, as
// listeners of screen readers expect.
int WordsPerMinute(int rate) {
    const double wpm = espeakRATE_NORMAL * std::pow(3.0, rate / 10.0);
    // Normal is 175, so rate 5 gives 303; rate 10 would be 525 and is held to the maximum of 450,
    // rate -10 would be 58 and is raised to 80.
    return std::clamp(static_cast<int>(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

// Converts the synthesizer's mono 16-bit samples to the output format.
class CConverter {
public:
    CConverter(uint32_t inputRate, const AudioFormat& format) : inputRate_(inputRate), format_(format) {
        if (format.sampleRate != inputRate) {
            soxr_error_t error = nullptr;
            const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
            const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
            soxr_ = soxr_create(inputRate, format.sampleRate, 1, &error, &io, &quality, nullptr);
            if (error != nullptr) soxr_ = nullptr;
        }
    }
    ~CConverter() {
        if (soxr_ != nullptr) soxr_delete(soxr_);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    // Readies the resampler for a new text, whether the last one was drained to its end or cut
    // off.
    void Clear() {
        if (soxr_ != nullptr) soxr_clear(soxr_);
    }
    // Converted frames of the input; nullptr input flushes what the resampler holds.
    std::vector<int16_t> Convert(const short* samples, size_t count) {
        std::vector<int16_t> mono;
        if (soxr_ == nullptr) {
            if (samples != nullptr) mono.assign(samples, samples + count);
        } else if (samples != nullptr) {
            // Room for the expected output plus a margin for samples the filter releases late: 441
            // samples from 22050 to 44100 Hz give 882 + 256 = 1138.
            const size_t room = count * format_.sampleRate / inputRate_ + 256;
            mono.resize(room);
            size_t done = 0;
            soxr_process(soxr_, samples, count, nullptr, mono.data(), room, &done);
            mono.resize(done);
        } else {
            // The end of the input: drain what the filter still holds.
            int16_t block[1024];
            for (size_t done = 1; done > 0;) {
                done = 0;
                soxr_process(soxr_, nullptr, 0, nullptr, block, std::size(block), &done);
                mono.insert(mono.end(), block, block + done);
            }
        }
        if (format_.channels == 1) return mono;
        std::vector<int16_t> out(mono.size() * format_.channels);
        for (size_t i = 0; i < mono.size(); ++i) {
            for (size_t c = 0; c < format_.channels; ++c) out[i * format_.channels + c] = mono[i];
        }
        return out;
    }

private:
    uint32_t inputRate_;
    AudioFormat format_;
    soxr_t soxr_ = nullptr;
};

}  // namespace

// State shared by the caller's thread and the worker. mutex guards pending, generation, spokenAt,
// busy and quit; once the worker runs, converter, format and the voice settings are changed under
// gSynthMutex. OnSamples runs inside espeak_Synth, so gSynthMutex is already held there.
struct CEspeakEngine::Impl : ISampleSink {
    std::unique_ptr<IAudioOut> audio;
    std::unique_ptr<IKanaReader> reader;
    uint32_t synthRate = 22050;
    AudioFormat format;
    std::unique_ptr<CConverter> converter;

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::string> pending;
    uint64_t generation = 0;
    std::atomic<uint64_t> speaking{0};  // generation being synthesized, 0 when idle
    bool busy = false;
    bool quit = false;
    std::thread worker;

    std::string voice = "ja";
    int rate = 0;
    int volume = 100;
    Clock::time_point spokenAt;
    std::atomic<int64_t> firstSampleDelay{-1};
    bool firstSent = false;

    bool OnSamples(const short* samples, size_t count) override {
        const uint64_t current = speaking.load();
        Clock::time_point asked;
        {
            std::lock_guard lock(mutex);
            if (current != generation) return false;  // purged: stop at once
            asked = spokenAt;
        }
        std::vector<int16_t> converted = converter->Convert(samples, count);
        // A resampler may hold back the first samples, so the delay is taken when converted output
        // first appears.
        if (!firstSent && !converted.empty()) {
            firstSent = true;
            firstSampleDelay = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - asked).count();
        }
        // mutex is released by now, so Speak can raise the generation and drop the audio while
        // Write waits for the device.
        audio->Write(converted);
        return true;
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [this] { return quit || pending.has_value(); });
            if (quit) return;
            const std::string text = std::move(*pending);
            pending.reset();
            // Read under the same lock as the text, so the number belongs to it.
            const uint64_t mine = generation;
            busy = true;
            lock.unlock();

            const std::string reading = MakeReading(text, reader.get());
            {
                std::lock_guard synth(gSynthMutex);
                speaking = mine;
                firstSent = false;
                converter->Clear();
                espeak_Synth(reading.c_str(), reading.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                             static_cast<ISampleSink*>(this));
                // The end of the sound may still be inside the resampler; it is drained in either
                // case but played only if no newer text has come.
                const std::vector<int16_t> rest = converter->Convert(nullptr, 0);
                bool stillWanted = false;
                {
                    std::lock_guard check(mutex);
                    stillWanted = generation == mine;
                }
                if (stillWanted) audio->Write(rest);
                speaking = 0;
            }

            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }
};

namespace {
// Collects a whole synthesis for Render.
struct CCollector : ISampleSink {
    std::vector<int16_t> samples;
    CConverter* converter = nullptr;
    bool OnSamples(const short* data, size_t count) override {
        const auto converted = converter->Convert(data, count);
        samples.insert(samples.end(), converted.begin(), converted.end());
        return true;
    }
};
}  // namespace

std::unique_ptr<CEspeakEngine> CEspeakEngine::Create(std::unique_ptr<IAudioOut> audio,
                                                     std::unique_ptr<IKanaReader> reader) {
    if (gEngineExists.exchange(true)) {
        ReportError(SpeechReport(kSpchNoEngine));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    {
        std::lock_guard synth(gSynthMutex);
        // The library is started once per process: starting it again after stopping it
        // leaves it hanging at the next stop.
        static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 20, nullptr, 0);
        if (rate <= 0 || espeak_SetVoiceByName("ja") != EE_OK) {
            // Gives the claim back so Create can be called again; a failed library start stays
            // recorded in rate, while a voice that could not be set is tried anew.
            gEngineExists = false;
            ReportError(SpeechReport(kSpchNoEngine));
            return nullptr;
        }
        espeak_SetSynthCallback(SynthCallback);
        espeak_SetParameter(espeakRATE, espeakRATE_NORMAL, 0);
        espeak_SetParameter(espeakVOLUME, 100, 0);
        impl->synthRate = static_cast<uint32_t>(rate);
    }
    impl->audio = audio ? std::move(audio) : std::make_unique<CNullAudioOut>();
    impl->reader = std::move(reader);
    impl->format = AudioFormat{impl->synthRate, 1, 16};
    // If the output refuses the synthesizer's own format, the output's current one is used and the
    // converter bridges the two.
    if (!impl->audio->SetFormat(impl->format)) impl->format = impl->audio->Format();
    impl->converter = std::make_unique<CConverter>(impl->synthRate, impl->format);
    // The Impl stays at this address when its unique_ptr moves into the engine, and the destructor
    // joins the worker before freeing it.
    Impl* raw = impl.get();
    impl->worker = std::thread([raw] { raw->Run(); });
    return std::unique_ptr<CEspeakEngine>(new CEspeakEngine(std::move(impl)));
}

CEspeakEngine::CEspeakEngine(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CEspeakEngine::~CEspeakEngine() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->quit = true;
        // Makes a running synthesis stop at its next samples, so the join need not wait for the
        // whole text.
        ++impl_->generation;
    }
    impl_->changed.notify_all();
    impl_->worker.join();
    impl_->audio->Drop();
    gEngineExists = false;
}

std::vector<VoiceInfo> CEspeakEngine::Voices() {
    std::vector<VoiceInfo> voices{{"ja", "日本語 標準"}};
    std::lock_guard synth(gSynthMutex);
    espeak_VOICE variantQuery{};
    // This query lists the library's voice variants, which modify a language's voice, instead of
    // the languages.
    variantQuery.languages = "variant";
    const espeak_VOICE** variants = espeak_ListVoices(&variantQuery);
    for (size_t i = 0; variants != nullptr && variants[i] != nullptr; ++i) {
        const espeak_VOICE* variant = variants[i];
        if (variant->identifier == nullptr || variant->name == nullptr) continue;
        std::string id = variant->identifier;
        // Keeps the last part of the path: "!v/f1" becomes "f1", and the voice id "ja+f1".
        if (const size_t slash = id.rfind('/'); slash != std::string::npos) id = id.substr(slash + 1);
        const char* gender = variant->gender == 2 ? "女性" : variant->gender == 1 ? "男性" : "";
        std::string description = std::string("日本語 ") + gender + (*gender != 0 ? " " : "") + variant->name;
        voices.push_back({"ja+" + id, description});
    }
    return voices;
}

std::string CEspeakEngine::CurrentVoice() const { return impl_->voice; }

// Waits for a synthesis in progress, since the worker holds gSynthMutex throughout; on failure the
// recorded voice stays as it was.
bool CEspeakEngine::SetVoice(const std::string& id) {
    std::lock_guard synth(gSynthMutex);
    if (espeak_SetVoiceByName(id.c_str()) != EE_OK) return false;
    impl_->voice = id;
    // A new voice starts at its own defaults; the user's rate and volume stay.
    espeak_SetParameter(espeakRATE, WordsPerMinute(impl_->rate), 0);
    espeak_SetParameter(espeakVOLUME, impl_->volume, 0);
    return true;
}

bool CEspeakEngine::SetRate(int rate) {
    if (rate < -10 || rate > 10) return false;
    std::lock_guard synth(gSynthMutex);
    if (espeak_SetParameter(espeakRATE, WordsPerMinute(rate), 0) != EE_OK) return false;
    impl_->rate = rate;
    return true;
}

bool CEspeakEngine::SetVolume(int volume) {
    if (volume < 0 || volume > 100) return false;
    std::lock_guard synth(gSynthMutex);
    if (espeak_SetParameter(espeakVOLUME, volume, 0) != EE_OK) return false;
    impl_->volume = volume;
    return true;
}

int CEspeakEngine::Rate() const { return impl_->rate; }
int CEspeakEngine::Volume() const { return impl_->volume; }

std::optional<AudioFormat> CEspeakEngine::OutputFormat() const {
    std::lock_guard synth(gSynthMutex);
    return impl_->format;
}

bool CEspeakEngine::SetOutputFormat(const AudioFormat& format) {
    // An empty text stops the current speech, so the worker lets go of gSynthMutex early.
    Speak("");
    std::lock_guard synth(gSynthMutex);
    if (!impl_->audio->SetFormat(format)) return false;
    impl_->format = format;
    // A converter is bound to one input rate and output format, so a change needs a new one.
    impl_->converter = std::make_unique<CConverter>(impl_->synthRate, format);
    return true;
}

void CEspeakEngine::Speak(std::string_view text) {
    {
        std::lock_guard lock(impl_->mutex);
        ++impl_->generation;
        impl_->spokenAt = Clock::now();
        if (text.empty()) {
            impl_->pending.reset();
        } else {
            impl_->pending = std::string(text);
        }
    }
    // Comes after the generation is raised: with the order reversed, the worker could go on
    // sending samples of the old text after the drop.
    impl_->audio->Drop();
    impl_->changed.notify_all();
}

std::string CEspeakEngine::Reading(std::string_view text) { return MakeReading(text, impl_->reader.get()); }

// Samples come back in the output format, interleaved, and do not reach the audio output. A
// separate converter keeps this apart from the worker's filter state; the call waits until the
// worker has left the synthesizer.
std::vector<int16_t> CEspeakEngine::Render(std::string_view text) {
    const std::string reading = Reading(text);
    std::lock_guard synth(gSynthMutex);
    CConverter converter(impl_->synthRate, impl_->format);
    CCollector collector;
    collector.converter = &converter;
    espeak_Synth(reading.c_str(), reading.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 static_cast<ISampleSink*>(&collector));
    const auto tail = converter.Convert(nullptr, 0);
    collector.samples.insert(collector.samples.end(), tail.begin(), tail.end());
    return std::move(collector.samples);
}

bool CEspeakEngine::WaitUntilDone(std::chrono::milliseconds limit) {
    std::unique_lock lock(impl_->mutex);
    // The worker clears pending and sets busy under one lock, so there is no moment between them
    // that looks finished.
    return impl_->changed.wait_for(lock, limit, [this] { return !impl_->pending && !impl_->busy; });
}

std::optional<std::chrono::nanoseconds> CEspeakEngine::LastFirstSampleDelay() const {
    const int64_t delay = impl_->firstSampleDelay.load();
    // -1 stands until the engine first produces sound; later values belong to the latest text that
    // did.
    if (delay < 0) return std::nullopt;
    return std::chrono::nanoseconds(delay);
}

}  // namespace tonkura
