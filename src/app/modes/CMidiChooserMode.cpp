/*
 * Lets the user pick a MIDI file and a channel by ear. OnKey changes index_ or channel_; a new
 * file is first examined by LookAtSelectedFile, which refreshes the note counts and the proposed
 * channel, and only then is the selection spoken. Enter passes the path and channel to
 * ImportMidiChannel. The list of names must not be empty, since it is indexed and used as a
 * divisor without a check.
 */
#include "app/modes/CMidiChooserMode.h"

#include <algorithm>

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/commands/FileActions.h"
#include "app/modes/CKeyModeStack.h"
#include "common/Files.h"
#include "import/CImportSource.h"

namespace tonkura {

namespace {
constexpr int kChannels = 16;

// The chooser only looks: the reasons a file cannot be imported are said on Enter.
class CDiscardingSink final : public IReportSink {
public:
    void Deliver(const Report&) override {}
};
}  // namespace

CMidiChooserMode::CMidiChooserMode(CGuideDlg& guide, std::string folder, std::vector<std::string> names)
    : guide_(guide), folder_(std::move(folder)), names_(std::move(names)) {}

void CMidiChooserMode::Open() {
    LookAtSelectedFile();
    guide_.SpeakText(FileNameOfPath(folder_) + "のフォルダの中にあるミディファイルを読み込みます。現在" + Selection() +
                     FileSummary() +
                     "選択を変更するには上下カーソルキーを押してください。"
                     "読み込むにはエンターを押してください。");
}

void CMidiChooserMode::LookAtSelectedFile() {
    CDiscardingSink quiet;
    Result<std::shared_ptr<const CImportSource>> source = CImportSource::Open(JoinPath(folder_, names_[index_]), quiet);
    known_ = static_cast<bool>(source);
    // On failure notes_, proposed_ and channel_ keep the values of an earlier file, so the first
    // two may be read only while known_ is true.
    if (!known_) return;
    const auto counts = source.value()->NotesPerChannel();
    std::copy(counts.begin(), counts.end(), notes_.begin());
    proposed_ = source.value()->ProposedMelodyChannel();
    // A proposal outside 0 to 15 leaves the current channel selected. Channels are counted from 0
    // here and spoken from 1.
    if (proposed_ >= 0 && proposed_ < kChannels) channel_ = proposed_;
}

std::string CMidiChooserMode::Selection() const {
    return "「" + names_[index_] + "」のチャネル" + std::to_string(channel_ + 1) + "が選択されています。";
}

std::string CMidiChooserMode::FileSummary() const {
    if (!known_) return {};
    std::string channels;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (notes_[static_cast<size_t>(channel)] == 0) continue;
        if (!channels.empty()) channels += "、";
        channels += std::to_string(channel + 1);
    }
    return "音符のあるチャネルは" + channels + "です。メロディの候補はチャネル" + std::to_string(proposed_ + 1) + "です。";
}

// False for a file that could not be opened, so Enter goes on to the import, which can report the
// reason, instead of stopping at the notes check.
bool CMidiChooserMode::ChannelWithoutNotes() const { return known_ && notes_[static_cast<size_t>(channel_)] == 0; }

void CMidiChooserMode::SpeakSelection(bool fileChanged) {
    if (fileChanged) {
        guide_.SpeakText(Selection() + FileSummary());
    } else {
        guide_.SpeakText(Selection() + (ChannelWithoutNotes() ? "このチャネルには音符がありません。" : ""));
    }
}

bool CMidiChooserMode::OnKey(const KeyPress& key, CKeyModeStack& modes) {
    const size_t count = names_.size();
    bool fileChanged = false;
    switch (key.virtualKey) {
        case vk::kUp:
            index_ = (index_ + 1) % count;
            fileChanged = true;
            break;
        case vk::kDown:
            // index_ is unsigned, so count is added before subtracting: with three files, index 0
            // becomes (0 + 3 - 1) % 3 = 2.
            index_ = (index_ + count - 1) % count;
            fileChanged = true;
            break;
        case vk::kLeft: channel_ = (channel_ + kChannels - 1) % kChannels; break;
        case vk::kRight: channel_ = (channel_ + 1) % kChannels; break;
        case vk::kReturn: {
            if (ChannelWithoutNotes()) {
                // A song of rests is no melody: the chooser stays for another channel.
                guide_.SpeakText("チャネル" + std::to_string(channel_ + 1) + "には音符がないため、読み込めません。");
                return true;
            }
            const std::string path = JoinPath(folder_, names_[index_]);
            const int channel = channel_;
            // The chooser leaves the stack before the import starts, so whatever the import does
            // with the modes acts on the one below.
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
    // Must precede the speech, which would otherwise describe the previous file's notes; it may
    // also move the channel.
    if (fileChanged) LookAtSelectedFile();
    SpeakSelection(fileChanged);
    return true;
}

}  // namespace tonkura
