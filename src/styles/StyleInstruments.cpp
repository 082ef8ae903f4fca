/*
 * Looks up style slots, counting one as filled when DefinedStyleName gives a non-empty name.
 */
#include "styles/StyleInstruments.h"

#include "styles/StyleLibrary.h"
#include "styles/StyleParams.h"

namespace tonkura {

StyleInstruments StyleInstrumentsOf(int category, int slot) {
    if (DefinedStyleName(category, slot).empty()) return kFirstStyleInstruments;
    // Must follow the name test above, since the result is dereferenced directly.
    const StyleDefinition* definition = InstalledStyleLibrary()->Find(category, slot);
    const auto& instrument = definition->record.instrument;
    return {instrument[1], instrument[3], instrument[7]};
}

int FirstStyleSlot(int category) {
    // Slot 0 is skipped, so a category with only that one filled yields 1.
    for (int slot = 1; slot < kStyleSlotCount; ++slot) {
        if (!DefinedStyleName(category, slot).empty()) return slot;
    }
    return 1;
}

}  // namespace tonkura
