#include <vector>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// An even climb through the pitches that fit the chord fully (weight 9) in the octave
// from the root, one on every eighth, starting again at the top.
void PlayAccompaniment49(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        if (span.root == 0) return;
        std::vector<int> ladder;
        for (int pitch = span.root; pitch < span.root + 12; ++pitch) {
            if (WeightAt(span, pitch) >= 9) ladder.push_back(pitch);
        }
        if (ladder.empty()) ladder.push_back(span.root);
        for (int j = 0; j * 48 < span.length; ++j) {
            figure.Note(start + j * 48, ladder[static_cast<size_t>(j) % ladder.size()], 64, 44, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
