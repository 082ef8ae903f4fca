/*
 * Stands in for the dialog's speech, sound and window so that tests can drive the real controller
 * by key names and read back what it did. The fixture owns these doubles and a temporary program
 * folder, passes them to the dialog, and drains its events after start-up and after each key, so
 * results can be checked straight away. The dialog can be rebuilt on the same folder to test what
 * survives a restart.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/playback/IArranger.h"
#include "app/playback/ISongPlayer.h"
#include "MusicXmlTable.h"
#include "support/FakeSpeech.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {

class CRecordingSpeech final : public ISpeechOutput {
public:
    // Stores a copy, because the view need not outlive the call.
    void Speak(std::string_view text) override { spoken.emplace_back(text); }
    [[nodiscard]] std::vector<std::string> VoiceNames() const override { return voices; }
    [[nodiscard]] std::optional<size_t> SelectedVoice() const override { return selectedVoice; }
    void SelectVoice(size_t index) override { selectedVoice = index; }
    // Offers no output formats, and so none is ever selected.
    [[nodiscard]] std::vector<std::string> FormatNames() const override { return {}; }
    [[nodiscard]] std::optional<size_t> SelectedFormat() const override { return std::nullopt; }
    void SelectFormat(size_t) override {}
    [[nodiscard]] int Rate() const override { return rate; }
    [[nodiscard]] int Volume() const override { return volume; }
    void SetRate(int value) override { rate = value; }
    void SetVolume(int value) override { volume = value; }

    std::vector<std::string> spoken;
    // Empty unless a test fills it in.
    std::vector<std::string> voices;
    std::optional<size_t> selectedVoice;
    int rate = 3;
    int volume = 80;
};

// Every call as a short line: "cell 60 0 0 2", "chord 00040700 soft", "beep 880", ...
class CRecordingSounds final : public IGuideSoundOutput {
public:
    void SetSettings(int restSound, int beatSound, int chordDelayInMs) override {
        calls.push_back("settings " + std::to_string(restSound) + " " + std::to_string(beatSound) + " " +
                        std::to_string(chordDelayInMs));
    }
    void AuditionCell(int32_t value, int eighth, int cell, double lengthInEighths, int32_t) override {
        // std::to_string writes a double with six decimals, so a length of 2 is recorded as
        // 2.000000. The last argument is not recorded.
        calls.push_back("cell " + std::to_string(value) + " " + std::to_string(eighth) + " " + std::to_string(cell) +
                        " " + std::to_string(lengthInEighths));
    }
    void PlayChord(uint32_t packedTones, bool soft) override {
        char text[32];
        // Eight hexadecimal digits with leading zeros, so equal chords give equal lines; the
        // longest line takes 19 characters and fits the buffer.
        std::snprintf(text, sizeof text, "chord %08X %s", packedTones, soft ? "soft" : "full");
        calls.emplace_back(text);
    }
    void ProgramChange(int program, int channel) override {
        calls.push_back("program " + std::to_string(program) + " " + std::to_string(channel));
    }
    void PlayDrum(int note) override { calls.push_back("drum " + std::to_string(note)); }
    void AuditionInstrument(int program, int channel) override {
        calls.push_back("instrument " + std::to_string(program) + " " + std::to_string(channel));
    }
    // The frequency is cut to a whole number, 880.6 becoming 880, and the duration is left out.
    void Beep(double frequency, int) override { calls.push_back("beep " + std::to_string(static_cast<int>(frequency))); }
    void Suspend() override { calls.emplace_back("suspend"); }
    void Resume() override { calls.emplace_back("resume"); }

    std::vector<std::string> calls;
};

// Notes what the controller sets and, for most setters, passes the call on to the base class so
// that the panel's own state stays in step. The guide's content, closing the panel keys, messages
// and closing the window are only noted.
class CRecordingWindow final : public CPanelWindow {
public:
    void SetGuideContent(std::string_view text) override { guideContent = text; }
    void SetGuideShortcut(std::string_view text) override {
        guideShortcut = text;
        CPanelWindow::SetGuideShortcut(text);
    }
    void SetRate(int value) override {
        rate = value;
        CPanelWindow::SetRate(value);
    }
    void SetVolume(int value) override {
        volume = value;
        CPanelWindow::SetVolume(value);
    }
    void SetDataFolder(std::string_view path) override {
        dataFolder = path;
        CPanelWindow::SetDataFolder(path);
    }
    void SetShortcutFile(std::string_view path) override {
        shortcutFile = path;
        CPanelWindow::SetShortcutFile(path);
    }
    void SetChordDelay(int value) override {
        chordDelay = value;
        CPanelWindow::SetChordDelay(value);
    }
    void SetReadingModeItems(const std::vector<ComboItem>& items, int selected) override {
        readingMode = selected;
        CPanelWindow::SetReadingModeItems(items, selected);
    }
    void SetRestSoundItems(const std::vector<ComboItem>& items, int selected) override {
        // Only the number of items is kept, beside the selected index.
        restSoundCount = items.size();
        restSound = selected;
        CPanelWindow::SetRestSoundItems(items, selected);
    }
    void SetBeatSoundItems(const std::vector<ComboItem>& items, int selected) override {
        beatSound = selected;
        CPanelWindow::SetBeatSoundItems(items, selected);
    }
    std::optional<PanelAnswer> OpenPanelKeys() override {
        // Set before the base class is asked, so it is true even if that gives no answer.
        panelOpen = true;
        return CPanelWindow::OpenPanelKeys();
    }
    void ClosePanelKeys() override { panelOpen = false; }
    [[nodiscard]] bool IsActive() const override { return active; }
    // Refuses a key only if a taken one matches in the key and all three modifiers: with Ctrl+F1
    // taken, F1 alone is still accepted.
    bool RegisterHotKey(int id, uint32_t virtualKey, bool ctrl, bool shift, bool alt) override {
        for (const KeyStroke& taken : takenKeys) {
            if (taken.virtualKey == virtualKey && taken.ctrl == ctrl && taken.shift == shift && taken.alt == alt) {
                return false;
            }
        }
        // Only the key registered under id 0 is remembered, and a refused one leaves the old value
        // in place.
        if (id == 0) statusKey = virtualKey;
        return true;
    }
    void UnregisterHotKey(int) override {}
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void Close() override { closed = true; }

    std::string guideContent, guideShortcut, dataFolder, shortcutFile;
    // The value -1 means not set yet, which tells a missing call from a selection of index 0.
    int rate = 0, volume = 0, chordDelay = -1, readingMode = -1, restSound = -1, beatSound = -1;
    size_t restSoundCount = 0;
    bool active = true;
    bool closed = false;
    bool panelOpen = false;  // the settings panel has the keys
    uint32_t statusKey = 0;
    // Start-up has already run when a test body begins, so keys added there affect start-up
    // registration only after Restart.
    std::vector<KeyStroke> takenKeys;  // keys other software holds
    std::vector<std::string> messages;   // message boxes, in order
};

// A controller on a fresh program folder, driven by key names.
class CGuideFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // The dialog goes first: fixtures derived from this one own the arrangers it uses.
    void TearDown() override { guide.reset(); }

    // The arranger and player pointers are passed on here, so a derived fixture must set them
    // before its base SetUp runs or call Restart afterwards.
    void Start() {
        guide = std::make_unique<CGuideDlg>(
            GuideDlgSetup{window, speech, sounds, folder.Path(), folder.Path() + "/documents", {}, &mixer, arranger, player,
                          &LinkedMusicXmlFiles()});
        guide->Initialize();
        // Handles what initialising has queued, so a test begins with an idle dialog.
        guide->DrainEvents();
    }
    void Restart() {
        // The old dialog goes before the records are cleared, so whatever it says or plays while
        // closing is dropped and only the new start is recorded. The folder, window and mixer keep
        // their state.
        guide.reset();
        speech.spoken.clear();
        sounds.calls.clear();
        Start();
    }

    // Presses each key of a blank-separated list and handles the events that follow.
    void Press(const std::string& keys) {
        size_t at = 0;
        while (at < keys.size()) {
            // Without another blank the search gives the largest size, and the minimum turns that
            // into the end of the text. Two blanks in a row give an empty name, which is skipped.
            const size_t end = std::min(keys.find(' ', at), keys.size());
            const std::string name = keys.substr(at, end - at);
            at = end + 1;
            if (name.empty()) continue;
            const std::optional<KeyStroke> key = ParseKeyStroke(name);
            // An unknown key name ends only this helper, not the test that called it; the keys
            // before it have already been handled.
            ASSERT_TRUE(key) << name;
            guide->HandleKey(key->virtualKey, key->ctrl, key->shift, key->alt);
            // Drained for each key, so the next key meets the state the last one led to.
            guide->DrainEvents();
        }
    }
    // Gives an empty text when nothing has been spoken, so it can be compared without a check.
    [[nodiscard]] std::string Last() const { return speech.spoken.empty() ? std::string() : speech.spoken.back(); }
    // Looks through all that was spoken since the last Restart or clearing, not just the latest
    // text, and matches any part of it.
    [[nodiscard]] bool Said(std::string_view part) const {
        for (const std::string& text : speech.spoken) {
            if (text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    CTemporaryFolder folder;
    CRecordingWindow window;
    CRecordingSpeech speech;
    CRecordingSounds sounds;
    CFakeMixer mixer;  // open, with no controls: everything audible
    IArranger* arranger = nullptr;  // none: the play keys are not there yet
    ISongPlayer* player = nullptr;
    // Declared last and so destroyed first, while the doubles it was given still exist.
    std::unique_ptr<CGuideDlg> guide;
};

}  // namespace tonkura::test
