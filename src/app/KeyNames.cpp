/*
 * Turns virtual-key codes into names and names back into codes. The spoken names come from a chain
 * of lookups: the function keys, then ReadableName, then punctuation, and last the character of
 * the code itself. The console names come from one table that is searched by name when
 * ParseKeyStroke reads a key and by code when KeyStrokeName writes one. The functions keep no
 * state, but the order of the lookups and of the table rows decides which name wins.
 */
#include "app/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "app/TextJoin.h"

namespace tonkura {
namespace {

// A code may stand in several rows: parsing accepts each name, while KeyStrokeName takes the first
// row with the code. Aliases such as "Return" therefore have to stay below the preferred "Enter".
struct NamedKey {
    uint32_t virtualKey;
    std::string_view consoleName;
};

// Console names of the keys that are not a letter or a digit.
constexpr std::array<NamedKey, 30> kConsoleNames = {{
    {vk::kBack, "Backspace"}, {vk::kTab, "Tab"},         {vk::kReturn, "Enter"},      {vk::kEscape, "Esc"},
    {vk::kSpace, "Space"},    {vk::kPrior, "PageUp"},    {vk::kNext, "PageDown"},     {vk::kEnd, "End"},
    {vk::kHome, "Home"},      {vk::kLeft, "Left"},       {vk::kUp, "Up"},             {vk::kRight, "Right"},
    {vk::kDown, "Down"},      {vk::kInsert, "Insert"},   {vk::kDelete, "Delete"},     {vk::kMenu, "Alt"},
    {vk::kOem1, ":"},         {vk::kOemPlus, ";"},       {vk::kOemComma, ","},        {vk::kOemMinus, "-"},
    {vk::kOemPeriod, "."},    {vk::kOem2, "/"},         {vk::kOem3, "@"},            {vk::kOem4, "["},
    {vk::kOem5, "^"},         {vk::kOem6, "]"},          {vk::kOem7, "'"},            {vk::kOem102, "\\"},
    {vk::kReturn, "Return"},  {vk::kEscape, "Escape"},
}};

// Last resort for a code without a name. Letters and digits have their ASCII code as key code, so
// 0x41 gives "A"; a code outside the printable range gives its decimal number, so 0x10 gives
// "キー16". Other keys also fall in the printable range (Left is 0x25, the code of "%"), so callers
// must try their own names first.
std::string CharacterOf(uint32_t virtualKey) {
    const auto low = static_cast<unsigned char>(virtualKey & 0xFF);
    if (low >= 0x21 && low <= 0x7E) return std::string(1, static_cast<char>(low));
    char text[24];
    std::snprintf(text, sizeof text, "キー%u", static_cast<unsigned>(low));
    return text;
}

// Keys that have no name in the two tables get readable words, not their code's character.
std::optional<std::string> ReadableName(uint32_t virtualKey) {
    switch (virtualKey) {
        case vk::kBack: return "バックスペース";
        case vk::kTab: return "タブ";
        case vk::kReturn: return "エンター";
        case vk::kEscape: return "エスケープ";
        case vk::kSpace: return "スペース";
        case vk::kPrior: return "ページアップ";
        case vk::kNext: return "ページダウン";
        case vk::kEnd: return "エンド";
        case vk::kHome: return "ホーム";
        case vk::kLeft: return "左カーソル";
        case vk::kUp: return "上カーソル";
        case vk::kRight: return "右カーソル";
        case vk::kDown: return "下カーソル";
        case vk::kInsert: return "インサート";
        case vk::kDelete: return "ディレート";
        case vk::kMenu: return "アルト";
        // PunctuationOrCharacter has no case for this key, since both spoken-name functions ask
        // here first.
        case vk::kOem3: return "アットマーク";
        default: return std::nullopt;
    }
}

// Punctuation as printed on the key: 0xBF is the "/" key on JIS and US keyboards, 0xE2 the
// "\" (ro) key beside right Shift on JIS.
std::string PunctuationOrCharacter(uint32_t virtualKey) {
    switch (virtualKey) {
        case vk::kOem1: return ":";
        case vk::kOemPlus: return ";";
        case vk::kOemComma: return ",";
        case vk::kOemPeriod: return ".";
        case vk::kOem2: return "/";
        case vk::kOem4: return "[";
        case vk::kOem6: return "]";
        case vk::kOem102: return "\\";
        case vk::kOemMinus: return "-";
        case vk::kOem5: return "^";
        case vk::kOem7: return "'";
        default: return CharacterOf(virtualKey);
    }
}

// The sizes are compared first because std::equal takes the length from a alone and would read
// past a shorter b. The casts keep bytes above 0x7F, as in UTF-8 text, from reaching tolower as
// negative values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Tries a single letter or digit, then the table, then F1 to F12. An empty name matches none of
// them and gives nothing.
std::optional<uint32_t> KeyOfName(std::string_view name) {
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return static_cast<uint32_t>(std::toupper(c));
        if (std::isdigit(c)) return static_cast<uint32_t>(c);
    }
    for (const NamedKey& key : kConsoleNames) {
        if (EqualsIgnoringCase(key.consoleName, name)) return key.virtualKey;
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int number = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            number = number * 10 + (c - '0');
            // Stops before a long run of digits can overflow the int. F0 and F13 to F24 pass this
            // test but fail the range test below, so they end as no key too. "F12" counts 1, then
            // 12, and gives 0x70 + 11 = 0x7B.
            if (number > 24) return std::nullopt;
        }
        if (number >= 1 && number <= 12) return vk::kF1 + static_cast<uint32_t>(number - 1);
    }
    return std::nullopt;
}

}  // namespace

