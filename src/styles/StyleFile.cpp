/*
 * Turns TOML style and grid preset files into checked records, and style records back into TOML
 * text. Reading goes from a size-limited load through a pass that makes the text ASCII, then the
 * TOML parser, then functions that walk the tables and put values into a copy of the default
 * record. Faults become reports and reading goes on where it can, but a style or preset with a
 * fault is left out. The writer compares with the same defaults and mostly writes differences, so
 * changing a default changes what existing files mean.
 */
#include "styles/StyleFile.h"

#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

#include "common/Files.h"
#include "common/Random.h"
#include "styles/CStyleCatalogue.h"
#include "styles/DataFileProblems.h"
#include "styles/StyleFields.h"
#include "styles/StyleNames.h"

// Style files are outside input: a parse failure is a value here, never a throw.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace tonkura {
namespace {

using namespace style_file_error;

// Turns an int index into the type that array subscripts take, without checking it; the callers
// here have range-checked their indexes or loop within the bounds.
constexpr size_t At(int index) { return static_cast<size_t>(index); }
constexpr int kMaxChannelTables = kChannelCount;

// The place in this array is the category number, so the order must follow the numbering that the
// category key of the files uses.
const char* const kCategoryFiles[kStyleCategoryCount] = {
    "pops_overseas.toml", "pops_japan.toml", "jazz.toml",   "classical.toml", "ethnic_east.toml",
    "ethnic_west.toml",   "game_music.toml", "healing.toml", "techno.toml",
};

// The record every style starts from; its figure does not matter here.
const StyleParams& DefaultRecord() {
    // Built once, on first use, with a throwaway generator, so loading files does not move the
    // generator that arrangements draw from. Callers get a reference to the shared record and copy
    // it before changing anything.
    static const StyleParams defaults = [] {
        StyleParams style;
        CRandom random(1);
        ApplyStyleDefaults(style, random);
        return style;
    }();
    return defaults;
}

// The parser sees the text after ToAscii, which keeps every line break, so this is also the line
// in the user's file.
int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Collects what is wrong with one style; the style is kept only when nothing is.
class CProblems : public CDataFileProblems {
public:
    // No report limit is passed, so every fault is kept. The count belongs to this object while
    // the report list is shared, which is how a fault in one style leaves the next one unaffected.
    CProblems(std::string_view fileName, std::vector<Report>& out) : CDataFileProblems(kStyleFileTag, fileName, out) {}
};

std::string RangeText(const StyleField& field) {
    return std::to_string(field.minimum) + "〜" + std::to_string(field.maximum);
}

// One whole number of a field, checked against its range.
std::optional<int32_t> ReadInteger(const toml::node& node, int32_t minimum, int32_t maximum, std::string_view field,
                                   CProblems& problems) {
    // A float node is not an integer node, so 3.0 is reported as a wrong type even though its
    // value is whole.
    const auto* value = node.as_integer();
    if (value == nullptr) {
        problems.Add(kWrongType, LineOf(node), field, "数が必要です。");
        return std::nullopt;
    }
    const int64_t number = value->get();
    // Compared in 64 bits before the cast; otherwise 4294967296 would be cut to 0 and pass as a
    // valid value.
    if (number < minimum || number > maximum) {
        problems.Add(kOutOfRange, LineOf(node), field,
                     std::to_string(number) + " は " + std::to_string(minimum) + "〜" + std::to_string(maximum) +
                         " の範囲外です。");
        return std::nullopt;
    }
    return static_cast<int32_t>(number);
}

// Writes to the record only after the value has passed its checks. A refused value leaves the
// default in place, and the added problem later makes the caller drop the whole style or preset.
void ReadField(const StyleField& field, const toml::node& node, int channel, StyleParams& style,
               CProblems& problems) {
    switch (field.type) {
        case FieldType::Integer: {
            if (auto v = ReadInteger(node, field.minimum, field.maximum, field.name, problems)) {
                field.set(style, channel, 0, *v);
            }
            return;
        }
        case FieldType::Flag: {
            const auto* value = node.as_boolean();
            if (value == nullptr) {
                problems.Add(kWrongType, LineOf(node), field.name, "true か false が必要です。");
                return;
            }
            field.set(style, channel, 0, value->get() ? 1 : 0);
            return;
        }
        case FieldType::Text: {
            const auto* value = node.as_string();
            if (value == nullptr) {
                problems.Add(kWrongType, LineOf(node), field.name, "文字列が必要です。");
                return;
            }
            const std::string& text = value->get();
            if (text.size() < static_cast<size_t>(field.minimum) || text.size() > static_cast<size_t>(field.maximum)) {
                problems.Add(kOutOfRange, LineOf(node), field.name,
                             "長さは " + RangeText(field) + " バイトでなければなりません。");
                return;
            }
            field.setText(style, text);
            return;
        }
        case FieldType::IntegerList: {
            const auto* list = node.as_array();
            if (list == nullptr) {
                problems.Add(kWrongType, LineOf(node), field.name, "数の並びが必要です。");
                return;
            }
            if (list->size() != static_cast<size_t>(field.count)) {
                problems.Add(kWrongCount, LineOf(node), field.name,
                             "値は " + std::to_string(field.count) + " 個でなければなりません（" +
                                 std::to_string(list->size()) + " 個あります）。");
                return;
            }
            // The numbers are gathered first and stored only when all have passed, so a bad
            // element cannot leave a list half replaced. Reading stops at the first bad one, which
            // gives one report per list.
            std::vector<int32_t> values;
            for (const toml::node& element : *list) {
                auto v = ReadInteger(element, field.minimum, field.maximum, field.name, problems);
                if (!v) return;
                values.push_back(*v);
            }
            for (int i = 0; i < field.count; ++i) field.set(style, channel, i, values[At(i)]);
            return;
        }
    }
}

// The channel number is looked up before the loop because the other keys need it, and toml++ walks
// a table in key order, not in file order. When two tables name the same channel their fields add
// up, and the later table wins where both give one.
void ReadChannel(const toml::table& table, StyleParams& style, CProblems& problems) {
    const toml::node* channelNode = table.get("channel");
    if (channelNode == nullptr) {
        problems.Add(kWrongType, LineOf(table), "channel", "チャンネル番号がありません。");
        return;
    }
    const auto channel = ReadInteger(*channelNode, 0, kChannelCount - 1, "channel", problems);
    if (!channel) return;
    for (const auto& [key, node] : table) {
        if (key.str() == "channel") continue;
        const StyleField* field = FindStyleField(key.str(), FieldScope::Channel);
        if (field == nullptr) {
            problems.Add(kUnknownField, LineOf(node), key.str(), "この名前の項目はありません。");
            continue;
        }
        // Fields such as density and octave_shift have their own channel count. This check keeps
        // their accessors from indexing past those arrays.
        if (*channel >= field->channels) {
            problems.Add(kOutOfRange, LineOf(node), key.str(),
                         "チャンネル " + std::to_string(*channel) + " にはこの項目がありません（0〜" +
                             std::to_string(field->channels - 1) + "）。");
            continue;
        }
        ReadField(*field, node, *channel, style, problems);
    }
}

// One step row: 16 characters, 'x' for a step that sounds, '.' for one that does not; ties
// use '-' for a column that continues the one before.
bool ReadSteps(const toml::node& node, char mark, std::string_view field, std::array<int32_t, kGridColumns>& out,
               CProblems& problems) {
    const auto* value = node.as_string();
    // The size is in bytes, which equals characters for valid rows, as both permitted characters
    // are ASCII.
    if (value == nullptr || value->get().size() != static_cast<size_t>(kGridColumns)) {
        problems.Add(kWrongType, LineOf(node), field,
                     std::string("16 文字（") + mark + " か .）の文字列が必要です。");
        return false;
    }
    const std::string& steps = value->get();
    for (int c = 0; c < kGridColumns; ++c) {
        const char ch = steps[At(c)];
        if (ch != mark && ch != '.') {
            problems.Add(kOutOfRange, LineOf(node), field,
                         std::to_string(c + 1) + " 文字目は " + mark + " か . でなければなりません。");
            return false;
        }
        // Columns before a bad character are already written by the time false is returned.
        // Callers can ignore the result because the problem added drops the whole style or preset.
        out[At(c)] = ch == mark ? 1 : 0;
    }
    return true;
}

void ReadGridBlock(int blockIndex, const toml::table& table, StyleParams& style, CProblems& problems) {
    GridBlock& block = style.rhythmGrid[At(blockIndex)];
    // A named block gives its steps in full: the writer leaves out empty rows, so a row that is
    // not named must end up empty and not keep the default's steps. Row values are not cleared,
    // since the writer leaves them out when they equal the default's.
    block.cells = {};
    block.tieFlags = {};
    const bool drums = blockIndex == kGridDrums;
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        if (name == "ties") {
            (void)ReadSteps(node, '-', name, block.tieFlags, problems);
        } else if (name == (drums ? "notes" : "row_values")) {
            const auto* list = node.as_array();
            if (list == nullptr || list->size() != static_cast<size_t>(kGridRows)) {
                problems.Add(kWrongCount, LineOf(node), name, "値は 14 個でなければなりません。");
                continue;
            }
            for (int r = 0; r < kGridRows; ++r) {
                const auto v = drums ? ReadInteger(*list->get(At(r)), 0, 127, name, problems)
                                     : ReadInteger(*list->get(At(r)), -64, 64, name, problems);
                // Drum rows are note numbers in the file but are stored as the distance from 35:
                // note 38 becomes 3, and WriteGrid adds the 35 again.
                if (v) block.rowValues[At(r)] = drums ? *v - 35 : *v;
            }
        } else if (name.starts_with("row_") && name.size() <= 6) {
            // At most two characters follow the prefix, so the number cannot overflow. A character
            // that is no digit sets the row to kGridRows, and further digits only make it larger,
            // so row_1a and row_a1 both fail the test below.
            int row = 0;
            for (const char ch : name.substr(4)) row = ch >= '0' && ch <= '9' ? row * 10 + (ch - '0') : kGridRows;
            if (name.size() == 4 || row >= kGridRows) {
                problems.Add(kUnknownField, LineOf(node), name, "行は row_0〜row_13 です。");
                continue;
            }
            (void)ReadSteps(node, 'x', name, block.cells[At(row)], problems);
        } else {
            problems.Add(kUnknownField, LineOf(node), name, "この名前の項目はありません。");
        }
    }
}

