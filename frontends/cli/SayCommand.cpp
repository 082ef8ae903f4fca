/*
 * Speaks a text, renders it into a WAV file, or only prints the reading a voice would be given.
 * The callback fills one options object and hands it to a single function, which tries these ways
 * in order: reading alone, then WAV, then the sound device. The WAV way uses the built-in voice
 * with a null audio output, so the engine name matters only when speaking aloud.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BackEndModules.h"
#include "cli/CliCommon.h"
#include "player/WavFile.h"
#include "speech/CSpeechCommon.h"

namespace tonkura::cli {
namespace {

struct SayOptions {
    std::string voice, engineName, wav, text;
    // Optional, so that a rate of 0 or a volume of 100 given by the user is told apart from none
    // given.
    std::optional<int> rate, volume;
    // 0 stands for no choice; the option's range starts at 4, so a user cannot pass it.
    int format = 0;
    bool reading = false;
};

// The voice whose id or description is the given one.
std::optional<size_t> FindVoice(const std::vector<VoiceInfo>& voices, const std::string& wanted) {
    // Matches must be exact, and the first one wins. The index is good only for the list it was
    // found in, or one in the same order.
    for (size_t i = 0; i < voices.size(); ++i) {
        if (voices[i].id == wanted || voices[i].description == wanted) return i;
    }
    return std::nullopt;
}


int Say(const SayOptions& options) {
    const std::string& voice = options.voice;
    const std::string& engineName = options.engineName;
    const std::string& wav = options.wav;
    const std::string& text = options.text;
    const bool rateGiven = options.rate.has_value();
    const bool volumeGiven = options.volume.has_value();
    const int rate = options.rate.value_or(0);
    const int volume = options.volume.value_or(100);
    const int format = options.format;
    const bool reading = options.reading;
    CStderrReportSink sink;

    const VoiceBackEnds& backEnds = ProgramVoiceBackEnds();
    if (reading && wav.empty()) {
        std::printf("%s\n", backEnds.readingOf(text).c_str());
        return 0;
    }

    if (!wav.empty()) {
        auto engine = backEnds.createBuiltInVoice(std::make_unique<CNullAudioOut>(), true);
        if (!engine) return 1;
        if (!voice.empty()) {
            const auto found = FindVoice(engine->Voices(), voice);
            if (!found || !engine->SetVoice(engine->Voices()[*found].id)) {
                std::fprintf(stderr, "tonkura: no voice is named %s\n", voice.c_str());
                return 2;
            }
        }
        if ((rateGiven && !engine->SetRate(rate)) || (volumeGiven && !engine->SetVolume(volume))) return 1;
        if (format != 0 && !engine->SetOutputFormat(*FormatOfValue(format))) return 1;
        // Read back after any change of format, so the WAV header describes the samples the engine
        // renders.
        const AudioFormat chosen = *engine->OutputFormat();
        if (reading) std::printf("%s\n", engine->Reading(text).c_str());
        const std::vector<int16_t> samples = backEnds.render(*engine, text);
        if (Status written = WriteWavFile(wav, samples, chosen.sampleRate, chosen.channels, chosen.bitsPerSample);
            !written) {
            return PrintFailure(wav, written.report());
        }
        return 0;
    }

    // Spoken on the sound device; the text is printed too, as the window would show it.
    CSpeechCommon speech(backEnds.createSpeechEngine(engineName, nullptr));
    if (!voice.empty()) {
        if (const auto found = FindVoice(speech.Voices(), voice)) speech.SelectVoice(*found);
    }
    if (rateGiven) speech.ChangeRate(rate);
    if (volumeGiven) speech.ChangeVolume(volume);
    // The list position counts from zero while the option counts from 4: format 4 becomes 0 and 39
    // becomes 35.
    if (format != 0) speech.ApplyOutputFormat(static_cast<size_t>(format - 4));
    std::printf("%s\n", text.c_str());
    speech.Speak(text);
    // Speak does not stand for the end of speech, so the command waits here, for two minutes at
    // the longest, before the engine is destroyed.
    if (!backEnds.waitUntilSpoken(speech.Engine(), std::chrono::minutes(2))) return 1;
    // The calls above return nothing that is checked here; a report that reached the sink is what
    // turns the status into 1.
    return sink.AnyReport() ? 1 : 0;
}

}  // namespace

void AddSayCommand(CLI::App& command, int& exitCode) {
    auto options = std::make_shared<SayOptions>();
    command.add_option("TEXT", options->text, "what to say (UTF-8)");
    command.add_option("--voice", options->voice, "a voice's id or description (see devices)");
    command.add_option("--rate", options->rate, "speech rate")->check(CLI::Range(-10, 10));
    command.add_option("--volume", options->volume, "speech volume")->check(CLI::Range(0, 100));
    command.add_option("--format", options->format, "audio output format (see devices)")->check(CLI::Range(4, 39));
    command.add_option("--engine", options->engineName, "espeak-ng (the default) or speech-dispatcher");
    command.add_option("--wav", options->wav, "render into this WAV file instead of speaking");
    command.add_flag("--reading", options->reading, "print the reading the voice is given");
    command.callback([options, &exitCode] { exitCode = Say(*options); });
}

}  // namespace tonkura::cli
