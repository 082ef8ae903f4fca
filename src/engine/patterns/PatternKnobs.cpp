#include "engine/patterns/PatternKnobs.h"

namespace tonkura {

const KnobSpec* FindKnob(std::span<const KnobSpec> specs, std::string_view name) {
    for (const KnobSpec& spec : specs) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

std::span<const int> CPatternKnobs::List(std::string_view name) const {
    for (const PatternKnob& knob : given_) {
        if (knob.name == name) return knob.values;
    }
    const KnobSpec* spec = FindKnob(specs_, name);
    return spec != nullptr ? spec->defaults : std::span<const int>{};
}

int CPatternKnobs::operator[](std::string_view name) const {
    const std::span<const int> values = List(name);
    return values.empty() ? 0 : values.front();
}

}  // namespace tonkura
