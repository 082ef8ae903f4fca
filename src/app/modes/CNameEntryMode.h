#pragma once

#include <string>
#include <string_view>

#include "app/modes/IKeyMode.h"

namespace tonkura {

class CGuideDlg;

// A file name typed a letter at a time, each letter spoken: letters (always upper case)
// and digits only, at most kMaxNameLength of them. Enter saves the song (or exports the
// MIDI file, the MusicXML lead sheet or the braille music) under the name in the data folder; an existing file is replaced only with
// Ctrl+Enter. Esc cancels.
class CNameEntryMode final : public IKeyMode {
public:
    enum class Kind { Song, Midi, MusicXml, Braille };
    static constexpr size_t kMaxNameLength = 64;

    CNameEntryMode(CGuideDlg& guide, std::string folder, Kind kind);
    // Says what to type, after the preface (why a name is asked for) when there is one.
    void Open(std::string_view preface = {});
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

    [[nodiscard]] const std::string& Name() const { return name_; }

private:
    void Finish(CKeyModeStack& modes, bool overwrite);

    CGuideDlg& guide_;
    std::string folder_;
    Kind kind_;
    std::string name_;
};

}  // namespace tonkura
