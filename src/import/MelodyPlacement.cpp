/*
 * Turns a melody track into a gapless list of notes and silences, then writes that list into the
 * song's eighths. MelodyNoteList scales the times, lets one note sound at a time and splits long
 * stretches; PlaceMelody adds up the lengths to find each item's cell. The list carries no start
 * times, so its order and its silences are what keep later notes in place.
 */
#include "import/MelodyPlacement.h"

#include <algorithm>

#include "import/ImportErrors.h"

namespace tonkura {
namespace {

constexpr int32_t kTicksPerEighth = kMelodyDivision / 2;
// Three cells make an eighth of 48 ticks.
constexpr int32_t kTicksPerCell = 16;

struct TimedNote {
    int64_t time = 0;
    int32_t note = 0;  // 0: the silence after a note
};

class CMelodyListBuilder {
public:
    CMelodyListBuilder(IReportSink& reports, int64_t maxTicks) : reports_(reports), maxTicks_(maxTicks) {}

    // Two limits end the list: the time covered and the number of items.
    [[nodiscard]] bool Full() const { return covered_ >= maxTicks_ || items_.size() >= kMelodyListCapacity; }

    void Add(int64_t length, int32_t note) {
        if (items_.size() >= kMelodyListCapacity) return;
        if (note < 0 || note > 127) reports_.Deliver(MelodyListReport(kMelodyBadValue));
        // Given with the item that takes the last place; later calls return above, so it comes
        // once.
        if (items_.size() + 1 == kMelodyListCapacity) reports_.Deliver(MelodyListReport(kMelodyListFull));
        items_.push_back({static_cast<int32_t>(length), note});
        covered_ += length;
    }

