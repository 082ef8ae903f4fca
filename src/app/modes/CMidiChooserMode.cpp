#include "app/modes/CMidiChooserMode.h"

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/commands/FileActions.h"
#include "app/modes/CKeyModeStack.h"
#include "common/Files.h"

namespace tonkura {

namespace {
constexpr int kChannels = 16;
}  // namespace

CMidiChooserMode::CMidiChooserMode(CGuideDlg& guide, std::string folder, std::vector<std::string> names)
    : guide_(guide), folder_(std::move(folder)), names_(std::move(names)) {}

void CMidiChooserMode::Open() {
    guide_.SpeakText(FileNameOfPath(folder_) + "のフォルダの中にあるミディファイルを読み込みます。現在「" + names_[0] +
                     "」のチャネル" + std::to_string(channel_ + 1) +
                     "が選択されています。選択を変更するには上下カーソルキーを押してください。"
                     "読み込むにはエンターを押してください。");
}

void CMidiChooserMode::SpeakSelection() {
    guide_.SpeakText("「" + names_[index_] + "」のチャネル" + std::to_string(channel_ + 1) + "が選択されています。");
}

bool CMidiChooserMode::OnKey(const KeyPress& key, CKeyModeStack& modes) {
    const size_t count = names_.size();
    switch (key.virtualKey) {
        case vk::kUp: index_ = (index_ + 1) % count; break;
        case vk::kDown: index_ = (index_ + count - 1) % count; break;
        case vk::kLeft: channel_ = (channel_ + kChannels - 1) % kChannels; break;
        case vk::kRight: channel_ = (channel_ + 1) % kChannels; break;
        case vk::kReturn: {
            const std::string path = JoinPath(folder_, names_[index_]);
            const int channel = channel_;
            modes.Pop();
            ImportMidiChannel(guide_, path, channel);
            return true;
        }
        case vk::kEscape:
            modes.Pop();
            guide_.SpeakText("読み込みをキャンセルしました。");
            return true;
        default: return true;
    }
    SpeakSelection();
    return true;
}

}  // namespace tonkura
