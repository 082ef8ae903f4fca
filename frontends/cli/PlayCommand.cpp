/*
 * Plays a MIDI file from the command line, either rendered offline into a WAV file or sent live to
 * a MIDI output. Both ways start from the same parsed song, and a file that cannot be read ends
 * the command first. Live playing blocks the calling thread until the end callback wakes it.
 */
#include <CLI/CLI.hpp>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "BackEndModules.h"
#include "cli/CliCommon.h"
#include "fluidsynth/FluidSynthBackend.h"
#include "player/CPlayControl.h"
#include "player/PlayFormat0.h"
#include "player/WavFile.h"

namespace tonkura::cli {
namespace {

struct PlayOptions {
    std::string file;
    std::string output;
    std::string soundfont = kDefaultSoundfont;
    std::string wav;
};

int Play(const PlayOptions& options) {
    const std::string& file = options.file;
    const std::string& output = options.output;
    const std::string& soundfont = options.soundfont;
    const std::string& wav = options.wav;
    CStderrReportSink sink;
    Result<PlaySong> song = ReadPlaySongFile(file);
    if (!song) return PrintFailure(file, song.report());

    if (!wav.empty()) {
        Result<RenderedAudio> audio = ProgramSynthBackEnds().renderOffline(song.value(), soundfont, 44100, 1.0);
        if (!audio) return 1;
        const RenderedAudio& rendered = audio.value();
        if (Status written = WriteWavFile(wav, rendered.samples, rendered.sampleRate, rendered.channels); !written) {
            return PrintFailure(wav, written.report());
        }
        // Samples are interleaved, so dividing by the channel count gives frames: 88200 samples in
        // 2 channels are 44100 frames, printed as 1.000 at 44100 Hz.
        std::printf("%.3f\n", static_cast<double>(rendered.samples.size() / rendered.channels) / rendered.sampleRate);
        return 0;
    }

    const std::unique_ptr<IMidiOutProvider> outputs = ProgramSynthBackEnds().midiOutputs(soundfont);
    bool played = false;
    CPlayControl control([&] {
        auto out = std::make_unique<CMidiOut>(*outputs, output);
        // Noted here because the control owns the output from now on; the exit status needs to
        // know whether a device was really opened.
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
        // The predicate covers an end that arrives before this wait, when the notification would
        // find nobody waiting.
        ended.wait(lock, [&] { return done; });
    }
    control.Stop();
    return played ? 0 : 1;
}

}  // namespace

void AddPlayCommand(CLI::App& command, int& exitCode) {
    // Shared with the callback, which runs during parsing, after this function has returned;
    // exitCode must outlive that parse too.
    auto options = std::make_shared<PlayOptions>();
    command.add_option("FILE.mid", options->file, "the MIDI file")->required();
    command.add_option("--output", options->output, "the MIDI output (a name or part of one; see devices)");
    command.add_option("--soundfont", options->soundfont, "the embedded synth's sound library")
        ->capture_default_str();
    command.add_option("--wav", options->wav, "render offline into this WAV file instead; prints the seconds");
    command.callback([options, &exitCode] { exitCode = Play(*options); });
}

}  // namespace tonkura::cli
