// Start-up to the greeting's first sample, with the real voice and the embedded synth
// loading its soundfont beside it, as the program starts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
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
#include "player/CPlayControl.h"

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
constexpr double kSampleRate = 44100.0;

// The audio driver of a machine without a sound card: renders the stream in periods of
// kPeriodFrames at the pace the sound would play, on a thread of its own.
class CPacedDriver {
public:
    explicit CPacedDriver(CSynthStream& stream)
        : thread_([&stream](std::stop_token stop) {
              std::vector<float> left(kPeriodFrames), right(kPeriodFrames);
              float* out[2] = {left.data(), right.data()};
              const auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 * kPeriodFrames / kSampleRate));
              Clock::time_point deadline = Clock::now();
              while (!stop.stop_requested()) {
                  std::fill(left.begin(), left.end(), 0.0f);
                  std::fill(right.begin(), right.end(), 0.0f);
                  stream.Render(Clock::now(), kPeriodFrames, 0, nullptr, 2, out);
                  deadline += period;
                  // A driver that fell behind renders at once, as a sound card's would.
                  if (deadline > Clock::now()) std::this_thread::sleep_until(deadline);
              }
          }) {}

private:
    std::jthread thread_;
};

// The stream as the program's shared port hands it to a playback: its close only resets.
class CStreamLease final : public IMidiOut {
public:
    CStreamLease(CSynthStream& stream, bool prepare) : stream_(stream), prepare_(prepare) {}
    [[nodiscard]] bool IsOpen() const override { return stream_.IsOpen(); }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override { return stream_.SendShort(bytes, when); }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override { return stream_.SendLong(bytes, when); }
    bool Reset() override { return stream_.Reset(); }
    bool PrepareInstruments(std::span<const std::array<uint8_t, 3>> selections, std::stop_token stop) override {
        return prepare_ ? stream_.PrepareInstruments(selections, std::move(stop)) : !stop.stop_requested();
    }
    bool Close() override { return stream_.Reset(); }
    [[nodiscard]] std::string Name() const override { return stream_.Name(); }

private:
    CSynthStream& stream_;
    bool prepare_;
};

// Sixteen instruments, one a channel (a drum kit on channel 10), each starting a quarter
// note after the one before and then playing a note every eighth for four measures, at 120
// beats a minute.
PlaySong SixteenInstruments() {
    constexpr uint8_t kPrograms[16] = {24, 40, 56, 73, 33, 48, 19, 11, 4, 8, 65, 71, 52, 89, 61, 26};
    PlaySong song;
    song.AddTempo(0, 500000);
    for (uint8_t channel = 0; channel < 16; ++channel) song.AddShort(0, 0xC0 | channel, kPrograms[channel]);
    struct Note {
        uint32_t tick;
        uint8_t channel;
    };
    std::vector<Note> notes;
    for (uint8_t channel = 0; channel < 16; ++channel) {
        for (uint32_t tick = 96u * channel; tick < 96u * 16 + 96u * channel; tick += 48) notes.push_back({tick, channel});
    }
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
    std::vector<std::pair<uint32_t, std::array<uint8_t, 3>>> events;
    for (const Note& note : notes) {
        const uint8_t pitch = note.channel == 9 ? 38 : static_cast<uint8_t>(48 + note.channel);
        events.push_back({note.tick, {static_cast<uint8_t>(0x90 | note.channel), pitch, 100}});
        events.push_back({note.tick + 40, {static_cast<uint8_t>(0x80 | note.channel), pitch, 0}});
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [tick, bytes] : events) song.AddShort(tick, bytes[0], bytes[1], bytes[2]);
    return song;
}

// Resident memory after the greeting, with the guide sounds' instruments in, and while a
// song of sixteen instruments plays, through the embedded synth with its soundfont really
// loaded and pulled by a paced driver thread (this machine may have no sound card). And the
// worst first-note delay over that song: how late the first note of each new instrument
// reached the audio stream (see CSynthStream::TakeNoteLateness), against one period (64
// frames, 1.45 ms). Arguments: the soundfont (0 TimGM6mb, 1 FluidR3) and the samples
// (0 all read at start; 1 on demand, the playback not waiting for them; 2 on demand, the
// clock starting once the song's instruments are in, as the program plays). One iteration
// each: the figures are of a fresh synth. Run one configuration a process for resident
// memory that no earlier one inflates.
void BM_StartUpMemoryAndFirstNote(benchmark::State& state) {
    const std::string soundfont = kSoundfonts[state.range(0)];
    const SampleLoading loading = state.range(1) == 0 ? SampleLoading::AtStart : SampleLoading::OnDemand;
    const bool prepare = state.range(1) == 2;
    if (!std::filesystem::exists(soundfont)) {
        state.SkipWithError("soundfont not installed");
        return;
    }
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tonkura-memory-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        state.counters["rss_before_mb"] = ResidentMegabytes();
        auto synth = CSynthStream::Create(soundfont, kSampleRate, loading);
        if (!synth) {
            state.SkipWithError("the synth did not start");
            break;
        }
        CPacedDriver driver(*synth);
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
        // The guide sounds' instruments, as the program sends them once the synth is ready.
        const auto& attributes = guide.Song().attributes();
        const std::array<uint8_t, 3> guideInstruments[] = {
            {0xC1, static_cast<uint8_t>(attributes.songInstrument & 0x7F), 0},
            {0xC3, static_cast<uint8_t>(attributes.accompanimentInstrument & 0x7F), 0}};
        for (const auto& bytes : guideInstruments) (void)synth->SendShort(std::span(bytes).first(2), MidiTime{});
        (void)synth->PrepareInstruments(guideInstruments, {});
        state.counters["rss_after_greeting_mb"] = ResidentMegabytes();

        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        CPlayControl player([&synth, prepare] {
            return std::make_unique<CMidiOut>(std::make_unique<CStreamLease>(*synth, prepare));
        });
        (void)synth->TakeNoteLateness();
        const Clock::time_point asked = Clock::now();
        (void)player.Play(SixteenInstruments(), 0,
                          [&] {
                              std::lock_guard lock(mutex);
                              done = true;
                              ended.notify_all();
                          },
                          {}, StartMode::kFromSongStart);
        state.counters["play_returned_ms"] = Milliseconds(Clock::now() - asked);
        double playing = 0;
        {
            std::unique_lock lock(mutex);
            while (!ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; })) {
                playing = std::max(playing, ResidentMegabytes());
            }
        }
        const CSynthStream::NoteLateness lateness = synth->TakeNoteLateness();
        state.counters["rss_playing_mb"] = playing;
        state.counters["first_note_worst_ms"] = std::chrono::duration<double, std::milli>(lateness.firstNote).count();
        state.counters["note_worst_ms"] = std::chrono::duration<double, std::milli>(lateness.anyNote).count();
        state.counters["period_ms"] = 1000.0 * kPeriodFrames / kSampleRate;
        guide.Shutdown();
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_StartUpMemoryAndFirstNote)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"soundfont", "samples"})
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
