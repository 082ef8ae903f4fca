/*
 * Converts a song's beat grid into timed lists, and later restores long notes in the rendered
 * track. CConverter walks the beats once: each half beat first settles its chord, then feeds its
 * cells to TakeCell, which merges holds into a pending note that ClosePending writes to both
 * lines. Notes over 384 ticks are then recorded in heldNotes and split. SoundHeldNotes uses those
 * records after rendering, and BuildSections needs the finished chord list, so ConvertSongInput
 * has to come before both.
 */
#include "engine/SongInput.h"

#include <algorithm>

#include "chords/ChordTables.h"
#include "chords/ChordText.h"

namespace tonkura {
namespace {

// Four quarter notes of 96 ticks. SoundHeldNotes relies on the same value to find where the first
// piece of a split note ends.
constexpr int kLongestNote = 384;

// Just the first four characters are compared, so anything after them in the stored name is
// ignored.
bool IsSkip(std::string_view name) { return name.substr(0, 4) == kChordSkip; }
bool IsBeyondSong(std::string_view name) { return name.substr(0, 4) == kChordBeyondSong; }
// A slash-chord interval is 0..11 semitones; anything else in a damaged file is a plain chord.
int BassInterval(uint8_t stored) { return stored <= 11 ? stored : 0; }

// The cast matters where char is signed: the byte 0xCD would then read as a negative number and
// not match.
bool IsEmptyName(std::string_view name) { return name.empty() || name[0] == '\0' || static_cast<uint8_t>(name[0]) == 0xCD; }

// Writes two decimal digits, so 7 becomes "07" and 11 becomes "11"; the clamp keeps the value to
// two places.
std::array<char, 2> BassDigits(int bass) {
    const int value = std::clamp(bass, 0, 99);
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// The running state of the conversion.
class CConverter {
public:
    CConverter(EngineState& state, const CSongData& song) : state_(state), song_(song) {}

    void Run();

private:
    struct Cell {
        int32_t value;
        bool lyric;
    };

    void ChangeChord(std::string_view name, int bassByte);
    void AppendChordEntry();
    void TakeCell(int32_t value, const std::string& lyric, int length);
    void NoteChordSymbol(std::string_view name, int bassByte);
    void ClosePending();

    EngineState& state_;
    const CSongData& song_;
    ChordCode current_{};
    int currentBass_ = 0;
    // Ticks gathered for current_ since the last entry was closed.
    int chordLength_ = 0;
    int32_t pending_ = CELL_REST;  // a song starts in silence, so a leading hold is a rest
    int pendingLength_ = 0;
    bool pendingLyric_ = false;
    bool listFullReported_ = false;
    int64_t cellTick_ = 0;  // where the next cell taken starts
    std::string lastSymbol_;
};

void CConverter::AppendChordEntry() {
    if (chordLength_ <= 0) return;  // an entry of 0 ticks would end the list
    if (state_.chordList.size() >= static_cast<size_t>(kMaxChordEntries)) {
        // No room: the last entry takes the time, so the chords keep pace with the melody.
        if (!listFullReported_) state_.reporter.Report(engine_error::kChordListFull);
        listFullReported_ = true;
        state_.chordList.back().length += chordLength_;
        return;
    }
    state_.chordList.push_back({chordLength_, current_, BassDigits(currentBass_)});
}

// Closes the running entry when the code or bass changes, or when it has lasted beatsPerMeasure *
// 192 ticks, 768 in 4/4. An empty name lets the chord run on until 768 ticks; after that the entry
// is closed but current_ stays, so the same chord starts a new entry.
void CConverter::ChangeChord(std::string_view name, int bassByte) {
    const ChordCode code = ConvertChordName(name);
    const bool noChord = code[0] == '\0';
    if (noChord && chordLength_ < 768) return;
    if (code != current_ || chordLength_ >= song_.beatsPerMeasure() * 192 || bassByte != currentBass_) {
        AppendChordEntry();
        chordLength_ = 0;
        currentBass_ = bassByte;
        if (!noChord) current_ = code;
    }
}

// Both lines receive the same length, a note in one and a rest in the other, so they stay aligned
// tick for tick.
void CConverter::ClosePending() {
    if (pendingLength_ <= 0) return;
    if (pending_ == CELL_REST || !IsNote(pending_)) {
        state_.melodyLine.AppendNote(pendingLength_, 0);
        state_.soloLine.AppendNote(pendingLength_, 0);
    } else if (pendingLyric_) {
        state_.melodyLine.AppendNote(pendingLength_, pending_);
        state_.soloLine.AppendNote(pendingLength_, 0);
    } else {
        state_.melodyLine.AppendNote(pendingLength_, 0);
        state_.soloLine.AppendNote(pendingLength_, pending_);
    }
}

// A hold just lengthens what is pending, and any other value closes it and starts anew: a note of
// 48 ticks and a hold of 48 become one note of 96. The lyric is stamped before cellTick_ moves on,
// so it carries the note's start.
void CConverter::TakeCell(int32_t value, const std::string& lyric, int length) {
    if (value != CELL_HOLD) {
        ClosePending();
        pending_ = IsNote(value) ? value : CELL_REST;  // anything damaged plays as a rest
        pendingLength_ = 0;
        pendingLyric_ = !lyric.empty();
        if (IsNote(value) && pendingLyric_) state_.lyrics.push_back({cellTick_, lyric});
    }
    pendingLength_ += length;
    cellTick_ += length;
}

void CConverter::NoteChordSymbol(std::string_view name, int bassByte) {
    const int key = song_.key();
    // The key is checked against the table's size before it is used as an index; a key outside it
    // spells chords without flats.
    const bool flats = key >= 0 && key < kKeyCount && kKeys[static_cast<size_t>(key)].signature < 0;
    std::string symbol = ChordSymbolText(name, bassByte, flats);
    // A chord held on is named once, where it starts.
    if (symbol.empty() || symbol == lastSymbol_) return;
    state_.chordSymbols.push_back({cellTick_, symbol});
    lastSymbol_ = std::move(symbol);
}

void CConverter::Run() {
    const int beatCount = std::min(song_.BeatCount(), kBeatCapacity);
    const bool triplet = state_.Triplet();

    // The first chord that is not "Skip" starts the list.
    current_ = ConvertChordName(kChordBeyondSong);
    // Looks no further than the first beat that is not skipped. If its name is empty, current_
    // keeps the code set above, so the first entry still has a chord.
    for (int t = 0; t < beatCount; ++t) {
        const std::string& name = song_.Chord(t).name;
        if (IsSkip(name)) continue;
        const ChordCode code = ConvertChordName(name);
        if (code[0] != '\0') current_ = code;
        currentBass_ = BassInterval(song_.FirstBass(t));
        break;
    }

    for (int t = 0; t < beatCount; ++t) {
        const BeatChord& chord = song_.Chord(t);
        // Neither cellTick_ nor chordLength_ moves for a skipped beat, so the beats after it close
        // up in the chords, symbols, lyrics and notes alike.
        if (IsSkip(chord.name)) continue;
        const bool secondEmpty = IsEmptyName(chord.secondName);

        // These are copies, because the triplet handling below rewrites cells. Past the stored
        // eighths a beat is filled with a rest and a hold.
        std::array<SongEighth, 2> eighth;
        for (int e = 0; e < 2; ++e) {
            const int index = 2 * t + e;
            if (index < kEighthCapacity) {
                eighth[static_cast<size_t>(e)] = song_.Eighth(index);
            } else {
                eighth[static_cast<size_t>(e)].cell = {CELL_REST, CELL_HOLD, CELL_NOT_TRIPLET};
            }
        }
        if (t == 0 && eighth[0].cell[0] == CELL_HOLD) eighth[0].cell[0] = CELL_REST;
        auto& a = eighth[0];
        auto& b = eighth[1];
        if (triplet) {
            // Four sixteenths are moved onto a grid of 16 ticks: the third joins the first eighth
            // as its last cell, and the fourth lands in the middle of the second. 60 62 64 65 then
            // start at 0, 16, 32 and 64 instead of 0, 24, 48 and 72.
            if (b.cell[0] >= 0 && b.cell[1] >= 0 && a.cell[2] == CELL_NOT_TRIPLET) {
                a.cell[2] = b.cell[0];
                a.lyric[2] = b.lyric[0];
                b.cell[0] = CELL_HOLD;
                b.lyric[0].clear();
            }
            if (b.cell[1] >= CELL_REST && b.cell[2] == CELL_NOT_TRIPLET) b.cell[2] = CELL_HOLD;
            // Two sixteenths in the first eighth become long and short: the second moves to the
            // third cell and starts at 32, not 24. This has to follow the step for four
            // sixteenths, which fills that cell itself.
            if (a.cell[1] >= CELL_REST && a.cell[2] == CELL_NOT_TRIPLET) {
                a.cell[2] = a.cell[1];
                a.lyric[2] = a.lyric[1];
                a.cell[1] = CELL_HOLD;
                a.lyric[1].clear();
            }
        }
        // A plain pair of eighths in triplet time is played 64 + 32 instead of 48 + 48. An eighth
        // already divided in three rules this out, since its cells are 16 ticks each.
        const bool swung = triplet && a.cell[2] == CELL_NOT_TRIPLET && b.cell[2] == CELL_NOT_TRIPLET &&
                           (a.cell[0] == CELL_HOLD || b.cell[0] == CELL_HOLD ||
                            (a.cell[1] == CELL_HOLD && b.cell[1] == CELL_HOLD));

        for (int e = 0; e < 2; ++e) {
            const bool useSecond = e == 1 && !triplet && !secondEmpty;
            const std::string& name = useSecond ? chord.secondName : chord.name;
            // A half beat beyond the song adds no time to the notes or the chords.
            if (IsBeyondSong(name) || (e == 1 && IsBeyondSong(chord.secondName))) continue;
            const int bassByte = BassInterval((e == 0 || triplet) ? song_.FirstBass(t) : song_.SecondBass(t));
            // The chord comes before the cells: the symbol needs cellTick_ at the start of this
            // half beat, and a closed entry must not include the 48 ticks added below.
            ChangeChord(name, bassByte);
            NoteChordSymbol(name, bassByte);

            const SongEighth& cells = eighth[static_cast<size_t>(e)];
            const int f = swung ? (e == 0 ? 64 : 32) : 48;
            if (cells.cell[2] != CELL_NOT_TRIPLET) {
                for (size_t c = 0; c < 3; ++c) TakeCell(cells.cell[c], cells.lyric[c], f / 3);
            } else if (cells.cell[1] == CELL_HOLD) {
                TakeCell(cells.cell[0], cells.lyric[0], f);
            } else if (!triplet) {
                TakeCell(cells.cell[0], cells.lyric[0], f / 2);
                TakeCell(cells.cell[1], cells.lyric[1], f / 2);
            } else {
                const int g = swung ? f / 3 : f / 2;
                // The second cell takes what is left, so rounding loses no tick: 64 splits into 43
                // and 21, and 32 into 10 and 22.
                const int first = e == 0 ? f - g : g;
                TakeCell(cells.cell[0], cells.lyric[0], first);
                TakeCell(cells.cell[1], cells.lyric[1], f - first);
            }
            // Stays 48 even when the cells are swung; over a whole beat both come to 96.
            chordLength_ += 48;
        }
    }
    // The last note has no following cell to close it.
    ClosePending();

    // No note or rest longer than a 4/4 measure; a long remainder is split again. The note
    // itself is remembered whole so that it sounds its full length when rendered.
    state_.heldNotes.clear();
    for (ScoreList* line : {&state_.melodyLine, &state_.soloLine}) {
        int64_t tick = 0;
        for (const ScoreEvent& event : *line) {
            if (event.kind == ScoreKind::Note && event.value > 0 && event.duration > kLongestNote) {
                // Recorded before the split below cuts the duration to 384, with the tick counted
                // from the start of the line.
                state_.heldNotes.push_back({tick, event.duration, event.value, line == &state_.soloLine});
            }
            tick += event.duration;
        }
        // Runs from the back so that inserted pieces do not shift the events still to be visited.
        // A note of 1000 ticks becomes 384 and rests of 384 and 232. The duration is set before
        // InsertAt, which may move the storage and leave the reference dangling.
        for (size_t i = line->size(); i-- > 0;) {
            ScoreEvent& event = (*line)[i];
            if (event.kind != ScoreKind::Note || event.duration <= kLongestNote) continue;
            int remainder = event.duration - kLongestNote;
            event.duration = kLongestNote;
            size_t at = i + 1;
            while (remainder > 0) {
                const int piece = std::min(remainder, kLongestNote);
                if (!line->InsertAt(at++, {piece, 0, ScoreKind::Note, {}, {}, {}})) break;
                remainder -= piece;
            }
        }
    }
    state_.melodyCopy = state_.melodyLine;
    // The last chord has no change after it to close its entry.
    AppendChordEntry();
}

}  // namespace

void SoundHeldNotes(const EngineState& state, CMidiTrack& track, bool solo) {
    if (state.heldNotes.empty()) return;
    std::vector<int64_t> starts;
    starts.reserve(static_cast<size_t>(track.count()));
    int64_t time = 0;
    for (const CMidiEvent& event : track.Events()) {
        time += event.delta;
        starts.push_back(time);
    }
    std::vector<CMidiEvent> repeats;
    std::vector<int64_t> repeatTicks;
    for (const HeldNote& held : state.heldNotes) {
        if (held.solo != solo) continue;
        const int64_t pieceEnd = held.tick + kLongestNote;
        const int64_t heldEnd = held.tick + held.length;
        // The search needs starts in ascending order, which holds as long as the deltas are not
        // negative.
        const auto first = std::lower_bound(starts.begin(), starts.end(), held.tick);
        bool extended = false;
        std::vector<int32_t> figure;
        for (auto at = first; at != starts.end() && *at < pieceEnd; ++at) {
            const auto index = static_cast<int32_t>(at - starts.begin());
            CMidiEvent& event = track[index];
            if (!event.Is(EventKind::Note) || event.velocity <= 0) continue;
            figure.push_back(index);
            // Comparing modulo 12 accepts octaves of the held pitch. For a note held from 0 for
            // 960 ticks, one sounding until 381 reaches past 384 - 24 = 360 and is lengthened to
            // 959, while a short ornament fails the test.
            if (event.data1 % 12 != held.pitch % 12 || *at + event.duration < pieceEnd - 24) continue;
            // Whatever figure the first piece was played with, the notes that sound to its end
            // (the note and any octave doubling) go on to the end of the held note.
            event.duration = static_cast<int32_t>(heldEnd - 1 - *at);
            extended = true;
        }
        if (extended) continue;
        // A figure of short repeats (a tremolo) goes on repeating for the rest of the note.
        for (int64_t offset = kLongestNote; held.tick + offset < heldEnd; offset += kLongestNote) {
            // With a note held from 0 for 960 ticks, a figure note at 100 is repeated at 484 and
            // 868, while one at 200 is repeated at 584 but not at 968. Copies that would run over
            // are cut at the held note's end.
            for (const int32_t index : figure) {
                const int64_t tick = starts[static_cast<size_t>(index)] + offset;
                if (tick >= heldEnd) continue;
                CMidiEvent copy = track[index];
                copy.duration = static_cast<int32_t>(std::min<int64_t>(copy.duration, heldEnd - tick));
                repeats.push_back(std::move(copy));
                repeatTicks.push_back(tick);
            }
        }
    }
    // Inserted after the loop, because starts and the figure indexes refer to the track as it was
    // before any insertion.
    for (size_t i = 0; i < repeats.size(); ++i) track.InsertAtTime(repeatTicks[i], std::move(repeats[i]), InsertMode::After);
}

ChordCode ConvertChordName(std::string_view name) {
    if (IsEmptyName(name)) return {};
    const std::string code = ChordCodeOf(name);
    ChordCode result{};
    // Shorter codes leave the remaining characters 0, and longer ones are cut to four.
    for (size_t i = 0; i < 4 && i < code.size(); ++i) result[i] = code[i];
    return result;
}

// The lists are emptied first because the converter appends to them; Run itself resets the held
// notes and replaces the melody copy.
void ConvertSongInput(EngineState& state, const CSongData& song) {
    state.melodyLine.Clear();
    state.soloLine.Clear();
    state.chordList.clear();
    state.chordSymbols.clear();
    state.lyrics.clear();
    CConverter converter(state, song);
    converter.Run();
}

// Ten entries give sections of 4, 4 and 2. Once kMaxSections is reached the remaining entries are
// left out without a report.
void BuildSections(EngineState& state) {
    state.sections.clear();
    for (size_t i = 0; i < state.chordList.size(); ++i) {
        if (i >= static_cast<size_t>(kMaxChordEntries)) {
            state.reporter.Report(engine_error::kChordListFull);
            break;
        }
        if (i % 4 == 0) {
            if (state.sections.size() >= static_cast<size_t>(kMaxSections)) break;
            state.sections.emplace_back();
            state.sections.back().reserve(4);
        }
        const ChordEntry& entry = state.chordList[i];
        ScoreEvent event;
        event.duration = entry.length;
        event.kind = ScoreKind::Chord;
        event.chordCode = entry.code;
        event.bassDigits = entry.bassDigits;
        state.sections.back().push_back(event);
    }
}

}  // namespace tonkura
