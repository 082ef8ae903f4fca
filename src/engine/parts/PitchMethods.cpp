/*
 * Proposes one pitch at a time for a generated part, with 0 standing for a rest. The constructor
 * settles on a method, StartSection prepares what a phrase needs, and Propose hands each note to
 * the chosen method, so StartSection has to come first for the curve to exist. The methods read
 * the voice's previous and older pitches, its range and the chord weights, then pass candidates
 * through the shared checks or their own weight tests. Random draws run through all of this, so
 * the order of the draws shapes the result. The direction, the place in the sequence and the
 * pending resolution carry over from one note to the next.
 */
#include "engine/parts/PitchMethods.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/parts/PitchChecks.h"

namespace tonkura {
namespace {

// These caps make the redraw loops end when the chord weights or the range leave nothing
// acceptable. Each loop has a fallback for that case.
constexpr int kDirectionDraws = 10000;
constexpr int kPointDraws = 100;
constexpr int kMelodyTableTries = 1000;
// Class c is stored at index c - 1, so class 3 means 5 semitones. The per-class settings are read
// with c itself.
constexpr std::array<int, 7> kIntervalClasses = {1, 3, 5, 6, 8, 10, 12};

// The second remainder is for negative input, because % keeps the sign in C++: -2 gives -2, then
// 10. Differences between chord tones can be negative.
int PitchClassOf(int pitch) { return ((pitch % 12) + 12) % 12; }

// The class (1..7) nearest to an interval of this many semitones.
int NearestClass(int semitones) {
    int best = 1;
    for (size_t c = 0; c < kIntervalClasses.size(); ++c) {
        // The strict comparison keeps the lower class on a tie: 4 semitones lie one away from both
        // 3 and 5 and become class 2.
        if (std::abs(kIntervalClasses[c] - semitones) <
            std::abs(kIntervalClasses[static_cast<size_t>(best - 1)] - semitones)) {
            best = static_cast<int>(c) + 1;
        }
    }
    return best;
}

// Rests add to the ticks but not to the notes. The measure count is rounded down and is at least
// 1, so a line of four measures is busy from 25 notes on.
bool BusyMelody(const EngineState& state) {
    int notes = 0;
    int64_t ticks = 0;
    for (const ScoreEvent& event : state.melodyLine) {
        if (event.kind != ScoreKind::Note) continue;
        ticks += event.duration;
        if (!event.IsRest()) ++notes;
    }
    const int64_t measures = std::max<int64_t>(1, ticks / state.MeasureTicks());
    return notes > 6 * measures;
}

}  // namespace

// The melody is measured once, here. A melody line changed later does not alter melodyBusy_.
CPitchMethods::CPitchMethods(PartVoice& voice) : voice_(voice), melodyBusy_(BusyMelody(voice.state)) {
    algorithm_ = voice.settings.algorithm;
    if (algorithm_ < 1 || algorithm_ > 7) {
        voice.ReportOnce(part_error::kUnknownAlgorithm);
        algorithm_ = 1;
    }
}

void CPitchMethods::StartSection(int sectionTicks) {
    // A section is one phrase: the 1/f line runs on through its rests.
    sequencePending_ = true;
    if (algorithm_ != 1) return;
    PartVoice& v = voice_;
    // The curve is laid over one to three section lengths, so with k = 3 the section covers only
    // the first third of it.
    const int k = v.Draw(1, 3);
    const int span = sectionTicks * k;
    // Four distinct points need at least three ticks between the ends.
    curveReady_ = span >= 3;
    if (!curveReady_) {
        v.ReportOnce(part_error::kMethodSkipped);
        return;
    }
    int x1 = 0;
    int x2 = 0;
    bool distinct = false;
    for (int draw = 0; draw < kPointDraws && !distinct; ++draw) {
        x1 = v.Draw(0, span);
        x2 = v.Draw(0, span);
        // Two equal x values would put a zero divisor into Lagrange(). The order of x1 and x2
        // doesn't matter to the formula.
        distinct = x1 != 0 && x2 != 0 && x1 != span && x2 != span && x1 != x2;
    }
    if (!distinct) {
        // With a span of at least 3 these are distinct inner points: a span of 3 gives 1 and 2.
        x1 = span / 3;
        x2 = 2 * span / 3;
    }
    const int minimum = std::min(9, v.settings.consonance);
    int pitchClass = -1;
    for (int draw = 0; draw < kPointDraws && pitchClass < 0; ++draw) {
        const int candidate = v.Draw(0, 11);
        if (v.span->weights[static_cast<size_t>(candidate)] >= minimum) pitchClass = candidate;
    }
    // When no drawn class was heavy enough, the heaviest one is taken, and the lowest of them on a
    // tie.
    if (pitchClass < 0) {
        pitchClass = static_cast<int>(std::max_element(v.span->weights.begin(), v.span->weights.end()) -
                                      v.span->weights.begin());
    }
    // Integer division finds the C at or below the middle of the range: 50 and 77 give 127 / 24 =
    // 5, then 60.
    const int octave = (v.settings.lowest + v.settings.highest) / 24 * 12;
    curveX_ = {0.0, static_cast<double>(x1), static_cast<double>(x2), static_cast<double>(span)};
    // The curve starts on the chosen pitch class, while the other three heights may be any pitch
    // in the range. A braced list is evaluated left to right, which fixes the order of the three
    // draws.
    curveY_ = {static_cast<double>(octave + pitchClass),
               static_cast<double>(v.Draw(v.settings.lowest, v.settings.highest)),
               static_cast<double>(v.Draw(v.settings.lowest, v.settings.highest)),
               static_cast<double>(v.Draw(v.settings.lowest, v.settings.highest))};
}

int CPitchMethods::Propose() {
    switch (algorithm_) {
        case 1: return Lagrange();
        case 2: return Direction();
        case 3: return Fluctuation(false);
        case 4: return Fluctuation(true);
        case 5: return LeapControl();
        case 6: return MelodyTable();
        default: return voice_.settings.Middle();
    }
}

int CPitchMethods::Lagrange() {
    PartVoice& v = voice_;
    int n = v.previous > 0 ? v.previous : v.settings.Middle();
    if (curveReady_) {
        const double x = v.measurePosition;
        double value = 0.0;
        // Each term equals its point's pitch at that point's x and zero at the other three, so the
        // sum passes through all four points. Between them it can swing far outside the range.
        for (size_t i = 0; i < 4; ++i) {
            double term = curveY_[i];
            for (size_t j = 0; j < 4; ++j) {
                if (j != i) term *= (x - curveX_[j]) / (curveX_[i] - curveX_[j]);
            }
            value += term;
        }
        // Made positive, and kept to MIDI notes before the fold brings it into the range.
        n = static_cast<int>(std::min(std::lround(std::fabs(value)), 127L));
        // A curve value that rounds to 0 would be taken for a rest, so it becomes 1.
        if (n == 0) n = 1;
    }
    // The fold is repeated because the tension step can leave the range again. The step toward the
    // previous pitch comes last, so the weight of at least 5 is sought on the pitch that is
    // played.
    n = WeightSearch(v, n);
    n = FoldIntoRange(v, n);
    n = TensionStep(v, n);
    n = FoldIntoRange(v, n);
    return StepTowardPrevious(v, n, 5);
}

int CPitchMethods::Direction() {
    PartVoice& v = voice_;
    // The first note of a chord has to be stronger than the later ones. Cascade does no weight
    // search of its own, so this test is what holds its pitches to the chord. A rest is accepted
    // at once.
    const int minimum = v.FirstNoteOfChord() ? 8 : 5;
    int n = 0;
    bool accepted = false;
    for (int draw = 0; draw < kDirectionDraws && !accepted; ++draw) {
        n = v.settings.directionMode == 0 ? SimpleStep() : Cascade();
        accepted = n == 0 || v.Weight(n) >= minimum;
    }
    if (!accepted) {
        v.ReportOnce(part_error::kRedrawGaveUp);
        n = 0;
    }
    n = FoldIntoRange(v, n);
    // This rest is drawn after a pitch has been found, on top of the rests the steps themselves
    // produce.
    if (v.OneIn(8)) return 0;
    n = TensionStep(v, n);
    return FoldIntoRange(v, n);
}

int CPitchMethods::SimpleStep() {
    PartVoice& v = voice_;
    const int start = v.previous > 0 ? v.previous : v.settings.Middle();
    if (v.OneIn(4)) direction_ = -direction_;
    // Steps out of 144: 1 and 2 a third each, 0 a sixth, 3 and 4 a 24th each, 5 and 6 a
    // 48th each, 7..12 a 144th each.
    const int draw = v.Draw(1, 144);
    int step = 0;
    if (draw <= 48) {
        step = 1;
    } else if (draw <= 96) {
        step = 2;
    } else if (draw <= 120) {
        step = 0;
    } else if (draw <= 132) {
        step = draw <= 126 ? 3 : 4;
    } else if (draw <= 138) {
        step = draw <= 135 ? 5 : 6;
    } else {
        // Draws 139 to 144 map to 7 to 12 semitones.
        step = 7 + (draw - 139);
    }
    // Only the first direction is tested. The turned step may also lie outside, and the fold in
    // Direction() then brings it back. The turn is kept for the following notes.
    if (!v.InRange(start + step * direction_)) direction_ = -direction_;
    return WeightSearch(v, start + step * direction_);
}

// Chooses the next pitch from the last two, by cases: no previous pitch, no older one, a repeated
// pitch, the chord root, near the top, the middle, near the bottom. Every test in a chain is a new
// draw, so a row of third() calls gives shares of 1/3, 2/9, 4/27 and so on. Reordering the
// branches changes these shares.
int CPitchMethods::Cascade() {
    PartVoice& v = voice_;
    const ChordSpan& chord = *v.span;
    const int a = v.previous;
    const int b = v.older;
    const int lowest = v.settings.lowest;
    const int highest = v.settings.highest;
    auto third = [&] { return v.Draw(1, 3) == 1; };
    auto twoThirds = [&] { return v.Draw(1, 3) != 1; };
    auto half = [&] { return v.Draw(1, 2) == 1; };
    int n = 0;
    if (a == 0) {
        int tone = 0;
        // The root and the third each come up one time in three, the fifth one time in six. A tone
        // the chord lacks is 0 and leads to a free draw from the range.
        if (third()) {
            tone = chord.root;
        } else if (half()) {
            tone = chord.third;
        } else if (half()) {
            tone = chord.fifth;
        }
        if (tone > 0) {
            n = lowest / 12 * 12 + PitchClassOf(tone);
        } else {
            n = v.Draw(lowest, highest);
        }
    } else if (b == 0) {
        if (twoThirds()) {
            if (third()) {
                n = a + 9;
            } else if (third()) {
                n = a + 4;
            } else if (third()) {
                n = a + 2;
            } else if (third()) {
                n = a - 2;
            } else if (third()) {
                n = a;
            } else {
                return 0;
            }
        } else {
            n = a + 10;
        }
    } else if (a == b) {
        if (third()) {
            n = a - 4;
        } else if (third()) {
            n = a + 4;
        } else if (third()) {
            n = a - 2;
        } else if (third()) {
            n = a + 2;
        } else if (third()) {
            n = a;
        } else if (third()) {
            n = a + v.Draw(-6, 6);
        } else {
            return 0;
        }
    } else if (chord.root > 0 && PitchClassOf(a) == PitchClassOf(chord.root) && half()) {
        // The distance is taken as a pitch class, so the octave of the extension doesn't matter:
        // root 67 and extension 65 differ by -2, which counts as 10.
        const bool minorSeventh = chord.extension > 0 && PitchClassOf(chord.extension - chord.root) == 10;
        n = minorSeventh ? a + 10 : (half() ? a + 9 : a + 4);
    } else if (a >= highest - 4) {
        if (half()) {
            n = a;
        } else if (v.OneIn(4)) {
            n = v.OneIn(4) ? a + v.Draw(0, 4) : b;
        } else {
            n = a - v.Draw(0, 4);
        }
    } else if (a > lowest + 4) {
        // A positive d means the line has just risen. A zero d can't occur here, since equal
        // pitches were handled above. Large rises are mostly answered by holding or falling, and
        // falls more often by rising.
        const int d = a - b;
        // The common tail of the middle cases, with its four choices and its last resort.
        auto tail = [&](int c1, int c2, int c3, int c4, int last) {
            // The four choices get 27, 18, 12 and 8 parts of 81. What is left goes two to one to a
            // free pitch within 6 semitones and to the last resort.
            if (third()) return c1;
            if (third()) return c2;
            if (third()) return c3;
            if (third()) return c4;
            if (twoThirds()) return a + 6 - v.Draw(0, 12);
            return last;
        };
        if (d >= 10) {
            if (twoThirds()) {
                n = a - 2;
            } else if (twoThirds()) {
                n = a;
            } else if (twoThirds()) {
                n = a - 4;
            } else if (third()) {
                n = a - v.Draw(0, 12);
            } else {
                n = b;
            }
        } else if (d == 9) {
            if (twoThirds()) {
                n = a - 2;
            } else if (twoThirds()) {
                n = a;
            } else if (twoThirds()) {
                n = a - 4;
            } else if (twoThirds()) {
                n = a + 4;
            } else if (twoThirds()) {
                n = a - 4;
            } else if (third()) {
                n = a - v.Draw(0, 12);
            } else {
                n = b;
            }
        } else if (d >= 4) {
            if (third()) {
                n = a;
            } else if (third()) {
                n = b;
            } else if (third()) {
                n = a + 2;
            } else {
                n = tail(a - 2, a + 4, a + 9, a - 4, a + 10);
            }
        } else if (d >= 1) {
            if (twoThirds()) {
                n = a + 2;
            } else if (twoThirds()) {
                n = a - 2;
            } else if (third()) {
                n = tail(a + 4, b, a, a + 9, a + 11);
            } else {
                n = a - 4;
            }
        } else if (d >= -8) {
            if (third()) {
                n = a + 4;
            } else if (third()) {
                n = a + 2;
            } else if (third()) {
                n = a - 2;
            } else if (twoThirds()) {
                if (third()) {
                    n = a + 9;
                } else if (third()) {
                    n = a - 4;
                } else if (third()) {
                    n = b;
                } else {
                    n = a - 6 + v.Draw(0, 12);
                }
            } else {
                n = a + 10;
            }
        } else {
            if (third()) {
                n = b;
            } else if (third()) {
                n = a + 4;
            } else if (twoThirds()) {
                if (third()) {
                    n = a + 9;
                } else if (third()) {
                    n = a + 2;
                } else if (third()) {
                    n = a - 2;
                } else if (third()) {
                    n = a - 4;
                } else {
                    n = a + v.Draw(0, 12);
                }
            } else {
                n = a + 10;
            }
        }
    } else {
        if (twoThirds()) {
            n = a + 9;
        } else if (half()) {
            n = a - v.Draw(0, 4);
        } else {
            n = a + 10;
        }
    }
    // The clamp comes before the leading-tone step, so a pitch at the lowest note can still end
    // one semitone below the range. Direction() folds the accepted pitch afterwards.
    if (n > highest) {
        n = highest;
    } else if (n < lowest) {
        n = lowest;
    }
    // A leading tone to the root would pull against the chord: a semitone lower.
    if (chord.root > 0 && PitchClassOf(n + 1) == PitchClassOf(chord.root)) --n;
    return n;
}

int CPitchMethods::Fluctuation(bool byLength) {
    PartVoice& v = voice_;
    if (sequencePending_) {
        sequence_.Restart(v.state.random);
        sequencePending_ = false;
        sequenceIndex_ = 0;
    } else {
        // By length, the place in the sequence follows time rather than notes: after a note of 48
        // ticks it moves on by 2, and after one shorter than 24 it stays where it is.
        const int advance = byLength ? v.previousLength / 24 : 1;
        sequenceIndex_ = (sequenceIndex_ + advance) % CFluctuationSequence::kLength;
    }
    // The strong pitches are searched once per chord. A chord whose weights change must also get a
    // new serial, or the old lists stay in use.
    if (candidatesFor_ != v.chordSerial) {
        candidatesFor_ = v.chordSerial;
        above_.clear();
        below_.clear();
        int centre = 0;
        // The centre is the first strong pitch from the middle upward. If there is none, both
        // lists stay empty and the result is a rest.
        for (int p = v.settings.Middle(); p <= v.settings.highest && centre == 0; ++p) {
            if (v.Weight(p) >= 8) centre = p;
        }
        if (centre > 0) {
            above_.push_back(centre);
            for (int p = centre + 1; p <= v.settings.highest && above_.size() < 11; ++p) {
                if (v.Weight(p) >= 8) above_.push_back(p);
            }
            for (int p = centre - 1; p >= v.settings.lowest && below_.size() < 10; --p) {
                if (v.Weight(p) >= 8) below_.push_back(p);
            }
        }
    }
    const int value = sequence_.Value(sequenceIndex_);
    if (value == CFluctuationSequence::kOutside || above_.empty()) return 0;
    int n = 0;
    // A value past the strong pitches the range holds takes the outermost one.
    if (value >= 0) {
        // Value 0 is the centre and 3 the third strong pitch above it. Negative values start at
        // -1, which is the nearest one below and sits at index 0.
        n = above_[std::min(static_cast<size_t>(value), above_.size() - 1)];
    } else if (below_.empty()) {
        n = above_.front();
    } else {
        n = below_[std::min(static_cast<size_t>(-value - 1), below_.size() - 1)];
    }
    // The draw comes last in the condition, so it is made only for these two lengths and after a
    // sounding note. The previous pitch then wins two times in three.
    if (!byLength && (v.length == 48 || v.length == 32) && v.previous > 0 && v.Draw(1, 3) != 1) n = v.previous;
    return WeightSearch(v, n);
}

int CPitchMethods::ChordToneNear(int base) {
    PartVoice& v = voice_;
    const ChordSpan& chord = *v.span;
    const std::array<int, 3> tones = {chord.root, chord.third, chord.fifth};
    int tone = tones[static_cast<size_t>(v.Draw(0, 2))];
    // A chord without the drawn tone uses its root, and without a root the base pitch itself is
    // returned. Otherwise the tone lands in the base's octave: base 64 and class 11 give 71.
    if (tone == 0) tone = chord.root;
    if (tone == 0) return base;
    return base / 12 * 12 + PitchClassOf(tone);
}

int CPitchMethods::LeapControl() {
    PartVoice& v = voice_;
    const int top = v.settings.melodyHighest;
    const int bottom = v.settings.melodyLowest;
    const int p = v.previous;
    int n = 0;
    // A weak last pitch takes precedence over everything else: the line walks down to a pitch of
    // weight 8 or more. Passing the bottom jumps to bottom + 7, and the 100 steps end the walk
    // when no pitch is strong enough.
    if (resolvePending_ && p > 0) {
        n = p;
        for (int step = 0; step < 100; ++step) {
            --n;
            if (n > top) n = top - 7;
            if (n < bottom) n = bottom + 7;
            if (v.Weight(n) >= 8) break;
        }
        sinceLeap_ = 0;
    } else if (p > 0 && v.length >= 96 && v.OneIn(4)) {
        static constexpr std::array<int, 3> kLeaps = {2, 4, 7};
        n = p + kLeaps[static_cast<size_t>(v.Draw(0, 2))];
        sinceLeap_ = 0;
    } else if (p == 0) {
        n = ChordToneNear((top + bottom) / 2);
        ++sinceLeap_;
    } else if (sinceLeap_ > 4 && v.Draw(1, 10) <= v.settings.densityLevel - 3) {
        // A longer walk thins out the sparser the part.
        sinceLeap_ = 0;
        // At density level 8 the draw ends in a rest five times in ten, and at level 3 or less it
        // never does.
        resolvePending_ = false;
        return 0;
    } else if (p > 11) {
        n = p + direction_;
        if (n > top || n < bottom) {
            direction_ = -direction_;
            n = p + direction_;
        }
        int minimum = v.length >= 96 ? 9 : v.length >= 48 ? 7 : 5;
        // Under a busy melody the demand falls by one but not below 5: 9 becomes 8, 7 becomes 6
        // and 5 stays.
        if (melodyBusy_) minimum = std::max(5, minimum - 1);
        for (int step = 0; step < 12 && v.Weight(n) < minimum; ++step) n += direction_;
        ++sinceLeap_;
    } else {
        n = ChordToneNear((top + bottom) / 2);
        ++sinceLeap_;
    }
    // Any pitch weaker than 8, whichever branch it came from, has to be resolved by the next call.
    resolvePending_ = v.Weight(n) < 8;
    return n;
}

bool CPitchMethods::ClassPasses(int semitones, int threshold) const {
    const int interval = std::abs(semitones);
    if (interval == 0) return true;
    // Octaves are taken off only above 12, so an octave keeps its own class while 14 semitones
    // count as 2 and fall in class 1.
    const int cls = NearestClass(interval > 12 ? interval % 12 : interval);
    // The setting is subtracted from 100, so a smaller value passes more often: 30 passes every
    // threshold up to 70.
    return 100 - voice_.settings.intervalProbability[static_cast<size_t>(cls)] >= threshold;
}

int CPitchMethods::MelodyTable() {
    PartVoice& v = voice_;
    const int p = v.previous;
    if (p == 0) {
        lastClass_ = 0;
        const int start = NearestChordTone(*v.span, v.settings.Middle(), 1);
        return FoldIntoRange(v, start > 0 ? start : v.settings.Middle());
    }
    const int mode = v.settings.melodyTableMode;
    bool relaxed = false;
    int threshold = 0;
    int failed = 0;
    int pick = 0;
    int cls = 0;
    for (int tries = 0; tries < kMelodyTableTries && pick == 0; ++tries) {
        // One threshold serves 12 tries, so several intervals are measured against the same demand
        // before it is drawn again. Turning the direction after 25 targets outside the range frees
        // a line stuck at its edge.
        if (tries % 12 == 0) threshold = v.Draw(0, 99);
        if (tries > 0 && tries % 144 == 0) direction_ = -direction_;
        if (failed >= 25) {
            direction_ = -direction_;
            failed = 0;
        }
        cls = v.Draw(1, 7);
        const int target = p + kIntervalClasses[static_cast<size_t>(cls - 1)] * direction_;
        if (!v.InRange(target)) {
            ++failed;
            continue;
        }
        if (100 - v.settings.intervalProbability[static_cast<size_t>(cls)] < threshold) continue;
        if ((mode == 1 || mode == 2) && v.older > 0 && !ClassPasses(target - v.older, threshold)) {
            if (mode != 1 || relaxed) continue;
            relaxed = true;
        }
        pick = target;
    }
    if (pick == 0) {
        v.ReportOnce(part_error::kRedrawGaveUp);
        pick = p;
        // Class 0 marks a repeated pitch with no interval drawn, and it also skips the turn below.
        cls = 0;
    }
    lastClass_ = cls;
    if (cls > 0 && v.Draw(0, 99) < 50 + v.settings.intervalTurn[static_cast<size_t>(cls)]) direction_ = -direction_;
    int n = pick;
    if (!IsChordTone(*v.span, n) && v.Weight(n) < 5) {
        n = StepToWeightInRange(*v.span, n, direction_, 5, v.settings.lowest, v.settings.highest);
    }
    // A correction that makes the leap wider than an octave is taken back by one octave: 14
    // semitones up become 2 up.
    if (n - p > 12) n -= 12;
    if (p - n > 12) n += 12;
    return FoldIntoRange(v, n);
}

}  // namespace tonkura
