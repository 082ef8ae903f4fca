/*
 * Lets the user pick a song file by ear and opens it through the guide. Open speaks the first
 * entry, OnKey turns the arrows into Step calls, and Enter or Esc pops the mode. In library mode
 * names and fame come from each file's summary, read from disk whenever needed and not kept. The
 * list must not be empty, since Open reads entry 0 and Step divides by the count.
 */
#include "app/modes/CSongChooserMode.h"

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/modes/CKeyModeStack.h"
#include "common/Files.h"
#include "song/SongLibrary.h"

namespace tonkura {

CSongChooserMode::CSongChooserMode(CGuideDlg& guide, std::string folder, std::vector<std::string> names, bool library)
    : guide_(guide), folder_(std::move(folder)), names_(std::move(names)), library_(library) {}

void CSongChooserMode::Open() {
    // Both sentences name entry 0, which is the selection only until the first step, so Open
    // belongs right after construction.
    if (library_) {
        guide_.SpeakText("ライブラリからMWDファイルを読み込みます。現在「" + Label(0) +
                         "」が選択されています。選択を変更するには上下カーソルキーを押してください。"
                         "有名な曲だけに絞るには、シフトと上下カーソルキーを押してください。"
                         "読み込むにはエンターを押してください。");
    } else {
        guide_.SpeakText(FileNameOfPath(folder_) + "のフォルダの中にあるMWDファイルを読み込みます。現在「" + Label(0) +
                         "」が選択されています。選択を変更するには上下カーソルキーを押してください。"
                         "読み込むにはエンターを押してください。");
    }
}

std::string CSongChooserMode::Label(size_t index) const {
    if (!library_) return names_[index];
    // Read as the user steps onto it, so a large library opens at once.
    const Result<SongSummary> summary = ReadSongSummary(JoinPath(folder_, names_[index]));
    // An empty title would leave nothing to hear, so it falls back to the file name just as a
    // failed read does.
    if (!summary || summary.value().title.empty()) return names_[index];
    return summary.value().title;
}

// Outside the library, or when the summary cannot be read, an entry counts as not famous.
bool CSongChooserMode::Famous(size_t index) const {
    if (!library_) return false;
    const Result<SongSummary> summary = ReadSongSummary(JoinPath(folder_, names_[index]));
    return summary && summary.value().famous;
}

void CSongChooserMode::Step(int step, bool famousOnly) {
    const size_t count = names_.size();
    const size_t start = index_;
    // Moves at least once, then with famousOnly goes on until a famous entry or a full circle.
    // From 1 of 4 with only 3 famous, Up passes 2 and stops at 3; with no other famous entry it
    // returns to 1 and speaks that again. The start test comes first, so the starting file is not
    // read for its fame.
    do {
        index_ = step > 0 ? (index_ + 1) % count : (index_ + count - 1) % count;
    } while (famousOnly && index_ != start && !Famous(index_));
    guide_.SpeakText("「" + Label(index_) + "」が選択されています。");
}

bool CSongChooserMode::OnKey(const KeyPress& key, CKeyModeStack& modes) {
    switch (key.virtualKey) {
        case vk::kUp: Step(1, key.shift); return true;
        case vk::kDown: Step(-1, key.shift); return true;
        case vk::kReturn: {
            const std::string path = JoinPath(folder_, names_[index_]);
            modes.Pop();
            (void)guide_.OpenSongPath(path);
            return true;
        }
        case vk::kEscape:
            modes.Pop();
            guide_.SpeakText("読み込みをキャンセルしました。");
            return true;
        default: return true;
    }
}

}  // namespace tonkura
