#include <algorithm>
#include <vector>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"
#include "styles/DrawFigure.h"

namespace tonkura {
namespace {

// The note a voice code names for a chord (first or second voice); 0 for no note, for
// -1 and for any code outside the table.
int VoiceNote(const ChordSpan& span, int code, bool firstVoice) {
    const int fifth = span.fifth;
    switch (code) {
        case 0:
        case 1: return Shift(fifth, -12);
        case 2: return firstVoice ? Shift(fifth, -10) : Shift(fifth, -12);
        case 3: return firstVoice ? Shift(fifth, -10) : span.root;
        case 4: return span.root;
        case 5:
        case 6: return span.third;
        case 7:
        case 8: return fifth;
        case 9: return firstVoice ? Shift(fifth, 2) : fifth;
        case 10:
        case 11: return Shift(span.root, 12);
        default: return 0;
    }
}

}  // namespace

// The style's figure played over the chords: each triple holds its two voices for its
// steps, the tones taken from the chord sounding at its start. 40 and 46 draw a fresh
// figure for the style; 41 plays the one stored with it. The figure repeats to the end.
void PlayAccompaniment40(PatternContext& context) {
    const std::vector<FigureTriple> figure = context.pattern == 41
                                                 ? ReadFigure(context.style().patternData)
                                                 : DrawFigure(context.style(), context.state.random);
    int64_t cycle = 0;
    for (const FigureTriple& triple : figure) cycle += std::max(triple.length, 0);
    if (cycle == 0) return;

    const int step = context.Triplet() ? 32 : 24;
    std::vector<int64_t> ends;
    int64_t songEnd = 0;
    for (const ChordSpan& span : context.spans()) ends.push_back(songEnd += span.length);

    CFigure out(context);
    size_t chord = 0;
    size_t at = 0;
    for (int64_t tick = 0; tick < songEnd;) {
        const FigureTriple& triple = figure[at];
        at = (at + 1) % figure.size();
        if (triple.length <= 0) continue;
        while (chord + 1 < ends.size() && ends[chord] <= tick) ++chord;
        const ChordSpan& span = context.spans()[chord];
        const int length = triple.length * step;
        // Each voice gets its own soft range, drawn per note; a voice that doubles the
        // other is not struck twice.
        const int first = VoiceNote(span, triple.firstVoice, true);
        const int second = VoiceNote(span, triple.secondVoice, false);
        out.Note(tick, first, context.Draw(60, 80), length - 2, ends[chord]);
        if (second != first) out.Note(tick, second, context.Draw(40, 60), length - 2, ends[chord]);
        tick += length;
    }
    out.Write();
}

}  // namespace tonkura
