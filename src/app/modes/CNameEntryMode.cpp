#include "app/modes/CNameEntryMode.h"

#include <filesystem>
#include <system_error>

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/commands/FileActions.h"
#include "app/modes/CKeyModeStack.h"
#include "common/Files.h"

namespace tonkura {

CNameEntryMode::CNameEntryMode(CGuideDlg& guide, std::string folder, Kind kind)
    : guide_(guide), folder_(std::move(folder)), kind_(kind) {}

void CNameEntryMode::Open(std::string_view preface) {
    guide_.SpeakText(std::string(preface) + folder_ +
                     "のフォルダにファイルを保存します。アルファベットと数字でファイル名を入力しエンターを押してください。"
                     "漢字やカナは使用できません。拡張子の入力は必要ありません。");
}

bool CNameEntryMode::OnKey(const KeyPress& key, CKeyModeStack& modes) {
    const uint32_t k = key.virtualKey;
    const bool letter = k >= 'A' && k <= 'Z';
    const bool digit = k >= '0' && k <= '9';
    if ((letter || digit) && !key.ctrl && !key.alt) {
        if (name_.size() >= kMaxNameLength) {
            guide_.SpeakText("ファイル名は64文字までです。");
            return true;
        }
        // Virtual-key codes of letters are the upper-case letters, with or without Shift.
        name_ += static_cast<char>(k);
        guide_.SpeakText(std::string(1, static_cast<char>(k)));
        return true;
    }
    switch (k) {
        case vk::kBack:
            if (!name_.empty()) name_.pop_back();
            guide_.SpeakText("");
            return true;
        case vk::kReturn: Finish(modes, key.ctrl); return true;
        case vk::kEscape:
            modes.Pop();
            guide_.SpeakText("保存をキャンセルしました。");
            return true;
        default: guide_.SpeakText(""); return true;
    }
}

void CNameEntryMode::Finish(CKeyModeStack& modes, bool overwrite) {
    // A file named only by its extension would be hidden and overwritten by the next
    // empty name: refused.
    if (name_.empty()) {
        guide_.SpeakText("ファイル名が入力されていません。アルファベットと数字でファイル名を入力してください。");
        return;
    }
    const char* extension = kind_ == Kind::Song       ? ".mwd"
                            : kind_ == Kind::Midi     ? ".mid"
                            : kind_ == Kind::MusicXml ? ".musicxml"
                                                      : ".brf";
    const std::string path = JoinPath(folder_, name_ + extension);
    // Any entry of that name counts, even one that cannot be read.
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !overwrite) {
        guide_.SpeakText("同じ名前のファイルがあります。上書きするには、コントロール　エンターを押してください。");
        return;
    }
    const std::string name = name_;
    modes.Pop();
    if (kind_ == Kind::Song) {
        if (SaveSongTo(guide_, path, name)) guide_.SpeakText(name + "を保存しました。");
    } else if (kind_ == Kind::MusicXml) {
        // Written at once: a lead sheet is made in no time, unlike an arrangement.
        ExportMusicXmlTo(guide_, path, name);
    } else if (kind_ == Kind::Braille) {
        ExportBrailleTo(guide_, path, name);
    } else {
        guide_.SpeakText("ファイルを作成します。");
        ExportSongTo(guide_, path);
    }
}

}  // namespace tonkura
