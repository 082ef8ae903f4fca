#include "styles/StyleInstruments.h"

#include "styles/StyleLibrary.h"
#include "styles/StyleParams.h"

namespace tonkura {

StyleInstruments StyleInstrumentsOf(int category, int slot) {
    if (StyleName(category, slot).empty()) return kFirstStyleInstruments;
    const auto library = InstalledStyleLibrary();
    const StyleDefinition* definition = library ? library->Find(category, slot) : nullptr;
    // Without its file a style keeps the defaults every record starts from: channel 1 on
    // program 0, the others off.
    if (definition == nullptr) return {0, kPartOff, kPartOff};
    const auto& instrument = definition->record.instrument;
    return {instrument[1], instrument[3], instrument[7]};
}

int FirstStyleSlot(int category) {
    for (int slot = 1; slot < kStyleSlotCount; ++slot) {
        if (!StyleName(category, slot).empty()) return slot;
    }
    return 1;
}

}  // namespace tonkura