// Shared by styles and presets. Blocks the file does not name keep what the record already holds,
// and a bad block is reported without stopping the others.
void ReadGrid(const toml::node& node, StyleParams& style, CProblems& problems) {
    const auto* grid = node.as_table();
    if (grid == nullptr) {
        problems.Add(kWrongType, LineOf(node), "grid", "表が必要です。");
        return;
    }
    for (const auto& [key, blockNode] : *grid) {
        const int index = GridBlockIndexOf(key.str());
        const auto* blockTable = blockNode.as_table();
        if (index < 0 || blockTable == nullptr) {
            problems.Add(kUnknownField, LineOf(blockNode), key.str(),
                         "格子は accompaniment, second_accompaniment, drums, bass, accompaniment_b の表です。");
            continue;
        }
        ReadGridBlock(index, *blockTable, style, problems);
    }
}

// The slot is settled first, and a style without a usable one is given up at once. After that
// every key is read even when some are wrong, so one pass reports as many faults as it can before
// the count decides whether the style is kept.
std::optional<StyleDefinition> ReadStyle(const toml::table& table, std::string_view fileName,
                                         std::vector<Report>& reports, const std::vector<int>& taken) {
    CProblems problems(fileName, reports);
    StyleDefinition definition;
    definition.line = LineOf(table);
    // Starting from a copy of the defaults is what gives a field left out of the file its value.
    definition.record = DefaultRecord();
    const toml::node* slotNode = table.get("slot");
    if (slotNode == nullptr) {
        problems.Add(kBadSlot, definition.line, "slot", "スロット番号がありません。");
        return std::nullopt;
    }
    const auto slot = ReadInteger(*slotNode, 0, kStyleSlotCount - 1, "slot", problems);
    if (!slot) return std::nullopt;
    for (const int other : taken) {
        if (other == *slot) {
            problems.Add(kBadSlot, LineOf(*slotNode), "slot", "スロット " + std::to_string(*slot) + " はすでに使われています。");
            return std::nullopt;
        }
    }
    definition.slot = *slot;
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        if (name == "slot") continue;
        if (name == "channel") {
            const auto* list = node.as_array();
            if (list == nullptr || !list->is_array_of_tables()) {
                problems.Add(kWrongType, LineOf(node), name, "[[style.channel]] の表が必要です。");
                continue;
            }
            if (list->size() > static_cast<size_t>(kMaxChannelTables)) {
                problems.Add(kTooMany, LineOf(node), name, "チャンネルの表は 16 までです。");
                continue;
            }
            // The dereference relies on the is_array_of_tables test above, which makes sure that
            // each element is a table.
            for (const toml::node& channel : *list) ReadChannel(*channel.as_table(), definition.record, problems);
            continue;
        }
        if (name == "grid") {
            ReadGrid(node, definition.record, problems);
            continue;
        }
        const StyleField* field = FindStyleField(name, FieldScope::Style);
        if (field == nullptr) {
            problems.Add(kUnknownField, LineOf(node), name, "この名前の項目はありません。");
            continue;
        }
        // The 0 is a filler for the channel, which the accessors of style fields ignore.
        ReadField(*field, node, 0, definition.record, problems);
    }
    if (problems.count() > 0) return std::nullopt;
    // Taken from the resulting bytes and not from the key. Without the flag the record still holds
    // the figure drawn for the defaults.
    definition.fixedFigure = HoldsFixedFigure(definition.record);
    // Slot 0 is left as the file gives it. Derived makes the same exception, and the two must
    // agree or channel 4's part record would not survive being written and read again.
    if (definition.slot != 0) FinishStyle(definition.record);
    return definition;
}

