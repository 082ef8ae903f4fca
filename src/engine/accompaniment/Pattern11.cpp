#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

// A pitch within the octave above the root drawn by its weight: the best-fitting tones
// (weight 9) come up most often, weaker ones only when drawn twice. 0 for no root.
int WeightedTone(PatternContext& context, const ChordSpan& span) {
    if (span.root == 0) return 0;
    for (int tries = 0; tries < 24; ++tries) {
        const int pitch = span.root + context.Draw(0, 11);
        const int weight = WeightAt(span, pitch);
        if (weight >= 9 || (weight >= 8 && context.Draw(1, 2) == 1)) return pitch;
    }
    return span.root;
}

}  // namespace

// Single tones chosen by how well they fit the chord in the key, with drawn rests: on
// eighths straight, on triplet eighths with triplet feel, on beats when that is sparse.
void PlayAccompaniment11(PatternContext& context) {
    const bool triplet = context.Triplet();
    const int step = triplet ? (context.density > 60 ? 32 : 96) : 48;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        for (int j = 0; j * step < span.length; ++j) {
            // One step in four rests (a placeholder carries the time).
            if (context.Draw(1, 4) == 1) continue;
            figure.Note(start + j * step, WeightedTone(context, span), 64, step - 2, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
