#pragma once

#include <string>
#include <vector>

#include "app/modes/IKeyMode.h"

namespace tonkura {

class CGuideDlg;

// The spoken MusicXML chooser, the MIDI chooser's sibling: Up and Down step through the
// folder's scores (wrapping), Enter makes a song of the selected one, Esc cancels. Other
// keys are taken and do nothing. A score has no channels: its first part is the melody.
class CScoreChooserMode final : public IKeyMode {
public:
    CScoreChooserMode(CGuideDlg& guide, std::string folder, std::vector<std::string> names);
    void Open();
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

private:
    [[nodiscard]] std::string Selection() const;

    CGuideDlg& guide_;
    std::string folder_;
    std::vector<std::string> names_;
    size_t index_ = 0;
};

}  // namespace tonkura
