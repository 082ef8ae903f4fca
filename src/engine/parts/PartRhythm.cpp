/*
 * Hands out a chord's note lengths one call at a time, in ticks with 96 to a quarter. StartChord
 * has to run first for each chord, since it draws the figure that rules 7, 8 and 9 keep until the
 * next chord. Next then picks the rule, which may overshoot, and trims the result to what is left
 * of the unit and the chord. Positions are only read here, so the caller must advance them between
 * calls. The run and triplet marks of the default rule are not reset by StartChord and can carry
 * into the next chord.
 */
#include "engine/parts/PartRhythm.h"

#include <algorithm>
#include <span>

namespace tonkura {
namespace {

// Note lengths of a figure, ended by 0.
using Figure = std::array<int, 10>;

// Rule 8: quarters, eighths or a dotted figure for a chord of a known length.
struct LengthFigures {
    int chordLength;
    std::array<Figure, 3> figures;  // quarters, eighths, dotted
};
// A figure may be shorter than its chord, because PreparedPattern starts it again: for 576, three
// quarters make 288 and play twice. For 672, 144 + 144 + 96 is 384, and the second pass supplies
// the missing 288 with its first two notes.
const LengthFigures kStraightFigures[] = {
    {96, {{{{96}}, {{48, 48}}, {{72, 24}}}}},
    {192, {{{{96, 96}}, {{48, 48, 96}}, {{144, 48}}}}},
    {288, {{{{96, 96, 96}}, {{48, 48, 48, 48, 96}}, {{144, 48, 96}}}}},
    {384, {{{{96, 96, 96, 96}}, {{48, 48, 48, 48, 48, 48, 48, 48}}, {{144, 48, 144, 48}}}}},
    {576, {{{{96, 96, 96}}, {{48, 48, 48, 48, 96}}, {{144, 48, 96}}}}},
    {672, {{{{96, 96, 96}}, {{48, 48, 48, 48, 96}}, {{144, 144, 96}}}}},
    {768, {{{{192, 96, 96}}, {{96, 48, 48, 96, 96}}, {{144, 48, 96, 96}}}}},
};
const LengthFigures kTripletFigures[] = {
    {384, {{{{96, 96, 96, 96}}, {{64, 32}}, {{64, 32, 96, 64, 32, 96}}}}},
    {768, {{{{192, 96, 96}}, {{64, 32}}, {{96, 64, 32, 192}}}}},
};

// Rule 9: figures that fill a chord of each length exactly, several to choose from; the
// chord boundary shift of this rule makes the odd lengths.
struct LengthPatterns {
    int chordLength;
    std::array<Figure, 3> patterns;
};
const LengthPatterns kChordPatterns[] = {
    {48, {{{{48}}, {{24, 24}}, {{48}}}}},
    {96, {{{{48, 48}}, {{96}}, {{72, 24}}}}},
    {144, {{{{96, 48}}, {{48, 96}}, {{48, 48, 48}}}}},
    {192, {{{{96, 48, 48}}, {{48, 48, 96}}, {{144, 48}}}}},
    {240, {{{{48, 96, 96}}, {{96, 96, 48}}, {{48, 48, 48, 96}}}}},
    {288, {{{{96, 96, 96}}, {{144, 48, 96}}, {{48, 48, 96, 96}}}}},
    {336, {{{{48, 96, 96, 96}}, {{48, 144, 48, 96}}, {{96, 48, 96, 96}}}}},
    {384, {{{{96, 48, 48, 96, 96}}, {{144, 48, 96, 96}}, {{96, 96, 48, 48, 96}}}}},
    {432, {{{{48, 96, 48, 48, 96, 96}}, {{48, 144, 48, 96, 96}}, {{48, 96, 96, 96, 96}}}}},
    {576, {{{{96, 96, 96, 96, 96, 96}}, {{144, 48, 96, 96, 96, 96}}, {{48, 48, 96, 96, 96, 192}}}}},
    {672, {{{{48, 96, 96, 96, 48, 96, 96, 96}}, {{96, 48, 96, 96, 96, 48, 96, 96}}, {{48, 144, 48, 96, 192, 144}}}}},
    {720,
     {{{{48, 96, 96, 96, 96, 48, 48, 96, 96}}, {{48, 144, 48, 96, 144, 48, 96, 96}}, {{48, 96, 96, 96, 192, 192}}}}},
};
constexpr size_t kPatternEntries = 128;

const Figure* FindFigure(std::span<const LengthFigures> table, int chordLength, size_t kind) {
    for (const LengthFigures& entry : table) {
        if (entry.chordLength == chordLength) return &entry.figures[kind];
    }
    return nullptr;
}

// Reading stops at the first 0 or after ten entries, so a figure that fills the array needs no
// ending 0.
std::vector<int> Lengths(const Figure& figure) {
    std::vector<int> lengths;
    for (const int length : figure) {
        if (length <= 0) break;
        lengths.push_back(length);
    }
    return lengths;
}

}  // namespace

// Only values outside 0..10 reach the clamp: -3 becomes 0, and 12 becomes 5 rather than 10.
int CPartRhythm::RuleOf(int rhythmType) {
    if (rhythmType >= 0 && rhythmType <= 10) return rhythmType;
    return std::clamp(rhythmType, 0, 5);
}

int CPartRhythm::Unit(const PartVoice& voice, int rule) {
    return rule == 9 ? voice.chordLength : voice.settings.measureTicks;
}

void CPartRhythm::StartChord(PartVoice& voice, int rule) {
    pattern_.clear();
    patternIndex_ = 0;
    const int length = voice.chordLength;
    if (rule == 7) {
        // Figures 3 and 4 follow the halves of the measure, so they are drawn only in four-four
        // and for a chord of at least 384 ticks.
        const bool wholeMeasure = voice.settings.fourFour && length >= 384;
        figure_ = wholeMeasure ? voice.Draw(0, 4) : voice.Draw(0, 2);
    } else if (rule == 8) {
        const size_t kind = static_cast<size_t>(voice.Draw(0, 2));
        const Figure* figure = voice.settings.triplet ? FindFigure(kTripletFigures, length, kind)
                                                      : FindFigure(kStraightFigures, length, kind);
        // A length without a table entry plays plain quarters. With triplet feel that is every
        // length but 384 and 768.
        pattern_ = figure != nullptr ? Lengths(*figure) : std::vector<int>{96};
    } else if (rule == 9) {
        const size_t kind = static_cast<size_t>(voice.Draw(0, 2));
        std::vector<int> figure{96};
        for (const LengthPatterns& entry : kChordPatterns) {
            if (entry.chordLength == length) figure = Lengths(entry.patterns[kind]);
        }
        pattern_.reserve(kPatternEntries);
        while (pattern_.size() < kPatternEntries) pattern_.insert(pattern_.end(), figure.begin(), figure.end());
        pattern_.resize(kPatternEntries);
    }
}

int CPartRhythm::Next(PartVoice& voice, int rule) {
    int length = 0;
    switch (rule) {
        case 6: length = FixedPositions(voice); break;
        case 7: length = ChordFigure(voice); break;
        case 8:
        case 9: length = PreparedPattern(); break;
        case 10:
            // A long note and the short one after it fill one beat, 72 + 24 or 64 + 32, which
            // brings the position back to a multiple of 96.
            if (voice.unitPosition % 96 == 0) {
                length = voice.OneIn(4) ? 96 : (voice.settings.triplet ? 64 : 72);
            } else {
                length = voice.settings.triplet ? 32 : 24;
            }
            break;
        default: length = DefaultRule(voice, rule); break;
    }
    // The nearer end wins: with 240 ticks left in the measure but 48 in the chord, a drawn 96
    // becomes 48. A position at or past either end gives 0, which the caller takes as the end of
    // the chord.
    const int unitLeft = Unit(voice, rule) - voice.unitPosition;
    const int chordLeft = voice.chordLength - voice.position;
    return std::max(0, std::min({length, unitLeft, chordLeft}));
}

// Draws a count f of 24-tick steps, with the rule number as the lower bound of many draws: rule 2
// draws 2 to 10 on a beat and 2 to 4 on a half beat. Triplet feel then replaces that length, and
// rule 3 replaces either.
int CPartRhythm::DefaultRule(PartVoice& voice, int rule) {
    const int type = rule;
    const bool restMode = voice.settings.restMode == 1;
    const int at = voice.unitPosition;
    int length = 0;
    bool inRun = runLeft_ > 0;
    if (inRun) {
        --runLeft_;
        length = 64;
    } else {
        int f = 0;
        bool run = false;
        if (type == 5) {
            f = 2 * voice.Draw(1, 2);
        } else if (at % 96 == 0) {
            if (type == 4) {
                f = voice.Draw(1, 2);
                // On a beat, rule 4 plays 48 ticks only when 2 is drawn twice in a row; otherwise
                // it plays 24.
                if (f == 2) f = voice.Draw(1, 2);
            } else {
                f = voice.Draw(type, 10);
            }
            if (f == 9) {
                f = 2;
            } else if (f >= 10) {
                if (voice.settings.runFeel) {
                    run = true;
                } else {
                    f = 2;
                }
            }
            // Rest mode shortens two on-beat draws in three to 24 ticks. A run chosen just above
            // still starts, since its branch does not read f.
            if (restMode && voice.Draw(1, 3) != 1) f = 1;
        } else if (at % 48 == 0) {
            if (type == 4) {
                f = voice.Draw(1, 2);
            } else {
                f = restMode && voice.OneIn(2) ? 4 : voice.Draw(type, 4);
            }
        } else {
            f = restMode && voice.OneIn(2) ? 2 : voice.Draw(type, 2);
        }
        if (run) {
            // The current note is the first of three, so two remain. Together they last 192 ticks
            // and end on a beat again, unless the chord or measure cuts them.
            runLeft_ = 2;
            inRun = true;
            length = 64;
        } else {
            // Counts of 3, 5, 6 and 7 are not played as drawn: they repeat the previous length, or
            // give a quarter when there is none. After a 48-tick note, a 5 becomes 2 and plays 48
            // again.
            if (f == 3 || f == 5 || f == 6 || f == 7) f = previousSixteenths_ > 0 ? previousSixteenths_ : 4;
            length = 24 * f;
        }
    }
    if (voice.settings.triplet && !inRun) {
        if (type == 5) {
            length = voice.OneIn(3) ? 96 : 32 * voice.Draw(1, 3);
        } else if (markedSixteenth_) {
            markedSixteenth_ = false;
            length = 16;
        } else if (voice.OneIn(8)) {
            length = 32;
            if (voice.OneIn(4)) {
                length = 16;
                // The mark makes the next triplet draw 16 as well, so the two fill one 32-tick
                // step.
                markedSixteenth_ = true;
            }
        } else {
            length = 64;
        }
    }
    if (type == 3) length = voice.Draw(1, 3) != 1 ? 96 : (voice.OneIn(3) ? 288 : 192);
    // Whole steps only, and before Next trims the note: 64 is remembered as 2, and 16 as 0, which
    // counts as no previous length.
    previousSixteenths_ = length / 24;
    return length;
}

int CPartRhythm::FixedPositions(PartVoice& voice) {
    const bool triplet = voice.settings.triplet;
    const int step = triplet ? 32 : 48;
    const int quarter = triplet ? 64 : 96;
    const int at = voice.unitPosition;
    // Off the half-beat grid, the note runs just to the next step: straight at 72 gives 24,
    // triplet at 64 gives 32, and both reach 96.
    if (at % 48 != 0) return step - at % step;
    const int draw = voice.Draw(1, 9);
    if (at % 96 == 0) {
        if (draw <= 4) return step;
        if (draw <= 6 || draw == 9) return quarter;
        if (draw == 7) return at % 192 == 0 ? (triplet ? 96 : 144) : quarter;
        return triplet ? 32 : 24;
    }
    if (draw <= 6) return step;
    if (draw <= 8) return triplet ? 32 : 24;
    return quarter;
}

int CPartRhythm::ChordFigure(PartVoice& voice) {
    const int at = voice.unitPosition;
    const bool onBeat = at % 96 == 0;
    const bool firstHalf = at < voice.settings.measureTicks / 2;
    if (voice.settings.triplet) {
        // One triplet note in twelve leaves the figure for 128 to 384 ticks, which Next may cut
        // short.
        if (voice.OneIn(12)) return 32 * voice.Draw(4, 12);
        switch (figure_) {
            case 0: return 32 * voice.Draw(1, 2);
            case 1: return onBeat ? 32 * voice.Draw(1, 3) : 32;
            case 2: return onBeat ? 96 : 32;
            case 3: return 32 * voice.Draw(2, 3);
            default: return firstHalf ? 32 : 32 * voice.Draw(2, 3);
        }
    }
    switch (figure_) {
        case 0: return 48 * voice.Draw(1, 2);
        case 1: return onBeat ? 48 * voice.Draw(1, 3) : 48;
        case 2: return onBeat ? 96 : 48;
        case 3: return at % 192 == 0 ? 144 : 48 * voice.Draw(1, 2);
        default: return firstHalf ? 48 : 48 * voice.Draw(2, 3);
    }
}

int CPartRhythm::PreparedPattern() {
    if (pattern_.empty()) return 96;
    // The modulo is what repeats a rule 8 figure that is shorter than its chord.
    const int length = pattern_[patternIndex_ % pattern_.size()];
    ++patternIndex_;
    return length;
}

}  // namespace tonkura
