/*
 * Turns a pattern definition's strokes into a chord grid and plays it over the song. The lookup by
 * number ends in the same path as a definition passed in directly.
 */
#include "engine/accompaniment/FileAccompaniment.h"

#include <vector>

#include "engine/accompaniment/ChordGrid.h"
#include "engine/patterns/PatternLibrary.h"

namespace tonkura {

void PlayAccompanimentFile(PatternContext& context, const PatternDefinition& pattern) {
    const PatternForm* form = ChooseForm(pattern, context.Triplet(), context.TimeClass(), context.density);
    // No fitting form, or a pattern of another kind, plays nothing and reports nothing.
    if (form == nullptr || pattern.player != PatternPlayKind::Strokes) return;
    // The file's bounds keep every value inside the grid's fields.
    std::vector<ChordHit> hits;
    hits.reserve(form->strokes.size());
    for (const Stroke& stroke : form->strokes) {
        hits.push_back({static_cast<int16_t>(stroke.at), stroke.tone, static_cast<int8_t>(stroke.shift),
                        static_cast<uint8_t>(stroke.velocity), static_cast<int16_t>(stroke.length)});
    }
    // The grid only views the hits, so the vector must outlive this call.
    PlayChordGrid(context, ChordGrid{static_cast<int16_t>(form->cycleTicks), hits});
}

void PlayAccompanimentNumber(PatternContext& context, int number) {
    const CPatternLibrary* library = context.state.patterns;
    // A context without a library is treated like an unknown number.
    const PatternDefinition* pattern = library != nullptr ? library->Find(PatternPart::Accompaniment, number) : nullptr;
    if (pattern == nullptr) {
        context.Report(engine_error::kUnknownPattern);
        return;
    }
    PlayAccompanimentFile(context, *pattern);
}

}  // namespace tonkura
