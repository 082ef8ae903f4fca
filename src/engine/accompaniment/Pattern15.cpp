#include <algorithm>

#include "engine/accompaniment/AccompanimentPatterns.h"

namespace tonkura {

// Root and fifth in the bass register, struck at the chord's start, and a two-note pickup
// on the root that leads into the next chord; each chord ends where the next begins.
void PlayAccompaniment15(PatternContext& context) {
    const bool triplet = context.Triplet();
    int32_t pending = 0;
    for (const ChordSpan& span : context.spans()) {
        const int length = span.length;
        const int root = span.root == 0 ? 0 : span.root - 12;
        int fifth = 0;
        if (span.fifth != 0) fifth = (triplet || span.fifth >= 70) ? span.fifth - 24 : span.fifth - 12;
        const bool whole = length == 384 || length == 768;
        if (length < 192 && !whole) {
            // A chord of a tick or two still sounds for at least one.
            const int half = std::max(length / 2, 1);
            context.out.Note(pending, fifth, 64, half);
            context.out.Note(0, root, 64, half);
            pending = length;
            continue;
        }
        const int pickup = triplet ? 32 : 24;
        int main = length - 2 * pickup;
        if (length == 768) main = triplet ? 704 : 720;
        if (length == 384) main = triplet ? 320 : 336;
        const int strokeLength = whole ? (triplet ? 152 : 136) : (triplet ? 64 : 96);
        context.out.Note(pending, fifth, whole ? 44 : 64, strokeLength);
        context.out.Note(0, root, 64, strokeLength);
        const int pickupLength = triplet ? 30 : 23;
        context.out.Note(main, root, 49, pickupLength);
        context.out.Note(pickup, root, 49, pickupLength);
        pending = pickup;
    }
}

}  // namespace tonkura
