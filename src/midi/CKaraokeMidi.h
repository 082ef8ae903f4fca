#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Status.h"
#include "midi/CMidiFormat0.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// Brings any Standard MIDI File of format 0 or 1 into one track; a karaoke file in the XF
// layout also keeps its lyrics ("XFKM") and information ("XFIH") chunks. Lyrics stored in
// Shift-JIS come out as UTF-8.
class CKaraokeMidi : public CMidiFormat0 {
public:
    CKaraokeMidi();

    // Loads the file and reads it. With isKaraoke given, a file that is not a karaoke file
    // is read without a report and isKaraoke comes back false; without it, such a file is
    // reported (XFDT 0x2F000001). True when the karaoke chunks were found.
    bool Load(const std::string& path, bool* isKaraoke);
    bool LoadBytes(std::span<const uint8_t> bytes, bool* isKaraoke);
    // Reads the bytes already loaded.
    bool ReadKaraoke(bool* isKaraoke);

    // Rescales the lyrics track and the song to a new division.
    bool ChangeDivision(int32_t newDivision);

    [[nodiscard]] bool HasXfChords() const;
    // Pitch class 0..11 of an XF chord root byte.
    [[nodiscard]] static int32_t XfChordRoot(uint8_t root);
    // Name of an XF chord type byte; empty for an unknown type.
    [[nodiscard]] static std::string_view XfChordName(uint8_t type);

    // The lyrics as text: "/" starts a new line, "<" a new paragraph, "^" is a space; the
    // section markers are left out. Nothing when there is no lyrics track.
    [[nodiscard]] std::optional<std::string> LyricsText() const;

    [[nodiscard]] std::span<const uint8_t> infoBytes() const { return infoBytes_; }
    [[nodiscard]] const std::optional<CMidiTrack>& lyricsTrack() const { return lyricsTrack_; }
    [[nodiscard]] const std::optional<CMidiTrack>& infoTrack() const { return infoTrack_; }

private:
    std::vector<uint8_t> infoBytes_;
    std::optional<CMidiTrack> lyricsTrack_;
    std::optional<CMidiTrack> infoTrack_;
};

}  // namespace tonkura
