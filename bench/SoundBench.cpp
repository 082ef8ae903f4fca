// Timing of the player on the real clock, synth start, offline onsets and speech latency.
// TONKURA_PLAYER_SECONDS sets the length of the played song (600 for the full ten minutes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "espeak/CEspeakEngine.h"
#include "espeak/CMecabReader.h"
#include "fluidsynth/FluidSynthBackend.h"
#include "player/CPlayControl.h"

namespace tonkura {
namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())))];
}

// Keeps each message's send time against the time it was meant for, without allocating.
class CTimingOut final : public IMidiOut {
public:
    explicit CTimingOut(size_t room) { samples_.reserve(room); }
    [[nodiscard]] bool IsOpen() const override { return true; }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override {
        if ((bytes[0] & 0xF0) == 0x90 && samples_.size() < samples_.capacity()) {
            samples_.push_back({when, Clock::now()});
        }
        return true;
    }
    bool SendLong(std::span<const uint8_t>, MidiTime) override { return true; }
    bool Reset() override { return true; }
    bool Close() override { return true; }
    [[nodiscard]] std::string Name() const override { return "timing"; }
    struct Sample {
        MidiTime when;
        MidiTime sent;
    };
    std::vector<Sample> samples_;
};

// Dense: a four-note chord on every sixteenth, the tempo changing every measure between
// 90 and 150 beats per minute.
PlaySong DenseSong(double seconds, std::vector<double>& idealOnsets) {
    PlaySong song;
    song.division = 480;
    double at = 0;
    uint32_t tick = 0;
    for (int measure = 0; at < seconds; ++measure) {
        const double bpm = 90 + (measure * 37) % 61;
        const auto tempo = static_cast<uint32_t>(std::lround(60e6 / bpm));
        song.AddTempo(tick, tempo);
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            for (uint8_t voice = 0; voice < 4; ++voice) {
                song.AddShort(tick, static_cast<uint8_t>(0x90 | voice), static_cast<uint8_t>(60 + voice * 4), 90);
                idealOnsets.push_back(at);
            }
            for (uint8_t voice = 0; voice < 4; ++voice) {
                song.AddShort(tick + 100, static_cast<uint8_t>(0x80 | voice), static_cast<uint8_t>(60 + voice * 4), 0);
            }
            tick += 120;
            at += 120.0 * tempo / 1e6 / 480.0;
        }
    }
    return song;
}

void PlayerSendTimeError(benchmark::State& state) {
    const char* length = std::getenv("TONKURA_PLAYER_SECONDS");
    const double seconds = length != nullptr ? std::atof(length) : 20.0;
    for (auto _ : state) {
        std::vector<double> ideal;
        PlaySong song = DenseSong(seconds, ideal);
        CTimingOut* timing = nullptr;
        CPlayControl control([&] {
            auto out = std::make_unique<CTimingOut>(ideal.size());
            timing = out.get();
            return std::make_unique<CMidiOut>(std::move(out));
        });
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::vector<CTimingOut::Sample> samples;
        (void)control.Play(
            std::move(song), 0,
            [&] {
                samples = timing->samples_;  // the output goes when the thread ends
                std::lock_guard lock(mutex);
                done = true;
                ended.notify_all();
            },
            {}, StartMode::kFromSongStart);
        {
            std::unique_lock lock(mutex);
            ended.wait(lock, [&] { return done; });
        }
        control.Stop();

        // Lateness of each send against its own deadline, and of each deadline against the
        // song's ideal time from the first note (drift of the arithmetic).
        std::vector<double> late, drift;
        const MidiTime origin = samples.front().when;
        for (size_t i = 0; i < samples.size() && i < ideal.size(); ++i) {
            late.push_back(std::chrono::duration<double, std::milli>(samples[i].sent - samples[i].when).count());
            const double scheduled = std::chrono::duration<double>(samples[i].when - origin).count();
            drift.push_back(std::abs(scheduled - ideal[i]) * 1000.0);
        }
        state.counters["notes"] = static_cast<double>(late.size());
        state.counters["late_p50_ms"] = Percentile(late, 0.5);
        state.counters["late_p99_ms"] = Percentile(late, 0.99);
        state.counters["late_max_ms"] = Percentile(late, 1.0);
        state.counters["drift_max_ms"] = Percentile(drift, 1.0);
    }
}
BENCHMARK(PlayerSendTimeError)->Iterations(1)->Unit(benchmark::kSecond);

void SynthStart(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(StartSynthOnce(kDefaultSoundfont));
}
BENCHMARK(SynthStart)->Unit(benchmark::kMillisecond);

void OfflineRender(benchmark::State& state) {
    std::vector<double> ideal;
    const PlaySong song = DenseSong(30, ideal);
    for (auto _ : state) {
        auto audio = RenderOffline(song, kDefaultSoundfont, 44100, 0.0);
        benchmark::DoNotOptimize(audio);
    }
    // Onset placement of a lone note at every offset within a synth block: the note's time
    // is the tempo (one quarter note), moved a frame at a time around 0.5 s.
    double earliest = 1e9, latest = -1e9;
    for (uint32_t offset = 0; offset < 64; ++offset) {
        const double onsetFrame = 22050.0 + offset;
        PlaySong one;
        one.division = 96;
        one.AddTempo(0, static_cast<uint32_t>(std::lround(onsetFrame / 44100.0 * 1e6)));
        one.AddShort(0, 0xC0, 0);
        one.AddShort(96, 0x90, 60, 127);
        one.AddShort(192, 0x80, 60, 0);
        auto audio = RenderOffline(one, kDefaultSoundfont, 44100, 0.0);
        if (!audio) continue;
        const auto& samples = audio.value().samples;
        size_t first = 0;
        while (first < samples.size() / 2 && std::abs(samples[first * 2]) <= 2) ++first;
        earliest = std::min(earliest, static_cast<double>(first) - onsetFrame);
        latest = std::max(latest, static_cast<double>(first) - onsetFrame);
    }
    state.counters["audio_seconds"] = 30;
    // The first audible sample against the ideal one: the synth's 64-frame blocks and the
    // attack's first frames.
    state.counters["onset_error_min_frames"] = earliest;
    state.counters["onset_error_max_frames"] = latest;
}
BENCHMARK(OfflineRender)->Unit(benchmark::kMillisecond)->Iterations(3);

// Key to first sample: purge, reading, synthesis, conversion to the output format.
void SpeechFirstSample(benchmark::State& state) {
    auto engine = CEspeakEngine::Create(std::make_unique<CNullAudioOut>(), CMecabReader::Create());
    if (!engine) {
        state.SkipWithError("no speech engine");
        return;
    }
    const char* sentences[] = {"演奏を開始します。", "３小節目の２拍目、Ｃメジャー", "１６分音符を入力しました。",
                               "MIDIファイルを保存しました。"};
    std::vector<double> delays;
    size_t i = 0;
    for (auto _ : state) {
        engine->Speak(sentences[i++ % std::size(sentences)]);
        (void)engine->WaitUntilDone(std::chrono::seconds(10));
        const auto delay = engine->LastFirstSampleDelay();
        if (delay) {
            const double seconds = std::chrono::duration<double>(*delay).count();
            state.SetIterationTime(seconds);
            delays.push_back(seconds * 1000);
        }
    }
    state.counters["median_ms"] = Percentile(delays, 0.5);
    state.counters["p99_ms"] = Percentile(delays, 0.99);
}
BENCHMARK(SpeechFirstSample)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tonkura
