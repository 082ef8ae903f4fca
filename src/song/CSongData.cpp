/*
 * Holds a song in flat arrays that always span the whole room, so changing the measure count lays
 * out or marks entries instead of resizing. A note is a value in its first cell followed by
 * CELL_HOLD cells, so its length is implied by what comes after it, and moving measures can cut a
 * hold off from its pitch. The measure operations therefore ask HeldInto what crosses each seam
 * before they move anything, shuffle whole measures, and then let Restate write the pitch back.
 * Operations returning a Status check their arguments before changing the song, with SetLyric the
 * exception that stores a shortened text and still fails.
 */
#include "song/CSongData.h"

#include <algorithm>

#include "chords/ChordTables.h"
#include "common/TextEncoding.h"
#include "song/SongErrors.h"

namespace tonkura {
namespace {

// Turns an error code into a report as well as a failing Status, so callers here refuse and report
// in a single return.
Status SongFailure(uint32_t code) { return ReportAndFail(SongReport(code)); }

}  // namespace

// ClearToDefaults must run first in a new object, because it gives the arrays their full size. The
// measure count stays 0 until Reset or SetShape.
CSongData::CSongData() {
    ClearToDefaults();
    SetKeyChord(0);
}

// Delegates to the default constructor, so the arrays have full size before any copying. The free
// lyrics text, extra texts, file path and format value are not taken from the source.
CSongData::CSongData(const CSongData& source, int firstMeasure, int endMeasure) : CSongData() {
    firstMeasure = std::clamp(firstMeasure, 0, source.measureCount_);
    // The end is clamped against the already clamped start, so the count cannot go negative: 6 to
    // 2 in a song of 8 measures becomes 6 to 6, an empty copy.
    endMeasure = std::clamp(endMeasure, firstMeasure, source.measureCount_);
    beatsPerMeasure_ = source.beatsPerMeasure_;
    key_ = source.key_;
    attributes_ = source.attributes_;
    SetKeyChord(key_);
    measureCount_ = endMeasure - firstMeasure;

    // beatsPerMeasure_ must already hold the source's value here, since this offset and
    // BeatCount() both depend on it.
    const int firstBeat = firstMeasure * beatsPerMeasure_;
    for (int beat = 0; beat < BeatCount(); ++beat) {
        const auto from = static_cast<size_t>(firstBeat + beat);
        const auto to = static_cast<size_t>(beat);
        chords_[to] = source.chords_[from];
        firstBass_[to] = source.firstBass_[from];
        secondBass_[to] = source.secondBass_[from];
    }
    for (int eighth = 0; eighth < EighthCount(); ++eighth) {
        eighths_[static_cast<size_t>(eighth)] = source.eighths_[static_cast<size_t>(firstBeat * 2 + eighth)];
    }
    // The room beyond the copy is laid out as an empty song's is.
    for (int beat = BeatCount(); beat < kBeatCapacity; ++beat) {
        chords_[static_cast<size_t>(beat)] = BeatChord{std::string(kChordBeyondSong), {}};
    }
    LayOutEmptyEighths(BeatCount(), kBeatCapacity);
    // A note tied into the range starts as a rest.
    if (measureCount_ > 0 && eighths_[0].cell[0] == CELL_HOLD) eighths_[0].cell[0] = CELL_REST;
}

// Restores the contents only. Shape, key, key chord name, format value and file path are left
// alone, so callers set those themselves.
void CSongData::ClearToDefaults() {
    chords_.assign(kBeatCapacity, BeatChord{});
    eighths_.assign(kEighthCapacity, SongEighth{});
    attributes_ = SongAttributes{};
    lyricsText_.clear();
    firstBass_.assign(kBeatCapacity, 0);
    secondBass_.assign(kBeatCapacity, 0);
    for (std::string& text : extraTexts_) text.clear();
}

// Writes silence as one rest on each measure's first cell and holds after it, with the third cell
// marked as not a triplet. Measure starts are found with beatsPerMeasure_, so that has to be set
// before the call. Lyrics in the range are cleared and chords are not touched.
void CSongData::LayOutEmptyEighths(int firstBeat, int endBeat) {
    for (int beat = firstBeat; beat < endBeat; ++beat) {
        for (int half = 0; half < 2; ++half) {
            SongEighth& eighth = eighths_[static_cast<size_t>(beat * 2 + half)];
            const bool measureStart = half == 0 && beat % beatsPerMeasure_ == 0;
            eighth.cell = {measureStart ? CELL_REST : CELL_HOLD, CELL_HOLD, CELL_NOT_TRIPLET};
            for (std::string& lyric : eighth.lyric) lyric.clear();
        }
    }
}

Status CSongData::Reset(int measureCount, int beatsPerMeasure, int key, int formatValue) {
    // Refusing other beat counts first also keeps the division in the next check from meeting
    // zero. With 1,024 beats of room the limit is 256 measures in 4/4 and 341 in 3/4.
    if (beatsPerMeasure != 3 && beatsPerMeasure != 4) return SongFailure(kSongGeneralError);
    if (measureCount < 1 || measureCount > kBeatCapacity / beatsPerMeasure) return SongFailure(kSongRoomFull);
    if (key < 0 || key >= kKeyCount) return SongFailure(kSongGeneralError);
    // All checks are done by now, so a refused call leaves the old song whole.
    ClearToDefaults();
    measureCount_ = measureCount;
    beatsPerMeasure_ = beatsPerMeasure;
    formatValue_ = formatValue;
    key_ = key;
    SetKeyChord(key);
    for (int beat = 0; beat < kBeatCapacity; ++beat) {
        chords_[static_cast<size_t>(beat)] =
            beat < BeatCount() ? BeatChord{keyChordName_, {}} : BeatChord{std::string(kChordBeyondSong), {}};
    }
    LayOutEmptyEighths(0, kBeatCapacity);
    return Status::Ok();
}

// Stores the numbers without checking them or laying out cells and chords. The key chord name also
// keeps its old value until SetKeyChord is called.
void CSongData::SetShape(int measureCount, int beatsPerMeasure, int key) {
    measureCount_ = measureCount;
    beatsPerMeasure_ = beatsPerMeasure;
    key_ = key;
    formatValue_ = 1;
}

void CSongData::SetKeyChord(int key) { keyChordName_ = KeyChordName(key); }

int CSongData::KeyIndexByName(std::string_view name) {
    for (int key = 0; key < kKeyCount; ++key) {
        if (kKeys[static_cast<size_t>(key)].name == name) return key;
    }
    // An unknown name gives the same answer as the first key, so callers cannot tell the two
    // apart.
    return 0;
}

// Both indexes are checked by at(), which throws std::out_of_range instead of reading outside the
// grid. SetCell and SetBass behave the same way.
int32_t CSongData::Cell(int eighth, int cell) const {
    return eighths_.at(static_cast<size_t>(eighth)).cell.at(static_cast<size_t>(cell));
}

void CSongData::SetCell(int eighth, int cell, int32_t value) {
    eighths_.at(static_cast<size_t>(eighth)).cell.at(static_cast<size_t>(cell)) = value;
}

void CSongData::SetBass(int beat, uint8_t first, uint8_t second) {
    firstBass_.at(static_cast<size_t>(beat)) = first;
    secondBass_.at(static_cast<size_t>(beat)) = second;
}

// ---------------------------------------------------------------- tidying

void CSongData::Normalize() {
    // `last` follows the most recent note or rest, which tells what a hold is continuing.
    // `afterTriplet` says whether the previous eighth was divided as a triplet.
    int32_t last = CELL_REST;
    bool afterTriplet = false;
    for (int e = 0; e < EighthCount(); ++e) {
        auto& cell = eighths_[static_cast<size_t>(e)].cell;
        // The tests below use the cells as they were read, even after `cell` has been rewritten.
        const int32_t c0 = cell[0];
        const int32_t c1 = cell[1];
        const int32_t c2 = cell[2];
        bool skipTripletUpdate = false;
        if (c0 == CELL_HOLD) {
            if (afterTriplet && last == CELL_REST) cell[0] = CELL_REST;
            // Hold, rest, hold while a rest is already sounding is silence throughout, so the
            // triplet division is dropped. If a note is being held, the rest ends that note and
            // the cells stay as they are.
            if (c1 == CELL_REST && c2 == CELL_HOLD) {
                if (last == CELL_REST) cell = {CELL_REST, CELL_HOLD, CELL_NOT_TRIPLET};
                afterTriplet = true;
                skipTripletUpdate = true;
            }
        }
        if (!skipTripletUpdate) afterTriplet = c2 != CELL_NOT_TRIPLET;
        if (c0 == CELL_REST) {
            // A triplet that is silent in all three cells becomes a plain rest, whether it was
            // written as three rests or as a rest held twice.
            if ((c1 == CELL_REST && c2 == CELL_REST) || (c1 == CELL_HOLD && c2 == CELL_HOLD)) {
                cell = {CELL_REST, CELL_HOLD, CELL_NOT_TRIPLET};
            }
        }
        // This reads the rewritten cells, so the next eighth sees the tidied state.
        for (int32_t value : cell) {
            if (IsNoteOrRest(value)) last = value;
        }
    }
    // The loop may have written rests that merely repeat the one before. Merging folds them into
    // holds, so inside a measure they vanish again and only those on a measure's first cell
    // remain.
    MergeRests(0, -1);
}

void CSongData::MergeRests(int firstBeat, int endMeasure) {
    // A negative end, or one past the song, means up to the song's last measure.
    if (endMeasure < 0 || endMeasure > measureCount_) endMeasure = measureCount_;
    firstBeat = std::max(firstBeat, 0);
    // Cells before firstBeat are not looked at; silence is assumed. A rest right at firstBeat
    // therefore turns into a hold unless it opens a measure, so start at a measure or where
    // silence already reigns.
    int32_t previous = CELL_REST;
    const int eighthsPerMeasure = beatsPerMeasure_ * 2;
    for (int e = firstBeat * 2; e < endMeasure * eighthsPerMeasure; ++e) {
        auto& cell = eighths_[static_cast<size_t>(e)].cell;
        for (size_t c = 0; c < cell.size(); ++c) {
            // A rest on a measure's first cell is kept, so that silent measures each state their
            // own rest. Elsewhere note, rest, rest becomes note, rest, hold.
            const bool measureStart = c == 0 && e % eighthsPerMeasure == 0;
            if (cell[c] == CELL_REST && previous == CELL_REST && !measureStart) {
                cell[c] = CELL_HOLD;
            } else if (IsNoteOrRest(cell[c])) {
                previous = cell[c];
            }
        }
    }
}

void CSongData::AbsorbShortRests() {
    // Treats the grid as one run of cells, three to the eighth, so the look-ahead can cross from
    // one eighth into the next.
    const int cellCount = EighthCount() * kCellsPerEighth;
    auto at = [this](int index) -> int32_t& {
        return eighths_[static_cast<size_t>(index / kCellsPerEighth)].cell[static_cast<size_t>(index % kCellsPerEighth)];
    };
    int32_t previous = CELL_REST;
    // Stopping two cells early keeps index + 2 inside the song. An empty song gives a bound of -2
    // and the loop does not run.
    for (int index = 0; index < cellCount - 2; ++index) {
        int32_t& value = at(index);
        // A one-cell rest between two notes is given to the note before it. The marker in a
        // straight eighth's third cell is stepped over: 60, rest, not-triplet, 62 becomes 60,
        // hold, not-triplet, 62.
        if (value == CELL_REST && IsNote(previous) &&
            (IsNote(at(index + 1)) || (at(index + 1) == CELL_NOT_TRIPLET && IsNote(at(index + 2))))) {
            value = CELL_HOLD;
            continue;
        }
        if (IsNoteOrRest(value)) previous = value;
    }
}

void CSongData::PitchRange(int& low, int& high, int firstMeasure, int endMeasure) const {
    if (firstMeasure < 0) firstMeasure = 0;
    if (endMeasure < 0) endMeasure = measureCount_;
    // Starting values outside the note range make the first note found replace both, and leave low
    // above high when there is none.
    low = 128;
    high = -1;
    const int eighthsPerMeasure = beatsPerMeasure_ * 2;
    // The end is limited by the room and not by the song, so an explicit end past the last measure
    // also reads the cells there.
    const int end = std::min(endMeasure * eighthsPerMeasure, kEighthCapacity);
    for (int e = firstMeasure * eighthsPerMeasure; e < end; ++e) {
        for (int32_t value : eighths_[static_cast<size_t>(e)].cell) {
            if (!IsNote(value)) continue;
            low = std::min(low, static_cast<int>(value));
            high = std::max(high, static_cast<int>(value));
        }
    }
}

// Moves only the melody cells; chords, basses and key stay as they are. With onlyWithLyric, a note
// moves only if its own cell carries a lyric.
void CSongData::TransposeAll(int semitones, bool onlyWithLyric) {
    for (int e = 0; e < EighthCount(); ++e) {
        SongEighth& eighth = eighths_[static_cast<size_t>(e)];
        for (size_t c = 0; c < eighth.cell.size(); ++c) {
            int32_t& value = eighth.cell[c];
            if (!IsNote(value) || (onlyWithLyric && eighth.lyric[c].empty())) continue;
            // Fold by whole octaves back into 0..127.
            int64_t moved = int64_t{value} + semitones;
            // The smallest number of octaves that fits is used: 130 becomes 118, 140 needs two
            // octaves and becomes 116, and -1 becomes 11.
            if (moved >= 128) moved -= ((moved - 128) / 12 + 1) * 12;
            if (moved < 0) moved += ((-moved - 1) / 12 + 1) * 12;
            value = static_cast<int32_t>(moved);
        }
    }
}

// ---------------------------------------------------------------- lengths

int CSongData::DurationIndex(double lengthInEighths) {
    // Exact comparison works because the listed lengths are multiples of a half, which a double
    // holds exactly. A length not in the table, such as 2.5, yields 0, the same index as the
    // sixteenth.
    for (size_t i = 0; i < kDurations.size(); ++i) {
        if (kDurations[i].lengthInEighths == lengthInEighths) return static_cast<int>(i);
    }
    return 0;
}

// Writes a note or rest of the chosen length over whatever is there. Four cases follow from two
// questions: does it start on the eighth's first or second cell, and does its length include an
// odd sixteenth. Each case writes the value, fills the rest of the length with holds, and then
// stops any old hold just past the end from prolonging the new note. The value itself is stored
// unchecked.
Status CSongData::SetNoteLength(int measure, int eighthInMeasure, int32_t value, int durationIndex, int secondCell) {
    if (durationIndex < 0 || durationIndex >= static_cast<int>(kDurations.size())) {
        return SongFailure(kSongGeneralError);
    }
    const double x = kDurations[static_cast<size_t>(durationIndex)].lengthInEighths;
    if (secondCell != 0 && secondCell != 1) return SongFailure(kSongGeneralError);
    const bool second = secondCell == 1;
    if (second && x == 5.0) return SongFailure(kSongLengthNotAllowedHere);
    if (measure < 0 || eighthInMeasure < 0 || eighthInMeasure >= beatsPerMeasure_ * 2) {
        return SongFailure(kSongGeneralError);
    }
    const int e = EighthIndex(measure, eighthInMeasure);
    // w is the number of whole eighths and `half` the leftover sixteenth: 3.5 gives 3 and true,
    // 0.5 gives 0 and true.
    const int w = static_cast<int>(x);
    const bool half = x != w;
    if (e < 0 || e >= EighthCount() || e + w > EighthCount()) return SongFailure(kSongGeneralError);

    // Writes only inside the room: a length may end up to a sixteenth past the song.
    auto cell = [this](int eighth, int c) -> int32_t* {
        return InRoom(eighth) ? &eighths_[static_cast<size_t>(eighth)].cell[static_cast<size_t>(c)] : nullptr;
    };
    auto set = [&](int eighth, int c, int32_t v) {
        if (int32_t* p = cell(eighth, c)) *p = v;
    };
    // A hold just after the new end belonged to the old contents. Left alone it would lengthen the
    // new note, so it becomes a rest; a note or rest found there is kept.
    auto holdBecomesRest = [&](int eighth, int c) {
        if (int32_t* p = cell(eighth, c); p != nullptr && *p == CELL_HOLD) *p = CELL_REST;
    };
    // The same repair for an end in the middle of an eighth. The eighth is also marked as
    // straight, since its second cell now starts a sixteenth rest.
    auto tailAfterEnd = [&](int eighth) {
        if (int32_t* p = cell(eighth, 1); p != nullptr && *p == CELL_HOLD) {
            *p = CELL_REST;
            set(eighth, 2, CELL_NOT_TRIPLET);
        }
    };

    // What starts here becomes a rest first.
    set(e, secondCell, CELL_REST);
    if (second) holdBecomesRest(e + 1, 0);

    const int eighthsPerMeasure = beatsPerMeasure_ * 2;
    // Starts and ends on eighth boundaries. Length 2.0 at eighth 4 fills eighths 4 and 5, and a
    // hold opening eighth 6 becomes a rest.
    if (!second && !half) {
        for (int i = e; i < e + w; ++i) {
            set(i, 0, i == e ? value : CELL_HOLD);
            set(i, 1, CELL_HOLD);
            set(i, 2, CELL_NOT_TRIPLET);
        }
        holdBecomesRest(e + w, 0);
    } else if (!second) {
        // Ends halfway through eighth e + w, so only the first cell of that one is written. Length
        // 1.5 covers all of e and the first half of e + 1.
        for (int i = e; i <= e + w; ++i) {
            set(i, 0, i == e ? value : CELL_HOLD);
            if (i < e + w) {
                set(i, 1, CELL_HOLD);
                set(i, 2, CELL_NOT_TRIPLET);
            }
        }
        tailAfterEnd(e + w);
    } else if (!half) {
        set(e, 1, value);
        set(e, 2, CELL_NOT_TRIPLET);
        // A rest running over a bar line is stated again on the new measure's first cell, as
        // MergeRests expects, while a note is simply held. In 4/4, a rest of 2.0 from the second
        // half of eighth 7 writes a rest at eighth 8 and holds after it.
        for (int i = e + 1; i <= e + w; ++i) {
            set(i, 0, (value == CELL_REST && i % eighthsPerMeasure == 0) ? CELL_REST : CELL_HOLD);
            if (i < e + w) {
                set(i, 1, CELL_HOLD);
                set(i, 2, CELL_NOT_TRIPLET);
            }
        }
        tailAfterEnd(e + w);
    } else {
        set(e, 1, value);
        set(e, 2, CELL_NOT_TRIPLET);
        // Starting and ending off by a sixteenth cancel out, so the end falls on an eighth
        // boundary: length 1.5 takes the second half of e and all of e + 1.
        for (int i = e + 1; i <= e + w; ++i) {
            set(i, 0, CELL_HOLD);
            set(i, 1, CELL_HOLD);
            set(i, 2, CELL_NOT_TRIPLET);
        }
        holdBecomesRest(e + w + 1, 0);
    }
    return Status::Ok();
}

// Counts sixteenths from the start cell until something other than a hold appears, so value, hold,
// hold, rest gives 1.5. Third cells are ignored and the count is not stopped at the song's end;
// ValueAndLength minds both when starting from the first cell. A position outside the room gives
// 0.
double CSongData::NoteLength(int measure, int eighthInMeasure, int secondCell) const {
    const int e = EighthIndex(measure, eighthInMeasure);
    if (!InRoom(e) || (secondCell != 0 && secondCell != 1)) return 0.0;
    double length = 0.5;
    // Cells 0 and 1 of each eighth in time order, from the one after the start.
    for (int index = e * 2 + secondCell + 1; index < kEighthCapacity * 2; ++index) {
        if (eighths_[static_cast<size_t>(index / 2)].cell[static_cast<size_t>(index % 2)] != CELL_HOLD) break;
        length += 0.5;
    }
    return length;
}

int32_t CSongData::PreviousSounding(int eighth, int cell, bool includeRests) const {
    // Searches backwards from the cell before the given one: eighth 2, cell 0 is flat index 6, so
    // the search begins at 5. Positions beyond the room start from its last cell.
    const int64_t from = int64_t{eighth} * kCellsPerEighth + cell;
    int index = static_cast<int>(std::min<int64_t>(from, kEighthCapacity * kCellsPerEighth)) - 1;
    for (; index >= 0; --index) {
        const int32_t value =
            eighths_[static_cast<size_t>(index / kCellsPerEighth)].cell[static_cast<size_t>(index % kCellsPerEighth)];
        if (IsNote(value) || (includeRests && value == CELL_REST)) return value;
    }
    return -1;
}

// Returns the cell as stored, so asking in the middle of a note gives CELL_HOLD and the length
// that remains. Outside the room the answer is a rest of length 0.
int32_t CSongData::ValueAndLength(int measure, int eighthInMeasure, double& lengthInEighths, int secondCell) const {
    const int total = std::min(EighthCount(), kEighthCapacity);
    const int e = EighthIndex(measure, eighthInMeasure);
    lengthInEighths = 0.0;
    if (!InRoom(e)) return CELL_REST;
    const auto& start = eighths_[static_cast<size_t>(e)].cell;
    lengthInEighths = 0.5;
    auto straightOrHeld = [](int32_t c2) { return c2 == CELL_HOLD || c2 == CELL_NOT_TRIPLET; };
    if (secondCell == 1) {
        for (int i = e + 1; i < total; ++i) {
            const auto& cell = eighths_[static_cast<size_t>(i)].cell;
            if (cell[0] != CELL_HOLD) break;
            lengthInEighths += 0.5;
            if (cell[1] != CELL_HOLD) break;
            lengthInEighths += 0.5;
        }
        return start[1];
    }
    // If the second cell starts something new, or the third has an event of its own as in a
    // triplet, the length is reported as a single sixteenth.
    if (start[1] != CELL_HOLD || !straightOrHeld(start[2])) return start[0];
    lengthInEighths = 1.0;
    // Each further eighth adds its halves one at a time, so a note may end in the middle: 60,
    // hold, then hold, rest gives 1.0 + 0.5 = 1.5.
    for (int i = e + 1; i < total; ++i) {
        const auto& cell = eighths_[static_cast<size_t>(i)].cell;
        if (cell[0] != CELL_HOLD) break;
        lengthInEighths += 0.5;
        if (cell[1] != CELL_HOLD || !straightOrHeld(cell[2])) break;
        lengthInEighths += 0.5;
    }
    return start[0];
}

// The limit is the room and not the song, so positions past the last measure succeed too. On
// failure the caller's record is left untouched, and PutEighth follows the same limit.
bool CSongData::GetEighth(int measure, int eighthInMeasure, SongEighth& record) const {
    const int e = EighthIndex(measure, eighthInMeasure);
    if (!InRoom(e)) return false;
    record = eighths_[static_cast<size_t>(e)];
    return true;
}

bool CSongData::PutEighth(int measure, int eighthInMeasure, const SongEighth& record) {
    const int e = EighthIndex(measure, eighthInMeasure);
    if (!InRoom(e)) return false;
    eighths_[static_cast<size_t>(e)] = record;
    return true;
}

// ---------------------------------------------------------------- chords and lyrics

Status CSongData::SetChord(int measure, int beatInMeasure, int root, int quality, int count, uint8_t bass) {
    // Computed in 64 bits so that a huge measure number is refused instead of overflowing.
    const int64_t beatIndex = int64_t{measure} * beatsPerMeasure_ + beatInMeasure;
    if (measure < 0 || beatInMeasure < 0 || beatIndex >= kBeatCapacity) return SongFailure(kSongGeneralError);
    const int k = static_cast<int>(beatIndex);
    // Both values at -1 mark this one beat with the skip name; count and bass are ignored and a
    // second chord stays.
    if (root == -1 && quality == -1) {
        chords_[static_cast<size_t>(k)].name = std::string(kChordSkip);
        return Status::Ok();
    }
    const std::string name = ChordNameOf(root, quality);
    if (name.empty()) return SongFailure(kSongGeneralError);
    // A run reaching past the room is shortened without an error, and a count of zero or less
    // changes nothing yet still returns Ok.
    count = std::min(count, kBeatCapacity - k);
    for (int j = 0; j < count; ++j) {
        const auto beat = static_cast<size_t>(k + j);
        BeatChord& chord = chords_[beat];
        // Must be read before the first bass is overwritten. A plain beat has no second chord and
        // one bass throughout, so both halves can follow the new chord.
        const bool plain = chord.secondName.empty() && firstBass_[beat] == secondBass_[beat];
        chord.name = name;
        firstBass_[beat] = bass;
        // On the last beat of the run an existing second chord survives, because the new chord
        // ends there. Otherwise the second half follows if the beat was plain or its bass already
        // matches: basses 0 and 0 become 7 and 7, but 0 and 5 become 7 and 5.
        const bool keepSecond = j == count - 1 && !chord.secondName.empty();
        if (!keepSecond && (secondBass_[beat] == bass || plain)) {
            chord.secondName.clear();
            secondBass_[beat] = bass;
        }
    }
    return Status::Ok();
}

Status CSongData::SetLyric(int measure, int eighthInMeasure, std::string_view text, int second) {
    const int e = EighthIndex(measure, eighthInMeasure);
    if (!InRoom(e) || (second != 0 && second != 1)) return SongFailure(kSongGeneralError);
    // The limit counts CP932 bytes although the text is kept as UTF-8. Fitting only shortens, so a
    // smaller UTF-8 size shows that something was cut.
    std::string fitted = FitUtf8ToCp932Bytes(text, kLyricField - 1);
    const bool cut = fitted.size() < text.size();
    eighths_[static_cast<size_t>(e)].lyric[static_cast<size_t>(second)] = std::move(fitted);
    // The shortened lyric is already stored at this point, so this failure does not mean the song
    // is unchanged.
    if (cut) return SongFailure(kSongLyricTooLong);
    return Status::Ok();
}

// ---------------------------------------------------------------- measures

void CSongData::SetMeasureCount(int count) {
    count = std::clamp(count, 0, kBeatCapacity / beatsPerMeasure_);
    const int oldBeats = BeatCount();
    const int newBeats = count * beatsPerMeasure_;
    // Shrinking only marks the chords as beyond the song. The dropped cells keep their contents
    // until growth lays them out afresh below.
    for (int beat = newBeats; beat < oldBeats; ++beat) {
        chords_[static_cast<size_t>(beat)] = BeatChord{std::string(kChordBeyondSong), {}};
    }
    if (newBeats > oldBeats) {
        LayOutEmptyEighths(oldBeats, newBeats);
        for (int beat = oldBeats; beat < newBeats; ++beat) {
            chords_[static_cast<size_t>(beat)] = BeatChord{keyChordName_, {}};
        }
    }
    measureCount_ = count;
}

void CSongData::CopyMeasure(int from, int to) {
    // Indexes are held to the room and not to the song, and a bad pair or a copy onto itself is
    // silently ignored. Holds are copied as they are, so callers must repair the seams with
    // HeldInto and Restate.
    const int measuresInRoom = kBeatCapacity / beatsPerMeasure_;
    if (from < 0 || to < 0 || from >= measuresInRoom || to >= measuresInRoom || from == to) return;
    const int B = beatsPerMeasure_;
    for (int b = 0; b < B; ++b) {
        const auto source = static_cast<size_t>(from * B + b);
        const auto target = static_cast<size_t>(to * B + b);
        chords_[target] = chords_[source];
        firstBass_[target] = firstBass_[source];
        secondBass_[target] = secondBass_[source];
    }
    for (int e = 0; e < 2 * B; ++e) {
        eighths_[static_cast<size_t>(to * 2 * B + e)] = eighths_[static_cast<size_t>(from * 2 * B + e)];
    }
}

void CSongData::ClearMeasure(int measure) {
    const int B = beatsPerMeasure_;
    if (measure < 0 || measure >= kBeatCapacity / B) return;
    // What sounds as the measure ends, wherever it started.
    const int next = (measure + 1) * 2 * B;
    // Has to be read before the cells are wiped. If note 64 starts in measure 2 and is held
    // through 3 into 4, clearing 3 makes measure 4 begin with 64.
    const int32_t lastSounding = measure + 1 < measureCount_ ? SoundingBefore(next) : CELL_REST;
    for (int b = measure * B; b < (measure + 1) * B; ++b) {
        chords_[static_cast<size_t>(b)].name = keyChordName_;
        chords_[static_cast<size_t>(b)].secondName.clear();
    }
    LayOutEmptyEighths(measure * B, (measure + 1) * B);
    // Whatever was held over into the next measure now starts there.
    if (measure + 1 < measureCount_ && eighths_[static_cast<size_t>(next)].cell[0] == CELL_HOLD) {
        eighths_[static_cast<size_t>(next)].cell[0] = lastSounding;
    }
}

// A rest ends the search, so an older note before it is not reported. Finding nothing at all also
// counts as a rest.
int32_t CSongData::SoundingBefore(int eighth) const {
    const int32_t value = PreviousSounding(eighth, 0, true);
    return IsNote(value) ? value : CELL_REST;
}

// An empty result means there is nothing to restore, which differs from a held rest, returned as
// CELL_REST. It reads the cells before the measure, so it must be called while the old order still
// stands.
std::optional<int32_t> CSongData::HeldInto(int measure) const {
    if (measure < 0 || measure >= measureCount_) return std::nullopt;
    const int e = measure * 2 * beatsPerMeasure_;
    if (eighths_[static_cast<size_t>(e)].cell[0] != CELL_HOLD) return std::nullopt;
    return SoundingBefore(e);
}

void CSongData::Restate(int measure, std::optional<int32_t> held) {
    // Indexes outside the song are ignored, so callers may pass the position of a measure that
    // does not exist.
    if (!held || measure < 0 || measure >= measureCount_) return;
    int32_t& start = eighths_[static_cast<size_t>(measure * 2 * beatsPerMeasure_)].cell[0];
    if (start == CELL_HOLD) start = *held;
}

void CSongData::KeepFirstCellFresh() {
    if (measureCount_ > 0 && eighths_[0].cell[0] == CELL_HOLD) eighths_[0].cell[0] = CELL_REST;
}

void CSongData::ClearLyrics(int first, int last) {
    // `last` is inclusive. Both ends are trimmed to the song, and a reversed range clears nothing.
    last = std::min(last, measureCount_ - 1);
    first = std::max(first, 0);
    if (first >= measureCount_) return;
    const int eighthsPerMeasure = beatsPerMeasure_ * 2;
    for (int e = first * eighthsPerMeasure; e < (last + 1) * eighthsPerMeasure; ++e) {
        for (std::string& lyric : eighths_[static_cast<size_t>(e)].lyric) lyric.clear();
    }
}

Status CSongData::InsertMeasures(int first, int last) {
    // The 64-bit difference cannot overflow for extreme arguments. Later int arithmetic on the
    // range relies on these checks.
    if (int64_t{last} - first + 1 < 1) return SongFailure(kSongGeneralError);
    // `first` may equal the measure count, which appends at the end.
    if (first < 0 || first > measureCount_) return SongFailure(kSongBadRange);
    if (int64_t{last} - first + 1 > kBeatCapacity / beatsPerMeasure_ - measureCount_) return SongFailure(kSongRoomFull);
    const int n = last - first + 1;
    const int old = measureCount_;
    // A note tied into the measure that moves on keeps its pitch there.
    const std::optional<int32_t> held = HeldInto(first);
    SetMeasureCount(old + n);
    // Runs from the end downwards so no measure is overwritten before it has been copied.
    // Inserting 2..3 into five measures moves 4 to 6, 3 to 5 and 2 to 4.
    for (int i = old - 1; i >= first; --i) CopyMeasure(i, i + n);
    // Comes before the clearing, because ClearMeasure would otherwise work out the held note from
    // the stale copies still lying in the gap.
    Restate(last + 1, held);
    for (int j = first; j <= last; ++j) ClearMeasure(j);
    ClearLyrics(first, last);
    return Status::Ok();
}

Status CSongData::DeleteMeasures(int first, int last) {
    // An end past the song is trimmed, while a bad start is refused.
    if (last >= measureCount_) last = measureCount_ - 1;
    if (first < 0 || first >= measureCount_) return SongFailure(kSongBadRange);
    const int n = last - first + 1;
    if (n < 1) return SongFailure(kSongGeneralError);
    // At least one measure must remain.
    if (n >= measureCount_) return SongFailure(kSongLastMeasure);
    const std::optional<int32_t> held = HeldInto(last + 1);
    // Runs upwards, as the targets lie below the sources: deleting 1..2 of six moves 3 to 1, 4 to
    // 2 and 5 to 3. Only then is the tail cut off.
    for (int i = last + 1; i < measureCount_; ++i) CopyMeasure(i, i - n);
    SetMeasureCount(measureCount_ - n);
    Restate(first, held);
    KeepFirstCellFresh();
    return Status::Ok();
}

Status CSongData::CopyMeasures(int first, int last, int destination) {
    if (int64_t{last} - first + 1 < 1) return SongFailure(kSongGeneralError);
    if (first < 0 || last >= measureCount_ || destination < 0 || destination > measureCount_) {
        return SongFailure(kSongBadRange);
    }
    const int n = last - first + 1;
    if (n > kBeatCapacity / beatsPerMeasure_ - measureCount_) return SongFailure(kSongRoomFull);
    // Both seams are read before anything moves: what the block's first measure continues, and
    // what the measure now at the destination continues.
    const std::optional<int32_t> heldIntoCopy = HeldInto(first);
    const std::optional<int32_t> heldIntoDestination = HeldInto(destination);
    SetMeasureCount(measureCount_ + n);
    for (int i = measureCount_ - 1; i >= destination + n; --i) CopyMeasure(i - n, i);
    for (int k = 0; k < n; ++k) {
        // Measures from the destination onwards have just moved up by n. Copying 1..3 to 2
        // therefore reads from 1, 5 and 6, and none of these lies in the gap 2..4 being filled.
        const int source = first + k < destination ? first + k : first + k + n;
        CopyMeasure(source, destination + k);
    }
    Restate(destination, heldIntoCopy);
    Restate(destination + n, heldIntoDestination);
    KeepFirstCellFresh();
    return Status::Ok();
}

Status CSongData::MoveMeasures(int first, int last, int destination) {
    if (int64_t{last} - first + 1 < 1) return SongFailure(kSongGeneralError);
    // A destination inside the block is refused. Just before or just after the block is accepted
    // below as a move that changes nothing.
    if (first < 0 || last >= measureCount_ || destination < 0 || destination > measureCount_ ||
        (destination > first && destination <= last)) {
        return SongFailure(kSongBadRange);
    }
    if (destination == first || destination == last + 1) return Status::Ok();
    const std::optional<int32_t> heldIntoBlock = HeldInto(first);
    const std::optional<int32_t> heldIntoDestination = HeldInto(destination);
    // A move breaks up to three joins: into the block, into the destination, and into the measure
    // that followed the block.
    const std::optional<int32_t> heldAfterBlock = HeldInto(last + 1);
    // The new order of the old measures: the block taken out and put back in front of the
    // destination. The song keeps its length, so a full song can move measures too.
    std::vector<int> order;
    order.reserve(static_cast<size_t>(measureCount_));
    // Moving 1..2 in front of 4 in a song of five gives the order 0, 3, 1, 2, 4.
    for (int m = 0; m < measureCount_; ++m) {
        if (m == destination) {
            for (int k = first; k <= last; ++k) order.push_back(k);
        }
        if (m < first || m > last) order.push_back(m);
    }
    // The loop never reaches an index equal to the measure count, so a move to the end is added
    // here.
    if (destination == measureCount_) {
        for (int k = first; k <= last; ++k) order.push_back(k);
    }
    // Reading from a full copy lets measures be written in any order without losing one that is
    // still needed.
    const CSongData before = *this;
    const int B = beatsPerMeasure_;
    int blockAt = 0;
    // Stays -1 when the block goes to the end and there is no destination measure; likewise
    // afterBlockAt when the block was last. Restate ignores both.
    int destinationAt = -1;
    int afterBlockAt = -1;
    for (int to = 0; to < measureCount_; ++to) {
        const int from = order[static_cast<size_t>(to)];
        if (from == first) blockAt = to;
        if (from == destination) destinationAt = to;
        if (from == last + 1) afterBlockAt = to;
        for (int b = 0; b < B; ++b) {
            const auto source = static_cast<size_t>(from * B + b);
            const auto target = static_cast<size_t>(to * B + b);
            chords_[target] = before.chords_[source];
            firstBass_[target] = before.firstBass_[source];
            secondBass_[target] = before.secondBass_[source];
        }
        for (int e = 0; e < 2 * B; ++e) {
            eighths_[static_cast<size_t>(to * 2 * B + e)] = before.eighths_[static_cast<size_t>(from * 2 * B + e)];
        }
    }
    Restate(blockAt, heldIntoBlock);
    Restate(destinationAt, heldIntoDestination);
    Restate(afterBlockAt, heldAfterBlock);
    KeepFirstCellFresh();
    return Status::Ok();
}

}  // namespace tonkura
