#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/modes/IKeyMode.h"

namespace tonkura {

class CGuideDlg;

// The spoken MIDI chooser: Up and Down step through the folder's MIDI files, Left and
// Right through channels 1..16 (both wrapping), Enter imports the channel as the melody,
// Esc cancels. Other keys are taken and do nothing. Each file is looked at when it is
// selected: the chooser names the channels that hold notes, starts on the one proposed as
// the melody and refuses a channel without notes.
class CMidiChooserMode final : public IKeyMode {
public:
    CMidiChooserMode(CGuideDlg& guide, std::string folder, std::vector<std::string> names);
    void Open();
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

private:
    void SpeakSelection(bool fileChanged);
    void LookAtSelectedFile();
    [[nodiscard]] std::string Selection() const;
    [[nodiscard]] std::string FileSummary() const;
    [[nodiscard]] bool ChannelWithoutNotes() const;

    CGuideDlg& guide_;
    std::string folder_;
    std::vector<std::string> names_;
    size_t index_ = 0;
    int channel_ = 0;
    // Notes per channel of the selected file; unknown when it cannot be imported (Enter
    // then says why).
    bool known_ = false;
    std::array<int32_t, 16> notes_{};
    int proposed_ = 0;
};

}  // namespace tonkura
