// tonkura --console: the program on a text console. Key names come from standard input,
// every spoken text goes to standard output as one line (for braille displays and tests).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Backends.h"
#include "app/CGuideDlg.h"
#include "app/Folders.h"
#include "app/GuideAdapters.h"
#include "app/KeyNames.h"
#include "cli/CliCommon.h"
#include "player/CMidiOut.h"
#include "speech/CGuideSounds.h"
#include "speech/ITimerQueue.h"

namespace tonkura::cli {
namespace {

constexpr std::string_view kUsage = "tonkura --console [--program-folder DIR] [--midi-log FILE]";

// The console is always the active window; hot keys are only remembered, since the keys of
// other programs never reach it.
class CConsoleWindow final : public CNullWindow {
public:
    bool RegisterHotKey(int id, uint32_t virtualKey, bool ctrl, bool shift, bool alt) override {
        if (id == 0) statusKey_ = KeyStroke{virtualKey, ctrl, shift, alt};
        return true;
    }
    void UnregisterHotKey(int id) override {
        if (id == 0) statusKey_.reset();
    }
    void Close() override { closed_ = true; }

    [[nodiscard]] bool IsStatusKey(const KeyStroke& key) const {
        return statusKey_ && statusKey_->virtualKey == key.virtualKey && statusKey_->ctrl == key.ctrl &&
               statusKey_->shift == key.shift && statusKey_->alt == key.alt;
    }
    [[nodiscard]] bool Closed() const { return closed_; }

private:
    std::optional<KeyStroke> statusKey_;
    bool closed_ = false;
};

// Speech as lines of text.
class CConsoleSpeech final : public ISpeechOutput {
public:
    void Speak(std::string_view text) override {
        if (text.empty()) return;
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    [[nodiscard]] std::vector<std::string> VoiceNames() const override { return {}; }
    [[nodiscard]] std::optional<size_t> SelectedVoice() const override { return std::nullopt; }
    void SelectVoice(size_t) override {}
    [[nodiscard]] std::vector<std::string> FormatNames() const override { return {}; }
    [[nodiscard]] std::optional<size_t> SelectedFormat() const override { return std::nullopt; }
    void SelectFormat(size_t) override {}
    [[nodiscard]] int Rate() const override { return rate_; }
    [[nodiscard]] int Volume() const override { return volume_; }
    void SetRate(int rate) override { rate_ = rate; }
    void SetVolume(int volume) override { volume_ = volume; }

private:
    int rate_ = 0;
    int volume_ = 100;
};

// Writes every message with its time in seconds since start-up, then passes it on.
class CLoggingMidiOut final : public IMidiOut {
public:
    CLoggingMidiOut(std::unique_ptr<IMidiOut> port, std::FILE* log)
        : port_(std::move(port)), log_(log), start_(std::chrono::steady_clock::now()) {}
    [[nodiscard]] bool IsOpen() const override { return port_->IsOpen(); }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override {
        Log(bytes);
        return port_->SendShort(bytes, when);
    }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override {
        Log(bytes);
        return port_->SendLong(bytes, when);
    }
    bool Reset() override { return port_->Reset(); }
    bool Close() override { return port_->Close(); }
    [[nodiscard]] std::string Name() const override { return port_->Name(); }

private:
    void Log(std::span<const uint8_t> bytes) {
        if (log_ == nullptr) return;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        std::lock_guard lock(mutex_);
        std::fprintf(log_, "%.3f", elapsed.count());
        for (uint8_t byte : bytes) std::fprintf(log_, " %02X", byte);
        std::fputc('\n', log_);
        std::fflush(log_);
    }
    std::unique_ptr<IMidiOut> port_;
    std::FILE* log_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
};

struct LogFile {
    std::FILE* file = nullptr;
    ~LogFile() {
        if (file != nullptr) std::fclose(file);
    }
};

}  // namespace

int ConsoleCommand(const Arguments& arguments) {
    std::string programFolder;
    std::string midiLogPath;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--program-folder" && i + 1 < arguments.size()) {
            programFolder = arguments[++i];
        } else if (arguments[i] == "--midi-log" && i + 1 < arguments.size()) {
            midiLogPath = arguments[++i];
        } else {
            return Usage(kUsage);
        }
    }
    if (programFolder.empty()) programFolder = DefaultProgramFolder();
    if (!EnsureFolder(programFolder)) {
        std::fprintf(stderr, "tonkura: cannot create the program folder %s\n", programFolder.c_str());
        return 1;
    }
    LogFile log;
    if (!midiLogPath.empty()) {
        log.file = std::fopen(midiLogPath.c_str(), "w");
        if (log.file == nullptr) {
            std::fprintf(stderr, "tonkura: cannot write %s\n", midiLogPath.c_str());
            return 1;
        }
    }

    CConsoleWindow window;
    CConsoleSpeech speech;
    CTimerThread timers;
    CGuideDlg* controller = nullptr;
    CGuideSounds sounds(
        timers, [&controller](std::string_view text) {
            if (controller != nullptr) controller->SpeakText(text);
        },
        [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); });
    CGuideSoundsOutput soundOutput(sounds);

    // The synth loads its soundfont while the greeting is said; keys wait for it.
    CMidiOutputs outputs;
    std::thread opener([&outputs, &sounds, &log] {
        std::unique_ptr<IMidiOut> port = outputs.Open("");
        if (!port) {
            ReportError(MidiDeviceReport(kMdctOpenFailed));
            port = std::make_unique<CNullMidiOut>();
        }
        sounds.OpenOutput(std::make_unique<CMidiOut>(std::make_unique<CLoggingMidiOut>(std::move(port), log.file)));
    });

    // No farewell wait: the text is on the screen at once. Message boxes are lines too.
    const std::unique_ptr<IMixer> mixer = OpenMixer();
    CGuideDlg guide(GuideDlgSetup{window, speech, soundOutput, programFolder, DocumentsFolder(), {}, mixer.get()});
    controller = &guide;
    guide.Initialize();
    guide.DrainEvents();
    opener.join();
    guide.SendInstruments();
    guide.DrainEvents();

    std::string word;
    while (!window.Closed() && std::cin >> word) {
        const std::optional<KeyStroke> key = ParseKeyStroke(word);
        if (!key) {
            std::fprintf(stderr, "tonkura: no key is named %s\n", word.c_str());
            continue;
        }
        if (window.IsStatusKey(*key)) {
            guide.PostEvent({ControllerEventKind::HotKey, 0, 0});
        } else {
            guide.HandleKey(key->virtualKey, key->ctrl, key->shift, key->alt);
        }
        guide.DrainEvents();
    }
    guide.Shutdown();
    guide.DrainEvents();
    controller = nullptr;
    sounds.CloseOutput();
    return 0;
}

}  // namespace tonkura::cli
