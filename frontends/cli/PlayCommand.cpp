#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "Backends.h"
#include "cli/CliCommon.h"
#include "fluidsynth/FluidSynthBackend.h"
#include "player/CPlayControl.h"
#include "player/PlayFormat0.h"
#include "player/WavFile.h"

namespace tonkura::cli {
namespace {
constexpr std::string_view kUsage = "tonkura play FILE.mid [--output NAME] [--soundfont SF2] [--wav OUT.wav]";
}  // namespace

int PlayCommand(const Arguments& arguments) {
    std::string file, output, soundfont = kDefaultSoundfont, wav;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--output" && hasValue) {
            output = arguments[++i];
        } else if (argument == "--soundfont" && hasValue) {
            soundfont = arguments[++i];
        } else if (argument == "--wav" && hasValue) {
            wav = arguments[++i];
        } else if (file.empty() && !argument.starts_with("--")) {
            file = argument;
        } else {
            return Usage(kUsage);
        }
    }
    if (file.empty()) return Usage(kUsage);

    CStderrReportSink sink;
    Result<PlaySong> song = ReadPlaySongFile(file);
    if (!song) return 1;

    if (!wav.empty()) {
        Result<RenderedAudio> audio = RenderOffline(song.value(), soundfont);
        if (!audio) return 1;
        const RenderedAudio& rendered = audio.value();
        if (!WriteWavFile(wav, rendered.samples, rendered.sampleRate, rendered.channels)) return 1;
        std::printf("%.3f\n", static_cast<double>(rendered.samples.size() / rendered.channels) / rendered.sampleRate);
        return 0;
    }

    CMidiOutputs outputs(soundfont);
    bool played = false;
    CPlayControl control([&] {
        auto out = std::make_unique<CMidiOut>(outputs, output);
        played = out->HasHandle();
        return out;
    });
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    const auto onEnd = [&] {
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    };
    if (!control.Play(std::move(song.value()), 0, onEnd, {}, StartMode::kFromSongStart)) return 1;
    {
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return done; });
    }
    control.Stop();
    return played ? 0 : 1;
}

}  // namespace tonkura::cli