// TOML basic string: quotes, backslashes and control characters escaped.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes would be negative and count as below 0x20. Unsigned,
        // they pass through unchanged, so Japanese text stays readable in the written file.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Writes a value in the form ReadField takes for the same type, so the two must change together. A
// flag is 0 or 1 in the accessor and true or false in the file.
std::string ValueText(const StyleField& field, const StyleParams& style, int channel) {
    switch (field.type) {
        case FieldType::Text: return Quoted(field.text(style));
        case FieldType::Flag: return field.get(style, channel, 0) != 0 ? "true" : "false";
        case FieldType::Integer: return std::to_string(field.get(style, channel, 0));
        case FieldType::IntegerList: {
            std::string out = "[";
            for (int i = 0; i < field.count; ++i) {
                if (i > 0) out += ", ";
                out += std::to_string(field.get(style, channel, i));
            }
            return out + "]";
        }
    }
    return {};
}

bool SameValue(const StyleField& field, const StyleParams& a, const StyleParams& b, int channel) {
    // Must come first: text rows have no number accessor, and the loop below would call a null
    // pointer.
    if (field.type == FieldType::Text) return field.text(a) == field.text(b);
    for (int i = 0; i < field.count; ++i) {
        if (field.get(a, channel, i) != field.get(b, channel, i)) return false;
    }
    return true;
}

