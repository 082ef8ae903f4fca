#pragma once

#include <string>
#include <vector>

#include "app/modes/IKeyMode.h"

namespace tonkura {

class CGuideDlg;

// The spoken song chooser: Up and Down step through the folder's song files (wrapping),
// Shift with them goes on to the next famous song of the library, Enter opens the file,
// Esc cancels. Other keys are taken and do nothing.
class CSongChooserMode final : public IKeyMode {
public:
    CSongChooserMode(CGuideDlg& guide, std::string folder, std::vector<std::string> names, bool library);
    // Speaks the opening sentence with the first entry.
    void Open();
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

    [[nodiscard]] size_t Selected() const { return index_; }

private:
    // The title (library) or file name of an entry; a library file that cannot be read is
    // named by its file name.
    [[nodiscard]] std::string Label(size_t index) const;
    [[nodiscard]] bool Famous(size_t index) const;
    void Step(int step, bool famousOnly);

    CGuideDlg& guide_;
    std::string folder_;
    std::vector<std::string> names_;
    bool library_;
    size_t index_ = 0;
};

}  // namespace tonkura
