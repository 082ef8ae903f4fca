#include "app/CGuideDlg.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "app/KeyNames.h"
#include "app/ScreenReaderKeys.h"
#include "app/TextJoin.h"
#include "app/commands/CommandGroups.h"
#include "app/commands/FileActions.h"
#include "app/commands/Position.h"
#include "app/CMidiExport.h"
#include "app/modes/CMenuMode.h"
#include "app/modes/CNormalMode.h"
#include "app/modes/CPanelMode.h"
#include "app/modes/CPassThroughMode.h"
#include "app/playback/CPlayback.h"
#include "common/Files.h"
#include "common/GeneralErrors.h"
#include "speech/CSharedText.h"
#include "song/SongFile.h"
#include "styles/StyleInstruments.h"
#include "styles/StyleNames.h"

namespace tonkura {
namespace {

constexpr std::string_view kShortcutFileName = "shortcut.dat";
constexpr std::string_view kSettingsFileName = "setup.ini";
// The duplicate warning names this many keys at most, however long the file.
constexpr size_t kDuplicatesNamed = 3;
// A voice stored quieter than this would leave a user who cannot see no way back.
constexpr int kLeastStartSpeechVolume = 10;

// The group whose guide each guide command reads.
uint32_t GuideGroupOfCommand(uint32_t commandId) {
    switch (commandId) {
        case 1: return 0x10000002;
        case 2: return 0x10000004;
        case 3: return 0x10000006;
        case 4: return 0x10000007;
        case 5: return 0x10000005;
        case 6: return 0x10000009;
        case 7: return 0x10000003;
        case 8: return 0x10000008;
        default: return 0;
    }
}

std::string ModifierWords(const ShortcutEntry& entry) {
    std::string words;
    if (entry.ctrl != 0) words += "コントロール ";
    if (entry.alt != 0) words += "アルト ";
    if (entry.shift != 0) words += "シフト ";
    return words;
}

uint64_t KeyOf(const ShortcutEntry& entry) {
    return uint64_t{entry.virtualKey} << 32 | uint64_t{entry.ctrl != 0} << 2 | uint64_t{entry.shift != 0} << 1 |
           uint64_t{entry.alt != 0};
}

// A file failure as one report on the error channel: what could not be done to which file,
// then why.
Report FileFailure(const std::string& headline, const Report& reason) {
    return Report{reason.tag, reason.code, FailureSentence(headline, reason)};
}

}  // namespace

CGuideDlg::CGuideDlg(GuideDlgSetup setup)
    : window_(setup.window),
      speech_(setup.speech),
      sounds_(setup.sounds),
      programFolder_(std::move(setup.programFolder)),
      documentsFolder_(std::move(setup.documentsFolder)),
      sleep_(std::move(setup.sleep)),
      musicXml_(setup.musicXml),
      modes_(std::make_unique<CNormalMode>(*this)) {
    if (setup.mixer != nullptr) mixerCheck_.emplace(*setup.mixer);
    // From here on every module's reports are spoken.
    errors_ = std::make_unique<CSharedText>([this] { events_.Post({ControllerEventKind::SharedText, 0, 0}); });
    RegisterGuideCommands(registry_, *this);
    RegisterFileCommands(registry_, *this);
    RegisterNavigationCommands(registry_, *this);
    RegisterEditingCommands(registry_, *this);
    RegisterChordCommands(registry_, *this);
    RegisterMeasureCommands(registry_, *this);
    RegisterSongCommands(registry_, *this);
    RegisterSpeechCommands(registry_, *this);
    RegisterStyleCommands(registry_, *this);
    RegisterPanelCommands(registry_, *this);
    if (setup.arranger != nullptr && setup.player != nullptr) {
        playback_ = std::make_unique<CPlayback>(*this, *setup.arranger, *setup.player);
    }
    RegisterPlaybackCommands(registry_, *this, playback_.get());
    if (setup.arranger != nullptr) export_ = std::make_unique<CMidiExport>(*this, *setup.arranger);
}

CGuideDlg::~CGuideDlg() { Shutdown(); }

// ---------------------------------------------------------------- start-up and shutdown

void CGuideDlg::Initialize() {
    initialized_ = false;
    modes_.PopAll<IKeyMode>();
    rangeStart_ = rangeEnd_ = -1;
    lastText_.clear();

    // The voices are the engine's, whether or not a sound device is there to hear them.
    window_.SetVoiceItems(speech_.VoiceNames(), static_cast<int>(speech_.SelectedVoice().value_or(0)));
    window_.SetFormatItems(speech_.FormatNames(), static_cast<int>(speech_.SelectedFormat().value_or(0)));
    LoadSettings();

    shortcuts_ = BuiltInShortcuts();
    LoadShortcutFile();
    const std::string duplicates = DuplicateText();

    RegisterStatusHotKey();
    NewSong(4);
    SendInstruments();

    window_.SetDataFolder(settings_.dataFolder);
    songPath_ = JoinPath(settings_.dataFolder, "tmp.mwd");
    FillSettingsControls();
    CheckConflictsAndUnassigned(duplicates);
    initialized_ = true;
}

void CGuideDlg::SendInstruments() {
    sounds_.ProgramChange(song_.attributes().songInstrument, 1);
    sounds_.ProgramChange(song_.attributes().accompanimentInstrument, 3);
}

void CGuideDlg::LoadSettings() {
    GuideSettings defaults;
    defaults.speechRate = speech_.Rate();
    defaults.speechVolume = speech_.Volume();
    defaults.dataFolder = documentsFolder_;
    defaults.shortcutFile = JoinPath(programFolder_, kShortcutFileName);
    const std::string path = JoinPath(programFolder_, kSettingsFileName);
    settings_ = defaults;
    if (FileExists(path)) {
        Result<FileBytes> file = ReadFileUpTo(path, kLargestSettingsFileSize);
        if (!file) {
            ReportError(FileFailure(path + "を読み込めませんでした。", file.report()));
        } else {
            // A short file keeps the defaults for the part it lacks.
            if (file.value().bytes.size() < kSettingsFileSize) ReportGeneral(kGeneDataTooLarge);
            settings_ = DecodeSettingsFile(file.value().bytes, defaults);
        }
    }
    settingsLoaded_ = true;
    const bool tooQuiet = settings_.speechVolume < kLeastStartSpeechVolume;
    if (tooQuiet) settings_.speechVolume = kLeastStartSpeechVolume;
    // The stored voice settings are what the user chose last time: apply them now.
    speech_.SetRate(settings_.speechRate);
    speech_.SetVolume(settings_.speechVolume);
    window_.SetRate(settings_.speechRate);
    window_.SetVolume(settings_.speechVolume);
    window_.SetShortcutFile(settings_.shortcutFile);
    if (tooQuiet) SpeakText("読み上げ音量が小さすぎたので、" + std::to_string(kLeastStartSpeechVolume) + "にしました。");
}

void CGuideDlg::FillSettingsControls() {
    window_.SetReadingModeItems(ReadingModeItems(), static_cast<int>(settings_.readingMode));
    window_.SetChordDelay(settings_.chordDelayInMs);
    window_.SetRestSoundItems(DrumSoundItems(), settings_.restSound);
    window_.SetBeatSoundItems(DrumSoundItems(), settings_.beatSound);
    ApplySoundSettings();
}

void CGuideDlg::ApplySoundSettings() {
    sounds_.SetSettings(settings_.restSound, settings_.beatSound, settings_.chordDelayInMs);
}

void CGuideDlg::LoadShortcutFile() {
    const std::string& path = settings_.shortcutFile;
    Report reason = GeneralReport(kGeneFileNotFound);
    if (FileExists(path)) {
        Result<FileBytes> file = ReadFileUpTo(path, 4 + kShortcutRecordSize * kMaxShortcutEntries);
        if (!file) reason = file.report();
        if (file) {
            std::vector<ShortcutEntry> entries = DecodeShortcutFile(file.value().bytes);
            if (std::none_of(entries.begin(), entries.end(), IsUsableShortcut)) {
                // A table with no working key would leave the user without even the exit key.
                ReportError(Report{"GENE", kGeneUnusableShortcutFile,
                                   Join(GeneralMessage(kGeneUnusableShortcutFile), " ", path)});
                shortcuts_ = BuiltInShortcuts();
                return;
            }
            // A file of an older version gains the keys added since, where the user left
            // their keys free; the file itself is not rewritten.
            MergeAddedDefaults(entries);
            shortcuts_ = std::move(entries);
            return;
        }
    }
    // A file that cannot be read keeps the live table, which becomes the program folder's
    // shortcut.dat, unless that file exists: the user's own table there is never replaced.
    const std::string defaultPath = JoinPath(programFolder_, kShortcutFileName);
    if (FileExists(defaultPath)) {
        ReportError(FileFailure(path + "を読み込めませんでした。", reason));
        return;
    }
    // The live table works without the file.
    if (Status written = WriteFileAtomically(defaultPath, EncodeShortcutFile(shortcuts_)); !written) {
        ReportError(FileFailure(defaultPath + "を保存できませんでした。", written.report()));
    }
}

std::string CGuideDlg::DuplicateText() const {
    // One pass: how many entries each key has, and the keys in the order they first repeat.
    std::unordered_map<uint64_t, uint32_t> counts;
    counts.reserve(shortcuts_.size());
    size_t taken = 0;
    std::vector<const ShortcutEntry*> named;
    for (const ShortcutEntry& entry : shortcuts_) {
        if (++counts[KeyOf(entry)] != 2) continue;
        ++taken;
        if (named.size() < kDuplicatesNamed) named.push_back(&entry);
    }
    if (taken == 0) return {};
    std::string text = "同じキーに２つ以上の機能が割り当てられています。" + std::to_string(taken) + "個のキー、";
    for (size_t i = 0; i < named.size(); ++i) {
        if (i > 0) text += "、";
        text += ModifierWords(*named[i]) + SpokenKeyName(named[i]->virtualKey);
    }
    text += taken > named.size() ? "などです。" : "です。";
    return text;
}

void CGuideDlg::RegisterStatusHotKey() {
    statusHotKey_.reset();
    for (uint32_t letter = 'A'; letter <= 0x5B; ++letter) {
        const bool taken = std::any_of(shortcuts_.begin(), shortcuts_.end(), [letter](const ShortcutEntry& e) {
            return e.virtualKey == letter && e.ctrl == 1 && e.alt == 1;
        });
        if (taken) continue;
        if (window_.RegisterHotKey(0, letter, true, false, true)) {
            statusHotKey_ = letter;
            break;
        }
    }
    statusKeyName_ = statusHotKey_ ? "アルト コントロール " + std::string(1, static_cast<char>(*statusHotKey_))
                                   : std::string("ステータスキーなし");
    window_.SetGuideShortcut(statusKeyName_);
}

void CGuideDlg::CheckConflictsAndUnassigned(const std::string& duplicates) {
    std::string conflicts;
    for (const ShortcutEntry& entry : shortcuts_) {
        if (!window_.RegisterHotKey(1, entry.virtualKey, entry.ctrl != 0, entry.shift != 0, entry.alt != 0)) {
            conflicts += ModifierWords(entry) + SpokenKeyName(entry.virtualKey) + " ";
        }
        window_.UnregisterHotKey(1);
    }
    if (!conflicts.empty()) conflicts += "のショートカットがほかのソフトと衝突しています。";
    std::string unassigned;
    for (const CommandInfo& info : CommandTable()) {
        if (info.commandId == 0) continue;
        const bool bound = std::any_of(shortcuts_.begin(), shortcuts_.end(),
                                       [&info](const ShortcutEntry& e) { return e.commandId == info.commandId; });
        if (!bound) unassigned += info.description + " ";
    }
    if (!unassigned.empty()) unassigned += "の機能にショートカットが割り当てられていません。";
    if (duplicates.empty() && conflicts.empty() && unassigned.empty()) return;
    SpeakText(duplicates + conflicts + unassigned + "現在の状態を知るには、" + statusKeyName_ + "を押してください。");
}

void CGuideDlg::Shutdown(ShutdownKind kind) {
    if (shutDown_) return;
    shutDown_ = true;
    if (playback_) playback_->Stop(false);
    if (export_) {
        // A file the user asked for is finished unless the session is ending; nothing here
        // waits for it: the export ends after the window has gone (see ~CMidiExport).
        if (kind == ShutdownKind::Signal) {
            export_->Stop();
        } else {
            export_->EndPauses();
        }
    }
    // The settings are kept before the farewell, so that a failure to keep them is heard
    // before it and a session killed while the farewell is said loses nothing.
    if (settingsLoaded_) {
        const std::string path = JoinPath(programFolder_, kSettingsFileName);
        if (Status written = WriteFileAtomically(path, EncodeSettingsFile(settings_)); !written) {
            ReportError(FileFailure(path + "を保存できませんでした。", written.report()));
        }
    }
    // Reports waiting now are said before the farewell; one arriving later (a device that
    // fails to open while the program ends) is no longer news and is not said after it.
    while (std::optional<std::string> text = errors_->Fetch()) {
        if (!text->empty()) SpeakText(*text);
    }
    SpeakText("プログラムを終了します。");
    if (kind == ShutdownKind::Farewell && sleep_) sleep_(std::chrono::milliseconds(3000));
    window_.UnregisterHotKey(0);
}

// ---------------------------------------------------------------- speech and events

size_t CGuideDlg::SpeakText(std::string_view text, bool show) {
    speech_.Speak(text);
    if (show) window_.SetGuideContent(text);
    if (text.empty()) return 0;
    lastText_.assign(text);
    return text.size() + 1;
}

void CGuideDlg::SetEventHandler(ControllerEventKind kind, std::function<void(const ControllerEvent&)> handler) {
    eventHandlers_[kind] = std::move(handler);
}

void CGuideDlg::DrainEvents() {
    while (std::optional<ControllerEvent> event = events_.Take()) {
        switch (event->kind) {
            case ControllerEventKind::SharedText:
                if (std::optional<std::string> text = errors_->Fetch(); text && !text->empty() && !shutDown_) {
                    SpeakText(*text);
                }
                break;
            case ControllerEventKind::HotKey:
                if (event->wParam == 0) ShowStatus(0);
                break;
            case ControllerEventKind::MidiSaved: SpeakText("MIDIファイルを保存しました。"); break;
            case ControllerEventKind::ChordAudition: sounds_.PlayChord(event->wParam, event->lParam == 1); break;
            default:
                if (const auto found = eventHandlers_.find(event->kind); found != eventHandlers_.end()) {
                    found->second(*event);
                }
                break;
        }
    }
}

// ---------------------------------------------------------------- keys

bool CGuideDlg::HandleKey(uint32_t virtualKey, bool ctrl, bool shift, bool alt) {
    return modes_.HandleKey(KeyPress{virtualKey, ctrl, shift, alt});
}

void CGuideDlg::SetPassThrough(bool on) {
    if (on) {
        modes_.Push(std::make_unique<CPassThroughMode>(*this));
    } else {
        modes_.PopAll<CPassThroughMode>();
    }
}

bool CGuideDlg::MenuMode() const { return modes_.TopAs<CMenuMode>() != nullptr; }

// ---------------------------------------------------------------- guides

void CGuideDlg::AppendGroupGuide(uint32_t groupCode, std::string& text) const {
    for (const ShortcutEntry& entry : shortcuts_) {
        const CommandInfo* info = FindCommand(entry.commandId);
        if (info == nullptr || info->groupCode != groupCode) continue;
        text += ModifierWords(entry) + SpokenKeyName(entry.virtualKey) + " " + info->description + " ";
    }
}

void CGuideDlg::ShowStatus(int kind) {
    std::string text;
    if (kind == 0) {
        if (window_.IsActive()) {
            AppendGroupGuide(kGuideGroup, text);
            if (mixerCheck_) {
                // Each box is read out before it appears: the user cannot see it.
                MixerCheck check = mixerCheck_->CheckMixer(std::move(text));
                for (const std::string& alert : check.alerts) {
                    SpeakText(alert);
                    window_.ShowMessage(alert);
                }
                text = std::move(check.statusText);
            }
        } else {
            text = "トンクラはアクティブではありません。";
        }
    } else {
        AppendGroupGuide(GuideGroupOfCommand(static_cast<uint32_t>(kind)), text);
    }
    SpeakText(text);
}

// ---------------------------------------------------------------- the song and the position

void CGuideDlg::NewSong(int beats) {
    const std::string greeting = std::string(StyleName(0, 1)) + "の音楽スタイルで新しく" +
                                 (beats == 3 ? "３" : "４") + "拍子の曲を作成しました。現在の状態を知るには、" +
                                 statusKeyName_ + "を押してください。";
    SpeakText(greeting);
    CSongData fresh;
    // Four measures of 3 or 4 beats in C always fit: the reset cannot fail here.
    if (!fresh.Reset(4, beats == 3 ? 3 : 4, 0)) return;
    SongAttributes& attributes = fresh.attributes();
    attributes.category = 0;
    attributes.style = 1;
    attributes.tempo = 120;
    attributes.songInstrument = kFirstStyleInstruments.melody;
    attributes.soloInstrument = kFirstStyleInstruments.melody;
    attributes.accompanimentInstrument = kFirstStyleInstruments.accompaniment;
    attributes.subAccompanimentInstrument = kFirstStyleInstruments.subAccompaniment;
    song_ = std::move(fresh);
    row_ = 0;
    // A new song never overwrites the file of the one before it.
    SetCurrentSongPath({});
}

void CGuideDlg::ReplaceSong(CSongData song) {
    song_ = std::move(song);
    row_ = 0;
    rangeStart_ = rangeEnd_ = -1;
    SetCurrentSongPath({});
    SendInstruments();
}

bool CGuideDlg::OpenSongPath(const std::string& path) {
    // Checked first: a missing file would otherwise open as a new empty song.
    if (!FileExists(path)) {
        SpeakText(FileNameOfPath(path) + "を読み込めませんでした。" + std::string(GeneralMessage(kGeneFileNotFound)));
        return false;
    }
    Result<CSongData> opened = OpenSongFile(path, 4, 4, 0);
    if (!opened) {
        SpeakText(FailureSentence(FileNameOfPath(path) + "を読み込めませんでした。", opened.report()));
        return false;
    }
    CSongData& song = opened.value();
    SongAttributes& a = song.attributes();
    const StyleInstruments instruments = StyleInstrumentsOf(a.category, a.style);
    if (a.songInstrument == 0 && a.soloInstrument == 0) {
        a.songInstrument = instruments.melody;
        a.soloInstrument = instruments.melody;
    }
    if (a.accompanimentInstrument == 0 && a.subAccompanimentInstrument == 0) {
        a.accompanimentInstrument = instruments.accompaniment;
        a.subAccompanimentInstrument = instruments.subAccompaniment;
    }
    const std::string spoken = SpokenSongName(song, path);
    ReplaceSong(std::move(song));
    if (IsSongLibraryPath(*this, path)) {
        songFromLibrary_ = true;
    } else {
        SetCurrentSongPath(path);
    }
    SpeakText(spoken + "を読み込みました。");
    return true;
}

int CGuideDlg::RowCount() const { return RowsOf(song_); }

int CGuideDlg::CurrentMeasure() const { return MeasureOfRow(song_, row_); }

std::string CGuideDlg::RowText(int row) const {
    return tonkura::RowText(song_, row, settings_.readingMode, settings_.pitchFirst);
}

void CGuideDlg::ReadPosition() {
    const int row = row_;
    std::string text = RowText(row);
    if (row == RowCount() - 1) text += "ここは、曲の末尾です。";
    SpeakText(text);
    AuditionRow(song_, row, sounds_);
}

void CGuideDlg::AnswerPosition() {
    if (settings_.notesOnly) {
        AuditionRow(song_, row_, sounds_);
        return;
    }
    ReadPosition();
}

// ---------------------------------------------------------------- settings controls

void CGuideDlg::OnVoiceChosen(size_t index) { speech_.SelectVoice(index); }
void CGuideDlg::OnFormatChosen(size_t index) { speech_.SelectFormat(index); }

void CGuideDlg::OnRateChanged(int rate) {
    settings_.speechRate = std::clamp(rate, kMinSpeechRate, kMaxSpeechRate);
    speech_.SetRate(settings_.speechRate);
}

void CGuideDlg::OnVolumeChanged(int volume) {
    settings_.speechVolume = std::clamp(volume, 0, kMaxSpeechVolume);
    speech_.SetVolume(settings_.speechVolume);
}

void CGuideDlg::OnReadingModeChosen(int mode) {
    if (mode == 0 || mode == 1) settings_.readingMode = static_cast<uint32_t>(mode);
}

void CGuideDlg::OnRestSoundChosen(int note) {
    if (note < kMinDrumNote || note > kMaxDrumNote) return;
    settings_.restSound = note;
    ApplySoundSettings();
}

void CGuideDlg::OnBeatSoundChosen(int note) {
    if (note < kMinDrumNote || note > kMaxDrumNote) return;
    settings_.beatSound = note;
    ApplySoundSettings();
}

void CGuideDlg::OnChordDelayEdited(int delayInMs) {
    if (!initialized_ || delayInMs < 0 || delayInMs > kMaxChordDelayInMs) return;
    settings_.chordDelayInMs = delayInMs;
    ApplySoundSettings();
}

void CGuideDlg::OnDataFolderChosen(const std::string& path) {
    // A folder whose files could not be named is refused whole, never cut to fit.
    if (Status length = CheckPathLength(JoinPath(path, "tmp.mwd")); !length) {
        SpeakText(FailureSentence("データフォルダを変更できませんでした。", length.report()));
        window_.SetDataFolder(settings_.dataFolder);
        return;
    }
    // Kept for the next start too: a folder chosen once should not need choosing again.
    settings_.dataFolder = path;
    window_.SetDataFolder(path);
}

void CGuideDlg::OnShortcutFileChosen(const std::string& path) {
    if (Status length = CheckPathLength(path); !length) {
        SpeakText(FailureSentence("ショートカットファイルを変更できませんでした。", length.report()));
        window_.SetShortcutFile(settings_.shortcutFile);
        return;
    }
    settings_.shortcutFile = path;
    window_.SetShortcutFile(path);
    LoadShortcutFile();
}

}  // namespace tonkura