// The function keys must come first: 0x70 to 0x7B are also printable ASCII, so F1 would otherwise
// be spoken as "p". 0x74 gives "F5".
std::string SpokenKeyName(uint32_t virtualKey) {
    if (virtualKey >= vk::kF1 && virtualKey <= vk::kF12) return Join("F", std::to_string(virtualKey - vk::kF1 + 1));
    if (auto name = ReadableName(virtualKey)) return *name;
    return PunctuationOrCharacter(virtualKey);
}

// Works like SpokenKeyName but with longer words: 0x70 is "ファンクション1" here and "F1" there. Letters
// and digits reach the default case and come out as their character.
std::string MenuKeyName(uint32_t virtualKey) {
    if (virtualKey >= vk::kF1 && virtualKey <= vk::kF12) {
        return Join("ファンクション", std::to_string(virtualKey - vk::kF1 + 1));
    }
    if (auto name = ReadableName(virtualKey)) return *name;
    // The menu reads whole words: a lone punctuation mark is not read aloud by every voice.
    switch (virtualKey) {
        case vk::kOem1: return "コロン";
        case vk::kOemPlus: return "セミコロン";
        case vk::kOemComma: return "カンマ";
        case vk::kOemPeriod: return "ピリオド";
        case vk::kOem2: return "スラッシュ";
        case vk::kOem4: return "左角かっこ";
        case vk::kOem6: return "右角かっこ";
        case vk::kOem102: return "バックスラッシュ";
        case vk::kOemMinus: return "マイナス";
        default: return PunctuationOrCharacter(virtualKey);
    }
}

// Strips one modifier per round and looks up what is left. "Ctrl+Alt+A" sets ctrl, then alt, and
// leaves "A", which is 0x41. The order of the modifiers is free, and a repeated one changes
// nothing.
std::optional<KeyStroke> ParseKeyStroke(std::string_view text) {
    KeyStroke stroke;
    // Modifiers come first, each followed by "+"; the key name is the rest ("+" alone is no key).
    while (true) {
        const size_t plus = text.find('+');
        // With "+" at the start there is no word before it; the text goes to KeyOfName as it is,
        // which knows no such key.
        if (plus == std::string_view::npos || plus == 0) break;
        const std::string_view word = text.substr(0, plus);
        if (EqualsIgnoringCase(word, "Ctrl") || EqualsIgnoringCase(word, "Control")) {
            stroke.ctrl = true;
        } else if (EqualsIgnoringCase(word, "Shift")) {
            stroke.shift = true;
        } else if (EqualsIgnoringCase(word, "Alt")) {
            stroke.alt = true;
        } else {
            // A word before "+" that is no modifier rejects the whole text, so "A+B" is no key.
            return std::nullopt;
        }
        text.remove_prefix(plus + 1);
    }
    // After "Ctrl+" the rest is empty, and the lookup turns that down as well.
    const std::optional<uint32_t> key = KeyOfName(text);
    if (!key) return std::nullopt;
    stroke.virtualKey = *key;
    // Keeps Alt alone the same as an Alt key press, which arrives with the modifier down;
    // KeyStrokeName leaves out the "Alt+" again.
    if (*key == vk::kMenu) stroke.alt = true;
    return stroke;
}

// The views point at string literals in the constant table, so they stay valid after the call.
std::vector<std::string_view> NamedConsoleKeys() {
    std::vector<std::string_view> names;
    for (const NamedKey& key : kConsoleNames) names.push_back(key.consoleName);
    return names;
}

// Modifiers are written in the fixed order Ctrl, Alt, Shift, whatever order was typed:
// "shift+ctrl+f1" comes back as "Ctrl+Shift+F1".
std::string KeyStrokeName(const KeyStroke& stroke) {
    std::string name;
    if (stroke.ctrl) name += "Ctrl+";
    if (stroke.alt && stroke.virtualKey != vk::kMenu) name += "Alt+";
    if (stroke.shift) name += "Shift+";
    if (stroke.virtualKey >= vk::kF1 && stroke.virtualKey <= vk::kF12) {
        return Join(name, "F", std::to_string(stroke.virtualKey - vk::kF1 + 1));
    }
    for (const NamedKey& key : kConsoleNames) {
        if (key.virtualKey == stroke.virtualKey) return name + std::string(key.consoleName);
    }
    return name + CharacterOf(stroke.virtualKey);
}

}  // namespace tonkura
