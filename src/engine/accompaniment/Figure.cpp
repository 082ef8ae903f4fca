/*
 * Gathers notes and controller events as items with absolute ticks and hands them to the context's
 * note writer in a single pass. Add filters and trims each note on entry, and Write sorts, settles
 * repeated keys and then emits, so nothing reaches the writer before Write is called. The chord
 * helpers return 0 for a tone the chord lacks, which Add then drops. The melody lookups share one
 * walk that sums note durations into start times.
 */
#include "engine/accompaniment/Figure.h"

#include <algorithm>
#include <array>

namespace tonkura {

CFigure::CFigure(PatternContext& context) : context_(context) {
    for (const ChordSpan& span : context.spans()) songEnd_ += span.length;
}

void CFigure::Add(int64_t tick, int note, int velocity, int length, int64_t until, Kind kind) {
    // The range check also keeps the note a valid index into the 128-entry table in Write.
    if (note < 13 || note > 127 || velocity <= 0) return;
    until = std::min(until, songEnd_);
    if (tick < 0 || tick >= until) return;
    const int64_t room = until - tick;
    // The room is at least 1 here, so the clamp bounds are in order. A length of 47 at tick 380
    // with the end at 384 becomes 4.
    const int cut = static_cast<int>(std::clamp<int64_t>(length, 1, room));
    items_.push_back({tick, note, std::min(velocity, 127), cut, kind});
}

void CFigure::Note(int64_t tick, int note, int velocity, int length, int64_t until) {
    Add(tick, note, velocity, length, until, Kind::Note);
}

void CFigure::Scooped(int64_t tick, int note, int velocity, int length, int64_t until) {
    Add(tick, note, velocity, length, until, Kind::Scooped);
}

void CFigure::Control(int64_t tick, int controller, int value) {
    // Unlike a note, a controller event may fall exactly on the song's end. Its number and value
    // travel in the note and velocity fields.
    if (tick < 0 || tick > songEnd_) return;
    items_.push_back({tick, controller, value, 0, Kind::Control});
}

void CFigure::Write() {
    // Stability matters: at equal ticks the order of adding is kept, so the first added of two
    // equal strokes survives.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.tick < b.tick; });
    // A key struck again while it still sounds: the earlier note ends where the new one
    // starts (a synth cannot tell which of two notes of one key a note-off ends), and a
    // second stroke of a key at the same tick is dropped.
    std::array<Item*, 128> sounding{};
    for (Item& item : items_) {
        if (item.kind == Kind::Control) continue;
        // The table points into items_, so nothing may be added or removed during this loop.
        Item*& previous = sounding[static_cast<size_t>(item.note)];
        if (previous != nullptr && previous->tick + previous->length > item.tick) {
            if (previous->tick == item.tick) {
                // Velocity 0 marks the item as dropped for the loop below.
                item.velocity = 0;
                continue;
            }
            // A key struck at 0 for 96 ticks and again at 48 is cut to 48.
            previous->length = static_cast<int>(item.tick - previous->tick);
        }
        previous = &item;
    }
    CNoteWriter& out = context_.out;
    for (const Item& item : items_) {
        // A controller value of 0 is legitimate and must still go out.
        if (item.kind != Kind::Control && item.velocity == 0) continue;
        switch (item.kind) {
            case Kind::Note: out.NoteAt(item.tick, item.note, item.velocity, item.length); break;
            case Kind::Scooped: out.ScoopedNoteAt(item.tick, item.note, item.velocity, item.length, 6); break;
            case Kind::Control:
                // Control takes a distance from the writer's current time, not a tick, and it is
                // held at 0 if the writer is already past.
                out.Control(static_cast<int32_t>(std::max<int64_t>(item.tick - out.Time(), 0)), item.note,
                            item.velocity);
                break;
        }
    }
    items_.clear();
}

int TopTone(const ChordSpan& span) { return span.extension != 0 ? span.extension : Shift(span.root, 12); }

int ToneOf(const ChordSpan& span, char letter) {
    switch (letter) {
        case 'R': return span.root;
        case '3': return span.third;
        case '5': return span.fifth;
        case 'E': return span.extension;
        case 'B': return span.bass;
        case 'T': return TopTone(span);
        default: return 0;
    }
}

int FitToWeight(const ChordSpan& span, int pitch, int minimum) {
    if (pitch <= 0) return 0;
    // Six semitones each way reach every pitch class; at equal distance the higher pitch wins.
    for (int distance = 0; distance <= 6; ++distance) {
        if (WeightAt(span, pitch + distance) >= minimum) return pitch + distance;
        if (WeightAt(span, pitch - distance) >= minimum) return pitch - distance;
    }
    return pitch;
}

namespace {

// Calls visit(start, note) for every melody note, in order.
template <typename Visit>
void ForEachMelodyNote(const ScoreList& reference, Visit&& visit) {
    int64_t time = 0;
    for (const ScoreEvent& event : reference) {
        if (event.kind != ScoreKind::Note) continue;
        if (!visit(time, event)) return;
        time += event.duration;
    }
}

}  // namespace

int CountMelodyOnsets(const ScoreList& reference, int64_t from, int64_t to) {
    int count = 0;
    ForEachMelodyNote(reference, [&](int64_t start, const ScoreEvent& event) {
        // The range is half-open: an onset at `from` counts, one at `to` does not.
        if (start >= to) return false;
        if (start >= from && !event.IsRest()) ++count;
        return true;
    });
    return count;
}

CMelodyLine::CMelodyLine(const ScoreList& reference) : reference_(reference) {
    ForEachMelodyNote(reference, [&](int64_t start, const ScoreEvent& event) {
        ordered_ = ordered_ && event.duration >= 0;
        starts_.push_back(start);
        ends_.push_back(start + event.duration);
        values_.push_back(event.value);
        return true;
    });
}

int CMelodyLine::At(int64_t tick) const {
    if (!ordered_) return MelodyAt(reference_, tick);
    // The ends rise with the notes: the first note ending after the tick is the one the walk
    // would stop at, unless it starts after the tick.
    const auto after = std::upper_bound(ends_.begin(), ends_.end(), tick);
    // With notes 0..96 and 96..192, tick 96 skips the end at 96 and finds the second note.
    if (after == ends_.end()) return 0;
    const auto i = static_cast<size_t>(after - ends_.begin());
    return starts_[i] <= tick ? values_[i] : 0;
}

int MelodyAt(const ScoreList& reference, int64_t tick) {
    int note = 0;
    ForEachMelodyNote(reference, [&](int64_t start, const ScoreEvent& event) {
        if (start > tick) return false;
        if (tick < start + event.duration) {
            note = event.value;
            return false;
        }
        return true;
    });
    return note;
}

}  // namespace tonkura
