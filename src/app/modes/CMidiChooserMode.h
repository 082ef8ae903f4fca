#pragma once

#include <string>
#include <vector>

#include "app/modes/IKeyMode.h"

namespace tonkura {

class CGuideDlg;

// The spoken MIDI chooser: Up and Down step through the folder's MIDI files, Left and
// Right through channels 1..16 (both wrapping), Enter imports the channel as the melody,
// Esc cancels. Other keys are taken and do nothing.
class CMidiChooserMode final : public IKeyMode {
public:
    CMidiChooserMode(CGuideDlg& guide, std::string folder, std::vector<std::string> names);
    void Open();
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

private:
    void SpeakSelection();

    CGuideDlg& guide_;
    std::string folder_;
    std::vector<std::string> names_;
    size_t index_ = 0;
    int channel_ = 0;
};

}  // namespace tonkura
