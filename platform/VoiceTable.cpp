/*
 * Gathers the voice's factories and helpers in one static table, where the entries that need the
 * built-in voice look for it behind the interface with a dynamic_cast.
 */
#include "BackEndTables.h"
#include "Backends.h"
#include "espeak/CEspeakEngine.h"
#include "espeak/CMecabReader.h"

namespace tonkura {

const VoiceBackEnds& LinkedVoiceBackEnds() {
    static const VoiceBackEnds table{
        kBackEndTableVersion,
        OpenAudioOutput,
        CreateSpeechEngine,
        OpenSpeechService,
        ListSpeechServiceVoices,
        ProvideSpeechServiceVoices,
        OpenMixer,
        [](std::unique_ptr<IAudioOut> audio, bool readings) -> std::unique_ptr<ISpeechEngine> {
            // Asking for no readings passes a null reader on to the engine.
            return CEspeakEngine::Create(std::move(audio), readings ? CMecabReader::Create() : nullptr);
        },
        [](std::string_view text) {
            auto reader = CMecabReader::Create();
            return MakeReading(text, reader.get());
        },
        [](ISpeechEngine& engine, std::string_view text) {
            auto* voice = dynamic_cast<CEspeakEngine*>(&engine);
            // Another kind of engine yields no samples rather than an error.
            return voice != nullptr ? voice->Render(text) : std::vector<int16_t>();
        },
        [](ISpeechEngine& engine, std::chrono::milliseconds limit) {
            auto* voice = dynamic_cast<CEspeakEngine*>(&engine);
            // Another kind of engine counts as done at once.
            return voice == nullptr || voice->WaitUntilDone(limit);
        },
    };
    return table;
}

}  // namespace tonkura
