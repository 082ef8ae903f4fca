#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Report.h"
#include "common/Status.h"
#include "styles/StyleParams.h"

namespace tonkura {

inline constexpr std::string_view kStyleFileTag = "STYF";

namespace style_file_error {
inline constexpr uint32_t kSyntax = 0x5F000001;         // not TOML
inline constexpr uint32_t kUnknownField = 0x5F000002;   // a name the registry does not hold
inline constexpr uint32_t kWrongType = 0x5F000003;      // a text where a number belongs, ...
inline constexpr uint32_t kOutOfRange = 0x5F000004;     // a value outside its field's range
inline constexpr uint32_t kWrongCount = 0x5F000005;     // a list of the wrong length
inline constexpr uint32_t kBadSlot = 0x5F000006;        // missing, outside 0..23, or taken
inline constexpr uint32_t kTooLarge = 0x5F000007;       // a file past the size bound
inline constexpr uint32_t kTooMany = 0x5F000008;        // more styles or tables than allowed
inline constexpr uint32_t kCannotRead = 0x5F000009;     // missing or unreadable file
inline constexpr uint32_t kBadCategory = 0x5F00000A;    // no category, or one outside 0..8
inline constexpr uint32_t kNoShippedStyles = 0x5F00000B;  // no folder holds the shipped files
inline constexpr uint32_t kBadPresetName = 0x5F00000C;    // a grid preset without a name, or a taken one
}  // namespace style_file_error

// Bounds on a file from outside.
inline constexpr size_t kMaxStyleFileBytes = 512 * 1024;
inline constexpr int kMaxStylesPerFile = 24;

// One style read from a file: the whole record as it is built, except the pattern data,
// which the catalogue draws when it builds the style unless the style keeps the fixed figure.
struct StyleDefinition {
    int slot = -1;
    int line = 0;
    bool fixedFigure = false;
    StyleParams record;
};

struct StyleFileContents {
    int category = -1;          // 0..8 in the shipped files; -1 in a user's file
    std::string categoryName;   // the spoken name of a user's category
    std::vector<StyleDefinition> styles;
    std::vector<Report> problems;  // one a skipped style or field, with file, line and field
};

// Reads a style file's text. Every bad value is reported with the file name, its line and
// its field, and the style that holds it is left out; the other styles are kept. A text
// that is not TOML at all gives no style and one report.
[[nodiscard]] StyleFileContents ReadStyleText(std::string_view text, std::string_view fileName);
// The same from a file, refusing one past kMaxStyleFileBytes.
[[nodiscard]] StyleFileContents ReadStyleFile(const std::string& path);

// Grid presets: named step grids in the same tables as a style's [style.grid.*], kept in one
// file beside the style files ("grid_presets.toml"), ready to copy into a style.
inline constexpr size_t kMaxGridPresetFileBytes = 256 * 1024;
inline constexpr int kMaxGridPresets = 128;
inline constexpr int kMaxGridPresetNameBytes = 64;

struct GridPresetDefinition {
    std::string name;         // a-z, 0-9 and _
    std::string description;  // how it sounds, one line
    int line = 0;
    // The defaults with the preset's fields and blocks written over them; only the blocks and
    // fields it names are its own.
    StyleParams record;
    std::array<bool, kGridBlocks> writesBlock{};
    bool setsMode = false;
    bool setsCarry = false;
    bool setsStrum = false;
};

struct GridPresetFileContents {
    std::vector<GridPresetDefinition> presets;
    std::vector<Report> problems;  // one a bad value, with file, line and field; that preset is left out
};

[[nodiscard]] GridPresetFileContents ReadGridPresetText(std::string_view text, std::string_view fileName);
// The same from a file, refusing one past kMaxGridPresetFileBytes.
[[nodiscard]] GridPresetFileContents ReadGridPresetFile(const std::string& path);

// A category's styles as a file: each record is written as the fields that differ from the
// defaults, in the registry's order; reading the text back gives the same records.
struct StyleToWrite {
    int slot;
    const StyleParams* record;
};
[[nodiscard]] std::string WriteStyleText(int category, std::string_view categoryName,
                                         std::span<const StyleToWrite> styles);

// A TOML text made plain ASCII for the parser: characters outside ASCII in strings become
// escapes, in comments '?'. badLine is the first line with a byte that is not UTF-8 or a
// character outside ASCII elsewhere (0 when there is none). Pattern files share it.
struct TomlAsciiText {
    std::string text;
    int badLine = 0;
};
[[nodiscard]] TomlAsciiText TomlAscii(std::string_view text);

// The file name of a shipped category ("jazz.toml"); empty outside 0..8.
[[nodiscard]] std::string_view CategoryFileName(int category);

}  // namespace tonkura