// The reverse of ReadSteps: a row with steps 0 and 4 set and mark x gives "x...x...........".
std::string StepsText(const std::array<int32_t, kGridColumns>& values, char mark) {
    std::string out;
    for (const int32_t v : values) out += v != 0 ? mark : '.';
    return out;
}

void WriteGrid(const StyleParams& style, std::string& out) {
    const StyleParams& defaults = DefaultRecord();
    for (int b = 0; b < kGridBlocks; ++b) {
        const GridBlock& block = style.rhythmGrid[At(b)];
        const GridBlock& plain = defaults.rhythmGrid[At(b)];
        // A block equal to the default is left out entirely, and the reader then keeps the
        // default's block, steps included.
        if (block == plain) continue;
        const bool drums = b == kGridDrums;
        out += "\n[style.grid." + std::string(GridBlockName(b)) + "]\n";
        if (block.rowValues != plain.rowValues) {
            out += drums ? "notes = [" : "row_values = [";
            for (int r = 0; r < kGridRows; ++r) {
                if (r > 0) out += ", ";
                // Back from the stored distance to the note number: 3 is written as 38.
                out += std::to_string(block.rowValues[At(r)] + (drums ? 35 : 0));
            }
            out += "]\n";
        }
        for (int r = 0; r < kGridRows; ++r) {
            const auto& row = block.cells[At(r)];
            // Leaving out an empty row loses nothing, because ReadGridBlock clears the cells of a
            // block before it reads the rows.
            if (row == std::array<int32_t, kGridColumns>{}) continue;
            out += "row_" + std::to_string(r) + (r < 10 ? "  = " : " = ") + Quoted(StepsText(row, 'x')) + "\n";
        }
        if (block.tieFlags != plain.tieFlags) out += "ties   = " + Quoted(StepsText(block.tieFlags, '-')) + "\n";
    }
}

// Channel 4's part record is a copy of channel 1's when the style says so; the finishing
// step makes it, so the file does not repeat it.
bool Derived(const StyleField& field, const StyleParams& style, int slot, int channel) {
    // ReadStyle does not run the finishing step for slot 0, so there the fields of channel 4 have
    // to be written out like any others.
    return slot != 0 && channel == 4 && style.partASource == 6 && IsPartRecordField(field);
}

