#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/IWindow.h"

namespace tonkura {

// The settings kept in "setup.ini" (paths UTF-8 here, CP932 in the file).
struct GuideSettings {
    int32_t speechRate = 0;
    int32_t speechVolume = 100;
    std::string dataFolder;
    std::string shortcutFile;
    uint32_t readingMode = 0;  // 0 full, 1 abbreviated
    int32_t chordDelayInMs = 100;
    int32_t restSound = 37;
    int32_t beatSound = 35;
    // The arrangement's expression stage ("表情"); stored as a "plain" flag so that a file
    // written before the setting existed (zeros there) keeps it on.
    bool expression = true;
    // Note, rest and cursor keys answer with their guide sounds alone ("音だけモード").
    bool notesOnly = false;
    // A note's answer says the note first, then where it is (else where, then what).
    bool pitchFirst = false;
    std::array<uint8_t, 116> reserved{};
    bool operator==(const GuideSettings&) const = default;
};

// The file's layout, little-endian.
inline constexpr size_t kSettingsFileSize = 672;
inline constexpr size_t kSettingsPathField = 260;
namespace settings_offset {
inline constexpr size_t kRate = 0;
inline constexpr size_t kVolume = 4;
inline constexpr size_t kDataFolder = 8;
inline constexpr size_t kShortcutFile = 268;
inline constexpr size_t kReadingMode = 528;
inline constexpr size_t kChordDelay = 532;
inline constexpr size_t kRestSound = 536;
inline constexpr size_t kBeatSound = 540;
inline constexpr size_t kPlainArrangement = 544;
// Taken from the reserved bytes, which files from before the settings hold as zeros: both off.
inline constexpr size_t kNotesOnly = 548;
inline constexpr size_t kPitchFirst = 552;
inline constexpr size_t kReserved = 556;
}  // namespace settings_offset
static_assert(settings_offset::kReserved + std::tuple_size_v<decltype(GuideSettings::reserved)> == kSettingsFileSize);
static_assert(settings_offset::kShortcutFile + kSettingsPathField == settings_offset::kReadingMode);

inline constexpr int kMinDrumNote = 35;
inline constexpr int kMaxDrumNote = 81;
inline constexpr int kMaxChordDelayInMs = 100;
inline constexpr int kMinSpeechRate = -10;
inline constexpr int kMaxSpeechRate = 10;
inline constexpr int kMaxSpeechVolume = 100;

using SettingsBytes = std::array<uint8_t, kSettingsFileSize>;
[[nodiscard]] SettingsBytes EncodeSettings(const GuideSettings& settings);
// Fields outside their ranges (speech rate and volume, reading mode, chord delay, drum
// notes, the plain, notes-only and pitch-first flags) and paths without a
// terminator take the value of defaults.
[[nodiscard]] GuideSettings DecodeSettings(std::span<const uint8_t, kSettingsFileSize> bytes,
                                           const GuideSettings& defaults);

// The whole file: the record, followed, only when a path does not fit its field of the
// record, by the paths whole: "PATH", then for the data folder and the shortcut file a
// 32-bit little-endian byte count and the UTF-8 bytes. A path never fits by being cut:
// its field is left empty and the tail holds it.
inline constexpr std::string_view kSettingsPathTag = "PATH";
inline constexpr size_t kMaxSettingsPathBytes = 4096;
inline constexpr size_t kLargestSettingsFileSize = kSettingsFileSize + 4 + 2 * (4 + kMaxSettingsPathBytes);
[[nodiscard]] std::vector<uint8_t> EncodeSettingsFile(const GuideSettings& settings);
// A file shorter than the record keeps the defaults' bytes for what it lacks; a damaged
// tail is ignored and the record's paths stand.
[[nodiscard]] GuideSettings DecodeSettingsFile(std::span<const uint8_t> bytes, const GuideSettings& defaults);

// The General MIDI percussion sounds the rest and beat sound combos offer (notes 35..81).
[[nodiscard]] const std::vector<ComboItem>& DrumSoundItems();
[[nodiscard]] std::string_view DrumSoundName(int note);
[[nodiscard]] const std::vector<ComboItem>& ReadingModeItems();

}  // namespace tonkura
