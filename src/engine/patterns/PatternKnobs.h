#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tonkura {

// One setting of a pattern played in code that a musician may tune in its file's [knobs]
// table: its name, its range, and the value the code plays when no file gives one (a list
// when it has several values).
struct KnobDeclaration {
    std::string_view name;
    int minimum = 0;
    int maximum = 0;
    std::span<const int> defaults;
};

// A knob as a file gives it.
struct PatternKnob {
    std::string name;
    std::vector<int> values;
    int line = 0;
    bool operator==(const PatternKnob&) const = default;
};

// The knobs a pattern in code plays with: a file's values where it gives them, the code's
// own elsewhere.
class CPatternKnobs {
public:
    CPatternKnobs() = default;
    CPatternKnobs(std::span<const KnobDeclaration> declarations, std::span<const PatternKnob> given)
        : declarations_(declarations), given_(given) {}

    // The knob's first value; 0 for a name the pattern does not declare.
    [[nodiscard]] int operator[](std::string_view name) const;
    // All of a list knob's values.
    [[nodiscard]] std::span<const int> List(std::string_view name) const;

private:
    std::span<const KnobDeclaration> declarations_;
    std::span<const PatternKnob> given_;
};

[[nodiscard]] const KnobDeclaration* FindKnob(std::span<const KnobDeclaration> declarations, std::string_view name);

}  // namespace tonkura
