#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tonkura {

// The song's fixed room: 1,024 beats of two eighths, three cells an eighth.
inline constexpr int kBeatCapacity = 1024;
inline constexpr int kEighthCapacity = 2048;
inline constexpr int kCellsPerEighth = 3;

// Cell values: 0..127 a note starts here; the others below.
inline constexpr int32_t CELL_REST = -1;
inline constexpr int32_t CELL_HOLD = -2;         // the note or rest before goes on
inline constexpr int32_t CELL_NOT_TRIPLET = -3;  // cell 2 only: the eighth is straight
// What damaged files hold in cells never written by the program.
inline constexpr int32_t kDamagedCellValue = static_cast<int32_t>(0xCDCDCDCDu);

// Tempo in beats per minute: what the tempo keys allow and files keep; a file holding
// anything else opens at the default.
inline constexpr int kMinTempo = 30;
inline constexpr int kMaxTempo = 210;
inline constexpr int kDefaultFileTempo = 80;

[[nodiscard]] constexpr bool IsNote(int32_t value) { return value >= 0 && value <= 127; }
[[nodiscard]] constexpr bool IsNoteOrRest(int32_t value) { return IsNote(value) || value == CELL_REST; }

// Byte sizes of the stored texts (CP932, terminator included).
inline constexpr size_t kChordNameField = 8;
inline constexpr size_t kLyricField = 8;
inline constexpr size_t kLyricsTextField = 2048;
inline constexpr size_t kExtraTextField = 2048;
inline constexpr int kExtraTextCount = 8;

// One beat's chord: a chord name ("C ", "Am", "Skip", "----") and an optional second chord
// that starts inside the beat (only song files set it).
struct BeatChord {
    std::string name;
    std::string secondName;
    bool operator==(const BeatChord&) const = default;
};

// One eighth: three cells and the lyric syllable sung on the note starting in each.
struct SongEighth {
    std::array<int32_t, kCellsPerEighth> cell{};
    std::array<std::string, kCellsPerEighth> lyric;
    bool operator==(const SongEighth&) const = default;
};

// The song's attributes, in the order of their stored block; the texts are UTF-8 here and
// CP932 in the file, the uninterpreted bytes are carried through as they are.
struct SongAttributes {
    std::string firstText;   // 33 bytes stored
    std::string secondText;  // 31
    std::string thirdText;   // 33
    std::string fourthText;  // 31
    std::array<uint8_t, 64> reservedAt128{};
    int32_t category = 0;
    int32_t style = 1;
    int32_t tempo = 120;
    int32_t songInstrument = 0;
    int32_t showLyricsText = 0;
    int32_t soloInstrument = 0;
    int32_t accompanimentInstrument = 0;
    int32_t subAccompanimentInstrument = 0;
    std::array<uint8_t, 8> reservedAt224{};
    std::string fifthText;  // 5
    uint8_t famousFlag = 0;  // 100 or more: a well-known song of the library
    std::array<uint8_t, 18> reservedAt238{};
    std::string title;      // 33; empty means untitled
    std::string sixthText;  // 31
    bool operator==(const SongAttributes&) const = default;
};

// Stored sizes of the attribute texts.
inline constexpr size_t kFirstTextField = 33;
inline constexpr size_t kSecondTextField = 31;
inline constexpr size_t kThirdTextField = 33;
inline constexpr size_t kFourthTextField = 31;
inline constexpr size_t kFifthTextField = 5;
inline constexpr size_t kTitleField = 33;
inline constexpr size_t kSixthTextField = 31;

// Style indexes a song may name: nine categories, styles 1..23 within each.
inline constexpr int32_t kCategoryCount = 9;
inline constexpr int32_t kFirstStyle = 1;
inline constexpr int32_t kLastStyle = 23;

}  // namespace tonkura
