/*
 * Holds one table of commands, each with a group, an id, a description and, for nearly all, a
 * default key, and derives the other lists from it. CommandTable keeps group, id and text;
 * BuiltInShortcuts keeps the keys, with a few additions and two swaps. Both are built on first use
 * and then shared, so pointers into them stay valid for the rest of the run. The lookups search
 * the command table by id. The last two functions turn a list of shortcuts into the bytes of the
 * shortcut file and back, without judging whether the entries are usable.
 */
#include "app/Commands.h"

#include <algorithm>
#include <array>

#include "app/KeyNames.h"
#include "app/ScreenReaderKeys.h"
#include "common/GeneralErrors.h"
#include "common/TextEncoding.h"

namespace tonkura {
namespace {

// A default key. A virtualKey of 0 means that the table gives the row no key.
struct Key {
    uint32_t virtualKey = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};
// These helpers fill Key by position, so the field order virtualKey, ctrl, shift, alt is fixed:
// swapping two flags in Key would swap modifiers without a compile error. CtrlAlt('C') gives {'C',
// true, false, true}.
constexpr Key Plain(uint32_t k) { return {k, false, false, false}; }
constexpr Key Ctrl(uint32_t k) { return {k, true, false, false}; }
constexpr Key CtrlShift(uint32_t k) { return {k, true, true, false}; }
constexpr Key CtrlAlt(uint32_t k) { return {k, true, false, true}; }
constexpr Key CtrlAltShift(uint32_t k) { return {k, true, true, true}; }
constexpr Key Shift(uint32_t k) { return {k, false, true, false}; }
constexpr Key Alt(uint32_t k) { return {k, false, false, true}; }
constexpr Key AltShift(uint32_t k) { return {k, false, true, true}; }

struct Row {
    uint32_t group;
    uint32_t id;
    std::string description;
    Key key;
    std::string hint;
};

// These codes repeat those in kCommandGroups and must stay equal to them, or FindGroup finds
// nothing for the code of a row.
constexpr uint32_t kFile = 0x10000002;
constexpr uint32_t kStyle = 0x10000003;
constexpr uint32_t kPosition = 0x10000004;
constexpr uint32_t kSong = 0x10000005;
constexpr uint32_t kNotes = 0x10000006;
constexpr uint32_t kChords = 0x10000007;
constexpr uint32_t kSpeech = 0x10000008;
constexpr uint32_t kEdit = 0x10000009;

// The pitch keys of the home row and the row above, in command order.
constexpr std::array<uint32_t, 20> kPitchKeys = {'A', 'W', 'S', 'E', 'D', 'F', 'T', 'G', 'Y', 'H',
                                                 'J', 'I', 'K', 'O', 'L', 'P', vk::kOemPlus, vk::kOem1,
                                                 vk::kOem4, vk::kOem6};
// Runs parallel to kPitchKeys, one semitone per step from the low G to the high D. The index is
// also the offset of the command id: 'F' is index 5, the middle C, which gives command 1286 plain
// and 1318 with Shift. Inserting a pitch in the middle would renumber the commands after it, and
// shortcut files store those numbers.
constexpr std::array<std::string_view, 20> kPitchNames = {
    "下のソ",       "下のソのシャープ", "下のラ",       "下のラのシャープ",     "下のシ",
    "真ん中のド",   "真ん中のドのシャープ", "真ん中のレ", "真ん中のレのシャープ", "真ん中のミ",
    "真ん中のファ", "真ん中のファのシャープ", "真ん中のソ", "真ん中のソのシャープ", "真ん中のラ",
    "真ん中のラのシャープ", "真ん中のシ", "上のド",     "上のドのシャープ",     "上のレ"};
constexpr std::array<std::string_view, 6> kLengthNames = {"16分音符", "8分音符",     "付点8分音符",
                                                          "4分音符",  "付点4分音符", "２分音符"};
// Each digit is the length counted in sixteenth notes: a dotted eighth is 3, a dotted quarter 6, a
// half note 8. That is why 5 and 7 are absent.
constexpr std::array<uint32_t, 6> kLengthKeys = {'1', '2', '3', '4', '6', '8'};
constexpr std::array<std::string_view, 12> kRootWords = {"C", "Cシャープ", "D", "Dシャープ", "E", "F",
                                                         "Fシャープ", "G", "Gシャープ", "A", "Aシャープ", "B"};
// The same keys as kPitchKeys from its index 5 on, so the key that enters a note selects the root
// of the same name with Alt. 'K' is index 7 here and index 12 there, a G in both.
constexpr std::array<uint32_t, 12> kRootKeys = {'F', 'T', 'G', 'Y', 'H', 'J', 'I', 'K', 'O', 'L', 'P', vk::kOemPlus};

// Joins written-out rows with rows generated from the arrays above. The row order counts: it
// becomes the order of CommandTable and, apart from two swaps, that of the first-release
// shortcuts. Ids need not rise, but each must occur once, since FindCommand returns the first
// match.
std::vector<Row> BuildRows() {
    std::vector<Row> rows = {
        {0, 0, "未割当", {}, ""},
        {kGuideGroup, 1, "ファイルの読み書き、再生に関する操作ガイドの読み上げ", Ctrl(vk::kF1), ""},
        {kGuideGroup, 2, "入力位置に関する操作ガイドの読み上げ", Ctrl(vk::kF1 + 1), ""},
        {kGuideGroup, 3, "音符の入力に関する操作ガイドの読み上げ", Ctrl(vk::kF1 + 2), ""},
        {kGuideGroup, 4, "コードの入力に関する操作ガイドの読み上げ", Ctrl(vk::kF1 + 3), ""},
        {kGuideGroup, 6, "小節単位の編集に関する操作ガイドの読み上げ", Ctrl(vk::kF1 + 4), ""},
        {kGuideGroup, 5, "曲の属性に関する操作ガイドの読み上げ", Ctrl(vk::kF1 + 5), ""},
        {kGuideGroup, 7, "音楽スタイルに関する操作ガイドの読み上げ", Ctrl(vk::kF1 + 6), ""},
        {kGuideGroup, 8, "読み上げ設定に関する操作ガイドの読み上げ", Ctrl(vk::kF1 + 7), ""},
        {kGuideGroup, 9, "終了", Ctrl('Q'), "クイットのQ"},
        {kFile, 257, "新しい4拍子の曲の作成", Ctrl('N'), "ニューのN"},
        {kFile, 338, "新しい3拍子の曲の作成", CtrlShift('N'), "ニューのN"},
        {kFile, 258, "曲の読み込み", Ctrl('O'), "オープンのO"},
        {kFile, 259, "ライブラリから曲の読み込み", Ctrl('A'), "アーカイブのA"},
        {kFile, 260, "曲の保存", Ctrl('S'), "セーブのS"},
        {kFile, 261, "曲の上書き保存", CtrlShift('S'), "セーブのS"},
        {kFile, 266, "MIDIファイルの読み込み", Ctrl('M'), "ミディのM"},
        // Added after the first shortcut file: its key is among AddedDefaults, not here.
        {kFile, 340, "MusicXMLファイルの読み込み", {}, ""},
        {kFile, 337, "MIDIファイルの書き出し", Ctrl('X'), "エクスポートのX"},
        {kFile, 339, "MusicXMLファイルの書き出し", Ctrl('E'), "エクスポートのE"},
        // Added after the first shortcut file: its key is among AddedDefaults, not here.
        {kFile, 341, "点字楽譜ファイルの書き出し", {}, ""},
        {kFile, 262, "曲の再生の開始、停止", Ctrl(vk::kSpace), "再生はスペース"},
        {kFile, 263, "現在の小節の再生の開始、停止", Plain(vk::kSpace), "再生はスペース"},
        {kStyle, 264, "音楽カテゴリを次のカテゴリに変更", CtrlAlt('C'), "カテゴリのC"},
        {kStyle, 265, "音楽スタイルを次のカテゴリに変更", CtrlAlt('S'), "スタイルのS"},
        {kStyle, 267, "音楽カテゴリを１つ前のカテゴリに変更", CtrlAltShift('C'), "カテゴリのC"},
        {kStyle, 268, "音楽スタイルを１つ前のカテゴリに変更", CtrlAltShift('S'), "スタイルのS"},
        {kStyle, 269, "表情のオンとオフの切り替え", CtrlAlt('E'), "エクスプレッションのE"},
        {kStyle, 513, "歌の音色の次の音色への変更", Ctrl('1'), ""},
        {kStyle, 514, "歌の音色の１つ前の音色への変更", CtrlShift('1'), ""},
        {kStyle, 515, "楽器ソロの音色の次の音色への変更", Ctrl('2'), ""},
        {kStyle, 516, "楽器ソロの音色の１つ前の音色への変更", CtrlShift('2'), ""},
        {kStyle, 517, "伴奏の音色の次の音色への変更", Ctrl('3'), ""},
        {kStyle, 518, "伴奏の音色の１つ前の音色への変更", CtrlShift('3'), ""},
        {kStyle, 519, "副伴奏の音色の次の音色への変更", Ctrl('4'), ""},
        {kStyle, 520, "副伴奏の音色の１つ前の音色への変更", CtrlShift('4'), ""},
        {kPosition, 769, "現在の入力位置の読み上げ", Ctrl('L'), "ロケーションのL"},
        {kPosition, 772, "入力位置を１小節１拍目の８分音符オモテ１６分音符オモテに移動", Plain(vk::kHome), "曲の先頭はホーム"},
        {kPosition, 773, "入力位置を末尾小節の最終拍の８分音符ウラ１６分音符ウラに移動", Plain(vk::kEnd), "曲の末尾はエンド"},
        {kPosition, 770, "セルの１つ下への移動", Ctrl(vk::kDown), ""},
        {kPosition, 771, "セルの１つ上への移動", Ctrl(vk::kUp), ""},
        {kPosition, 774, "入力位置の16ぶん音符単位での後ろへの移動", Plain(vk::kDown), ""},
        {kPosition, 775, "入力位置の16ぶん音符単位での前への移動", Plain(vk::kUp), ""},
        {kPosition, 776, "入力位置の次の小節の先頭への移動", Plain(vk::kRight), ""},
        {kPosition, 777, "入力位置の小節の先頭への移動、ただし、すでに先頭にある場合は、１つ前の小節の先頭への移動",
         Plain(vk::kLeft), ""},
        {kPosition, 778, "入力位置の8ぶん音符単位で後ろへの移動", Shift(vk::kDown), ""},
        {kPosition, 779, "入力位置の8ぶん音符単位で前への移動", Shift(vk::kUp), ""},
        {kPosition, 780, "入力位置の4ぶん音符単位で後ろへの移動", Shift(vk::kRight), ""},
        {kPosition, 781, "入力位置の4ぶん音符単位で前への移動", Shift(vk::kLeft), ""},
        {kPosition, 785, "休符音を次の音色に変更", Ctrl('0'), "休符はゼロ"},
        {kPosition, 786, "休符音を１つ前の音色に変更", CtrlShift('0'), "休符はゼロ"},
        {kPosition, 787, "拍のガイド音を次の音色に変更", Ctrl('B'), "ビートのB"},
        {kPosition, 788, "拍のガイド音を１つ前の音色に変更", CtrlShift('B'), "ビートのB"},
        {kSong, 1025, "曲の情報の読み上げ", Ctrl('I'), "インフォメーションのI"},
        {kSong, 1026, "歌詞の取得", Ctrl('W'), "ワードのW"},
        {kSong, 1027, "テンポのアップ", Ctrl('T'), "テンポのT"},
        {kSong, 1028, "テンポのダウン", CtrlShift('T'), "テンポのT"},
        {kEdit, 1793, "小節の追加", Plain(vk::kInsert), ""},
        {kEdit, 1794, "小節の削除", Plain(vk::kDelete), ""},
        {kEdit, 1795, "範囲指定の開始小節として設定", Ctrl('H'), "範囲のH"},
        {kEdit, 1796, "範囲指定の終了小節として設定", CtrlShift('H'), "シフトで終了位置にする"},
        {kEdit, 1798, "指定された範囲の小節を現在の位置にコピー", Ctrl('C'), "コピーのC"},
        {kEdit, 1801, "指定された範囲の小節を末尾にコピー", CtrlShift('C'), "シフトで最終小節を指定"},
        {kEdit, 1799, "指定された範囲の小節を現在の位置に移動", Ctrl('V'), "ムーブのブィ"},
        {kEdit, 1802, "指定された範囲の小節を末尾に移動", CtrlShift('V'), "シフトで最終小節を指定"},
        {kEdit, 1800, "指定された範囲の小節を削除", Ctrl('D'), "ディレートのD"},
    };
    // Gives ids 1281 to 1300; the next loop uses the same keys with Shift for 1313 to 1332, so a
    // shifted command lies 32 above its plain one.
    for (size_t i = 0; i < kPitchNames.size(); ++i) {
        rows.push_back({kNotes, 1281 + static_cast<uint32_t>(i), std::string(kPitchNames[i]) + "の入力",
                        Plain(kPitchKeys[i]), ""});
    }
    for (size_t i = 0; i < kPitchNames.size(); ++i) {
        rows.push_back({kNotes, 1313 + static_cast<uint32_t>(i),
                        std::string(kPitchNames[i]) + "から指定されたオクターブ分上げた音の入力", Shift(kPitchKeys[i]),
                        ""});
    }
    rows.push_back({kNotes, 1345, "休符の入力", Plain('0'), "休符はゼロ"});
    // Gives ids 1361 to 1366, and the next loop 1377 to 1382 for the same digits with Shift.
    for (size_t i = 0; i < kLengthNames.size(); ++i) {
        rows.push_back({kNotes, 1361 + static_cast<uint32_t>(i), std::string(kLengthNames[i]) + "の入力",
                        Plain(kLengthKeys[i]), "16分音符" + std::to_string(i + 1) + "つ分"});
    }
    for (size_t i = 0; i < kLengthNames.size(); ++i) {
        rows.push_back({kNotes, 1377 + static_cast<uint32_t>(i), std::string(kLengthNames[i]) + "の倍の長さの入力",
                        Shift(kLengthKeys[i]), "16分音符" + std::to_string(i + 1) + "つ分の倍"});
    }
    for (size_t i = 0; i < kRootWords.size(); ++i) {
        rows.push_back({kChords, 1537 + static_cast<uint32_t>(i), "コードルートの" + std::string(kRootWords[i]) + "への変更",
                        Alt(kRootKeys[i]), ""});
    }
    // A separate list because these rows have to follow the generated ones.
    const std::vector<Row> chordAndSpeech = {
        {kChords, 1553, "コード構成のメジャートライアッドコードへの変更", Alt('M'), "メジャーのM"},
        {kChords, 1554, "コード構成のマイナートライアッドコードへの変更", AltShift('M'), "マイナーのm"},
        {kChords, 1555, "コード構成のセブンスコードへの変更", Alt('7'), "セブンスの7"},
        {kChords, 1556, "コード構成のメジャーセブンスコードへの変更", Alt('S'), "セブンスのS"},
        {kChords, 1557, "コード構成のマイナーセブンスコードへの変更", AltShift('7'), "セブンスの7"},
        {kChords, 1558, "コード構成のディミニッシュコードへの変更", Alt('D'), "ディミニッシュのD"},
        {kChords, 1559, "コード構成のマイナーセブンスフラットフィフスコードへの変更", AltShift('D'), "ディミニッシュのD"},
        {kChords, 1560, "コード構成のサスフォーコードへの変更", Alt('4'), "フォーの4"},
        {kChords, 1561, "コード構成のセブンスサスフォーコードへの変更", AltShift('4'), "フォーの4"},
        {kChords, 1562, "コード構成の次のものへの変更", Alt('C'), "コードのC"},
        {kChords, 1563, "コード構成の１つ前のものへの変更", AltShift('C'), "コードのC"},
        {kChords, 1569, "コードの発音遅延時間を延長", Alt('X'), ""},
        {kChords, 1570, "コードの発音遅延時間を短縮", AltShift('X'), ""},
        {kSpeech, 2049, "読み上げの中断", Plain(vk::kEscape), ""},
        {kSpeech, 2056, "再読み上げ", Plain(vk::kReturn), ""},
        {kSpeech, 2050, "読み上げるボイスの変更", CtrlAlt('V'), "ボイスのV"},
        {kSpeech, 2051, "読み上げ速度のダウン", CtrlAltShift('F'), "ファーストのF"},
        {kSpeech, 2052, "読み上げ速度のアップ", CtrlAlt('F'), "ファーストのF"},
        {kSpeech, 2054, "読み上げ音量のダウン", CtrlAltShift('L'), "レベルのL"},
        {kSpeech, 2055, "読み上げ音量のアップ", CtrlAlt('L'), "レベルのL"},
        {kSpeech, 2053, "全部読みと省略読みの切り替え", CtrlAlt('R'), "リードのR"},
        {kSpeech, 2057, "音だけモードのオンとオフの切り替え", CtrlAlt('N'), "ノートのN"},
        {kSpeech, 2058, "音の高さと位置の読み上げ順の切り替え", CtrlAlt('P'), "ピッチのP"},
        // Added after the first shortcut file: its key is among AddedDefaults, not here.
        {kSpeech, 2059, "設定パネルのキー操作の開始と終了", {}, ""},
    };
    rows.insert(rows.end(), chordAndSpeech.begin(), chordAndSpeech.end());
    return rows;
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = BuildRows();
    return rows;
}

// Turns the bool modifiers into the 0 and 1 that the shortcut record stores and IsUsableShortcut
// accepts. Ctrl+Shift+N for command 338 becomes {338, 1, 1, 0, 'N', hint}.
ShortcutEntry EntryOf(uint32_t id, const Key& key, std::string hint) {
    return ShortcutEntry{id, key.ctrl ? 1u : 0u, key.shift ? 1u : 0u, key.alt ? 1u : 0u, key.virtualKey,
                         std::move(hint)};
}

// Works in three steps: the rows with a key in table order, two swaps, then the keys of
// AddedDefaults. A command may have several entries, so the list can't be read as a map from id to
// key.
std::vector<ShortcutEntry> BuildBuiltIns() {
    std::vector<ShortcutEntry> entries;
    for (const Row& row : Rows()) {
        // Skips row 0, which stands for no command, and the rows 340, 341 and 2059, whose key is
        // empty in the table.
        if (row.id == 0 || row.key.virtualKey == 0) continue;
        entries.push_back(EntryOf(row.id, row.key, row.hint));
        if (row.id == 1794) {
            entries.push_back(EntryOf(1793, Shift(vk::kDelete), ""));
            entries.push_back(EntryOf(1794, Shift(vk::kInsert), ""));
        }
    }
    // The built-in order differs from the command table in two places.
    auto at = [&](uint32_t id) {
        // Gives the first entry of a command, or end() if there is none. The swaps below
        // dereference the result unchecked, so commands 265, 267, 1556 and 1557 must keep both
        // their rows and their keys.
        return std::find_if(entries.begin(), entries.end(), [id](const ShortcutEntry& e) { return e.commandId == id; });
    };
    std::iter_swap(at(265), at(267));
    std::iter_swap(at(1556), at(1557));
    // Keys added later come after every first-release entry, which keep their places.
    for (const AddedDefault& added : AddedDefaults()) entries.push_back(added.entry);
    return entries;
}

// Appends the low byte first, whatever the byte order of the machine: 276 (0x114) goes out as 14
// 01 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads what PutU32 wrote. There is no bounds check, so the caller must make sure that four bytes
// exist from offset on. The casts come before the shifts to keep the arithmetic in unsigned 32
// bits and out of int.
uint32_t GetU32(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

}  // namespace

const std::vector<CommandInfo>& CommandTable() {
    static const std::vector<CommandInfo> table = [] {
        std::vector<CommandInfo> rows;
        for (const Row& row : Rows()) rows.push_back({row.group, row.id, row.description});
        return rows;
    }();
    return table;
}

const CommandInfo* FindCommand(uint32_t commandId) {
    // Without this test id 0 would match row 0, and an empty shortcut would count as bound to a
    // command.
    if (commandId == 0) return nullptr;
    for (const CommandInfo& info : CommandTable()) {
        if (info.commandId == commandId) return &info;
    }
    return nullptr;
}

const CommandGroup* FindGroup(uint32_t groupCode) {
    for (const CommandGroup& group : kCommandGroups) {
        if (group.code == groupCode) return &group;
    }
    return nullptr;
}

uint32_t GroupOfCommand(uint32_t commandId) {
    const CommandInfo* info = FindCommand(commandId);
    return info != nullptr ? info->groupCode : 0;
}

// The key code must be 1 to 255. DecodeShortcutFile doesn't apply this test, so entries read from
// a file may fail it.
bool IsUsableShortcut(const ShortcutEntry& entry) {
    return FindCommand(entry.commandId) != nullptr && entry.virtualKey > 0 && entry.virtualKey < 256 &&
           entry.ctrl <= 1 && entry.shift <= 1 && entry.alt <= 1;
}

const std::vector<ShortcutEntry>& BuiltInShortcuts() {
    static const std::vector<ShortcutEntry> entries = BuildBuiltIns();
    return entries;
}

// Each record is five 32-bit values and the hint field: 5 * 4 + 256 = 276 bytes, so two entries
// give 4 + 552 = 556. The number of entries isn't limited here, but DecodeShortcutFile reads back
// at most kMaxShortcutEntries.
std::vector<uint8_t> EncodeShortcutFile(std::span<const ShortcutEntry> entries) {
    std::vector<uint8_t> out;
    out.reserve(4 + entries.size() * kShortcutRecordSize);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const ShortcutEntry& entry : entries) {
        PutU32(out, entry.commandId);
        PutU32(out, entry.ctrl);
        PutU32(out, entry.shift);
        PutU32(out, entry.alt);
        PutU32(out, entry.virtualKey);
        // The limit is 255 bytes so that at least one zero byte ends the hint in its field. The
        // padding count below is unsigned and relies on it: a hint longer than the field would
        // make it wrap to a huge number.
        const std::string hint = Utf8ToCp932Within(entry.hint, kShortcutHintField - 1);
        out.insert(out.end(), hint.begin(), hint.end());
        out.insert(out.end(), kShortcutHintField - hint.size(), uint8_t{0});
    }
    return out;
}

// Reads as many records as both the count and the size allow, and reports at most once. Under four
// bytes there is no count to read, so the result is empty.
std::vector<ShortcutEntry> DecodeShortcutFile(std::span<const uint8_t> bytes) {
    std::vector<ShortcutEntry> entries;
    if (bytes.size() < 4) {
        ReportGeneral(kGeneFileSizeError);
        return entries;
    }
    const uint32_t count = GetU32(bytes, 0);
    // The complete records after the count, capped at 1024. For 600 bytes this is (600 - 4) / 276
    // = 2, with 44 bytes left over.
    const size_t whole = std::min((bytes.size() - 4) / kShortcutRecordSize, kMaxShortcutEntries);
    // The count is compared with the uncapped number, so a consistent file of 1025 records is
    // reported only for its length. Four bytes holding a count of 0 are valid and give an empty
    // list.
    if (count != (bytes.size() - 4) / kShortcutRecordSize || (bytes.size() - 4) % kShortcutRecordSize != 0 ||
        count > kMaxShortcutEntries) {
        ReportGeneral(kGeneFileSizeError);
    }
    // The smaller number wins: a count of 5 with two whole records reads two, a count of 1 reads
    // one. This bound keeps the reads below inside the buffer.
    const size_t n = std::min<size_t>(count, whole);
    entries.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 4 + i * kShortcutRecordSize;
        ShortcutEntry entry;
        entry.commandId = GetU32(bytes, at);
        entry.ctrl = GetU32(bytes, at + 4);
        entry.shift = GetU32(bytes, at + 8);
        entry.alt = GetU32(bytes, at + 12);
        entry.virtualKey = GetU32(bytes, at + 16);
        const auto* hint = reinterpret_cast<const char*>(bytes.data() + at + 20);
        entry.hint = Cp932ToUtf8(TextOfField(hint, kShortcutHintField));
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace tonkura