// The text as the parser gets it: ASCII only, on the same lines. The parser's whitespace
// test is undefined for many characters past ASCII, so none reaches it: inside strings they
// become \u escapes (literal strings become basic ones), inside comments '?'. Elsewhere they
// have no place; then, or where the text is not UTF-8, the line they are on.
struct AsciiText {
    std::string text;
    // 0 when the whole text went through. Otherwise it counts from 1, and text holds only what
    // came before the bad character.
    int badLine = 0;
};

// One pass over the bytes, with a state that says whether the current byte is in plain text, a
// comment or one of the four kinds of string. That state decides what happens to a character past
// ASCII. The state must follow TOML's quoting closely, or a quote inside a comment or string would
// shift it for everything after.
AsciiText ToAscii(std::string_view text) {
    enum class State { Plain, Comment, Basic, Literal, MultiBasic, MultiLiteral };
    AsciiText out;
    out.text.reserve(text.size() + text.size() / 4);
    State state = State::Plain;
    int line = 1;
    size_t i = 0;
    // Near the end substr returns fewer characters, so the comparison is false and nothing is read
    // past the text.
    const auto at = [&](std::string_view mark) { return text.substr(i, mark.size()) == mark; };
    const auto fail = [&] {
        out.badLine = line;
        return out;
    };
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // One whole UTF-8 sequence: a lead byte and its continuation bytes, shortest form.
            const size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 && byte < 0xF0 ? 3
                                  : byte >= 0xC2 && byte <= 0xDF ? 2 : 0;
            // Length 0 covers a stray continuation byte and lead bytes that valid UTF-8 cannot
            // have. The size test comes before the loop that reads the continuation bytes, so a
            // sequence cut off by the end of the text is refused.
            if (length == 0 || i + length > text.size() || state == State::Plain) return fail();
            // Keeps the payload bits of the lead byte: a length of 3 shifts by 4 and leaves the
            // mask 0x0F. For E3 81 82 the code goes from 3 to 0xC1 to 0x3042.
            uint32_t code = byte & (0xFFu >> (length + 1));
            for (size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) return fail();
                code = (code << 6) | (next & 0x3Fu);
            }
            const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return fail();
            if (state == State::Comment) {
                out.text += '?';
            } else {
                // \uXXXX or \UXXXXXXXX; by hand, as a style file is mostly Japanese text.
                constexpr std::string_view kHexDigits = "0123456789ABCDEF";
                const int digits = code > 0xFFFF ? 8 : 4;
                out.text += '\\';
                out.text += code > 0xFFFF ? 'U' : 'u';
                // Highest digit first: with four digits the shift runs 12, 8, 4, 0, so 0x3042
                // comes out as 3, 0, 4, 2.
                for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.text += kHexDigits[(code >> shift) & 0xFu];
            }
            i += length;
            continue;
        }
        const char ch = text[i];
        if (ch == '\n') ++line;
        switch (state) {
            case State::Plain:
                if (ch == '#') {
                    state = State::Comment;
                } else if (at("\"\"\"") || at("'''")) {
                    // Three quotes are tested before one; the other way round they would read as
                    // an empty string followed by the start of another.
                    state = ch == '"' ? State::MultiBasic : State::MultiLiteral;
                    out.text += "\"\"\"";
                    i += 3;
                    continue;
                } else if (ch == '"' || ch == '\'') {
                    state = ch == '"' ? State::Basic : State::Literal;
                    out.text += '"';
                    ++i;
                    continue;
                }
                break;
            case State::Comment:
                if (ch == '\n') state = State::Plain;
                break;
            case State::Basic:
            case State::MultiBasic:
                // The backslash and the character after it are taken as a pair, so an escaped
                // quote does not end the string and the second of two backslashes does not start a
                // new escape.
                if (ch == '\\' && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0x80) {
                    out.text += text.substr(i, 2);
                    // A backslash at the end of a line in a multi-line string takes the line break
                    // with it, past the count at the top of the loop, so it is counted here.
                    if (text[i + 1] == '\n') ++line;
                    i += 2;
                    continue;
                }
                // A one-line string also ends at a line break. An unclosed quote thus affects its
                // own line only, and the parser is left to refuse it.
                if (state == State::Basic ? (ch == '"' || ch == '\n') : at("\"\"\"")) {
                    if (state == State::MultiBasic) {
                        out.text += "\"\"\"";
                        i += 3;
                        state = State::Plain;
                        continue;
                    }
                    state = State::Plain;
                }
                break;
            case State::Literal:
            case State::MultiLiteral:
                // Literal strings have no escapes, so only their own quote mark ends them. As the
                // output is a basic string, a backslash in the text is doubled on the way: 'a\b'
                // becomes "a\\b".
                if (state == State::Literal ? (ch == '\'' || ch == '\n') : at("'''")) {
                    if (state == State::MultiLiteral) {
                        out.text += "\"\"\"";
                        i += 3;
                        state = State::Plain;
                        continue;
                    }
                    // The closing apostrophe becomes a double quote to match the opening one,
                    // while a line break goes out as it is to keep the line count.
                    out.text += ch == '\'' ? '"' : ch;
                    ++i;
                    state = State::Plain;
                    continue;
                }
                // A literal string's text, spelled as a basic string's.
                if (ch == '\\' || ch == '"') out.text += '\\';
                break;
        }
        out.text += ch;
        ++i;
    }
    return out;
}

