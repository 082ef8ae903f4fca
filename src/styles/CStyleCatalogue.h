#pragma once

#include <vector>

#include "common/Random.h"
#include "styles/StyleNames.h"
#include "styles/StyleParams.h"

namespace tonkura {

inline constexpr int kCatalogueSize = kStyleCategoryCount * kStyleSlotCount;
inline constexpr const char* kUndefinedStyleDescription = "このボタンに音楽スタイルは定義されていません。";

// Every record starts from these; the figure is drawn from the generator.
void ApplyStyleDefaults(StyleParams& style, CRandom& random);
// The default chord list for the target length, and channel 4's part record from
// channel 1's when the style says so.
void FinishStyle(StyleParams& style);

// The built-in table of 9 x 24 styles, built from the installed style library (the files of
// data/styles); a slot no file gives is an undefined style. Building draws a new figure into
// every record's pattern data; all other values come out the same at every build.
class CStyleCatalogue {
public:
    CStyleCatalogue();

    void Build(CRandom& random);
    // Category 0 slot 1 for indexes outside the table.
    [[nodiscard]] const StyleParams& Record(int category, int slot) const;

    // The record of one slot as a whole build from this generator state leaves it; the
    // generator ends where the whole build would leave it, so an arrangement draws the
    // same numbers after it without building the 215 other records.
    [[nodiscard]] static StyleParams BuildRecord(int category, int slot, CRandom& random);
    // Defaults, the slot's own row and the finishing step, drawing one figure.
    [[nodiscard]] static StyleParams BuildSlot(int category, int slot, CRandom& random);

    // The shipped categories 0..8, then the user's own categories of the installed library.
    [[nodiscard]] static bool ValidSlot(int category, int slot);

private:
    std::vector<StyleParams> records_;
};

}  // namespace tonkura
