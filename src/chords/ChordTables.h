#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tonkura {

// The twelve roots by pitch class, with sharps and with flats.
inline constexpr std::array<std::string_view, 12> kRootNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                "F#", "G",  "G#", "A",  "A#", "B"};
inline constexpr std::array<std::string_view, 12> kFlatRootNames = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                                    "Gb", "G",  "Ab", "A",  "Bb", "B"};

// A chord quality: its suffix in chord names, its spoken name and the engine's code.
// The index is stored in song files and exchanged with the engine: the order is fixed.
struct ChordQuality {
    std::string_view suffix;
    std::string_view spokenName;
    std::string_view engineCode;
};
inline constexpr int kQualityCount = 21;
extern const std::array<ChordQuality, kQualityCount> kChordQualities;

// The four tones sounded for a chord: semitones above the root, -1 for no fourth tone.
struct ChordToneRow {
    std::string_view suffix;
    std::array<int, 4> intervals;
};
inline constexpr int kChordToneRowCount = 22;
extern const std::array<ChordToneRow, kChordToneRowCount> CHORD_TONE_TABLE;

// A key of the song: name, mode (1 = minor), sharps (negative for flats), tonic pitch class.
struct KeyInfo {
    std::string_view name;
    uint8_t mode;
    int8_t signature;
    int32_t tonic;
};
inline constexpr int kKeyCount = 30;
extern const std::array<KeyInfo, kKeyCount> kKeys;

// The key's tonic chord name: the key name, plus a space unless it ends in "m"
// (key 0 gives "C ", key 15 gives "Am"). An index outside the table gives key 0's.
[[nodiscard]] std::string KeyChordName(int key);

// The name chord entry builds from a root index and a quality index ("C#" + "m7").
// Empty when either is outside its table.
[[nodiscard]] std::string ChordNameOf(int root, int quality);

// The special chord names.
inline constexpr std::string_view kChordSkip = "Skip";
inline constexpr std::string_view kChordBeyondSong = "----";
// Longest chord name that fits a beat's 8-byte field with its terminator.
inline constexpr size_t kMaxChordNameBytes = 7;

}  // namespace tonkura