// A preset's name: a word of a-z, 0-9 and _, so a style can be told it plainly.
bool IsPresetName(std::string_view name) {
    if (name.empty() || name.size() > static_cast<size_t>(kMaxGridPresetNameBytes)) return false;
    for (const char ch : name) {
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
    }
    return true;
}

// Works like ReadStyle, with the name in place of the slot: the name is settled first, the other
// keys are all read, and any fault drops the preset.
std::optional<GridPresetDefinition> ReadGridPreset(const toml::table& table, std::string_view fileName,
                                                   std::vector<Report>& reports,
                                                   const std::vector<GridPresetDefinition>& taken) {
    CProblems problems(fileName, reports);
    GridPresetDefinition preset;
    preset.line = LineOf(table);
    preset.record = DefaultRecord();
    const toml::node* nameNode = table.get("name");
    const auto* name = nameNode != nullptr ? nameNode->as_string() : nullptr;
    if (name == nullptr || !IsPresetName(name->get())) {
        problems.Add(kBadPresetName, nameNode != nullptr ? LineOf(*nameNode) : preset.line, "name",
                     "名前は a〜z, 0〜9, _ の 1〜" + std::to_string(kMaxGridPresetNameBytes) + " 文字です。");
        return std::nullopt;
    }
    // The list holds accepted presets, so of two with one name the first is kept. A name whose
    // preset was dropped stays free for a later one, unlike the slot of a dropped style.
    for (const GridPresetDefinition& other : taken) {
        if (other.name == name->get()) {
            problems.Add(kBadPresetName, LineOf(*nameNode), "name", name->get() + " はすでにあります。");
            return std::nullopt;
        }
    }
    preset.name = name->get();
    for (const auto& [key, node] : table) {
        const std::string_view field = key.str();
        if (field == "name") continue;
        if (field == "description") {
            const auto* text = node.as_string();
            if (text == nullptr || text->get().size() > 1024 || text->get().find('\n') != std::string::npos) {
                problems.Add(kWrongType, LineOf(node), field, "1 行、1024 バイトまでの文字列が必要です。");
                continue;
            }
            preset.description = text->get();
        } else if (field == "grid") {
            ReadGrid(node, preset.record, problems);
            // ReadGrid fills the record but does not tell which blocks the file named. The flags
            // are needed because a named block may be empty, and ApplyGridPreset must still write
            // it over the style's.
            if (const auto* grid = node.as_table()) {
                for (const auto& [block, blockNode] : *grid) {
                    const int index = GridBlockIndexOf(block.str());
                    if (index >= 0) preset.writesBlock[At(index)] = true;
                }
            }
        } else if (field == "grid_mode" || field == "grid_carry" || field == "grid_strum") {
            // The lookup result is dereferenced unchecked, so these three names must stay in the
            // field table as fields of the style scope.
            ReadField(*FindStyleField(field, FieldScope::Style), node, 0, preset.record, problems);
            (field == "grid_mode" ? preset.setsMode : field == "grid_carry" ? preset.setsCarry : preset.setsStrum) = true;
        } else {
            problems.Add(kUnknownField, LineOf(node), field, "この名前の項目はありません。");
        }
    }
    if (problems.count() > 0) return std::nullopt;
    return preset;
}

// The text as a TOML table, or nothing with the one problem that stopped it said: a character
// TOML may not hold there, or the parser's first error.
std::optional<toml::table> ParseTomlText(std::string_view text, std::string_view fileName, CProblems& problems) {
    const AsciiText ascii = ToAscii(text);
    if (ascii.badLine > 0) {
        problems.Add(kSyntax, ascii.badLine, {}, "UTF-8 でない文字か、文字列とコメントの外に ASCII 以外の文字があります。");
        return std::nullopt;
    }
    // With exceptions off the result holds either a table or an error, so the table may be taken
    // only after the test below.
    toml::parse_result parsed = toml::parse(ascii.text, fileName);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        problems.Add(kSyntax, static_cast<int>(error.source().begin.line), {}, std::string(error.description()));
        return std::nullopt;
    }
    return std::move(parsed).table();
}

}  // namespace

