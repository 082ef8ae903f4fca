#include "app/CGuideDlg.h"

#include <algorithm>

#include "app/KeyNames.h"
#include "app/TextJoin.h"
#include "common/CPersistentBlock.h"
#include "common/Files.h"
#include "common/GeneralErrors.h"
#include "speech/CSharedText.h"
#include "styles/StyleNames.h"

namespace tonkura {
namespace {

constexpr std::string_view kShortcutFileName = "shortcut.dat";
constexpr std::string_view kSettingsFileName = "setup.ini";
constexpr std::string_view kNotYet = "この機能はまだ使えません。";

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

bool Matches(const ShortcutEntry& entry, uint32_t virtualKey, bool ctrl, bool shift, bool alt) {
    return entry.virtualKey == virtualKey && entry.ctrl == (ctrl ? 1u : 0u) && entry.shift == (shift ? 1u : 0u) &&
           entry.alt == (alt ? 1u : 0u);
}

}  // namespace

CGuideDlg::CGuideDlg(GuideDlgSetup setup)
    : window_(setup.window),
      speech_(setup.speech),
      sounds_(setup.sounds),
      programFolder_(std::move(setup.programFolder)),
      documentsFolder_(std::move(setup.documentsFolder)),
      sleep_(std::move(setup.sleep)) {
    if (setup.mixer != nullptr) mixerCheck_.emplace(*setup.mixer);
    // From here on every module's reports are spoken.
    errors_ = std::make_unique<CSharedText>([this] { events_.Post({ControllerEventKind::SharedText, 0, 0}); });
}

CGuideDlg::~CGuideDlg() { Shutdown(); }

// ---------------------------------------------------------------- start-up and shutdown

void CGuideDlg::Initialize() {
    initialized_ = false;
    menu_ = MenuState{};
    rangeStart_ = rangeEnd_ = -1;
    lastText_.clear();

    window_.SetVoiceItems(speech_.VoiceNames(), static_cast<int>(speech_.SelectedVoice().value_or(0)));
    window_.SetFormatItems(speech_.FormatNames(), static_cast<int>(speech_.SelectedFormat().value_or(0)));
    LoadSettings();

    shortcuts_ = BuiltInShortcuts();
    LoadShortcutFile(true);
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
    const SettingsBytes defaultBytes = EncodeSettings(defaults);
    settingsFile_ = std::make_unique<CPersistentBlock>(JoinPath(programFolder_, kSettingsFileName), settingsBytes_,
                                                       defaultBytes);
    settings_ = DecodeSettings(settingsBytes_, defaults);
    settings_.speechRate = std::clamp(settings_.speechRate, -10, 10);
    settings_.speechVolume = std::clamp(settings_.speechVolume, 0, 100);
    // The stored voice settings are what the user chose last time: apply them now.
    speech_.SetRate(settings_.speechRate);
    speech_.SetVolume(settings_.speechVolume);
    window_.SetRate(settings_.speechRate);
    window_.SetVolume(settings_.speechVolume);
    window_.SetShortcutFile(settings_.shortcutFile);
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

void CGuideDlg::LoadShortcutFile(bool atStartUp) {
    (void)atStartUp;
    const std::string& path = settings_.shortcutFile;
    if (FileExists(path)) {
        Result<FileBytes> file = ReadFileUpTo(path, 4 + kShortcutRecordSize * kMaxShortcutEntries);
        if (file) {
            shortcuts_ = DecodeShortcutFile(file.value().bytes);
            return;
        }
    }
    // A file that cannot be read keeps the live table, which becomes the program folder's
    // shortcut.dat, unless that file exists: the user's own table there is never replaced.
    const std::string defaultPath = JoinPath(programFolder_, kShortcutFileName);
    if (FileExists(defaultPath)) {
        ReportGeneral(kGeneFileNotFound);
        return;
    }
    (void)WriteFileAtomically(defaultPath, EncodeShortcutFile(shortcuts_));
}

std::string CGuideDlg::DuplicateText() const {
    std::string text;
    for (size_t i = 0; i < shortcuts_.size(); ++i) {
        for (size_t j = i + 1; j < shortcuts_.size(); ++j) {
            const ShortcutEntry& a = shortcuts_[i];
            const ShortcutEntry& b = shortcuts_[j];
            if (a.virtualKey != b.virtualKey || a.ctrl != b.ctrl || a.shift != b.shift || a.alt != b.alt) continue;
            text += "ショートカットの重複 " + std::to_string(a.ctrl) + " " + std::to_string(a.alt) + " " +
                    std::to_string(a.shift) + " " + SpokenKeyName(a.virtualKey) + " (" +
                    std::to_string(a.virtualKey) + ")。";
        }
    }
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

void CGuideDlg::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    SpeakText("プログラムを終了します。");
    if (sleep_) sleep_(std::chrono::milliseconds(3000));
    if (settingsFile_) {
        settingsBytes_ = EncodeSettings(settings_);
        settingsFile_.reset();  // writes setup.ini
    }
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

void CGuideDlg::DrainEvents() {
    while (std::optional<ControllerEvent> event = events_.Take()) {
        switch (event->kind) {
            case ControllerEventKind::SharedText:
                if (std::optional<std::string> text = errors_->Fetch(); text && !text->empty()) SpeakText(*text);
                break;
            case ControllerEventKind::HotKey:
                if (event->wParam == 0) ShowStatus(0);
                break;
            case ControllerEventKind::MidiSaved: SpeakText("MIDIファイルを保存しました。"); break;
            case ControllerEventKind::ChordAudition: sounds_.PlayChord(event->wParam, event->lParam == 1); break;
            case ControllerEventKind::ComposeDone:
            case ControllerEventKind::PlayEnded: break;  // nothing is arranged or played yet
        }
    }
}

// ---------------------------------------------------------------- keys

bool CGuideDlg::HandleKey(uint32_t virtualKey, bool ctrl, bool shift, bool alt) {
    if (passThrough_) {
        SpeakText(SpokenKeyName(virtualKey));
        return false;
    }
    if (virtualKey == vk::kMenu && alt && !ctrl && !shift) {
        ToggleMenu();
        return true;
    }
    if (menu_.on && alt) menu_.on = false;
    if (!menu_.on) return Dispatch(virtualKey, ctrl, shift, alt);
    if (virtualKey == vk::kEscape) {
        SpeakText("");
        menu_.on = false;
        return true;
    }
    if (MenuKey(virtualKey)) menu_.on = false;
    return true;
}

bool CGuideDlg::Dispatch(uint32_t virtualKey, bool ctrl, bool shift, bool alt) {
    for (const ShortcutEntry& entry : shortcuts_) {
        if (Matches(entry, virtualKey, ctrl, shift, alt)) {
            RunCommand(entry.commandId);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- guides and the menu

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

void CGuideDlg::ToggleMenu() {
    menu_.on = !menu_.on;
    menu_.group = 1;
    SpeakText(kCommandGroups[1].name);
    RebuildMenuItems();
}

void CGuideDlg::RebuildMenuItems() {
    menu_.items.clear();
    const uint32_t code = kCommandGroups[static_cast<size_t>(menu_.group)].code;
    for (const CommandInfo& info : CommandTable()) {
        if (info.groupCode == code) menu_.items.push_back(&info);
    }
    menu_.item = -1;
}

void CGuideDlg::ReadMenuItem() {
    const CommandInfo& info = *menu_.items[static_cast<size_t>(menu_.item)];
    std::string text = info.description;
    for (const ShortcutEntry& entry : shortcuts_) {
        if (entry.commandId != info.commandId) continue;
        if (entry.shift != 0) text += " シフト";
        if (entry.ctrl != 0) text += " コントロール";
        if (entry.alt != 0) text += " アルト";
        text += Join(" ", MenuKeyName(entry.virtualKey));
    }
    SpeakText(text);
}

bool CGuideDlg::MenuKey(uint32_t virtualKey) {
    const int count = static_cast<int>(menu_.items.size());
    switch (virtualKey) {
        case vk::kLeft:
        case vk::kRight:
            menu_.group += virtualKey == vk::kLeft ? -1 : 1;
            if (menu_.group < 1) menu_.group = 8;
            if (menu_.group > 8) menu_.group = 1;
            SpeakText(kCommandGroups[static_cast<size_t>(menu_.group)].name);
            RebuildMenuItems();
            return false;
        case vk::kUp:
            if (count == 0) return false;
            menu_.item = menu_.item - 1 < 0 ? count - 1 : menu_.item - 1;
            ReadMenuItem();
            return false;
        case vk::kDown:
            if (count == 0) return false;
            menu_.item = menu_.item + 1 >= count ? 0 : menu_.item + 1;
            ReadMenuItem();
            return false;
        case vk::kReturn:
            if (count == 0) return false;
            if (menu_.item < 0) {
                menu_.item = 0;
                ReadMenuItem();
                return false;
            }
            RunCommand(menu_.items[static_cast<size_t>(menu_.item)]->commandId);
            return true;
        default: return false;
    }
}

// ---------------------------------------------------------------- commands

void CGuideDlg::RunCommand(uint32_t id) {
    static constexpr std::array<double, 6> kLengths = {0.5, 1.0, 1.5, 2.0, 3.0, 4.0};
    static constexpr std::array<int, 9> kQualityOfCommand = {0, 1, 2, 3, 4, 6, 13, 7, 8};
    if (id >= 1 && id <= 8) return ShowStatus(static_cast<int>(id));
    if (id >= 1281 && id <= 1300) return EnterPitch(55 + static_cast<int>(id - 1281));
    if (id >= 1313 && id <= 1332) return EnterPitch(67 + static_cast<int>(id - 1313));
    if (id >= 1361 && id <= 1366) return EnterLength(kLengths[id - 1361], 1);
    if (id >= 1377 && id <= 1382) return EnterLength(kLengths[id - 1377], 2);
    if (id >= 1537 && id <= 1548) return ChangeChord(static_cast<int>(id - 1537), -1, 0);
    if (id >= 1553 && id <= 1561) return ChangeChord(-1, kQualityOfCommand[id - 1553], 0);
    switch (id) {
        case 9: window_.Close(); return;
        case 257: NewSong(4); return;
        case 338: NewSong(3); return;
        case 258: case 259: case 260: case 261: case 266: case 337: case 262: case 263:
        case 264: case 265: case 267: case 268:
        case 513: case 514: case 515: case 516: case 517: case 518: case 519: case 520:
            NotYet();
            return;
        case 769: ReadPosition(); return;
        case 770: Move(0, 1); return;
        case 771: Move(0, -1); return;
        case 774: Move(1, 1); return;
        case 775: Move(1, -1); return;
        case 776: Move(2, 1); return;
        case 777: Move(2, -1); return;
        case 778: Move(3, 1); return;
        case 779: Move(3, -1); return;
        case 780: Move(4, 1); return;
        case 781: Move(4, -1); return;
        case 772: Move(5, 0); return;
        case 773: Move(6, 0); return;
        case 785: ChangeDrumSound(true, 1); return;
        case 786: ChangeDrumSound(true, -1); return;
        case 787: ChangeDrumSound(false, 1); return;
        case 788: ChangeDrumSound(false, -1); return;
        case 1025: SongInfo(); return;
        case 1026: SpeakText(song_.lyricsText(), song_.attributes().showLyricsText == 1); return;
        case 1027: ChangeTempo(-1); return;  // named "up", lowers the tempo: kept as users know it
        case 1028: ChangeTempo(1); return;
        case 1345: EnterPitch(CELL_REST); return;
        case 1562: ChangeChord(-1, -1, 1); return;
        case 1563: ChangeChord(-1, -1, -1); return;
        case 1569: ChangeChordDelay(1); return;
        case 1570: ChangeChordDelay(-1); return;
        case 1793: InsertMeasure(); return;
        case 1794: DeleteMeasure(); return;
        case 1795: MarkRange(true); return;
        case 1796: MarkRange(false); return;
        case 1798: CopyRange(false); return;
        case 1801: CopyRange(true); return;
        case 1799: MoveRange(false); return;
        case 1802: MoveRange(true); return;
        case 1800: DeleteRange(); return;
        case 2049: SpeakText(""); return;
        case 2056: RepeatLast(); return;
        case 2050: NextVoice(); return;
        case 2051: StepRate(-1); return;
        case 2052: StepRate(1); return;
        case 2054: StepVolume(-1); return;
        case 2055: StepVolume(1); return;
        case 2053: NextReadingMode(); return;
        default: return;
    }
}

void CGuideDlg::NotYet() { SpeakText(kNotYet); }

void CGuideDlg::NewSong(int beats) {
    const std::string greeting = std::string(StyleName(0, 1)) + "の音楽スタイルで新しく" +
                                 (beats == 3 ? "３" : "４") + "拍子の曲を作成しました。現在の状態を知るには、" +
                                 statusKeyName_ + "を押してください。";
    SpeakText(greeting);
    (void)song_.Reset(4, beats, 0);
    SongAttributes& attributes = song_.attributes();
    attributes.category = 0;
    attributes.style = 1;
    attributes.tempo = 120;
    attributes.songInstrument = kFirstStyleInstruments.melody;
    attributes.soloInstrument = kFirstStyleInstruments.melody;
    attributes.accompanimentInstrument = kFirstStyleInstruments.accompaniment;
    attributes.subAccompanimentInstrument = kFirstStyleInstruments.subAccompaniment;
    row_ = 0;
}

void CGuideDlg::ChangeTempo(int step) {
    int32_t& tempo = song_.attributes().tempo;
    tempo = std::clamp(tempo + step, 30, 210);
    SpeakText("テンポ「" + std::to_string(tempo) + "BPM」");
}

void CGuideDlg::SongInfo() {
    const SongAttributes& attributes = song_.attributes();
    const std::string title = attributes.title.empty() ? "名称未設定" : attributes.title;
    SpeakText("タイトル「" + title + "」拍子「よんぶんの" + std::to_string(song_.beatsPerMeasure()) + "」テンポ「" +
              std::to_string(attributes.tempo) + "BPM」小節数「" + std::to_string(song_.measureCount()) + "」");
}

void CGuideDlg::ChangeDrumSound(bool rest, int step) {
    int32_t& value = rest ? settings_.restSound : settings_.beatSound;
    value = std::clamp(value + step, kMinDrumNote, kMaxDrumNote);
    if (rest) {
        window_.SetRestSoundItems(DrumSoundItems(), value);
    } else {
        window_.SetBeatSoundItems(DrumSoundItems(), value);
    }
    ApplySoundSettings();
    SpeakText(DrumSoundName(value));
    sounds_.PlayDrum(value);
}

void CGuideDlg::StepRate(int step) {
    settings_.speechRate = std::clamp(settings_.speechRate + step, -10, 10);
    window_.SetRate(settings_.speechRate);
    speech_.SetRate(settings_.speechRate);
    SpeakText(step < 0 ? "読み上げ速度を遅くしました。" : "読み上げ速度を速くしました。");
}

void CGuideDlg::StepVolume(int step) {
    settings_.speechVolume = std::clamp(settings_.speechVolume + step, 0, 100);
    window_.SetVolume(settings_.speechVolume);
    speech_.SetVolume(settings_.speechVolume);
    SpeakText(step < 0 ? "読み上げ音量を小さくしました。" : "読み上げ音量を大きくしました。");
}

void CGuideDlg::NextVoice() {
    const std::vector<std::string> names = speech_.VoiceNames();
    if (names.empty()) {
        SpeakText("選べるボイスがありません。");
        return;
    }
    const size_t next = speech_.SelectedVoice() ? (*speech_.SelectedVoice() + 1) % names.size() : 0;
    speech_.SelectVoice(next);
    window_.SetVoiceItems(names, static_cast<int>(next));
    SpeakText(names[next] + "に変更しました。");
}

void CGuideDlg::NextReadingMode() {
    settings_.readingMode = settings_.readingMode == 0 ? 1 : 0;
    window_.SetReadingModeItems(ReadingModeItems(), static_cast<int>(settings_.readingMode));
    SpeakText("読み上げ方法を変更しました。");
}

// ---------------------------------------------------------------- settings controls

void CGuideDlg::OnVoiceChosen(size_t index) { speech_.SelectVoice(index); }
void CGuideDlg::OnFormatChosen(size_t index) { speech_.SelectFormat(index); }

void CGuideDlg::OnRateChanged(int rate) {
    settings_.speechRate = std::clamp(rate, -10, 10);
    speech_.SetRate(settings_.speechRate);
}

void CGuideDlg::OnVolumeChanged(int volume) {
    settings_.speechVolume = std::clamp(volume, 0, 100);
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
    // Kept for the next start too: a folder chosen once should not need choosing again.
    settings_.dataFolder = path;
    window_.SetDataFolder(path);
}

void CGuideDlg::OnShortcutFileChosen(const std::string& path) {
    settings_.shortcutFile = path;
    window_.SetShortcutFile(path);
    LoadShortcutFile(false);
}

}  // namespace tonkura
