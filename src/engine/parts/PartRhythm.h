#pragma once

#include <array>
#include <vector>

#include "engine/parts/PartVoice.h"

namespace tonkura {

// The rhythm rules of a generated part: each gives the length of the next note from where
// it falls in the rhythm unit (a measure, or the chord for rule 9), never past the unit's
// or the chord's end. Rules 0..5 share the default rule; 6 draws at the eighths of the
// measure; 7 keeps a drawn figure through the chord; 8 and 9 play a pattern prepared
// for the chord's length; 10 alternates long on-beat and short off-beat notes.
class CPartRhythm {
public:
    // The rule a record's value selects: values outside 0..10 play the default rule with
    // the nearest of its own values.
    [[nodiscard]] static int RuleOf(int rhythmType);

    // Ticks of the rhythm unit under a rule.
    [[nodiscard]] static int Unit(const PartVoice& voice, int rule);

    // At each chord's start, before its first note.
    void StartChord(PartVoice& voice, int rule);
    // The next note's length; 0 ends the chord.
    [[nodiscard]] int Next(PartVoice& voice, int rule);

private:
    int DefaultRule(PartVoice& voice, int rule);
    int FixedPositions(PartVoice& voice);
    int ChordFigure(PartVoice& voice);
    int PreparedPattern();

    int runLeft_ = 0;  // 64-tick notes still to come in a run
    int previousSixteenths_ = 0;
    bool markedSixteenth_ = false;
    int figure_ = 0;            // rule 7's figure for this chord
    std::vector<int> pattern_;  // rules 8 and 9
    size_t patternIndex_ = 0;
};

}  // namespace tonkura
