// tonkura --console: the program on a text console. Key names come from standard input,
// every spoken text goes to standard output as one line (for braille displays and tests).
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "app/CGuideDlg.h"
#include "app/CMidiExport.h"
#include "app/Folders.h"
#include "app/KeyNames.h"
#include "app/TextJoin.h"
#include "cli/CliCommon.h"
#include "common/CProgram.h"
#include "common/CTerminationSignals.h"
#include "common/KnowledgeFolders.h"

namespace tonkura::cli {
namespace {

// The console is always the active window; hot keys are only remembered, since the keys of
// other programs never reach it. Its settings panel is headless, read line by line.
class CConsoleWindow final : public CPanelWindow {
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

// Speech as lines of text: one line for each text, whatever line breaks it holds.
class CConsoleSpeech final : public ISpeechOutput {
public:
    void Speak(std::string_view text) override {
        if (text.empty()) return;
        const std::string line = OneLine(text);
        std::fwrite(line.data(), 1, line.size(), stdout);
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

struct LogFile {
    std::FILE* file = nullptr;
    ~LogFile() {
        if (file != nullptr) std::fclose(file);
    }
};

// Words from standard input, each one whole; also wakes for a termination signal and for
// the controller's events (a playback ending) while no key comes.
class CKeyReader {
public:
    explicit CKeyReader(int signalFd) : signalFd_(signalFd) {}

    enum class Wake { Word, Signal, Tick, End };
    Wake Next(std::string& word) {
        for (;;) {
            if (TakeWord(word)) return Wake::Word;
            if (ended_) {
                if (!pending_.empty()) {
                    word = std::move(pending_);
                    pending_.clear();
                    return Wake::Word;
                }
                return Wake::End;
            }
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
            const int ready = ::poll(fds, signalFd_ >= 0 ? 2 : 1, 50);
            if (ready < 0 && errno != EINTR) return Wake::End;
            if (signalFd_ >= 0 && (fds[1].revents & POLLIN) != 0) return Wake::Signal;
            if (ready <= 0) return Wake::Tick;
            if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && errno == EINTR) continue;
                ended_ = true;
                continue;
            }
            buffer_.append(buffer, static_cast<size_t>(got));
        }
    }

private:
    bool TakeWord(std::string& word) {
        const auto isBlank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
        for (size_t at = 0; at < buffer_.size(); ++at) {
            if (!isBlank(buffer_[at])) {
                pending_ += buffer_[at];
                continue;
            }
            buffer_.erase(0, at + 1);
            if (pending_.empty()) return TakeWord(word);
            word = std::move(pending_);
            pending_.clear();
            return true;
        }
        buffer_.clear();
        return false;
    }

    int signalFd_;
    std::string buffer_;
    std::string pending_;
    bool ended_ = false;
};

}  // namespace

int ConsoleCommand(const std::string& programFolderOption, const std::string& midiLogPath,
                   const std::string& songFile) {
    std::string programFolder = programFolderOption.empty() ? DefaultProgramFolder() : programFolderOption;
    if (Status made = EnsureFolder(programFolder); !made) {
        std::fprintf(stderr, "tonkura: cannot create the program folder %s: %s\n", programFolder.c_str(),
                     made.report().Line().c_str());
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

    frontend::CTerminationSignals signals;
    CConsoleWindow window;
    CConsoleSpeech speech;
    // No farewell wait: the text is on the screen at once. Message boxes are lines too.
    frontend::CProgram program(frontend::ProgramSetup{programFolder, window, &speech, log.file, {},
                                                      [](std::function<void()> task) { task(); }, false,
                                                      frontend::ShippedDataFolder(), songFile, {}});
    CGuideDlg& guide = program.Guide();
    if (!program.Start(signals.ReadFd())) {
        program.Finish(ShutdownKind::Signal);
        return 0;
    }

    // Keys from a file come faster than anyone types: they wait for the synth so each one
    // sounds, as it does for a person at the keyboard.
    if (::isatty(STDIN_FILENO) == 0) {
        program.WaitForPort();
        guide.DrainEvents();
    }
    CKeyReader keys(signals.ReadFd());
    ShutdownKind ending = ShutdownKind::Farewell;
    std::string word;
    while (!window.Closed()) {
        const CKeyReader::Wake wake = keys.Next(word);
        if (wake == CKeyReader::Wake::End) break;
        if (wake == CKeyReader::Wake::Signal) {
            ending = ShutdownKind::Signal;
            break;
        }
        if (wake == CKeyReader::Wake::Word) {
            // What other threads posted meanwhile (the synth being ready) comes before the key.
            guide.DrainEvents();
            const std::optional<KeyStroke> key = ParseKeyStroke(word);
            if (!key) {
                std::fprintf(stderr, "tonkura: no key is named %s\n", word.c_str());
            } else if (window.IsStatusKey(*key)) {
                guide.PostEvent({ControllerEventKind::HotKey, 0, 0});
            } else {
                guide.HandleKey(key->virtualKey, key->ctrl, key->shift, key->alt);
            }
        }
        guide.DrainEvents();
    }
    // The end of the input is not the user leaving: an export asked for is finished and
    // said before the farewell. Only this text loop waits, never the window.
    if (ending == ShutdownKind::Farewell && !window.Closed()) {
        if (CMidiExport* exporting = guide.Export(); exporting != nullptr) {
            exporting->EndPauses();
            while (exporting->Running()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                guide.DrainEvents();
            }
            guide.DrainEvents();
        }
    }
    program.Finish(ending);
    return 0;
}

}  // namespace tonkura::cli
