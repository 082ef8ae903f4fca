/*
 * Turns patterns written as data into notes: PlayStepGrid walks the chord spans in order, cuts
 * each into equal steps, and sends each hit due on a step through GridHitNote to the context's
 * writer. Pitch 0 stands for a tone the chord lacks, and such hits are skipped. FindPatternEntry
 * and FindPattern look patterns up by number, TunedHits copies a figure with other strengths and
 * lengths, and ResolveToneCode is a separate way to a pitch, from a packed number.
 */
#include "engine/StepGrid.h"

#include <algorithm>

namespace tonkura {

const PatternEntry* FindPatternEntry(std::span<const PatternEntry> table, int32_t number) {
    for (const PatternEntry& entry : table) {
        if (entry.number == number) return &entry;
    }
    return nullptr;
}

PatternPlayer FindPattern(std::span<const PatternEntry> table, int32_t number) {
    const PatternEntry* entry = FindPatternEntry(table, number);
    return entry != nullptr ? entry->play : nullptr;
}

std::vector<GridHit> TunedHits(std::span<const GridHit> hits, std::span<const int> velocities,
                               std::span<const int> lengths) {
    std::vector<GridHit> tuned(hits.begin(), hits.end());
    for (size_t i = 0; i < tuned.size(); ++i) {
        if (velocities.size() == tuned.size()) tuned[i].velocity = static_cast<int16_t>(velocities[i]);
        if (lengths.size() == tuned.size()) tuned[i].length = static_cast<int16_t>(lengths[i]);
    }
    return tuned;
}

int GridHitNote(const ChordSpan& span, const GridHit& hit) {
    int tone = 0;
    switch (hit.tone) {
        case GridTone::Root: tone = span.root; break;
        case GridTone::Third: tone = span.third; break;
        case GridTone::Fifth: tone = span.fifth; break;
        case GridTone::Extension: tone = span.extension; break;
        case GridTone::Bass: tone = span.bass; break;
        case GridTone::Note: return hit.shift;
    }
    // The absent-tone test comes before the shift; otherwise a missing extension with shift 12
    // would sound as note 12.
    return tone == 0 ? 0 : tone + hit.shift;
}

void PlayStepGrid(PatternContext& context, const StepGridVariant& variant) {
    if (variant.stepTicks <= 0 || variant.cycleSteps <= 0) return;
    int64_t chordStart = 0;
    int64_t carried = 0;
    for (const ChordSpan& span : context.spans()) {
        const int steps = span.length / variant.stepTicks;
        for (int i = 0; i < steps; ++i) {
            // With 16 cycle steps and a first chord of 8 steps, the second chord begins at step 8
            // when carrying and at step 0 otherwise.
            const int64_t index = variant.carryAcrossChords ? carried + i : i;
            const int step = static_cast<int>(index % variant.cycleSteps);
            const int64_t start = chordStart + int64_t{i} * variant.stepTicks;
            const int64_t left = chordStart + span.length - start;
            for (const GridHit& hit : variant.hits) {
                if (hit.step != step) continue;
                const int note = GridHitNote(span, hit);
                if (note <= 0) continue;
                context.out.NoteAt(start, note, hit.velocity,
                                   static_cast<int32_t>(std::min<int64_t>(hit.length, left)));
            }
        }
        carried += steps;
        chordStart += span.length;
    }
}

}  // namespace tonkura

namespace tonkura {

int ResolveToneCode(const ChordSpan& span, int code, bool bassGrid) {
    if (code < 0) return 0;
    int tone = 0;
    switch (code % 7) {
        case 0: tone = bassGrid ? (span.bass == 0 ? 0 : span.bass + 24) : span.root; break;
        case 1: tone = span.root == 0 ? 0 : span.root + 2; break;
        case 2: tone = span.third; break;
        case 3: tone = span.fifth == 0 ? 0 : span.fifth - 2; break;
        case 4: tone = span.fifth; break;
        case 5: tone = span.fifth == 0 ? 0 : span.fifth + 2; break;
        default: tone = span.extension; break;
    }
    if (tone == 0) return 0;
    // Codes 7 to 13 are the unshifted octave: 9 gives degree 2, the third, plus 12 * (9 / 7 - 1) =
    // 0, while code 2 gives the third 12 lower.
    tone += 12 * (code / 7 - 1);
    if (WeightAt(span, tone) < 5) tone -= 1;
    return tone;
}

}  // namespace tonkura
