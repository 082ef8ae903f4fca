#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CCommandRegistry.h"
#include "app/Commands.h"
#include "app/ControllerEvents.h"
#include "app/IGuidePorts.h"
#include "app/IWindow.h"
#include "app/Settings.h"
#include "app/modes/CKeyModeStack.h"
#include "song/CSongData.h"
#include "speech/CMixerUty.h"

namespace tonkura {

class CSharedText;
class CMidiExport;
class CPlayback;
class IArranger;
class ISongPlayer;
struct MusicXmlFiles;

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
    // What arranges a song into a MIDI file and what plays that file; none: the playback
    // keys say that they cannot be used yet.
    IArranger* arranger = nullptr;
    ISongPlayer* player = nullptr;
    // What reads and writes MusicXML scores; none: the score keys say that they cannot be
    // used yet.
    const MusicXmlFiles* musicXml = nullptr;
};

// How the program ends: the exit command says goodbye and waits for it to be heard; a
// signal from the system (a session ending) ends at once. Both write the settings.
enum class ShutdownKind { Farewell, Signal };

// The controller of the whole program: it owns the song, the shortcut table, the settings
// and the error channel; it starts up, shuts down, speaks, and hands keys to the mode on
// top of its key-mode stack, which runs commands through the command registry. The
// commands themselves live in app/commands, one file per group. No toolkit: the window,
// the voice and the sounds are interfaces. Everything runs on the window thread except
// PostEvent.
class CGuideDlg {
public:
    explicit CGuideDlg(GuideDlgSetup setup);
    ~CGuideDlg();
    CGuideDlg(const CGuideDlg&) = delete;
    CGuideDlg& operator=(const CGuideDlg&) = delete;

    // Start-up: settings, shortcut table, status hot key, a new song and the greeting.
    void Initialize();
    // Playback stopped, setup.ini written; the farewell waits only when the user asked to
    // end. Runs once; later calls do nothing.
    void Shutdown(ShutdownKind kind = ShutdownKind::Farewell);
    [[nodiscard]] bool ShutDown() const { return shutDown_; }

    // One key press with the modifier states; virtualKey is a Windows virtual-key code.
    // True when the key was taken by a command or a mode (the program swallows every key).
    bool HandleKey(uint32_t virtualKey, bool ctrl, bool shift, bool alt);

    // Any thread: queue a window message for the window thread.
    void PostEvent(const ControllerEvent& event) { events_.Post(event); }
    void SetEventNotifier(std::function<void()> notify) { events_.SetNotifier(std::move(notify)); }
    // Window thread: handle every queued event in order.
    void DrainEvents();
    // What runs for an event kind that the controller does not handle itself.
    void SetEventHandler(ControllerEventKind kind, std::function<void(const ControllerEvent&)> handler);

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
    // While a toolkit chooser or box is open keys are only spoken and go on to it.
    void SetPassThrough(bool on);

    // Sends the song's melody and accompaniment instruments to the guide-sound channels; for
    // a guide-sound output opened after start-up (a synth that loads while the greeting plays).
    void SendInstruments();

    // The one way the program talks. Returns the length + 1 of a non-empty text, else 0.
    size_t SpeakText(std::string_view text, bool show = true);
    void RepeatLast() { SpeakText(std::string(lastText_), true); }

    // Runs a command by id as the key dispatch does (ids without a handler do nothing).
    void RunCommand(uint32_t commandId) { registry_.Run(commandId); }

    // --- what the command groups work with
    [[nodiscard]] CCommandRegistry& Registry() { return registry_; }
    [[nodiscard]] CKeyModeStack& Modes() { return modes_; }
    [[nodiscard]] IWindow& Window() { return window_; }
    [[nodiscard]] ISpeechOutput& Speech() { return speech_; }
    [[nodiscard]] IGuideSoundOutput& Sounds() { return sounds_; }
    [[nodiscard]] GuideSettings& MutableSettings() { return settings_; }
    void ApplySoundSettings();
    // A new empty song in the first style, with the greeting that names it.
    void NewSong(int beats);
    // The spoken guide: 0 the status key, 1..8 the guide commands.
    void ShowStatus(int kind);
    // Speaks the row under the input position and sounds its cell and chord.
    void ReadPosition();
    // What the note, rest and cursor keys answer: the position read, or in the notes-only
    // mode its guide sounds alone.
    void AnswerPosition();
    void SetRow(int row) { row_ = row; }
    void SetRange(int start, int end) {
        rangeStart_ = start;
        rangeEnd_ = end;
    }
    [[nodiscard]] int CurrentMeasure() const;

