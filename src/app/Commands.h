#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Status.h"

namespace tonkura {

// A group of commands, for the spoken guides and the Alt guide menu.
struct CommandGroup {
    uint32_t code;
    std::string_view name;
};
inline constexpr std::array<CommandGroup, 9> kCommandGroups = {{
    {0x10000001, "ショートカット案内"},
    {0x10000002, "ファイル操作"},
    {0x10000003, "音楽スタイル操作"},
    {0x10000004, "入力位置操作"},
    {0x10000005, "曲に関する操作"},
    {0x10000006, "音符入力の操作"},
    {0x10000007, "コード入力の操作"},
    {0x10000008, "読み上げ設定"},
    {0x10000009, "編集操作"},
}};
inline constexpr uint32_t kGuideGroup = 0x10000001;

// One numbered command: its group and its description (UTF-8).
struct CommandInfo {
    uint32_t groupCode = 0;
    uint32_t commandId = 0;
    std::string description;
};

// A key bound to a command: the record of the shortcut file. Flags are 1 when the modifier
// must be down and 0 when it must be up; the hint is a mnemonic that is never spoken.
struct ShortcutEntry {
    uint32_t commandId = 0;
    uint32_t ctrl = 0;
    uint32_t shift = 0;
    uint32_t alt = 0;
    uint32_t virtualKey = 0;
    std::string hint;
    bool operator==(const ShortcutEntry&) const = default;
};

// The 153 rows of the command table, row 0 standing for no command.
[[nodiscard]] const std::vector<CommandInfo>& CommandTable();
// The row of a command id; nullptr for ids not in the table (and for 0).
[[nodiscard]] const CommandInfo* FindCommand(uint32_t commandId);
[[nodiscard]] const CommandGroup* FindGroup(uint32_t groupCode);
// The built-in shortcuts: the 153 of the first shortcut file, then the keys added since
// (AddedDefaults).
[[nodiscard]] const std::vector<ShortcutEntry>& BuiltInShortcuts();

// The shortcut file: a little-endian count, then 276-byte records.
inline constexpr size_t kShortcutRecordSize = 276;
inline constexpr size_t kShortcutHintField = 256;
// The built-in table has 165 entries; this leaves room for every key with every modifier
// a user could want. Larger files are cut here with a report, so no file can make the
// start-up checks slow or their warning long.
inline constexpr size_t kMaxShortcutEntries = 1024;
[[nodiscard]] std::vector<uint8_t> EncodeShortcutFile(std::span<const ShortcutEntry> entries);
// Reads whole records only: a count that does not match the size is reported (GENE
// 0x100000D) and the records that are there are used.
[[nodiscard]] std::vector<ShortcutEntry> DecodeShortcutFile(std::span<const uint8_t> bytes);

// An entry that can work: a command of the table, a key code and 0/1 modifier flags.
[[nodiscard]] bool IsUsableShortcut(const ShortcutEntry& entry);

// The group of a command id (0 when the id is not in the table).
[[nodiscard]] uint32_t GroupOfCommand(uint32_t commandId);

}  // namespace tonkura
