/*
 * Builds the catalogue of styles, taking a slot from the installed style library when that defines
 * it and from fixed defaults otherwise. Figures are drawn from the CRandom passed in, so what a
 * record holds depends on how many draws went before it, and the building order is part of the
 * result. Build fills the table that Record reads; BuildRecord makes a single record without the
 * table and repeats the other slots' draws to reach the same place in the random sequence.
 */
#include "styles/CStyleCatalogue.h"

#include "styles/DrawFigure.h"
#include "styles/StyleLibrary.h"

namespace tonkura {
namespace {

constexpr int kUsedChannels[] = {1, 2, 3, 4, 5, 7, 8, 9};

// Adds six bytes: the ticks with the high byte first, then four characters of the code without its
// terminator. 384 ticks become 0x01 0x80. The code must have at least four characters.
void AppendChordEntry(std::vector<uint8_t>& list, int ticks, const char* code) {
    list.push_back(static_cast<uint8_t>((ticks >> 8) & 0xFF));
    list.push_back(static_cast<uint8_t>(ticks & 0xFF));
    for (int i = 0; i < 4; ++i) list.push_back(static_cast<uint8_t>(code[i]));
}

}  // namespace

void ApplyStyleDefaults(StyleParams& style, CRandom& random) {
    style = StyleParams{};
    style.description = kUndefinedStyleDescription;
    style.instrument.fill(0);
    for (const int channel : {2, 3, 4, 5, 7, 8, 9}) style.instrument[static_cast<size_t>(channel)] = kPartOff;
    style.instrument[15] = 90;
    for (const int channel : kUsedChannels) {
        auto& bytes = style.mixer[static_cast<size_t>(channel)];
        for (int b = kMixChorus; b <= kMixPan; ++b) bytes[static_cast<size_t>(b)] = 64;
        bytes[kMixDoubling] = 0;
        bytes[kMixVolume] = 100;
    }
    // These exceptions must follow the loop, which gives each used channel a volume of 100.
    style.mixer[3][kMixVolume] = 115;
    style.mixer[5][kMixVolume] = 60;
    style.mixer[7][kMixVolume] = 115;
    style.microsecondsPerQuarter = 750000;
    style.timeClass = 0;
    style.rhythmFeel = 0;
    style.keyMode = 1;
    style.targetMeasures = 40;
    style.scaleType = 1;
    style.melodyTableFlags = {1, 1, 1, 1};
    style.patternFile = "PATTERN.DB";
    style.cadenceFile = "RESOLUT.DB";
    style.accompanimentPattern = 17;
    style.secondAccompanimentPattern = 15;
    style.harmonyType = 7;
    style.bassPattern = 10;
    style.partASource = 6;
    style.drumPattern = 14;
    PartRecord melody{};
    melody[kRhythmType] = 2;
    melody[kHighestNote] = 80;
    melody[kLowestNote] = 50;
    melody[kPitchAlgorithm] = 1;
    style.part[1] = melody;
    style.part[4] = melody;
    style.part[5] = melody;
    // The one use of random in this function. BuildRecord counts on that when it lets a bare
    // DrawFigure stand for a slot.
    StoreFigure(DrawFigure(style, random), style.patternData);
    for (const int channel : kUsedChannels) style.density[static_cast<size_t>(channel)] = 100;
    style.intervalProbability = {40, 10, 70, 90, 90, 92, 94, 96};
    style.intervalTurn = {-25, -25, 0, 10, 20, 30, 40, 50};
    style.reservedTable = {0, 0, 90, 0, 0, 90, 0, 0, 0, 0, 0};
    for (const int b : {kGridAccompaniment, kGridSecondAccompaniment, kGridBass}) {
        for (int r = 0; r < kGridRows; ++r) style.rhythmGrid[static_cast<size_t>(b)].rowValues[static_cast<size_t>(r)] = 5 + r;
    }
    style.rhythmGrid[kGridDrums].rowValues = {0, 1, 3, 4, 5, 7, 9, 10, 11, 14, 15, 16, 19, 24};
    style.customScale = "xxxx909099090909";
}

void FinishStyle(StyleParams& style) {
    const int measureTicks = style.timeClass == 1 ? 288 : style.timeClass == 2 ? 336 : 384;
    style.defaultChordList.clear();
    // At most 682 entries of 6 bytes and 2 closing zeros make 4094 bytes. The chords change every
    // four measures: 0 to 3 take the first code, 4 to 7 the second, 8 to 11 the first again.
    for (int m = 0; m < style.targetMeasures && m < 682; ++m) {
        AppendChordEntry(style.defaultChordList, measureTicks, (m / 4) % 2 == 0 ? "CMPS" : "GMPs");
    }
    style.defaultChordList.push_back(0);
    style.defaultChordList.push_back(0);
    // Part 4 is a copy made now; a later change to part 1 does not reach it.
    if (style.partASource == 6) style.part[4] = style.part[1];
}

CStyleCatalogue::CStyleCatalogue() : records_(kCatalogueSize) {}

StyleParams CStyleCatalogue::BuildSlot(int category, int slot, CRandom& random) {
    if (const auto library = InstalledStyleLibrary()) {
        if (const StyleDefinition* definition = library->Find(category, slot)) return BuildDefinition(*definition, random);
    }
    // A slot no file gives holds the defaults: an undefined style.
    StyleParams style;
    ApplyStyleDefaults(style, random);
    // Slot 0 is left without the default chord list.
    if (slot != 0) FinishStyle(style);
    return style;
}

void CStyleCatalogue::Build(CRandom& random) {
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 0; slot < kStyleSlotCount; ++slot) {
            records_[static_cast<size_t>(category * kStyleSlotCount + slot)] = BuildSlot(category, slot, random);
        }
    }
}

