#include <algorithm>
#include <cstdlib>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

constexpr int kSpread = 3;

struct Voicing {
    int fifth;
    int third;
    int high;  // the root an octave up
};

Voicing VoicingOf(const ChordSpan& span) { return {span.fifth, span.third, Shift(span.root, 12)}; }

void Chord(CFigure& figure, int64_t tick, const Voicing& v, int velocity, int length, int64_t end) {
    for (const int tone : {v.fifth, v.third, v.high}) figure.Note(tick, tone, velocity, length, end);
}

// The six-note chord rolled upward 3 ticks a note; the later notes are shorter, so the
// whole chord still ends together.
void SpreadChord(CFigure& figure, int64_t tick, const Voicing& v, int velocity, int length, int64_t end) {
    const int tones[6] = {v.fifth, v.third, v.high, Shift(v.fifth, 12), Shift(v.third, 12), Shift(v.high, 12)};
    for (int n = 0; n < 6; ++n) figure.Note(tick + n * kSpread, tones[n], velocity, length - n * kSpread, end);
}

// The stroke at the start of a bar chord is followed by its third, fifth and high root
// singly on the last beats (or last triplet eighths).
void SingleTones(CFigure& figure, int64_t start, const Voicing& v, bool triplet, int64_t end) {
    const int at[3] = {triplet ? 192 : 240, triplet ? 256 : 288, triplet ? 320 : 336};
    const int tones[3] = {v.third, v.fifth, v.high};
    for (int n = 0; n < 3; ++n) figure.Note(start + at[n], tones[n], 64, triplet ? 60 : 47, end);
}

void Sparse(PatternContext& context, CFigure& figure, const ChordSpan& span, int64_t start) {
    const bool triplet = context.Triplet();
    const int64_t end = start + span.length;
    const Voicing v = VoicingOf(span);
    if (span.length != 384) {
        if (context.Draw(1, 2) != 1) figure.Note(start, v.fifth, 64, span.length - 8, end);
        return;
    }
    if (context.Draw(1, 4) == 1) {
        const int tones[3] = {v.third, v.fifth, v.high};
        for (int n = 0; n < 3; ++n) figure.Note(start + 96 * (n + 1), tones[n], 64, 94, end);
        return;
    }
    figure.Note(start, span.root, 64, triplet ? 280 : 328, end);
    figure.Note(start + (triplet ? 288 : 336), v.fifth, 64, triplet ? 94 : 47, end);
}

void Default(PatternContext& context, CFigure& figure, const ChordSpan& span, int64_t start) {
    const bool triplet = context.Triplet();
    const int64_t end = start + span.length;
    const Voicing v = VoicingOf(span);
    if (span.length == 768) {
        Chord(figure, start, v, 48, 376, end);
        Chord(figure, start + 384, v, 64, 376, end);
    } else if (span.length == 384) {
        Chord(figure, start, v, 64, triplet ? 184 : 232, end);
        SingleTones(figure, start, v, triplet, end);
    } else {
        Chord(figure, start, v, 64, span.length - 8, end);
    }
}

void Spread(PatternContext& context, CFigure& figure, const ChordSpan& span, int64_t start) {
    const bool triplet = context.Triplet();
    const int64_t end = start + span.length;
    const Voicing v = VoicingOf(span);
    const int held = triplet ? 184 : 232;
    if (span.length == 768) {
        SpreadChord(figure, start, v, 48, 376, end);
        SpreadChord(figure, start + 384, v, 64, 376, end);
    } else if (span.length == 384) {
        if (context.Draw(1, 2) == 1) {
            for (int n = 0; n < 3; ++n) {
                const int64_t at = start + 24 * n;
                figure.Note(at, v.fifth, n == 0 ? 48 : 64, held, end);
                figure.Note(at, v.third, 64, held, end);
                figure.Note(at, v.high, 64, held, end);
            }
        } else {
            SpreadChord(figure, start, v, 64, held, end);
            SingleTones(figure, start, v, triplet, end);
        }
    } else {
        SpreadChord(figure, start, v, 64, span.length - 8, end);
    }
}

