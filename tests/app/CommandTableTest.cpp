/*
 * Pins the tables behind the keyboard commands: the command list, the built-in shortcuts, the
 * bytes of the shortcut file and the names by which keys are parsed and spoken. The built-in
 * shortcuts feed much of it: they are encoded, decoded again, and cut to their first 153 entries
 * to stand for an older file, which a merge then brings up to 165. Positions therefore matter as
 * much as contents, and an addition belongs at the end of that table. The sizes are written out as
 * numbers, so an intended change of a table has to be repeated here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "app/Commands.h"
#include "app/KeyNames.h"
#include "app/ScreenReaderKeys.h"
#include "common/GeneralErrors.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

// Keeps the order and any repeated id, so a position in the result is also the position in the
// shortcut table.
std::vector<uint32_t> Ids(const std::vector<ShortcutEntry>& entries) {
    std::vector<uint32_t> ids;
    for (const ShortcutEntry& e : entries) ids.push_back(e.commandId);
    return ids;
}

TEST(CommandTableTest, TablesHaveTheirSizesAndEveryCommandAKey) {
    EXPECT_EQ(CommandTable().size(), 155u);
    const std::vector<ShortcutEntry>& builtIn = BuiltInShortcuts();
    ASSERT_EQ(builtIn.size(), 165u);
    for (const CommandInfo& info : CommandTable()) {
        // Rows with id 0 stand for no command, so neither a key nor a group is asked of them.
        if (info.commandId == 0) continue;
        EXPECT_TRUE(std::any_of(builtIn.begin(), builtIn.end(),
                                [&](const ShortcutEntry& e) { return e.commandId == info.commandId; }))
            << info.commandId;
        EXPECT_NE(FindGroup(info.groupCode), nullptr) << info.commandId;
    }
    // Key and modifiers together form the identity of a shortcut. Insertion yields false in its
    // second member when the same four values are already there, so Ctrl+L on two commands fails
    // while Ctrl+L beside Shift+L passes.
    std::set<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> keys;
    for (const ShortcutEntry& e : builtIn) {
        EXPECT_TRUE(keys.insert({e.virtualKey, e.ctrl, e.shift, e.alt}).second) << "duplicate key of " << e.commandId;
    }
}

TEST(CommandTableTest, BuiltInOrderDiffersFromTheTableWhereItShould) {
    const std::vector<uint32_t> ids = Ids(BuiltInShortcuts());
    // Finds the first entry of an id, so a command with several keys is placed by the first of
    // them.
    auto index = [&](uint32_t id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    EXPECT_EQ(ids.front(), 1u);
    // By number the ids would run 264, 265, 267, but 267 has to stand directly behind 264 and
    // ahead of 265, just as 1557 precedes 1556. Sorting the table by id would break this.
    EXPECT_LT(index(267), index(265));
    EXPECT_EQ(index(264) + 1, index(267));
    EXPECT_LT(index(1557), index(1556));
    // Shift+Delete inserts and Shift+Insert deletes, right after the Delete entry.
    const auto del = static_cast<size_t>(index(1794));
    EXPECT_EQ(BuiltInShortcuts()[del + 1], (ShortcutEntry{1793, 0, 1, 0, vk::kDelete, ""}));
    EXPECT_EQ(BuiltInShortcuts()[del + 2], (ShortcutEntry{1794, 0, 1, 0, vk::kInsert, ""}));
}

TEST(CommandTableTest, ShortcutFileHasTheRecordLayout) {
    const std::vector<uint8_t> bytes = EncodeShortcutFile(BuiltInShortcuts());
    ASSERT_EQ(bytes.size(), 4 + 165 * kShortcutRecordSize);
    // Little-endian words of four bytes: the count 165, then the first record with id 1, Ctrl set,
    // the other two modifiers clear and the key 0x70, which is F1. Within a record the key
    // therefore sits at offset 16.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 24)),
              (std::vector<uint8_t>{165, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x70, 0, 0, 0}));
    // Entry 9 is Ctrl+Q with its hint in CP932: "クイットのQ".
    const size_t quit = 4 + 8 * kShortcutRecordSize;
    // Eight records and the count lie before the ninth record. Comparing one byte is enough for
    // its id, because the lowest byte comes first.
    EXPECT_EQ(bytes[quit], 9);
    EXPECT_EQ(bytes[quit + 16], 'Q');
    // The hint follows the five words, at offset 20. Five kana of two bytes, the letter Q and the
    // closing zero make the 12 bytes taken here: 10 + 1 + 1.
    const std::vector<uint8_t> hint(bytes.begin() + static_cast<long>(quit) + 20, bytes.begin() + static_cast<long>(quit) + 32);
    EXPECT_EQ(hint, (std::vector<uint8_t>{0x83, 0x4E, 0x83, 0x43, 0x83, 0x62, 0x83, 0x67, 0x82, 0xCC, 'Q', 0}));
    // Whole entries are compared, so the hints too must come back from CP932 exactly as they stand
    // in the table.
    EXPECT_EQ(DecodeShortcutFile(bytes), BuiltInShortcuts());
}

// The first 153 built-in entries are the table of the first shortcut file: any change to
// a key, a hint or the order shows here.
std::vector<ShortcutEntry> FirstReleaseShortcuts() {
    const std::vector<ShortcutEntry>& all = BuiltInShortcuts();
    // Hands out a copy, which a test may edit without touching the shared table. The 165 - 153 =
    // 12 entries left out are the later additions.
    return {all.begin(), all.begin() + 153};
}

// The 64-bit FNV-1a hash. The multiplication is meant to wrap modulo 2^64, which unsigned
// arithmetic guarantees, and the result depends on the order of the bytes as well as their values.
uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001B3u;
    return hash;
}

TEST(CommandTableTest, FirstReleaseBindingsAreUnchanged) {
    // The hash covers the count and the complete records, so a change in the encoder alone fails
    // here as well as a change in the table.
    EXPECT_EQ(Fnv1a(EncodeShortcutFile(FirstReleaseShortcuts())), 0x26A33ADB62DDEACEu);
}

TEST(CommandTableTest, KeysAScreenReaderTakesHaveAlternatives) {
    struct Case {
        const char* key;
        uint32_t commandId;
    };
    // The order counts: row i is compared with alternative i in the loop below.
    const Case cases[] = {
        {"Ctrl+Alt+I", 1793}, {"Ctrl+Alt+Shift+I", 1794}, {"Ctrl+Enter", 2056},
        {"Alt+Home", 772},    {"Alt+Up", 775},            {"Alt+Left", 777},
        {"Alt+Right", 776},   {"Alt+End", 773},           {"Alt+Down", 774},
    };
    const std::vector<ShortcutEntry>& builtIn = BuiltInShortcuts();
    const std::span<const ScreenReaderAlternative> alternatives = AlternativesForScreenReaderKeys();
    ASSERT_EQ(alternatives.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        const std::optional<KeyStroke> key = ParseKeyStroke(c.key);
        ASSERT_TRUE(key);
        const auto bound = std::find_if(builtIn.begin(), builtIn.end(), [&](const ShortcutEntry& e) {
            return e.virtualKey == key->virtualKey && e.ctrl == key->ctrl && e.shift == key->shift && e.alt == key->alt;
        });
        // Has to stop the test on failure, since the next lines read through the iterator.
        ASSERT_NE(bound, builtIn.end());
        EXPECT_EQ(bound->commandId, c.commandId);
        EXPECT_GE(bound - builtIn.begin(), 153);  // an addition, after the first-release entries
        EXPECT_EQ(alternatives[i].commandId, c.commandId);
        EXPECT_EQ(KeyStrokeName(alternatives[i].alternative), KeyStrokeName(*key));
        // What the reader takes is the command's first-release key.
        const std::vector<ShortcutEntry> first = FirstReleaseShortcuts();
        // A command can have several keys, as 1793 has Insert and Shift+Delete, so it is enough
        // that one of its entries is the key taken.
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const ShortcutEntry& e) {
            const KeyStroke& t = alternatives[i].taken;
            return e.commandId == c.commandId && e.virtualKey == t.virtualKey && e.ctrl == t.ctrl &&
                   e.shift == t.shift && e.alt == t.alt;
        }));
    }
    // The reader's desktop modifier is Insert (keypad 0 too) and with Num Lock off it takes
    // the keypad; its laptop modifier is Caps Lock. No alternative may be one of those, and
    // no command of ours uses Caps Lock, so the laptop layout takes nothing of ours.
    constexpr uint32_t kCapsLock = 0x14;
    for (const ShortcutEntry& e : builtIn) {
        EXPECT_NE(e.virtualKey, kCapsLock) << e.commandId;
        // Virtual-key codes 0x60 to 0x6F are the keypad's digits and its operator keys.
        EXPECT_FALSE(e.virtualKey >= 0x60 && e.virtualKey <= 0x6F) << "keypad key for " << e.commandId;
    }
    // Insert is forbidden for the alternatives alone; the built-in table itself goes on using it,
    // for example in Shift+Insert.
    for (const ScreenReaderAlternative& a : alternatives) EXPECT_NE(a.alternative.virtualKey, vk::kInsert);
    // As the start-up sentence names them.
    EXPECT_EQ(SpokenKeyStroke(alternatives[1].alternative), "コントロール アルト シフト I");
    EXPECT_EQ(SpokenKeyStroke(alternatives[2].alternative), "コントロール エンター");
}

TEST(CommandTableTest, AnOlderShortcutFileGainsTheAddedKeysWhereTheUserLeftThemFree) {
    struct Case {
        const char* name;
        std::function<void(std::vector<ShortcutEntry>&)> edit;
        size_t added;
    };
    // Builds an edit that moves the first entry of a command to another key. Both values are
    // captured by copy because the edit runs long after this call has returned.
    auto rebind = [](uint32_t id, ShortcutEntry to) {
        return [id, to](std::vector<ShortcutEntry>& entries) {
            for (ShortcutEntry& e : entries) {
                if (e.commandId == id) {
                    e = to;
                    // The assignment above also overwrote the id with the 0 that the cases pass
                    // in, so it is put back here.
                    e.commandId = id;
                    return;
                }
            }
        };
    };
    // Untouched, the file lacks all 12 additions. Each of the three user changes costs exactly one
    // of them, leaving 11, and a file that already has everything gains 0.
    const Case cases[] = {
        {"untouched first-release file", [](std::vector<ShortcutEntry>&) {}, 12},
        // Insert moved to Ctrl+J: the user chose their own key, none is added for it.
        {"measure insert rebound", rebind(1793, {0, 1, 0, 0, 'J', ""}), 11},
        // Ctrl+Alt+I given to the song information: theirs stays, no second command on it.
        {"alternative key taken",
         [](std::vector<ShortcutEntry>& entries) { entries.push_back({1025, 1, 0, 1, 'I', ""}); }, 11},
        // F6 already the user's: the new panel command is left without a key.
        {"panel key taken", [](std::vector<ShortcutEntry>& entries) { entries.push_back({769, 0, 0, 0, vk::kF1 + 5, ""}); },
         11},
        {"current file", [](std::vector<ShortcutEntry>& entries) { entries = BuiltInShortcuts(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ShortcutEntry> entries = FirstReleaseShortcuts();
        c.edit(entries);
        // Taken after the edit, so the comparison below protects the user's own changes and not
        // merely the first-release entries.
        const std::vector<ShortcutEntry> before = entries;
        EXPECT_EQ(MergeAddedDefaults(entries), c.added);
        // Stops the test on a mismatch, because the comparison after it reads as many entries as
        // there were before.
        ASSERT_EQ(entries.size(), before.size() + c.added);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), entries.begin()));  // nothing moved or changed
        std::set<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> keys;
        for (const ShortcutEntry& e : entries) {
            EXPECT_TRUE(keys.insert({e.virtualKey, e.ctrl, e.shift, e.alt}).second) << "duplicate key of " << e.commandId;
        }
    }
    // Additions must also arrive in the order of the built-in table, since the merged list is
    // compared with it entry by entry.
    std::vector<ShortcutEntry> old = FirstReleaseShortcuts();
    (void)MergeAddedDefaults(old);
    EXPECT_EQ(old, BuiltInShortcuts());
}

TEST(CommandTableTest, ShortcutFileWithAWrongCountKeepsWholeRecordsAndReports) {
    const std::vector<uint8_t> full = EncodeShortcutFile(BuiltInShortcuts());
    struct Case {
        const char* name;
        uint32_t count;
        size_t size;
        size_t expected;
        bool reported;
    };
    // The smaller of the count and the records present decides how many are kept: 200 claimed with
    // 3 there gives 3, and 2 claimed with 3 there gives 2. A report is due whenever the size is
    // not 4 bytes plus count times the record size.
    const Case cases[] = {
        {"exact", 3, 4 + 3 * kShortcutRecordSize, 3, false},
        {"count beyond the size", 200, 4 + 3 * kShortcutRecordSize, 3, true},
        {"half a record at the end", 3, 4 + 3 * kShortcutRecordSize + 100, 3, true},
        {"count below the records", 2, 4 + 3 * kShortcutRecordSize, 2, true},
        {"no count at all", 0, 2, 0, true},
        {"empty table", 0, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(full.begin(), full.begin() + static_cast<long>(c.size));
        if (bytes.size() >= 4) {
            // Writes the claimed count over the real 165, lowest byte first. The two-byte case has
            // no room for one and is left alone.
            for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(c.count >> (8 * i));
        }
        // The decoder is not handed the sink, so it must exist before the call. A new one per case
        // keeps an earlier report from counting again.
        test::CRecordingReportSink sink;
        const std::vector<ShortcutEntry> entries = DecodeShortcutFile(bytes);
        EXPECT_EQ(entries.size(), c.expected);
        EXPECT_EQ(sink.Has("GENE", kGeneFileSizeError), c.reported);
    }
}

TEST(CommandTableTest, KeyNames) {
    struct Case {
        uint32_t key;
        const char* spoken;
        const char* menu;
    };
    // Speech and menu wording differ for some keys: F5 is spelled out in the menu, and so are the
    // signs for semicolon, slash and backslash. Function keys have consecutive codes, so F1 + 4 is
    // F5.
    const Case cases[] = {
        {vk::kEscape, "エスケープ", "エスケープ"}, {vk::kSpace, "スペース", "スペース"},
        {vk::kF1 + 4, "F5", "ファンクション5"},    {vk::kOemPlus, ";", "セミコロン"},
        {vk::kOem1, ":", "コロン"},                     {vk::kHome, "ホーム", "ホーム"},
        {vk::kReturn, "エンター", "エンター"},     {vk::kDelete, "ディレート", "ディレート"},
        {vk::kOem3, "アットマーク", "アットマーク"}, {'Q', "Q", "Q"},
        {'7', "7", "7"},
        // Named as printed on the keys: the key left of right Shift is "\" (ro) on JIS.
        {vk::kOem2, "/", "スラッシュ"},           {vk::kOem102, "\\", "バックスラッシュ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SpokenKeyName(c.key), c.spoken);
        EXPECT_EQ(MenuKeyName(c.key), c.menu);
    }
}

TEST(CommandTableTest, ConsoleKeyNamesParse) {
    struct Case {
        const char* text;
        uint32_t key;
        bool ctrl, shift, alt;
    };
    // Names are matched without regard to case, and Alt alone is a key of its own that also sets
    // the alt flag. The semicolon maps to the code it has on a Japanese keyboard.
    const Case cases[] = {
        {"F", 'F', false, false, false},         {"4", '4', false, false, false},
        {"Ctrl+L", 'L', true, false, false},     {"Shift+Down", vk::kDown, false, true, false},
        {"Alt+K", 'K', false, false, true},      {"Ctrl+Alt+A", 'A', true, false, true},
        {"Space", vk::kSpace, false, false, false}, {"Enter", vk::kReturn, false, false, false},
        {"Esc", vk::kEscape, false, false, false},  {"Alt", vk::kMenu, false, false, true},
        {"ctrl+f1", vk::kF1, true, false, false},  {";", vk::kOemPlus, false, false, false},
        {"Shift+]", vk::kOem6, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<KeyStroke> key = ParseKeyStroke(c.text);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->virtualKey, c.key);
        EXPECT_EQ(key->ctrl, c.ctrl);
        EXPECT_EQ(key->shift, c.shift);
        EXPECT_EQ(key->alt, c.alt);
        // The name made from a stroke must parse back to the same key; modifiers are not compared
        // here.
        EXPECT_EQ(ParseKeyStroke(KeyStrokeName(*key))->virtualKey, c.key);
    }
    // Rejected are an empty text, a modifier without a key, an unknown modifier, a function key
    // beyond the accepted ones and an unknown word.
    for (const char* bad : {"", "Ctrl+", "Hyper+A", "F13", "Foo"}) EXPECT_FALSE(ParseKeyStroke(bad)) << bad;
    // The manual page lists these names: each must name a key.
    for (std::string_view name : NamedConsoleKeys()) EXPECT_TRUE(ParseKeyStroke(name)) << name;
}

}  // namespace
}  // namespace tonkura
