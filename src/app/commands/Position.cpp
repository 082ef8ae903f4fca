/*
 * Turns an input row into speech and sound. RowText and AuditionRow both split the row into an
 * eighth and one of its three cells, then read the song through those indices; halving the eighth
 * gives the beat whose chord is named or played.
 */
#include "app/commands/Position.h"

#include "app/ChordSounds.h"
#include "app/TextJoin.h"
#include "chords/ChordTables.h"
#include "chords/ChordText.h"

namespace tonkura {

std::string ChordSpokenName(const CSongData& song, int beat) {
    const SplitChord split = SplitChordText(song.Chord(beat).name);
    if (split.root.empty()) return {};
    for (const ChordQuality& quality : kChordQualities) {
        // The rest must equal a listed suffix exactly; otherwise the name stays empty rather than
        // falling back to the root alone.
        if (quality.suffix == split.rest) return split.root + std::string(quality.spokenName);
    }
    return {};
}

std::string RowText(const CSongData& song, int row, uint32_t readingMode, bool pitchFirst) {
    const int b = song.beatsPerMeasure();
    const int eighth = row / 3;
    const int cell = row % 3;
    const int beat = eighth / 2;
    const int measure = beat / b;
    const std::string cellText = song.CellText(eighth, cell, true).value_or(std::string());
    const bool firstOfBeat = row % kRowsPerBeat == 0;
    std::string place;
    std::string chord;
    if (readingMode == 0) {
        place = Join("[", std::to_string(measure + 1), "ショウセツメ] [", std::to_string(beat % b + 1), "ハクメ ",
                     eighth % 2 == 0 ? "オモテ" : "ウラ", " ", std::to_string(cell + 1), "]");
        if (firstOfBeat) chord = Join(" コード ", ChordSpokenName(song, beat));
    } else {
        // Here the eighths are counted through the measure instead of by beat and half. With four
        // beats, row 32 is eighth 10, cell 2: this gives [2][3][3], where the full mode says
        // measure 2, beat 2, first half, cell 3.
        place = Join("[", std::to_string(measure + 1), "][", std::to_string(eighth % (2 * b) + 1), "][",
                     std::to_string(cell + 1), "]");
        chord = Join(" ", firstOfBeat ? ChordSpokenName(song, beat) : std::string());
    }
    // Heard first, the note can be checked by ear before its place is said.
    return pitchFirst ? Join(cellText, "　", place, chord) : Join(place, "　", cellText, chord);
}

void AuditionRow(const CSongData& song, int row, IGuideSoundOutput& sounds) {
    const int eighth = row / 3;
    const int cell = row % 3;
    const int32_t value = song.Cell(eighth, cell);
    // Leaves before the chord as well, so such a row is silent.
    if (value == CELL_NOT_TRIPLET) return;
    const int b = song.beatsPerMeasure();
    // Only cells 0 and 1 ask the song for a length; the third cell is fixed at 0.5.
    const double length = cell < 2 ? song.NoteLength(eighth / 2 / b, eighth % (2 * b), cell) : 0.5;
    sounds.AuditionCell(value, eighth, cell, length, song.PreviousSounding(eighth, cell, true));
    if (row % kRowsPerBeat == 0) sounds.PlayChord(ChordTonesOf(song.Chord(eighth / 2).name), true);
}

}  // namespace tonkura