bool CStyleCatalogue::ValidSlot(int category, int slot) {
    if (slot < 0 || slot >= kStyleSlotCount || category < 0) return false;
    if (category < kStyleCategoryCount) return true;
    const auto library = InstalledStyleLibrary();
    return library && library->Find(category, slot) != nullptr;
}

// Falls back to record 1, slot 1 of category 0, for an invalid slot or a category beyond the
// table; BuildRecord uses the same slot for invalid input.
const StyleParams& CStyleCatalogue::Record(int category, int slot) const {
    // The table holds the shipped categories only.
    if (!ValidSlot(category, slot) || category >= kStyleCategoryCount) return records_[1];
    return records_[static_cast<size_t>(category * kStyleSlotCount + slot)];
}

StyleParams CStyleCatalogue::BuildRecord(int category, int slot, CRandom& random) {
    if (!ValidSlot(category, slot)) {
        category = 0;
        slot = 1;
    }
    // Every slot's figure is drawn from the same defaults (4/4, no triplet feel), so
    // drawing it alone spends the generator exactly as building that slot would.
    StyleParams defaults;
    ApplyStyleDefaults(defaults, random);  // slot 0 of category 0
    if (category >= kStyleCategoryCount) {
        // A user's style is built after the whole shipped catalogue.
        for (int index = 1; index < kCatalogueSize; ++index) (void)DrawFigure(defaults, random);
        return BuildSlot(category, slot, random);
    }
    const int wanted = category * kStyleSlotCount + slot;
    StyleParams chosen;
    for (int index = 0; index < kCatalogueSize; ++index) {
        if (index == 0 && wanted != 0) continue;  // drawn above
        if (index == wanted) {
            if (index == 0) {
                // Calling BuildSlot here could draw a second figure for index 0, so the definition
                // is copied instead and given the figure drawn above unless it fixes its own.
                chosen = defaults;
                const auto library = InstalledStyleLibrary();
                const StyleDefinition* definition = library ? library->Find(0, 0) : nullptr;
                if (definition != nullptr) {
                    chosen = definition->record;
                    if (!definition->fixedFigure) chosen.patternData = defaults.patternData;
                }
            } else {
                chosen = BuildSlot(category, slot, random);
            }
            // The loop runs on to the end, so the generator is advanced past the whole catalogue
            // whichever slot was wanted.
            continue;
        }
        (void)DrawFigure(defaults, random);
    }
    return chosen;
}

}  // namespace tonkura
