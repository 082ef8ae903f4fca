#include "styles/StyleInstruments.h"

#include "styles/CStyleCatalogue.h"

namespace tonkura {

StyleInstruments StyleInstrumentsOf(int category, int slot) {
    if (StyleName(category, slot).empty()) return kFirstStyleInstruments;
    // The defaults every record starts from: channel 1 on program 0, the others off.
    StyleInstruments result{0, kPartOff, kPartOff};
    for (const StyleRow& row : CategoryRows(category)) {
        if (row.slot != slot) continue;
        for (const ChannelValue& entry : row.instrument) {
            switch (entry.channel) {
                case 1: result.melody = entry.value; break;
                case 3: result.accompaniment = entry.value; break;
                case 7: result.subAccompaniment = entry.value; break;
                default: break;
            }
        }
    }
    return result;
}

int FirstStyleSlot(int category) {
    for (int slot = 1; slot < kStyleSlotCount; ++slot) {
        if (!StyleName(category, slot).empty()) return slot;
    }
    return 1;
}

}  // namespace tonkura
