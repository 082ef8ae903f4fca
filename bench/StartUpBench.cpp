// Start-up to the greeting's first sample, with the real voice and the embedded synth
// loading its soundfont beside it, as the program starts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuietPorts.h"
#include "app/CGuideDlg.h"
#include "app/CMidiExport.h"
#include "common/CProgram.h"
#include "app/GuideAdapters.h"
#include "espeak/CEspeakEngine.h"
#include "espeak/CMecabReader.h"
#include "fluidsynth/FluidSynthBackend.h"

namespace tonkura {
namespace {

using bench::CQuietSounds;

using Clock = std::chrono::steady_clock;

// Notes when the controller first speaks, then passes the text on.
class CTimedSpeech final : public ISpeechOutput {
public:
    explicit CTimedSpeech(ISpeechOutput& inner) : inner_(inner) {}
    void Speak(std::string_view text) override {
        if (!firstSpeak) firstSpeak = Clock::now();
        inner_.Speak(text);
    }
    [[nodiscard]] std::vector<std::string> VoiceNames() const override { return inner_.VoiceNames(); }
    [[nodiscard]] std::optional<size_t> SelectedVoice() const override { return inner_.SelectedVoice(); }
    void SelectVoice(size_t index) override { inner_.SelectVoice(index); }
    [[nodiscard]] std::vector<std::string> FormatNames() const override { return inner_.FormatNames(); }
    [[nodiscard]] std::optional<size_t> SelectedFormat() const override { return inner_.SelectedFormat(); }
    void SelectFormat(size_t index) override { inner_.SelectFormat(index); }
    [[nodiscard]] int Rate() const override { return inner_.Rate(); }
    [[nodiscard]] int Volume() const override { return inner_.Volume(); }
    void SetRate(int rate) override { inner_.SetRate(rate); }
    void SetVolume(int volume) override { inner_.SetVolume(volume); }

