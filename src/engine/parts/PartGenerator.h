#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/parts/PartRhythm.h"
#include "engine/parts/PartVoice.h"
#include "engine/parts/PitchMethods.h"

namespace tonkura {

// Composes channel 4's line section by section, chord by chord and note by note: the
// rhythm rule gives each length, the pitch method a pitch, and the checks against the
// chord, the key, the range and the part's density accept, move or silence it. Within a
// section, a chord of the same length as an earlier one can imitate its rhythm and
// intervals.
class CPartGenerator {
public:
    static constexpr int kRetryLimit = 999;

    CPartGenerator(EngineState& state, int channel);

    // Every section of the state into `out`, with chord, note, rest and pedal events.
    void Generate(ScoreList& out);
    // One section into `out`; false asks for another try.
    [[nodiscard]] bool GenerateSection(size_t sectionIndex, size_t firstSpan, int rhythmRule,
                                       std::vector<ScoreEvent>& out);

private:
    struct NoteMemory {
        int length;
        int interval;  // to the pitch before; kNoPrevious or kRestAfterNote
    };
    static constexpr int kNoPrevious = 256;
    static constexpr int kRestAfterNote = 257;
    static constexpr size_t kMemoryNotes = 256;
    static constexpr size_t kMemoryChords = 256;

    void ComposeChord(size_t chordIndex, int chordStart, int rhythmRule, std::vector<ScoreEvent>& out);
    [[nodiscard]] int Imitate(size_t chordIndex, int pitch, int& length);
    [[nodiscard]] int ApplyRests(int pitch);
    [[nodiscard]] int AvoidMelody(int pitch, int64_t tick) const;
    void AppendNote(std::vector<ScoreEvent>& out, int length, int pitch);

    struct MelodyNote {
        int64_t start;
        int64_t end;
        int pitch;
    };

    EngineState& state_;
    std::vector<MelodyNote> melody_;  // melody and solo notes, by start
    PartVoice voice_;
    CPartRhythm rhythm_;
    CPitchMethods methods_;
    ChordSpan chord_;
    int64_t sectionStart_ = 0;  // ticks from the song's start
    int restsInRow_ = 0;
    bool placed_ = false;
    std::vector<int> chordLengths_;
    std::vector<std::vector<NoteMemory>> memory_;
};

}  // namespace tonkura