// The busy variant: after the first stroke of a bar chord the figure grows with the song,
// from single tones at the start to re-voiced repeated strokes in its last quarter.
void Busy(PatternContext& context, CFigure& figure, const ChordSpan& span, int64_t start, size_t index,
          size_t count) {
    if (span.length != 384) {
        Default(context, figure, span, start);
        return;
    }
    const bool triplet = context.Triplet();
    const int64_t end = start + span.length;
    const Voicing v = VoicingOf(span);
    Chord(figure, start, v, 64, triplet ? 184 : 232, end);
    const size_t quarter = index * 4 / std::max<size_t>(count, 1);
    const int beat3 = triplet ? 192 : 240;
    switch (quarter) {
        case 0: SingleTones(figure, start, v, triplet, end); break;
        case 1:
            // The stroke again, short, on the last two beats.
            Chord(figure, start + beat3, v, 56, 47, end);
            Chord(figure, start + 288, v, 64, 47, end);
            break;
        case 2: {
            // A re-voiced stroke: the third or the fifth taken up an octave.
            Voicing high = v;
            if (context.Draw(1, 2) == 1) high.third = Shift(v.third, 12);
            else high.fifth = Shift(v.fifth, 12);
            Chord(figure, start + beat3, high, 64, 94, end);
            figure.Note(start + 336, v.high, 56, 47, end);
            break;
        }
        default:
            // Repeated strokes, each in a drawn voicing.
            for (const int at : {beat3, 288, 336}) {
                Voicing drawn = v;
                if (context.Draw(1, 3) == 1) drawn.fifth = Shift(v.fifth, 12);
                if (context.Draw(1, 3) == 1) drawn.high = Shift(v.high, -12);
                Chord(figure, start + at, drawn, at == 336 ? 64 : 52, 47, end);
            }
            break;
    }
}

// The chord member (root, bass, third, fifth, extension) nearest to a pitch, compared by
// pitch class within -5..+6 semitones, the first found on a tie; never `excluded` (so the
// tremolo's second note differs from its first); 0 when the chord has none.
int NearestMember(const ChordSpan& span, int pitch, int excluded = -1) {
    int best = 0;
    int bestDistance = 99;
    for (const int member : {span.root, span.bass, span.third, span.fifth, span.extension}) {
        if (member == 0) continue;
        int distance = ((member - pitch) % 12 + 12) % 12;
        if (distance > 6) distance -= 12;
        if (pitch + distance == excluded) continue;
        if (std::abs(distance) < std::abs(bestDistance)) {
            bestDistance = distance;
            best = pitch + distance;
        }
    }
    return best;
}

void Tremolo(PatternContext& context, CFigure& figure) {
    const bool triplet = context.Triplet();
    const bool fast = context.style().microsecondsPerQuarter < 700000;
    const int step = (triplet ? 16 : 12) * (fast ? 2 : 1);
    int firstRoot = 0;
    int previous = 0;
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        if (span.root == 0) return;
        if (firstRoot == 0) firstRoot = span.root;
        int first = NearestMember(span, previous == 0 ? span.root : previous);
        if (first > firstRoot + 12) first -= 12;
        if (first < firstRoot - 12) first += 12;
        const int second = NearestMember(span, first + 2, first);
        previous = first;
        const int64_t end = start + span.length;
        for (int i = 0; i * step < span.length; ++i) {
            const int length = std::min(step, span.length - i * step);
            const int velocity = i % 8 == 7 ? 42 : i % 8 == 3 ? 48 : 64;
            figure.Note(start + i * step, i % 2 == 0 ? first : second, velocity, std::max(length / 2, 1), end);
        }
    });
}

}  // namespace

// Block chords of the fifth, third and high root, by density: sparse single tones, held
// strokes with single answers, six-note rolled chords, a figure that grows with the song,
// or a two-note tremolo.
void PlayAccompaniment12(PatternContext& context) {
    CFigure figure(context);
    const int d = context.density;
    if (d >= 160) {
        Tremolo(context, figure);
    } else {
        const size_t count = context.spans().size();
        ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t index) {
            if (d < 80) Sparse(context, figure, span, start);
            else if (d < 100) Spread(context, figure, span, start);
            else if (d < 120) Default(context, figure, span, start);
            else Busy(context, figure, span, start, index, count);
        });
    }
    figure.Write();
}

}  // namespace tonkura