    std::optional<Clock::time_point> firstSpeak;

private:
    ISpeechOutput& inner_;
};

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The second and later rounds find setup.ini and shortcut.dat, as every start but the first.
void BM_StartUpToGreetingSpoken(benchmark::State& state) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tonkura-start-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    std::vector<double> greeting, synth;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::optional<Clock::time_point> synthReady;
        std::thread opener([&synthReady] {
            if (StartSynthOnce(kDefaultSoundfont)) synthReady = Clock::now();
        });
        auto engine = CEspeakEngine::Create(std::make_unique<CNullAudioOut>(), CMecabReader::Create());
        if (!engine) {
            opener.join();
            state.SkipWithError("no speech engine");
            break;
        }
        CEspeakEngine* voice = engine.get();
        CSpeechCommon speech(std::move(engine));
        CSpeechCommonOutput speechOutput(speech);
        CTimedSpeech timed(speechOutput);
        CNullWindow window;
        CQuietSounds sounds;
        CGuideDlg guide(GuideDlgSetup{window, timed, sounds, folder, folder, {}});
        guide.Initialize();
        (void)voice->WaitUntilDone(std::chrono::seconds(10));
        const auto delay = voice->LastFirstSampleDelay();
        opener.join();
        state.PauseTiming();
        if (timed.firstSpeak && delay) {
            const double total = Milliseconds(*timed.firstSpeak - start) + std::chrono::duration<double, std::milli>(*delay).count();
            state.SetIterationTime(total / 1000.0);
            greeting.push_back(total);
        }
        if (synthReady) synth.push_back(Milliseconds(*synthReady - start));
        guide.Shutdown();
        state.ResumeTiming();
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::sort(greeting.begin(), greeting.end());
    std::sort(synth.begin(), synth.end());
    if (!greeting.empty()) {
        state.counters["greeting_median_ms"] = greeting[greeting.size() / 2];
        state.counters["greeting_max_ms"] = greeting.back();
    }
    if (!synth.empty()) state.counters["synth_ready_median_ms"] = synth[synth.size() / 2];
}
BENCHMARK(BM_StartUpToGreetingSpoken)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Resident memory of this process in megabytes.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

constexpr const char* kSoundfonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
constexpr int kPeriodFrames = 64;

// Resident memory once the synth holds its soundfont and the greeting has been said, and the
// first-note delay: how long the audio period that carries a new instrument's program change
// and first note takes to render, against the period's own length (64 frames, 1.45 ms).
// Arguments: the soundfont (0 TimGM6mb, 1 FluidR3) and the sample loading (0 at start, 1 on
// demand). One iteration each: the figures are of a fresh synth.
void BM_StartUpMemoryAndFirstNote(benchmark::State& state) {
    const std::string soundfont = kSoundfonts[state.range(0)];
    const SampleLoading loading = state.range(1) == 0 ? SampleLoading::AtStart : SampleLoading::OnDemand;
    if (!std::filesystem::exists(soundfont)) {
        state.SkipWithError("soundfont not installed");
        return;
    }
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tonkura-memory-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        auto synth = CSynthStream::Create(soundfont, 44100.0, loading);
        if (!synth) {
            state.SkipWithError("the synth did not start");
            break;
        }
        auto engine = CEspeakEngine::Create(std::make_unique<CNullAudioOut>(), CMecabReader::Create());
        if (!engine) {
            state.SkipWithError("no speech engine");
            break;
        }
        CEspeakEngine* voice = engine.get();
        CSpeechCommon speech(std::move(engine));
        CSpeechCommonOutput speechOutput(speech);
        CNullWindow window;
        CQuietSounds sounds;
        CGuideDlg guide(GuideDlgSetup{window, speechOutput, sounds, folder, folder, {}});
        guide.Initialize();
        (void)voice->WaitUntilDone(std::chrono::seconds(10));
        state.counters["rss_after_greeting_mb"] = ResidentMegabytes();
        state.counters["rss_before_mb"] = before;

        std::vector<float> left(kPeriodFrames), right(kPeriodFrames);
        float* out[2] = {left.data(), right.data()};
        double worst = 0;
        for (const uint8_t program : {24, 40, 56, 73, 0}) {
            const uint8_t change[2] = {0xC1, program};
            const uint8_t noteOn[3] = {0x91, 60, 100};
            (void)synth->SendShort(change, MidiTime{});
            (void)synth->SendShort(noteOn, MidiTime{});
            const Clock::time_point start = Clock::now();
            synth->Render(MidiTime::clock::now(), kPeriodFrames, 0, nullptr, 2, out);
            worst = std::max(worst, Milliseconds(Clock::now() - start));
            const uint8_t noteOff[3] = {0x81, 60, 0};
            (void)synth->SendShort(noteOff, MidiTime{});
        }
        state.counters["first_note_worst_ms"] = worst;
        state.counters["period_ms"] = 1000.0 * kPeriodFrames / 44100.0;
        state.counters["rss_after_instruments_mb"] = ResidentMegabytes();
        guide.Shutdown();
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_StartUpMemoryAndFirstNote)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"soundfont", "on_demand"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A recording voice: when the controller last spoke.
class CAnswerClock final : public ISpeechOutput {
public:
    void Speak(std::string_view) override {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    [[nodiscard]] int Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    [[nodiscard]] std::vector<std::string> VoiceNames() const override { return {}; }
    [[nodiscard]] std::optional<size_t> SelectedVoice() const override { return std::nullopt; }
    void SelectVoice(size_t) override {}
    [[nodiscard]] std::vector<std::string> FormatNames() const override { return {}; }
    [[nodiscard]] std::optional<size_t> SelectedFormat() const override { return std::nullopt; }
    void SelectFormat(size_t) override {}
    [[nodiscard]] int Rate() const override { return 3; }
    [[nodiscard]] int Volume() const override { return 80; }
    void SetRate(int) override {}
    void SetVolume(int) override {}

private:
    std::mutex mutex_;
    int count_ = 0;
};

void PressKey(CGuideDlg& guide, uint32_t virtualKey, bool ctrl) {
    guide.HandleKey(virtualKey, ctrl, false, false);
    guide.DrainEvents();
}

// The whole program with FluidR3 (148 MB): from the start to the answer of a key pressed as
// it starts (Ctrl+L, the position). soundfont_load_ms is what the start waited for when the
// soundfont loaded before the first key.
void BM_FirstKeyAfterStartUp(benchmark::State& state) {
    const std::string soundfont = kSoundfonts[1];
    if (!std::filesystem::exists(soundfont)) {
        state.SkipWithError("soundfont not installed");
        return;
    }
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tonkura-key-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    std::vector<double> answers;
    for (auto _ : state) {
        CNullWindow window;
        CAnswerClock speech;
        const Clock::time_point start = Clock::now();
        frontend::CProgram program(frontend::ProgramSetup{folder, window, &speech, nullptr, {},
                                                          [](std::function<void()> task) { task(); }, false, {}, {},
                                                          soundfont});
        (void)program.Start();
        const int before = speech.Count();
        PressKey(program.Guide(), 'L', true);
        const double answered = Milliseconds(Clock::now() - start);
        if (speech.Count() > before) answers.push_back(answered);
        state.SetIterationTime(answered / 1000.0);
        program.Finish(ShutdownKind::Signal);
    }
    Clock::time_point load = Clock::now();
    if (StartSynthOnce(soundfont)) state.counters["soundfont_load_ms"] = Milliseconds(Clock::now() - load);
    std::sort(answers.begin(), answers.end());
    if (!answers.empty()) {
        state.counters["answer_median_ms"] = answers[answers.size() / 2];
        state.counters["answer_max_ms"] = answers.back();
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_FirstKeyAfterStartUp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A key (Ctrl+L) after a second export was asked for while the first still runs: the song
// names a style there is not, so the engine warns once and pauses for the listener.
void BM_KeyDuringExport(benchmark::State& state) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tonkura-export-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    std::vector<double> answers;
    for (auto _ : state) {
        CNullWindow window;
        CAnswerClock speech;
        frontend::CProgram program(frontend::ProgramSetup{folder, window, &speech, nullptr, {},
                                                          [](std::function<void()> task) { task(); }, false, {}, {},
                                                          kSoundfonts[0]});
        (void)program.Start();
        CGuideDlg& guide = program.Guide();
        guide.Song().attributes().style = 99;
        CMidiExport* exporter = guide.Export();
        if (exporter == nullptr) {
            state.SkipWithError("no export");
            break;
        }
        const Clock::time_point start = Clock::now();
        exporter->Start(folder + "/first.mid");
        exporter->Start(folder + "/second.mid");
        const int before = speech.Count();
        PressKey(guide, 'L', true);
        const double answered = Milliseconds(Clock::now() - start);
        if (speech.Count() > before) answers.push_back(answered);
        state.SetIterationTime(answered / 1000.0);
        program.Finish(ShutdownKind::Signal);
    }
    std::sort(answers.begin(), answers.end());
    if (!answers.empty()) {
        state.counters["answer_median_ms"] = answers[answers.size() / 2];
        state.counters["answer_max_ms"] = answers.back();
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_KeyDuringExport)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tonkura
