/*
 * Moves the cursor through the song and tells the user where it has landed. The song is treated as
 * one column of rows, and row_ is the only position kept; measure, beat, eighth and cell are
 * worked out from it by division. Move computes a target row, stores it if it lies inside the
 * song, and ReadPosition then speaks the row and plays its sounds.
 */
#include <string>

#include "app/CGuideDlg.h"
#include "app/ChordSounds.h"
#include "app/TextJoin.h"
#include "chords/ChordTables.h"

namespace tonkura {
namespace {

// Move receives these as plain ints, so the order here fixes the number that stands for each kind.
enum MoveKind { kRow = 0, kSixteenth, kMeasure, kEighth, kBeat, kSongStart, kSongEnd };

// Two eighths of three cells each. The divisions by 3 and by 2 below rest on the same layout and
// must change with it.
constexpr int kRowsPerBeat = 6;

}  // namespace

int CGuideDlg::RowCount() const { return kRowsPerBeat * song_.beatsPerMeasure() * song_.measureCount(); }

// Counts from 0: with 4 beats to a measure, row 30 is beat 5, which lies in measure 1.
int CGuideDlg::CurrentMeasure() const { return row_ / kRowsPerBeat / song_.beatsPerMeasure(); }

std::string CGuideDlg::ChordSpokenName(int beat) const {
    const std::string& name = song_.Chord(beat).name;
    if (name.empty()) return {};
    // The root takes a second character for a sharp or flat, so "C#m7" splits into "C#" and "m7".
    // The rest must equal a table suffix exactly; otherwise the chord has no spoken name.
    const size_t rootLength = name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1;
    const std::string_view suffix = std::string_view(name).substr(rootLength);
    for (const ChordQuality& quality : kChordQualities) {
        if (quality.suffix == suffix) return name.substr(0, rootLength) + std::string(quality.spokenName);
    }
    return {};
}

// Positions are spoken from 1. With 4 beats, row 31 is eighth 10, cell 1, beat 5: reading mode 0
// says measure 2, beat 2, オモテ, cell 2, while the other modes say [2][3][2], counting eighths
// within the measure.
std::string CGuideDlg::RowText(int row) {
    const int b = song_.beatsPerMeasure();
    const int eighth = row / 3;
    const int cell = row % 3;
    const int beat = eighth / 2;
    const int measure = beat / b;
    const std::string cellText = song_.CellText(eighth, cell, true).value_or(std::string());
    const bool firstOfBeat = row % kRowsPerBeat == 0;
    std::string text;
    if (settings_.readingMode == 0) {
        text = Join("[", std::to_string(measure + 1), "ショウセツメ] [", std::to_string(beat % b + 1), "ハクメ ",
                    eighth % 2 == 0 ? "オモテ" : "ウラ", " ", std::to_string(cell + 1), "]　", cellText);
        if (firstOfBeat) text += Join(" コード ", ChordSpokenName(beat));
    } else {
        text = Join("[", std::to_string(measure + 1), "][", std::to_string(eighth % (2 * b) + 1), "][",
                    std::to_string(cell + 1), "]　", cellText, " ");
        if (firstOfBeat) text += ChordSpokenName(beat);
    }
    return text;
}

void CGuideDlg::ReadPosition() {
    const int row = row_;
    std::string text = RowText(row);
    if (row == RowCount() - 1) text += "ここは、曲の末尾です。";
    SpeakText(text);
    const int eighth = row / 3;
    const int cell = row % 3;
    const int32_t value = song_.Cell(eighth, cell);
    // The text has been spoken by now; such a cell plays neither its own sound nor the chord.
    if (value == CELL_NOT_TRIPLET) return;
    const int b = song_.beatsPerMeasure();
    // The song is asked for the length in the first two cells; the third counts as half an eighth.
    const double length = cell < 2 ? song_.NoteLength(eighth / 2 / b, eighth % (2 * b), cell) : 0.5;
    sounds_.AuditionCell(value, eighth, cell, length, song_.PreviousSounding(eighth, cell, true));
    if (row % kRowsPerBeat == 0) sounds_.PlayChord(ChordTonesOf(song_.Chord(eighth / 2).name), true);
}

// The larger units use just the sign of step. Going back from inside a unit stops at its start
// first: with 24 rows to a measure, row 30 goes to 24, and the next move to 0.
void CGuideDlg::Move(int kind, int step) {
    const int r = row_;
    const int n = RowCount();
    const int rowsPerMeasure = kRowsPerBeat * song_.beatsPerMeasure();
    int next = r;
    switch (kind) {
        case kRow: next = r + step; break;
        case kSixteenth:
            next = r + step;
            // Steps over the third cell of an eighth: forward from row 1 lands on 3, back from row
            // 3 on 1.
            if (next >= 0 && next % 3 == 2) next += step;
            break;
        case kMeasure: {
            const int start = r / rowsPerMeasure * rowsPerMeasure;
            next = step > 0 ? start + rowsPerMeasure : (r != start ? start : start - rowsPerMeasure);
            break;
        }
        case kEighth: {
            const int start = r / 3 * 3;
            next = step > 0 ? start + 3 : (r != start ? start : start - 3);
            break;
        }
        case kBeat: {
            const int start = r / kRowsPerBeat * kRowsPerBeat;
            next = step > 0 ? start + kRowsPerBeat : (r != start ? start : start - kRowsPerBeat);
            break;
        }
        case kSongStart: next = 0; break;
        // The second cell of the last eighth, the last row where kSixteenth stops.
        case kSongEnd: next = n - 2; break;
        default: return;
    }
    if (next >= 0 && next < n) {
        row_ = next;
        ReadPosition();
    } else if (next < 0) {
        // Outside the song row_ stays as it was; the row is read again and a beep tells the end,
        // low before the start and high past the end.
        ReadPosition();
        sounds_.Beep(880.0, 300);
    } else {
        ReadPosition();
        sounds_.Beep(1760.0, 300);
    }
}

}  // namespace tonkura
