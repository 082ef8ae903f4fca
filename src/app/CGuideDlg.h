#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/ControllerEvents.h"
#include "app/IGuidePorts.h"
#include "app/IWindow.h"
#include "app/Settings.h"
#include "song/CSongData.h"
#include "speech/CMixerUty.h"

namespace tonkura {

class CSharedText;
class CPersistentBlock;

// What the controller is built with. The references must outlive it.
struct GuideDlgSetup {
    IWindow& window;
    ISpeechOutput& speech;
    IGuideSoundOutput& sounds;
    std::string programFolder;     // setup.ini, shortcut.dat, temp.mid, Archive/
    std::string documentsFolder;   // the default data folder
    // Waits on the window thread (the farewell); empty: no wait.
    std::function<void(std::chrono::milliseconds)> sleep;
    // The system's volume controls, checked by the status key; none: no check.
    IMixer* mixer = nullptr;
};

// The controller of the whole program: it owns the song, the shortcut table, the settings
// and the error channel, runs every command and answers through SpeakText. No toolkit: the
// window, the voice and the sounds are interfaces. Everything runs on the window thread
// except PostEvent.
class CGuideDlg {
public:
    explicit CGuideDlg(GuideDlgSetup setup);
    ~CGuideDlg();
    CGuideDlg(const CGuideDlg&) = delete;
    CGuideDlg& operator=(const CGuideDlg&) = delete;

    // Start-up: settings, shortcut table, status hot key, a new song and the greeting.
    void Initialize();
    // The farewell, then setup.ini is written. Runs once; later calls do nothing.
    void Shutdown();

    // One key press with the modifier states; virtualKey is a Windows virtual-key code.
    // True when the key was taken by a command or a mode (the program swallows every key).
    bool HandleKey(uint32_t virtualKey, bool ctrl, bool shift, bool alt);

    // Any thread: queue a window message for the window thread.
    void PostEvent(const ControllerEvent& event) { events_.Post(event); }
    void SetEventNotifier(std::function<void()> notify) { events_.SetNotifier(std::move(notify)); }
    // Window thread: handle every queued event in order.
    void DrainEvents();

    // Settings controls changed by the user.
    void OnVoiceChosen(size_t index);
    void OnFormatChosen(size_t index);
    void OnRateChanged(int rate);
    void OnVolumeChanged(int volume);
    void OnReadingModeChosen(int mode);
    void OnRestSoundChosen(int note);
    void OnBeatSoundChosen(int note);
    void OnChordDelayEdited(int delayInMs);
    void OnDataFolderChosen(const std::string& path);
    void OnShortcutFileChosen(const std::string& path);
    // While the folder browser is open keys are only spoken and go on to it.
    void SetPassThrough(bool on) { passThrough_ = on; }

    // Sends the song's melody and accompaniment instruments to the guide-sound channels; for
    // a guide-sound output opened after start-up (a synth that loads while the greeting plays).
    void SendInstruments();

    // The one way the program talks. Returns the length + 1 of a non-empty text, else 0.
    size_t SpeakText(std::string_view text, bool show = true);
    void RepeatLast() { SpeakText(std::string(lastText_), true); }

    // --- state, for the window and for tests
    [[nodiscard]] const std::string& LastText() const { return lastText_; }
    [[nodiscard]] const std::string& StatusKeyName() const { return statusKeyName_; }
    [[nodiscard]] std::optional<uint32_t> StatusHotKey() const { return statusHotKey_; }
    [[nodiscard]] bool Initialized() const { return initialized_; }
    [[nodiscard]] const GuideSettings& Settings() const { return settings_; }
    [[nodiscard]] const std::vector<ShortcutEntry>& Shortcuts() const { return shortcuts_; }
    [[nodiscard]] CSongData& Song() { return song_; }
    [[nodiscard]] int CurrentRow() const { return row_; }
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] std::string RowText(int row);
    [[nodiscard]] int RangeStart() const { return rangeStart_; }
    [[nodiscard]] int RangeEnd() const { return rangeEnd_; }
    [[nodiscard]] bool MenuMode() const { return menu_.on; }
    [[nodiscard]] const std::string& CurrentSongPath() const { return songPath_; }

    // Runs a command by id as the key dispatch does (ids without an action do nothing).
    void RunCommand(uint32_t commandId);

private:
    struct MenuState {
        bool on = false;
        int group = 1;
        int item = -1;
        std::vector<const CommandInfo*> items;
    };

    // start-up pieces
    void LoadSettings();
    void LoadShortcutFile(bool atStartUp);
    [[nodiscard]] std::string DuplicateText() const;
    void RegisterStatusHotKey();
    void CheckConflictsAndUnassigned(const std::string& duplicates);
    void FillSettingsControls();

    // guides and the menu
    void ShowStatus(int kind);
    void AppendGroupGuide(uint32_t groupCode, std::string& text) const;
    void ToggleMenu();
    bool MenuKey(uint32_t virtualKey);
    void RebuildMenuItems();
    void ReadMenuItem();
    bool Dispatch(uint32_t virtualKey, bool ctrl, bool shift, bool alt);

    // navigation
    void ReadPosition();
    void Move(int kind, int step);
    [[nodiscard]] std::string ChordSpokenName(int beat) const;

    // entry and editing
    void NewSong(int beats);
    void EnterPitch(int note);
    void EnterLength(double lengthInEighths, int factor);
    void ChangeChord(int rootIndex, int qualityIndex, int qualityStep);
    void ChangeChordDelay(int step);
    void InsertMeasure();
    void DeleteMeasure();
    void MarkRange(bool start);
    void CopyRange(bool toEnd);
    void MoveRange(bool toEnd);
    void DeleteRange();
    [[nodiscard]] int CurrentMeasure() const;
    [[nodiscard]] bool RangeIsSet() const;

    // song attribute, sound and speech commands
    void ChangeTempo(int step);
    void SongInfo();
    void ChangeDrumSound(bool rest, int step);
    void StepRate(int step);
    void StepVolume(int step);
    void NextVoice();
    void NextReadingMode();
    void NotYet();
    void ApplySoundSettings();

    IWindow& window_;
    ISpeechOutput& speech_;
    IGuideSoundOutput& sounds_;
    std::string programFolder_;
    std::string documentsFolder_;
    std::function<void(std::chrono::milliseconds)> sleep_;
    std::optional<CMixerUty> mixerCheck_;

    CEventQueue events_;
    std::unique_ptr<CSharedText> errors_;
    GuideSettings settings_;
    std::array<uint8_t, kSettingsFileSize> settingsBytes_{};
    std::unique_ptr<CPersistentBlock> settingsFile_;
    std::vector<ShortcutEntry> shortcuts_;
    CSongData song_;
    int row_ = 0;
    int rangeStart_ = -1;
    int rangeEnd_ = -1;
    MenuState menu_;
    std::string lastText_;
    std::string statusKeyName_;
    std::optional<uint32_t> statusHotKey_;
    std::string songPath_;
    bool passThrough_ = false;
    bool initialized_ = false;
    bool shutDown_ = false;
};

}  // namespace tonkura
