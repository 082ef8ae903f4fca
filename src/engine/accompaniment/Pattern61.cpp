#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

// Voicings by the chord's kind: letters of chord tones, '+' raising the next one an
// octave, '-' lowering it.
constexpr std::array<const char*, 4> kVoicings = {
    "35+R",   // a triad, root on top
    "-5R3",   // a triad, open
    "3E5",    // a seventh chord, close
    "-E35",   // a seventh chord, the seventh below
};

int VoicedTone(const ChordSpan& span, const char*& letter) {
    int shift = 0;
    if (*letter == '+') {
        shift = 12;
        ++letter;
    } else if (*letter == '-') {
        shift = -12;
        ++letter;
    }
    return Shift(ToneOf(span, *letter), shift);
}

}  // namespace

// Chords from a table of voicings chosen by the chord's kind (triad or seventh), held a
// drawn one or two quarters at a time and struck again through the chord.
void PlayAccompaniment61(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const size_t kind = span.extension != 0 ? 2 : 0;
        int64_t at = start;
        while (at < end) {
            const size_t which = kind + static_cast<size_t>(context.Draw(0, 1));
            const int quarters = context.Draw(1, 2);
            for (const char* letter = kVoicings[which]; *letter != '\0'; ++letter) {
                figure.Note(at, VoicedTone(span, letter), 64, quarters * 96 - 4, end);
            }
            at += quarters * 96;
        }
    });
    figure.Write();
}

}  // namespace tonkura
