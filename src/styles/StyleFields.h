#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "styles/StyleParams.h"

namespace tonkura {

// The one list of what a style file may say: each field's name in the file, its type, the
// range every value must lie in, and where it lives in the record. The loader, the writer and
// the checks all walk this list; a field's default is its value in the record that
// ApplyStyleDefaults makes.
enum class FieldType : int32_t {
    Integer,      // one whole number
    IntegerList,  // exactly `count` whole numbers
    Text,         // UTF-8, at most `maximum` bytes
    Flag,         // true or false
};

// Where a field lives: the style itself, or one table per channel ([[style.channel]]).
enum class FieldScope : int32_t { Style, Channel };

struct StyleField {
    std::string_view name;
    FieldType type;
    FieldScope scope;
    int32_t minimum;
    int32_t maximum;
    int32_t count;     // values of a list; 1 otherwise
    int32_t channels;  // channel fields: channels 0..channels-1 have one
    // Integers and lists: value `index` of the field (of `channel` for channel fields).
    int32_t (*get)(const StyleParams& style, int channel, int index);
    void (*set)(StyleParams& style, int channel, int index, int32_t value);
    // Texts.
    const std::string& (*text)(const StyleParams& style);
    void (*setText)(StyleParams& style, std::string value);
};

[[nodiscard]] std::span<const StyleField> StyleFields();
[[nodiscard]] const StyleField* FindStyleField(std::string_view name, FieldScope scope);

// Whether the field is one of a channel's part record.
[[nodiscard]] bool IsPartRecordField(const StyleField& field);

// The grid blocks by their names in a file ([style.grid.NAME]).
[[nodiscard]] std::string_view GridBlockName(int block);
[[nodiscard]] int GridBlockIndexOf(std::string_view name);  // -1 when unknown

// Whether the record's pattern data holds the fixed figure (written as one flag; every
// other record draws its figure when it is built).
[[nodiscard]] bool HoldsFixedFigure(const StyleParams& style);

}  // namespace tonkura
