/*
 * Moves the input position through the song's rows and reads it out. One function works out the
 * target row for each kind of move from a table of bindings, then either goes there or stays and
 * beeps.
 */
#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"
#include "app/commands/Position.h"

namespace tonkura {
namespace {

enum MoveKind { kRow = 0, kSixteenth, kMeasure, kEighth, kBeat, kSongStart, kSongEnd };

void Move(CGuideDlg& guide, MoveKind kind, int step) {
    const CSongData& song = guide.Song();
    const int r = guide.CurrentRow();
    const int n = RowsOf(song);
    const int rowsPerMeasure = kRowsPerBeat * song.beatsPerMeasure();
    int next = r;
    switch (kind) {
        case kRow: next = r + step; break;
        case kSixteenth:
            next = r + step;
            // Rows come in threes, and the third is the triplet cell, which this move steps over:
            // from row 1 forward to 3, from row 3 back to 1.
            if (next >= 0 && next % 3 == 2) next += step;
            break;
        // Going back from inside a measure stops at its start; from the start it goes to the
        // measure before. Eighths and beats work alike: from row 7, an eighth forward is 9 and
        // back is 6, and from 6 back is 3.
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
        case kSongEnd: next = LastSixteenthRow(song); break;
    }
    // A target outside the song is dropped, not clamped, so moving on from the last measure leaves
    // the row unchanged.
    if (next >= 0 && next < n) {
        guide.SetRow(next);
        guide.AnswerPosition();
    } else {
        // The position stays; a high beep past the end, a low one before the start.
        guide.AnswerPosition();
        guide.Sounds().Beep(next < 0 ? 880.0 : 1760.0, 300);
    }
}

}  // namespace

void RegisterNavigationCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.Add(769, [&guide](uint32_t) { guide.ReadPosition(); });
    struct Binding {
        uint32_t id;
        MoveKind kind;
        int step;
    };
    static constexpr Binding kMoves[] = {
        {770, kRow, 1},     {771, kRow, -1},   {774, kSixteenth, 1}, {775, kSixteenth, -1},
        {776, kMeasure, 1}, {777, kMeasure, -1}, {778, kEighth, 1},  {779, kEighth, -1},
        {780, kBeat, 1},    {781, kBeat, -1},  {772, kSongStart, 0}, {773, kSongEnd, 0},
    };
    for (const Binding& move : kMoves) {
        // The binding is captured by value, since the loop's reference ends before the handler
        // runs.
        registry.Add(move.id, [&guide, move](uint32_t) { Move(guide, move.kind, move.step); });
    }
}

}  // namespace tonkura
