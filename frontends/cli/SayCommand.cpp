#include <cstdio>
#include <cstdlib>
#include <string>

#include "Backends.h"
#include "cli/CliCommon.h"
#include "espeak/CEspeakEngine.h"
#include "espeak/CMecabReader.h"
#include "player/WavFile.h"
#include "speech/CSpeechCommon.h"

namespace tonkura::cli {
namespace {

constexpr std::string_view kUsage =
    "tonkura say [--voice V] [--rate R] [--volume V] [--format N] [--engine E] [--wav OUT.wav] [--reading] TEXT";

bool ParseInt(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

// The voice whose id or description is the given one.
std::optional<size_t> FindVoice(const std::vector<VoiceInfo>& voices, const std::string& wanted) {
    for (size_t i = 0; i < voices.size(); ++i) {
        if (voices[i].id == wanted || voices[i].description == wanted) return i;
    }
    return std::nullopt;
}

}  // namespace

int SayCommand(const Arguments& arguments) {
    std::string voice, engineName, wav, text;
    int rate = 0, volume = 100, format = 0;
    bool rateGiven = false, volumeGiven = false, reading = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--voice" && hasValue) {
            voice = arguments[++i];
        } else if (argument == "--rate" && hasValue) {
            if (!ParseInt(arguments[++i], -10, 10, rate)) return Usage(kUsage);
            rateGiven = true;
        } else if (argument == "--volume" && hasValue) {
            if (!ParseInt(arguments[++i], 0, 100, volume)) return Usage(kUsage);
            volumeGiven = true;
        } else if (argument == "--format" && hasValue) {
            if (!ParseInt(arguments[++i], 4, 39, format)) return Usage(kUsage);
        } else if (argument == "--engine" && hasValue) {
            engineName = arguments[++i];
        } else if (argument == "--wav" && hasValue) {
            wav = arguments[++i];
        } else if (argument == "--reading") {
            reading = true;
        } else if (text.empty() && !argument.starts_with("--")) {
            text = argument;
        } else {
            return Usage(kUsage);
        }
    }
    CStderrReportSink sink;

    if (reading && wav.empty()) {
        auto reader = CMecabReader::Create();
        std::printf("%s\n", MakeReading(text, reader.get()).c_str());
        return 0;
    }

    if (!wav.empty()) {
        auto engine = CEspeakEngine::Create(std::make_unique<CNullAudioOut>(), CMecabReader::Create());
        if (!engine) return 1;
        if (!voice.empty()) {
            const auto found = FindVoice(engine->Voices(), voice);
            if (!found || !engine->SetVoice(engine->Voices()[*found].id)) return Usage(kUsage);
        }
        if ((rateGiven && !engine->SetRate(rate)) || (volumeGiven && !engine->SetVolume(volume))) return 1;
        if (format != 0 && !engine->SetOutputFormat(*FormatOfValue(format))) return 1;
        const AudioFormat chosen = *engine->OutputFormat();
        if (reading) std::printf("%s\n", engine->Reading(text).c_str());
        const std::vector<int16_t> samples = engine->Render(text);
        return WriteWavFile(wav, samples, chosen.sampleRate, chosen.channels, chosen.bitsPerSample) ? 0 : 1;
    }

    // Spoken on the sound device; the text is printed too, as the window would show it.
    CSpeechCommon speech(CreateSpeechEngine(engineName));
    if (!voice.empty()) {
        if (const auto found = FindVoice(speech.Voices(), voice)) speech.SelectVoice(*found);
    }
    if (rateGiven) speech.ChangeRate(rate);
    if (volumeGiven) speech.ChangeVolume(volume);
    if (format != 0) speech.ApplyOutputFormat(static_cast<size_t>(format - 4));
    std::printf("%s\n", text.c_str());
    speech.Speak(text);
    if (auto* espeak = dynamic_cast<CEspeakEngine*>(&speech.Engine())) {
        (void)espeak->WaitUntilDone(std::chrono::minutes(2));
    }
    return sink.AnyReport() ? 1 : 0;
}

}  // namespace tonkura::cli
