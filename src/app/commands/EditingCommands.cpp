#include <algorithm>
#include <array>

#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"
#include "app/commands/Position.h"

namespace tonkura {
namespace {

constexpr std::array<double, 6> kLengths = {0.5, 1.0, 1.5, 2.0, 3.0, 4.0};

void EnterPitch(CGuideDlg& guide, int note) {
    const int row = guide.CurrentRow();
    guide.Song().SetCell(row / 3, row % 3, note);
    guide.AnswerPosition();
}

void EnterLength(CGuideDlg& guide, double lengthInEighths, int factor) {
    CSongData& song = guide.Song();
    const int r = guide.CurrentRow();
    const int cell = r % 3;
    if (cell == 2) {
        // The triplet cell holds no note a length could belong to; the song model would
        // take its mark for the note.
        guide.SpeakText("3連音符のセルでは音の長さを指定できません。");
        return;
    }
    const int b = song.beatsPerMeasure();
    const int eighth = r / 3;
    const int32_t value = song.Cell(eighth, cell);
    const double length = lengthInEighths * factor;
    // A refused length is said by its report, and the position stays.
    if (!song.SetNoteLength(eighth / 2 / b, eighth % (2 * b), value, CSongData::DurationIndex(length), cell)) return;
    guide.Sounds().AuditionCell(value, eighth, cell, length, song.PreviousSounding(eighth, cell, true));
    // Past the note, a sixteenth at a time, never beyond the song's last sixteenth: the
    // next note is then entered there as usual, not into the triplet cell.
    const int last = LastSixteenthRow(song);
    int next = r;
    for (int step = 0; step < static_cast<int>(length * 2) && next < last; ++step) {
        next = next % 3 == 1 ? (next / 3 + 1) * 3 : next + 1;
    }
    guide.SetRow(std::min(next, last));
}

}  // namespace

void RegisterEditingCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.AddRange(1281, 1300, [&guide](uint32_t id) { EnterPitch(guide, 55 + static_cast<int>(id - 1281)); });
    registry.AddRange(1313, 1332, [&guide](uint32_t id) { EnterPitch(guide, 67 + static_cast<int>(id - 1313)); });
    registry.Add(1345, [&guide](uint32_t) { EnterPitch(guide, CELL_REST); });
    registry.AddRange(1361, 1366, [&guide](uint32_t id) { EnterLength(guide, kLengths[id - 1361], 1); });
    registry.AddRange(1377, 1382, [&guide](uint32_t id) { EnterLength(guide, kLengths[id - 1377], 2); });
}

}  // namespace tonkura
