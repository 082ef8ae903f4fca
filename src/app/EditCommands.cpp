/*
 * Carries out editing commands on the song: entering notes and lengths, changing chords, and
 * adding, copying, moving and deleting measures. The methods share the cursor row_, the song and
 * the two range marks; measures are counted from 0 but spoken from 1. MarkRange has to set both
 * marks before a range command can work. The range commands check the marks before they touch the
 * song, and clear them and send the cursor to the first row when they are done.
 */
#include <algorithm>
#include <string>

#include "app/CGuideDlg.h"
#include "app/ChordSounds.h"
#include "chords/ChordTables.h"

namespace tonkura {
namespace {

// Two eighths to a beat and three cells to an eighth: cells 0 and 1 are its two sixteenths, cell 2
// is for triplets.
constexpr int kRowsPerBeat = 6;

struct ChordParts {
    std::string root;
    std::string quality;
};

// "C#m7" gives "C#" and "m7"; "Bb" gives "Bb" and an empty quality.
ChordParts SplitChord(const std::string& name) {
    if (name.empty()) return {};
    const size_t rootLength = name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1;
    return {name.substr(0, rootLength), name.substr(rootLength)};
}

std::string Number(int value) { return std::to_string(value); }

}  // namespace

// ---------------------------------------------------------------- notes, rests and lengths

void CGuideDlg::EnterPitch(int note) {
    // Row 7 is eighth 2, cell 1. The cursor stays where it is, so a length can be given to the
    // note next.
    song_.SetCell(row_ / 3, row_ % 3, note);
    ReadPosition();
}

void CGuideDlg::EnterLength(double lengthInEighths, int factor) {
    const int r = row_;
    const int cell = r % 3;
    if (cell == 2) {
        // The triplet cell holds no note a length could belong to; the song model would
        // take its mark for the note.
        SpeakText("3連音符のセルでは音の長さを指定できません。");
        return;
    }
    // Needed to split the eighth into a measure and a place within it: with 4 beats, row 40 is
    // eighth 13, cell 1, so measure 1 and eighth 5.
    const int b = song_.beatsPerMeasure();
    const int eighth = r / 3;
    const int32_t value = song_.Cell(eighth, cell);
    const double length = lengthInEighths * factor;
    (void)song_.SetNoteLength(eighth / 2 / b, eighth % (2 * b), value, CSongData::DurationIndex(length), cell);
    sounds_.AuditionCell(value, eighth, cell, length, song_.PreviousSounding(eighth, cell, true));
    // Past the note, a sixteenth at a time; the song's last row is as far as it goes.
    const int last = RowCount() - 1;
    // Cell 2 is passed over on the way. A quarter note is 2 eighths and so 4 steps, which lead
    // from row 0 to 1, 3, 4 and 6.
    int next = r;
    for (int step = 0; step < static_cast<int>(length * 2) && next < last; ++step) {
        next = next % 3 == 1 ? (next / 3 + 1) * 3 : next + 1;
    }
    // A step from cell 1 jumps two rows and can overshoot: with 48 rows, row 46 leads to 48, and
    // this brings it back to 47.
    row_ = std::min(next, last);
}

// ---------------------------------------------------------------- chords

void CGuideDlg::ChangeChord(int rootIndex, int qualityIndex, int qualityStep) {
    // A negative index keeps the present root or quality, and a qualityStep of 0 doesn't cycle, so
    // a call can change one part alone.
    const int r = row_;
    if (r % kRowsPerBeat != 0) {
        SpeakText("コードの変更はハクのオモテの先頭のセルでしかできません。");
        return;
    }
    const int k = r / kRowsPerBeat;
    // Has to be a copy: the loop at the end overwrites this chord and still compares the later
    // beats with the former name.
    const std::string old = song_.Chord(k).name;
    // "Skip" goes on with the chord before it: that is the chord being changed.
    std::string sounding = old;
    for (int j = k - 1; sounding == kChordSkip && j >= 0; --j) sounding = song_.Chord(j).name;
    if (sounding == kChordSkip) sounding = song_.keyChordName();
    ChordParts parts = SplitChord(sounding);
    if (rootIndex >= 0) parts.root = std::string(kRootNames[static_cast<size_t>(rootIndex)]);
    if (qualityIndex >= 0) parts.quality = std::string(kChordQualities[static_cast<size_t>(qualityIndex)].suffix);
    if (qualityStep != 0) {
        const auto found = std::find_if(kChordQualities.begin(), kChordQualities.end(),
                                        [&parts](const ChordQuality& q) { return q.suffix == parts.quality; });
        // A quality that isn't in the table has no neighbour to step to and stays as it is.
        if (found != kChordQualities.end()) {
            const auto index = static_cast<int>(found - kChordQualities.begin());
            // kQualityCount is added so that a step of -1 from index 0 gives the last quality and
            // not a negative index.
            const int next = (index + qualityStep + kQualityCount) % kQualityCount;
            parts.quality = std::string(kChordQualities[static_cast<size_t>(next)].suffix);
        }
    }
    const std::string chord = parts.root + parts.quality;
    // The change runs on over following beats that had the same name, but not past the measure:
    // with 4 beats and k = 5, end is 8.
    const int end = song_.beatsPerMeasure() * (k / song_.beatsPerMeasure() + 1);
    for (int j = k; j < end && song_.Chord(j).name == old; ++j) song_.MutableChord(j).name = chord;
    SpeakText(ChordSpokenName(k));
    sounds_.PlayChord(ChordTonesOf(chord), false);
}

void CGuideDlg::ChangeChordDelay(int step) {
    settings_.chordDelayInMs = std::clamp(settings_.chordDelayInMs + step, 0, kMaxChordDelayInMs);
    window_.SetChordDelay(settings_.chordDelayInMs);
    ApplySoundSettings();
    SpeakText(Number(settings_.chordDelayInMs) + "ミリ秒");
}

// ---------------------------------------------------------------- measures

bool CGuideDlg::RangeIsSet() const {
    // A mark left beyond the song by later deletions points at nothing.
    const int n = song_.measureCount();
    // A mark of -1 is unset. The order of the two marks isn't checked here, so the callers test it
    // themselves.
    return rangeStart_ >= 0 && rangeEnd_ >= 0 && rangeStart_ < n && rangeEnd_ < n;
}

void CGuideDlg::InsertMeasure() {
    if (!song_.InsertMeasures(CurrentMeasure(), CurrentMeasure())) return;  // the report says why
    row_ = std::min(row_, RowCount() - 1);
    SpeakText("曲全体で" + Number(song_.measureCount()) + "小節になりました。");
}

void CGuideDlg::DeleteMeasure() {
    if (RowCount() <= kRowsPerBeat * song_.beatsPerMeasure()) {
        SpeakText("最後の１小節は消せません。");
        return;
    }
    if (!song_.DeleteMeasures(CurrentMeasure(), CurrentMeasure())) return;
    // The cursor may now lie beyond the end: if 24 of 48 rows remain, row 30 becomes 23.
    row_ = std::min(row_, RowCount() - 1);
    SpeakText("曲全体で" + Number(song_.measureCount()) + "小節になりました。");
}

void CGuideDlg::MarkRange(bool start) {
    const int m = CurrentMeasure();
    (start ? rangeStart_ : rangeEnd_) = m;
    SpeakText(Number(m + 1) + (start ? "小節目を開始小節として指定しました。" : "小節目を終了小節として指定しました。"));
}

void CGuideDlg::CopyRange(bool toEnd) {
    if (!RangeIsSet()) {
        SpeakText("コピーのための範囲が指定されていません。");
        return;
    }
    if (rangeEnd_ < rangeStart_) {
        SpeakText("終了小節が開始小節より前にあるのでコピーできません。");
        return;
    }
    const int s = rangeStart_;
    const int e = rangeEnd_;
    // measureCount() is one past the last measure, so toEnd appends the copies.
    const int d = toEnd ? song_.measureCount() : CurrentMeasure();
    if (!song_.CopyMeasures(s, e, d)) return;
    SpeakText("開始 " + Number(s + 1) + "小節目 終了 " + Number(e + 1) + "小節目 コピー先 " + Number(d + 1) +
              "小節目でコピーしました。全部で" + Number(song_.measureCount()) + "小節になりました。");
    rangeStart_ = rangeEnd_ = -1;
    row_ = 0;
}

void CGuideDlg::DeleteRange() {
    if (!RangeIsSet()) {
        SpeakText("削除のための範囲が指定されていません。");
        return;
    }
    if (rangeEnd_ < rangeStart_) {
        SpeakText("終了小節が開始小節より前にあるので削除できません。");
        return;
    }
    const int s = rangeStart_;
    const int e = rangeEnd_;
    // The left side is the number of measures that would remain: 8 measures with marks 2 and 4
    // leave 5.
    if (song_.measureCount() + s - e - 1 <= 0) {
        SpeakText("最低１小節は残さなければなりませんので消せません。");
        return;
    }
    if (!song_.DeleteMeasures(s, e)) return;
    SpeakText("開始 " + Number(s + 1) + "小節目 終了 " + Number(e + 1) + "小節目で削除しました。全部で" +
              Number(song_.measureCount()) + "小節になりました。");
    rangeStart_ = rangeEnd_ = -1;
    row_ = 0;
}

void CGuideDlg::MoveRange(bool toEnd) {
    if (!RangeIsSet()) {
        SpeakText("移動のための範囲か移動先の指定がされていません。");
        return;
    }
    if (rangeEnd_ < rangeStart_) {
        SpeakText("終了小節が開始小節より前にあるので移動できません。");
        return;
    }
    const int s = rangeStart_;
    const int e = rangeEnd_;
    const int d = toEnd ? song_.measureCount() : CurrentMeasure();
    // A target equal to s passes and changes nothing in the end: the copies take the places s to
    // e, and the deletion removes just as many equal measures.
    if (d > s && d <= e) {
        SpeakText("移動先が移動する範囲の中にあるので移動できません。");
        return;
    }
    // With s = 4, e = 5 and d = 1 the copies take 1 and 2 and the sources move to 6 and 7, that is
    // e + 1 to 2 * e - s + 1. With d behind the range the sources stay at s to e.
    if (!song_.CopyMeasures(s, e, d)) return;
    // The copies went in before the sources when d < s, which moved the sources later.
    const Status removed = d < s ? song_.DeleteMeasures(e + 1, 2 * e - s + 1) : song_.DeleteMeasures(s, e);
    if (!removed) return;
    SpeakText("開始 " + Number(s + 1) + "小節目 終了 " + Number(e + 1) + "小節目 移動先 " + Number(d + 1) +
              "小節目で移動しました。");
    rangeStart_ = rangeEnd_ = -1;
    row_ = 0;
}

}  // namespace tonkura
