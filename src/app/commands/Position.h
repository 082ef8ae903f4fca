#pragma once

#include <string>

#include "app/IGuidePorts.h"
#include "song/CSongData.h"

namespace tonkura {

// The input position is a row: eighth * 3 + cell, six rows a beat.
inline constexpr int kRowsPerBeat = 6;

[[nodiscard]] inline int RowsOf(const CSongData& song) {
    return kRowsPerBeat * song.beatsPerMeasure() * song.measureCount();
}
[[nodiscard]] inline int MeasureOfRow(const CSongData& song, int row) {
    return row / kRowsPerBeat / song.beatsPerMeasure();
}
// The last row where a note is entered as usual: the last sixteenth of the song (the row
// after it is the last eighth's triplet cell).
[[nodiscard]] inline int LastSixteenthRow(const CSongData& song) { return RowsOf(song) - 2; }

// The chord of a beat as it is spoken ("Cメジャー"); empty for names without a quality.
[[nodiscard]] std::string ChordSpokenName(const CSongData& song, int beat);
// The text of a row in the reading mode (0 full, 1 abbreviated): where it is, what the
// cell holds and, on a beat, its chord; with pitchFirst what the cell holds comes first.
[[nodiscard]] std::string RowText(const CSongData& song, int row, uint32_t readingMode, bool pitchFirst = false);
// Sounds the cell of a row, and the chord softly on the first row of a beat.
void AuditionRow(const CSongData& song, int row, IGuideSoundOutput& sounds);

}  // namespace tonkura
