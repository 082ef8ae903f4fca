/*
 * Edits the song by whole measures: inserting or deleting at the input position, and copying,
 * moving or deleting a marked range. The range commands need both marks to be set first; they
 * check them, let the song model do the edit, and on success speak a summary, clear the marks and
 * go back to row 0. When the model refuses an edit, they return without a sentence of their own
 * and keep marks and position. Measures count from 0 in the code and from 1 in speech.
 */
#include <algorithm>
#include <string>

#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"
#include "app/commands/Position.h"

namespace tonkura {
namespace {

std::string Number(int value) { return std::to_string(value); }

// A mark left beyond the song by later deletions points at nothing.
bool RangeIsSet(const CGuideDlg& guide) {
    // A mark of -1 is one that has not been set.
    const int n = guide.Song().measureCount();
    return guide.RangeStart() >= 0 && guide.RangeEnd() >= 0 && guide.RangeStart() < n && guide.RangeEnd() < n;
}

void SpeakMeasureCount(CGuideDlg& guide) {
    guide.SpeakText("曲全体で" + Number(guide.Song().measureCount()) + "小節になりました。");
}

void InsertMeasure(CGuideDlg& guide) {
    const int m = guide.CurrentMeasure();
    if (!guide.Song().InsertMeasures(m, m)) return;  // the report says why
    guide.SetRow(std::min(guide.CurrentRow(), guide.RowCount() - 1));
    SpeakMeasureCount(guide);
}

void DeleteMeasure(CGuideDlg& guide) {
    // True when one measure's rows are all that is left.
    if (guide.RowCount() <= kRowsPerBeat * guide.Song().beatsPerMeasure()) {
        guide.SpeakText("最後の１小節は消せません。");
        return;
    }
    const int m = guide.CurrentMeasure();
    if (!guide.Song().DeleteMeasures(m, m)) return;
    // The song is shorter now: after its last measure is deleted, the old row lies past the end
    // and is brought back to the last row.
    guide.SetRow(std::min(guide.CurrentRow(), guide.RowCount() - 1));
    SpeakMeasureCount(guide);
}

// Sets one mark and keeps the other, so they can be set in either order. Whether the end lies
// before the start is checked when the range is used.
void MarkRange(CGuideDlg& guide, bool start) {
    const int m = guide.CurrentMeasure();
    if (start) {
        guide.SetRange(m, guide.RangeEnd());
    } else {
        guide.SetRange(guide.RangeStart(), m);
    }
    guide.SpeakText(Number(m + 1) +
                    (start ? "小節目を開始小節として指定しました。" : "小節目を終了小節として指定しました。"));
}

// The marks in order, or the sentence that says why they cannot be used.
bool CheckRange(CGuideDlg& guide, const char* notSet, const char* reversed) {
    // This check comes first: an end of -1 would otherwise be reported as lying before the start.
    if (!RangeIsSet(guide)) {
        guide.SpeakText(notSet);
        return false;
    }
    if (guide.RangeEnd() < guide.RangeStart()) {
        guide.SpeakText(reversed);
        return false;
    }
    return true;
}

// The marks are cleared because after an edit their numbers may stand for other measures.
void Finish(CGuideDlg& guide, const std::string& text) {
    guide.SpeakText(text);
    guide.SetRange(-1, -1);
    guide.SetRow(0);
}

void CopyRange(CGuideDlg& guide, bool toEnd) {
    if (!CheckRange(guide, "コピーのための範囲が指定されていません。",
                    "終了小節が開始小節より前にあるのでコピーできません。")) {
        return;
    }
    CSongData& song = guide.Song();
    const int s = guide.RangeStart();
    const int e = guide.RangeEnd();
    // For the end, the target is the count before the copy: in a song of 8 measures it is 8,
    // spoken as measure 9.
    const int d = toEnd ? song.measureCount() : guide.CurrentMeasure();
    if (!song.CopyMeasures(s, e, d)) return;
    Finish(guide, "開始 " + Number(s + 1) + "小節目 終了 " + Number(e + 1) + "小節目 コピー先 " + Number(d + 1) +
                      "小節目でコピーしました。全部で" + Number(song.measureCount()) + "小節になりました。");
}

void DeleteRange(CGuideDlg& guide) {
    if (!CheckRange(guide, "削除のための範囲が指定されていません。",
                    "終了小節が開始小節より前にあるので削除できません。")) {
        return;
    }
    CSongData& song = guide.Song();
    const int s = guide.RangeStart();
    const int e = guide.RangeEnd();
    // The count left after deleting both ends and all between: 8 measures with s = 2 and e = 5
    // leave 4, while s = 0 and e = 7 leave 0 and are refused.
    if (song.measureCount() + s - e - 1 <= 0) {
        guide.SpeakText("最低１小節は残さなければなりませんので消せません。");
        return;
    }
    if (!song.DeleteMeasures(s, e)) return;
    Finish(guide, "開始 " + Number(s + 1) + "小節目 終了 " + Number(e + 1) + "小節目で削除しました。全部で" +
                      Number(song.measureCount()) + "小節になりました。");
}

void MoveRange(CGuideDlg& guide, bool toEnd) {
    if (!CheckRange(guide, "移動のための範囲か移動先の指定がされていません。",
                    "終了小節が開始小節より前にあるので移動できません。")) {
        return;
    }
    CSongData& song = guide.Song();
    const int s = guide.RangeStart();
    const int e = guide.RangeEnd();
    const int d = toEnd ? song.measureCount() : guide.CurrentMeasure();
    // With s = 2 and e = 4, targets 3 and 4 are refused here; 2 and 5, at the edges of the range,
    // go on to the song model.
    if (d > s && d <= e) {
        guide.SpeakText("移動先が移動する範囲の中にあるので移動できません。");
        return;
    }
    // A move keeps the song's length, so it works in a full song too.
    if (!song.MoveMeasures(s, e, d)) return;
    Finish(guide, "開始 " + Number(s + 1) + "小節目 終了 " + Number(e + 1) + "小節目 移動先 " + Number(d + 1) +
                      "小節目で移動しました。");
}

}  // namespace

void RegisterMeasureCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.Add(1793, [&guide](uint32_t) { InsertMeasure(guide); });
    registry.Add(1794, [&guide](uint32_t) { DeleteMeasure(guide); });
    registry.Add(1795, [&guide](uint32_t) { MarkRange(guide, true); });
    registry.Add(1796, [&guide](uint32_t) { MarkRange(guide, false); });
    registry.Add(1798, [&guide](uint32_t) { CopyRange(guide, false); });
    registry.Add(1801, [&guide](uint32_t) { CopyRange(guide, true); });
    registry.Add(1799, [&guide](uint32_t) { MoveRange(guide, false); });
    registry.Add(1802, [&guide](uint32_t) { MoveRange(guide, true); });
    registry.Add(1800, [&guide](uint32_t) { DeleteRange(guide); });
}

}  // namespace tonkura