// Checks the file's own keys first and then reads the styles one by one. A fault in the category
// number or the shape of the style list ends the reading, while an unknown key or a bad
// category_name with a valid category is reported and the styles still load.
StyleFileContents ReadStyleText(std::string_view text, std::string_view fileName) {
    StyleFileContents contents;
    CProblems fileProblems(fileName, contents.problems);
    const std::optional<toml::table> parsed = ParseTomlText(text, fileName, fileProblems);
    if (!parsed) return contents;
    const toml::table& root = *parsed;
    if (const toml::node* category = root.get("category")) {
        auto v = ReadInteger(*category, 0, kStyleCategoryCount - 1, "category", fileProblems);
        // Stops here because the styles would otherwise load without the category they were meant
        // for.
        if (!v) return contents;
        contents.category = *v;
    }
    if (const toml::node* name = root.get("category_name")) {
        const auto* value = name->as_string();
        if (value == nullptr || value->get().empty() || value->get().size() > 256) {
            fileProblems.Add(kWrongType, LineOf(*name), "category_name", "1〜256 バイトの文字列が必要です。");
        } else {
            contents.categoryName = value->get();
        }
    }
    for (const auto& [key, node] : root) {
        const std::string_view name = key.str();
        if (name != "category" && name != "category_name" && name != "style") {
            fileProblems.Add(kUnknownField, LineOf(node), name, "この名前の項目はありません。");
        }
    }
    // A file without a category number has to give a category_name, as nothing else would then say
    // where its styles belong.
    if (contents.category < 0 && contents.categoryName.empty()) {
        fileProblems.Add(kBadCategory, 1, "category_name", "分類の名前がありません。");
        return contents;
    }
    const toml::node* stylesNode = root.get("style");
    // A single [style] table is not an array, so it is refused; the double brackets are needed
    // even for one style.
    const toml::array* styles = stylesNode != nullptr ? stylesNode->as_array() : nullptr;
    if (styles == nullptr || !styles->is_array_of_tables()) {
        fileProblems.Add(kWrongType, stylesNode != nullptr ? LineOf(*stylesNode) : 1, "style",
                         "[[style]] の表がありません。");
        return contents;
    }
    std::vector<int> taken;
    for (const toml::node& node : *styles) {
        // Counts the slots taken so far, which include those of styles skipped for a fault, so bad
        // styles use up the limit too.
        if (taken.size() >= static_cast<size_t>(kMaxStylesPerFile)) {
            fileProblems.Add(kTooMany, LineOf(node), "style",
                             "一つのファイルのスタイルは " + std::to_string(kMaxStylesPerFile) + " までです。");
            break;
        }
        // ReadStyle keeps its own count but adds to the same report list, so a refused style costs
        // only itself.
        if (auto definition = ReadStyle(*node.as_table(), fileName, contents.problems, taken)) {
            taken.push_back(definition->slot);
            contents.styles.push_back(std::move(*definition));
        } else if (const toml::node* slot = node.as_table()->get("slot"); slot != nullptr && slot->is_integer()) {
            // A skipped style still holds its slot, so a later one cannot take it silently.
            taken.push_back(static_cast<int>(slot->as_integer()->get()));
        }
    }
    return contents;
}

TomlAsciiText TomlAscii(std::string_view text) {
    AsciiText ascii = ToAscii(text);
    return {std::move(ascii.text), ascii.badLine};
}

StyleFileContents ReadStyleFile(const std::string& path) {
    const std::string name = FileNameOfPath(path);
    StyleFileContents contents;
    CProblems problems(name, contents.problems);
    const std::optional<std::string> text = ReadDataFileText(path, kMaxStyleFileBytes, {kCannotRead, kTooLarge}, problems);
    if (!text) return contents;
    // The local contents is dropped here without loss, because a read that succeeded has added no
    // problem to it.
    return ReadStyleText(*text, name);
}

