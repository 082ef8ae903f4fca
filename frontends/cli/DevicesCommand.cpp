/*
 * Prints what the program can play through: MIDI outputs, the audio output, the built-in voices
 * and the output formats, in that order on stdout. What is absent shows as "(none)" and the exit
 * code is still 0.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "BackEndModules.h"
#include "cli/CliCommon.h"
#include "speech/AudioFormat.h"

namespace tonkura::cli {

namespace {

int ListDevices() {
    // Lives through all the queries below, so that what they report goes to stderr and stays out
    // of the list on stdout.
    CStderrReportSink sink;

    std::printf("MIDI outputs:\n");
    const std::unique_ptr<IMidiOutProvider> outputs = ProgramSynthBackEnds().midiOutputs(kDefaultSoundfont);
    const auto names = outputs->OutputNames();
    // The first name in the provider's order is the one marked as default.
    for (size_t i = 0; i < names.size(); ++i) std::printf("  %s%s\n", names[i].c_str(), i == 0 ? " (default)" : "");
    if (names.empty()) std::printf("  (none)\n");

    const VoiceBackEnds& voiceBackEnds = ProgramVoiceBackEnds();
    const auto audio = voiceBackEnds.openAudioOutput();
    std::printf("Audio output:\n  %s\n", audio ? audio->Name().c_str() : "(none)");

    std::printf("Voices:\n");
    // The engine gets a null audio output because it is only asked for its voices here.
    if (auto engine = voiceBackEnds.createBuiltInVoice(std::make_unique<CNullAudioOut>(), false)) {
        for (const VoiceInfo& voice : engine->Voices()) {
            std::printf("  %s\t%s\n", voice.id.c_str(), voice.description.c_str());
        }
    } else {
        std::printf("  (none)\n");
    }

    std::printf("Audio output formats:\n");
    for (const OutputFormatItem& item : OutputFormats()) std::printf("  %d\t%s\n", item.value, item.text.c_str());
    return 0;
}

}  // namespace

void AddDevicesCommand(CLI::App& command, int& exitCode) {
    command.callback([&exitCode] { exitCode = ListDevices(); });
}

}  // namespace tonkura::cli