    // --- state, for the window and for tests
    [[nodiscard]] const std::string& LastText() const { return lastText_; }
    [[nodiscard]] const std::string& StatusKeyName() const { return statusKeyName_; }
    [[nodiscard]] std::optional<uint32_t> StatusHotKey() const { return statusHotKey_; }
    [[nodiscard]] bool Initialized() const { return initialized_; }
    [[nodiscard]] const GuideSettings& Settings() const { return settings_; }
    [[nodiscard]] const std::vector<ShortcutEntry>& Shortcuts() const { return shortcuts_; }
    [[nodiscard]] CSongData& Song() { return song_; }
    [[nodiscard]] const CSongData& Song() const { return song_; }
    [[nodiscard]] int CurrentRow() const { return row_; }
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] std::string RowText(int row) const;
    [[nodiscard]] int RangeStart() const { return rangeStart_; }
    [[nodiscard]] int RangeEnd() const { return rangeEnd_; }
    [[nodiscard]] bool MenuMode() const;
    // The file an overwrite save writes to: empty for a song that has no file of its own yet
    // (a new or imported one) or that came from the song library, which is never written over.
    [[nodiscard]] const std::string& CurrentSongPath() const { return songPath_; }
    [[nodiscard]] bool SongFromLibrary() const { return songFromLibrary_; }
    [[nodiscard]] const std::string& ProgramFolder() const { return programFolder_; }
    [[nodiscard]] CPlayback* Playback() { return playback_.get(); }
    // The MIDI export; none without an arranger.
    [[nodiscard]] CMidiExport* Export() { return export_.get(); }
    [[nodiscard]] const MusicXmlFiles* MusicXml() const { return musicXml_; }

    // --- songs in and out
    // The song becomes the current one at row 0, its instruments sent to the guide sounds.
    // It has no file of its own until it is saved.
    void ReplaceSong(CSongData song);
    void SetCurrentSongPath(std::string path) {
        songPath_ = std::move(path);
        songFromLibrary_ = false;
    }
    // Opens the song file as the current song and says so by its title; false, with the
    // reason spoken, when it cannot be opened, and the song stays as it was.
    bool OpenSongPath(const std::string& path);

private:
    // start-up pieces
    void LoadSettings();
    void LoadShortcutFile();
    [[nodiscard]] std::string DuplicateText() const;
    void RegisterStatusHotKey();
    void CheckConflictsAndUnassigned(const std::string& duplicates);
    void FillSettingsControls();
    void AppendGroupGuide(uint32_t groupCode, std::string& text) const;

    IWindow& window_;
    ISpeechOutput& speech_;
    IGuideSoundOutput& sounds_;
    std::string programFolder_;
    std::string documentsFolder_;
    std::function<void(std::chrono::milliseconds)> sleep_;
    const MusicXmlFiles* musicXml_;
    std::optional<CMixerUty> mixerCheck_;

    CEventQueue events_;
    std::map<ControllerEventKind, std::function<void(const ControllerEvent&)>> eventHandlers_;
    std::unique_ptr<CSharedText> errors_;
    GuideSettings settings_;
    // Written back at shutdown once read at start-up.
    bool settingsLoaded_ = false;
    std::vector<ShortcutEntry> shortcuts_;
    CCommandRegistry registry_;
    CKeyModeStack modes_;
    std::unique_ptr<CPlayback> playback_;
    std::unique_ptr<CMidiExport> export_;
    CSongData song_;
    int row_ = 0;
    int rangeStart_ = -1;
    int rangeEnd_ = -1;
    std::string lastText_;
    std::string statusKeyName_;
    std::optional<uint32_t> statusHotKey_;
    std::string songPath_;
    bool songFromLibrary_ = false;
    bool initialized_ = false;
    bool shutDown_ = false;
};

}  // namespace tonkura