// Takes the same path as ReadStyleText, from the shared parse to one check per table. Unknown keys
// at the top are reported without stopping the presets from loading.
GridPresetFileContents ReadGridPresetText(std::string_view text, std::string_view fileName) {
    GridPresetFileContents contents;
    CProblems fileProblems(fileName, contents.problems);
    const std::optional<toml::table> parsed = ParseTomlText(text, fileName, fileProblems);
    if (!parsed) return contents;
    const toml::table& root = *parsed;
    for (const auto& [key, node] : root) {
        if (key.str() != "preset") fileProblems.Add(kUnknownField, LineOf(node), key.str(), "この名前の項目はありません。");
    }
    const toml::node* presetsNode = root.get("preset");
    const toml::array* presets = presetsNode != nullptr ? presetsNode->as_array() : nullptr;
    if (presets == nullptr || !presets->is_array_of_tables()) {
        fileProblems.Add(kWrongType, presetsNode != nullptr ? LineOf(*presetsNode) : 1, "preset",
                         "[[preset]] の表がありません。");
        return contents;
    }
    for (const toml::node& node : *presets) {
        // Only accepted presets count towards this limit, as refused ones are not in the list.
        if (contents.presets.size() >= static_cast<size_t>(kMaxGridPresets)) {
            fileProblems.Add(kTooMany, LineOf(node), "preset",
                             "一つのファイルのプリセットは " + std::to_string(kMaxGridPresets) + " までです。");
            break;
        }
        // The accepted presets double as the list of names already taken, so they are passed in
        // before this one is added.
        if (auto preset = ReadGridPreset(*node.as_table(), fileName, contents.problems, contents.presets)) {
            contents.presets.push_back(std::move(*preset));
        }
    }
    return contents;
}

GridPresetFileContents ReadGridPresetFile(const std::string& path) {
    const std::string name = FileNameOfPath(path);
    GridPresetFileContents contents;
    CProblems problems(name, contents.problems);
    const std::optional<std::string> text =
        ReadDataFileText(path, kMaxGridPresetFileBytes, {kCannotRead, kTooLarge}, problems);
    if (!text) return contents;
    return ReadGridPresetText(*text, name);
}

// Writes what ReadStyleText can read back. Each record pointer is followed unchecked, so it must
// point to a record that lives until the call returns.
std::string WriteStyleText(int category, std::string_view categoryName, std::span<const StyleToWrite> styles) {
    const StyleParams& defaults = DefaultRecord();
    std::string out;
    out += "# One [[style]] table a style, [[style.channel]] tables for its channels and [style.grid.*]\n";
    out += "# step grids (x sounds, - ties to the step before). A field left out keeps its default.\n";
    // A negative category means the number is left out, and the reader then needs the
    // category_name.
    if (category >= 0) out += "category = " + std::to_string(category) + "\n";
    if (!categoryName.empty()) out += "category_name = " + Quoted(categoryName) + "\n";
    for (const StyleToWrite& entry : styles) {
        const StyleParams& style = *entry.record;
        out += "\n[[style]]\nslot = " + std::to_string(entry.slot) + "\n";
        // The style's own fields must come before its channel and grid tables: in TOML a key
        // belongs to the last header above it, so a later one would end up in a channel.
        for (const StyleField& field : StyleFields()) {
            if (field.scope != FieldScope::Style) continue;
            // Names are always written, so every style is found by its name in the file.
            const bool name = field.name == "english_name" || field.name == "japanese_name";
            if (!name && SameValue(field, style, defaults, 0)) continue;
            out += std::string(field.name) + " = " + ValueText(field, style, 0) + "\n";
        }
        for (int channel = 0; channel < kChannelCount; ++channel) {
            // Gathered first so that a channel with nothing but defaults gets no header.
            std::string lines;
            for (const StyleField& field : StyleFields()) {
                // The channel test has to come before SameValue, whose accessors would read past a
                // shorter array such as density.
                if (field.scope != FieldScope::Channel || channel >= field.channels) continue;
                if (SameValue(field, style, defaults, channel)) continue;
                if (Derived(field, style, entry.slot, channel)) continue;
                lines += std::string(field.name) + " = " + ValueText(field, style, channel) + "\n";
            }
            if (!lines.empty()) out += "\n[[style.channel]]\nchannel = " + std::to_string(channel) + "\n" + lines;
        }
        // A [style.grid.NAME] header belongs to the latest [[style]] above it, so this must happen
        // before the next style starts.
        WriteGrid(style, out);
    }
    return out;
}

// The view leads to a string literal and stays valid for the whole run; a number outside the
// categories gives an empty one.
std::string_view CategoryFileName(int category) {
    return category >= 0 && category < kStyleCategoryCount ? kCategoryFiles[category] : std::string_view{};
}

}  // namespace tonkura
