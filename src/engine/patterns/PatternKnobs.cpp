/*
 * Resolves a knob by name, looking first at the values a file gave and then at the defaults
 * declared in code.
 */
#include "engine/patterns/PatternKnobs.h"

namespace tonkura {

const KnobDeclaration* FindKnob(std::span<const KnobDeclaration> declarations, std::string_view name) {
    for (const KnobDeclaration& declared : declarations) {
        if (declared.name == name) return &declared;
    }
    return nullptr;
}

std::span<const int> CPatternKnobs::List(std::string_view name) const {
    // A given knob wins even with an empty list: the defaults are then not consulted, and
    // operator[] yields 0.
    for (const PatternKnob& knob : given_) {
        if (knob.name == name) return knob.values;
    }
    const KnobDeclaration* declared = FindKnob(declarations_, name);
    return declared != nullptr ? declared->defaults : std::span<const int>{};
}

int CPatternKnobs::operator[](std::string_view name) const {
    const std::span<const int> values = List(name);
    return values.empty() ? 0 : values.front();
}

}  // namespace tonkura
