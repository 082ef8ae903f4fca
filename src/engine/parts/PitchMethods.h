#pragma once

#include <array>
#include <vector>

#include "engine/parts/FluctuationSequence.h"
#include "engine/parts/PartVoice.h"

namespace tonkura {

// The seven ways a generated part proposes its next pitch, each with the checks that
// belong to it: 1 a Lagrange curve per section, 2 steps and leaps by direction, 3 and 4 a
// 1/f sequence over the chord's strong pitches, 5 leaps that resolve downward, 6 intervals
// drawn by the style's probabilities, 7 the middle of the range. 0 is a rest.
class CPitchMethods {
public:
    explicit CPitchMethods(PartVoice& voice);

    // A new phrase: control points of the Lagrange curve for a section of this many
    // ticks, and a new 1/f sequence at its first note.
    void StartSection(int sectionTicks);
    [[nodiscard]] int Propose();
    // The algorithm in use (an unknown value is reported and plays as 1).
    [[nodiscard]] int Algorithm() const { return algorithm_; }
    // The interval class of the last melody-table pick (1..7), for the figure rule.
    [[nodiscard]] int LastIntervalClass() const { return lastClass_; }

private:
    int Lagrange();
    int Direction();
    int SimpleStep();
    int Cascade();
    int Fluctuation(bool byLength);
    int LeapControl();
    int MelodyTable();
    int ChordToneNear(int base);
    bool ClassPasses(int semitones, int threshold) const;

    PartVoice& voice_;
    int algorithm_ = 1;

    // Lagrange curve of the section; off when the section has no room for four points.
    bool curveReady_ = false;
    std::array<double, 4> curveX_{};
    std::array<double, 4> curveY_{};

    int direction_ = 1;

    CFluctuationSequence sequence_;
    int sequenceIndex_ = 0;
    bool sequencePending_ = true;  // a new sequence at the phrase's first note
    int candidatesFor_ = -1;       // the chord they were found for
    std::vector<int> above_;       // centre first, then up to ten higher strong pitches
    std::vector<int> below_;       // up to ten lower ones

    int sinceLeap_ = 0;
    bool resolvePending_ = false;
    bool melodyBusy_ = false;

    int lastClass_ = 0;
};

}  // namespace tonkura
