/*
 * Offers a folder's MusicXML files by voice and hands the chosen one to the import. Open speaks
 * the folder, the first selection and the keys; OnKey then moves index_ and speaks the new
 * selection until Enter or Esc pops the mode.
 */
#include "app/modes/CScoreChooserMode.h"

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/commands/FileActions.h"
#include "app/modes/CKeyModeStack.h"
#include "common/Files.h"

namespace tonkura {

// The list must hold at least one name: Selection indexes it and OnKey divides by its size.
CScoreChooserMode::CScoreChooserMode(CGuideDlg& guide, std::string folder, std::vector<std::string> names)
    : guide_(guide), folder_(std::move(folder)), names_(std::move(names)) {}

void CScoreChooserMode::Open() {
    guide_.SpeakText(FileNameOfPath(folder_) + "のフォルダの中にあるMusicXMLファイルを読み込みます。現在" + Selection() +
                     "選択を変更するには上下カーソルキーを押してください。"
                     "読み込むにはエンターを押してください。");
}

std::string CScoreChooserMode::Selection() const { return "「" + names_[index_] + "」が選択されています。"; }

bool CScoreChooserMode::OnKey(const KeyPress& key, CKeyModeStack& modes) {
    const size_t count = names_.size();
    switch (key.virtualKey) {
        // Up goes forward in the list and Down back; adding count before subtracting keeps the
        // unsigned index from passing below zero, so with 3 names Down from 0 gives 2.
        case vk::kUp: index_ = (index_ + 1) % count; break;
        case vk::kDown: index_ = (index_ + count - 1) % count; break;
        case vk::kReturn: {
            const std::string path = JoinPath(folder_, names_[index_]);
            // The chooser leaves the stack before the import starts, so this pop cannot remove a
            // mode the import pushes.
            modes.Pop();
            ImportMusicXmlScore(guide_, path);
            return true;
        }
        case vk::kEscape:
            modes.Pop();
            guide_.SpeakText("読み込みをキャンセルしました。");
            return true;
        default: return true;
    }
    guide_.SpeakText(Selection());
    return true;
}

}  // namespace tonkura