    std::vector<MelodyItem> Take() { return std::move(items_); }

private:
    IReportSink& reports_;
    int64_t maxTicks_;
    int64_t covered_ = 0;
    std::vector<MelodyItem> items_;
};

}  // namespace

std::vector<MelodyItem> MelodyNoteList(const CMidiTrack& melody, int32_t division, IReportSink& reports,
                                       int64_t maxTicks) {
    if (division <= 0) division = kMelodyDivision;
    const std::vector<int64_t> times = melody.AbsoluteTimes();
    // Start and end are each scaled from absolute track times, so rounding does not add up from
    // note to note.
    auto scaled = [&](int64_t ticks) { return ticks * kMelodyDivision / division; };

    // Notes only (other events have no say in the melody), each followed by a silence when
    // the next note starts later than it ends.
    std::vector<TimedNote> line;
    std::vector<size_t> notes;
    for (size_t i = 0; i < times.size(); ++i) {
        const CMidiEvent& event = melody.Events()[i];
        if (event.Is(EventKind::Note) && event.velocity > 0) notes.push_back(i);
    }
    for (size_t k = 0; k < notes.size(); ++k) {
        const CMidiEvent& event = melody.Events()[notes[k]];
        const int64_t start = scaled(times[notes[k]]);
        const int64_t end = scaled(times[notes[k]] + std::max(event.duration, 0));
        line.push_back({start, event.data1});
        const bool last = k + 1 == notes.size();
        const int64_t next = last ? end : scaled(times[notes[k + 1]]);
        // A note that overlaps the next gets no silence and is cut off where the next one starts.
        if (last || next > end) line.push_back({end, 0});
    }
    const int64_t trackEnd = times.empty() ? 0 : scaled(times.back());

    CMelodyListBuilder list(reports, maxTicks);
    int64_t segmentStart = 0;
    int32_t current = 0;
    bool lowReported = false;
    // Closes the running stretch at upTo. A note longer than the longest item sounds for that
    // length only; the rest follows as silences, themselves split to the same limit.
    auto flush = [&](int64_t upTo) {
        int64_t length = upTo - segmentStart;
        if (length <= 0) return;
        if (length > kLongestMelodyItem) {
            list.Add(kLongestMelodyItem, current);
            length -= kLongestMelodyItem;
            while (length > kLongestMelodyItem && !list.Full()) {
                list.Add(kLongestMelodyItem, 0);
                length -= kLongestMelodyItem;
            }
            current = 0;
        }
        list.Add(length, current);
        segmentStart = upTo;
    };
    for (size_t k = 0; k < line.size() && !list.Full(); ++k) {
        const TimedNote& item = line[k];
        // Later items close the stretch before them. At the same time only a note takes over, so
        // the silence after a note of zero length is ignored and the note sounds on to the next
        // item.
        if (item.time > segmentStart) {
            flush(item.time);
            current = item.note;
        } else if (item.note > 0) {
            // Of notes that start together the last one counts.
            current = item.note;
        }
        if (item.note > 0 && item.note < 12 && !lowReported) {
            reports.Deliver(MelodyListReport(kMelodyBadOctave));
            lowReported = true;
        }
    }
    // The last event can lie after the last note, and the time up to it becomes a closing silence.
    if (!list.Full() && trackEnd > segmentStart) flush(trackEnd);
    return list.Take();
}

// Returns false when the items need more room than the song has; what fitted before that is
// already written.
bool PlaceMelody(const std::vector<MelodyItem>& items, CSongData& song) {
    const int B = song.beatsPerMeasure();
    const int64_t measureTicks = int64_t{kMelodyDivision} * B;
    const int eighthCount = song.EighthCount();
    int64_t p = 0;
    bool onlySilenceSoFar = true;
    for (const MelodyItem& item : items) {
        const int32_t v = item.note == 0 ? CELL_REST : item.note;
        // A first note within the opening sixteenth, after nothing but silence, starts the song.
        if (p < 24 && (p == 0 || onlySilenceSoFar)) {
            SongEighth eighth;
            (void)song.GetEighth(0, 0, eighth);
            // Only the place written moves to the start. p still grows by the real lengths, so the
            // following items keep their positions.
            eighth.cell = {v, CELL_HOLD, CELL_NOT_TRIPLET};
            song.PutEighth(0, 0, eighth);
        } else {
            // For p = 128 the cell number is 8, which gives eighth 2 and cell 2 within it.
            const int64_t e = p / kTicksPerCell / 3;
            const int c = static_cast<int>((p / kTicksPerCell) % 3);
            if (e >= eighthCount) return false;
            const int measure = static_cast<int>(e / 2 / B);
            const int eighthInMeasure = static_cast<int>(e % (2 * B));
            SongEighth eighth;
            if (c == 0) {
                // An item on the first cell replaces the whole eighth; one on a later cell reads
                // the eighth first to keep what began before it.
                eighth.cell = {v, CELL_HOLD, CELL_NOT_TRIPLET};
            } else {
                (void)song.GetEighth(measure, eighthInMeasure, eighth);
                // Clears what the third cell held, so this item lasts until another one starts
                // there.
                if (c == 1) eighth.cell[2] = CELL_HOLD;
                eighth.cell[static_cast<size_t>(c)] = v;
            }
            song.PutEighth(measure, eighthInMeasure, eighth);
        }
        if (item.note != 0) onlySilenceSoFar = false;
        const int64_t start = p;
        p += std::max(item.lengthInTicks, 0);
        // What sounds goes on over every bar line it crosses.
        for (int64_t bar = (start / measureTicks + 1) * measureTicks; bar < p; bar += measureTicks) {
            // With 384 ticks a measure, an item from 336 to 432 puts a hold on the eighth at 384.
            // The loop begins at the bar after the start, so an item starting on a bar line keeps
            // its own first cell.
            const int64_t eighthAtBar = bar / kTicksPerEighth;
            if (eighthAtBar >= eighthCount) break;
            song.SetCell(static_cast<int>(eighthAtBar), 0, CELL_HOLD);
        }
    }
    return p <= int64_t{eighthCount} * kTicksPerEighth;
}

}  // namespace tonkura
