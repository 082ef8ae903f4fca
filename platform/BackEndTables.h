#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/IOfflineRenderer.h"
#include "common/Status.h"
#include "MusicXmlTable.h"
#include "fluidsynth/FluidSynthBackend.h"
#include "player/IMidiOut.h"
#include "speech/CMixerUty.h"
#include "speech/IAudioOut.h"
#include "speech/ISpeechEngine.h"

namespace tonkura {

// What a back-end module hands the program: factories behind the core's interfaces, so the
// program itself links none of the libraries behind them. A module built for another layout
// of these tables is refused by this number.
inline constexpr uint32_t kBackEndTableVersion = 1;

// The embedded synth and the sequencer's ports.
struct SynthBackEnds {
    uint32_t version = kBackEndTableVersion;
    // Every MIDI output: the synth first (the default), then the sequencer's ports.
    std::unique_ptr<IMidiOutProvider> (*midiOutputs)(const std::string& soundfont) = nullptr;
    // The whole song rendered offline (see RenderOffline).
    Result<RenderedAudio> (*renderOffline)(const PlaySong& song, const std::string& soundfont, uint32_t sampleRate,
                                           double tailSeconds) = nullptr;
    // The synth as the arrangement report's renderer.
    std::unique_ptr<IOfflineRenderer> (*offlineRenderer)(const std::string& soundfont, uint32_t sampleRate) = nullptr;
};

// The voices, the audio output and the mixer (see Backends.h for each).
struct VoiceBackEnds {
    uint32_t version = kBackEndTableVersion;
    std::unique_ptr<IAudioOut> (*openAudioOutput)() = nullptr;
    std::unique_ptr<ISpeechEngine> (*createSpeechEngine)(const std::string& name,
                                                         std::unique_ptr<IAudioOut> audio) = nullptr;
    Result<std::unique_ptr<ISpeechEngine>> (*openSpeechService)() = nullptr;
    Result<std::vector<VoiceInfo>> (*listSpeechServiceVoices)() = nullptr;
    bool (*provideSpeechServiceVoices)(ISpeechEngine& engine, std::vector<VoiceInfo> voices) = nullptr;
    std::unique_ptr<IMixer> (*openMixer)() = nullptr;
    // The built-in voice on its own (for files and lists), with kana readings or without;
    // nothing when it cannot start.
    std::unique_ptr<ISpeechEngine> (*createBuiltInVoice)(std::unique_ptr<IAudioOut> audio, bool readings) = nullptr;
    // The reading the built-in voice is given for a text.
    std::string (*readingOf)(std::string_view text) = nullptr;
    // The whole text as samples in the output format; nothing from other engines.
    std::vector<int16_t> (*render)(ISpeechEngine& engine, std::string_view text) = nullptr;
    // Waits until the built-in voice has said everything, at most the given time; other
    // engines do not say when they are done.
    bool (*waitUntilSpoken)(ISpeechEngine& engine, std::chrono::milliseconds limit) = nullptr;
};

// The program's window.
struct WindowBackEnd {
    uint32_t version = kBackEndTableVersion;
    // A display the window can open on.
    bool (*displayAvailable)() = nullptr;
    // Runs the window until the program ends; the program folder exists already.
    int (*runWindow)(const std::string& programFolder, const std::string& songFile) = nullptr;
};

// The tables of the back ends linked into this binary (the modules' own, and the tests').
[[nodiscard]] const SynthBackEnds& LinkedSynthBackEnds();
[[nodiscard]] const VoiceBackEnds& LinkedVoiceBackEnds();

// The tables of missing back ends: no outputs, no sound, the null voice, no display. What
// fails says what a back end says when it cannot start (why it is missing is said apart).
[[nodiscard]] const SynthBackEnds& NullSynthBackEnds();
[[nodiscard]] const VoiceBackEnds& NullVoiceBackEnds();
[[nodiscard]] const WindowBackEnd& NullWindowBackEnd();

}  // namespace tonkura

// Each module's one entry, looked up by name.
extern "C" {
using TonkuraSynthEntry = const tonkura::SynthBackEnds* (*)();
using TonkuraVoiceEntry = const tonkura::VoiceBackEnds* (*)();
using TonkuraWindowEntry = const tonkura::WindowBackEnd* (*)();
using TonkuraMusicXmlEntry = const tonkura::MusicXmlFiles* (*)();
}
