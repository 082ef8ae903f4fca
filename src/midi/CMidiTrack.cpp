/*
 * Edits a list of delta-timed events and converts it between separate NoteOn and NoteOff events
 * and single notes with a duration. Passes that delete in bulk mark events as Deleted, then close
 * the gaps in one sweep that hands their deltas on, so the remaining events keep their absolute
 * times. ToNotes takes the form that ToEvents leaves behind and the other way round; form_ decides
 * which of the form-bound passes will run. The ordering passes take a nonzero delta as the start
 * of a group and reorder inside it while that delta stays in front. Additions are held to room_,
 * which the constructor derives from the capacity.
 */
#include "midi/CMidiTrack.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "midi/MidiErrors.h"

namespace tonkura {
namespace {

// floor(a * b / c) for a, b >= 0 and c > 0, without overflow for the ranges of ticks and
// divisions (saturating far beyond them).
int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
    if (a <= 0 || b <= 0) return 0;
    // Splitting a into whole * c + rest keeps the products small, and the floor stays exact
    // because whole * b is an integer. For a = 120, b = 100, c = 96: whole is 1 and rest 24, so
    // the result is 100 + 2400 / 96 = 125.
    const int64_t whole = a / c;
    const int64_t rest = a % c;
    int64_t high = 0;
    if (__builtin_mul_overflow(whole, b, &high)) return INT64_MAX;
    return high + rest * b / c;
}

bool IsNoteOnOrOff(const CMidiEvent& event) { return event.Is(EventKind::NoteOn) || event.Is(EventKind::NoteOff); }

constexpr std::array<uint8_t, 7> kGmOnBytes = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// Matches the exact byte sequence only. The size test must come before std::equal, which would
// otherwise read past the end of kGmOnBytes for a longer message.
bool IsGmOn(const CMidiEvent& event) {
    const auto raw = event.Raw();
    return event.Is(EventKind::SysEx) && raw.size() == kGmOnBytes.size() &&
           std::equal(raw.begin(), raw.end(), kGmOnBytes.begin());
}

}  // namespace

// Negative differences become 0, which upholds the rule that no delta is negative.
int32_t DeltaOf(int64_t ticks) { return static_cast<int32_t>(std::clamp<int64_t>(ticks, 0, INT32_MAX)); }

// A negative capacity gives a room of 0, so the track is full from the start and the casts of
// room_ to size_t elsewhere cannot wrap. The form stays New until someone sets it.
CMidiTrack::CMidiTrack(int32_t capacity) : CMidiData(capacity), room_(std::max(capacity, 0) / 3) {}

CMidiTrack::CMidiTrack(const CMidiTrack& source, int32_t capacity) : CMidiTrack(capacity) {
    if (source.form_ != TrackForm::Notes) {
        ReportTrack(kMdtkInternal);
        return;
    }
    const size_t copied = std::min(source.events_.size(), static_cast<size_t>(room_));
    events_.assign(source.events_.begin(), source.events_.begin() + static_cast<std::ptrdiff_t>(copied));
    if (copied < source.events_.size()) ReportTrack(kMdtkTooMuchData);
    form_ = TrackForm::Notes;
}

// Callers return as soon as this gives false, so a pass called in the wrong form is reported and
// leaves the events as they were.
bool CMidiTrack::RequireForm(TrackForm wanted) const {
    if (form_ == wanted) return true;
    ReportTrack(kMdtkInternal);
    return false;
}

void CMidiTrack::ReplaceEvents(EventList&& events) {
    if (events.size() > static_cast<size_t>(room_)) {
        // Keep what fits, and the end-of-track when the list had one.
        ReportTrack(kMdtkTooMuchData);
        // The end-of-track has to be taken out before the erase destroys it. With room for 100 and
        // a list of 120, events 0 to 98 stay and the end-of-track takes slot 99; it keeps its own
        // delta, which now counts from event 98.
        const bool endsTrack = events.back().IsEndOfTrack();
        CMidiEvent last = endsTrack ? std::move(events.back()) : CMidiEvent();
        events.erase(events.begin() + room_, events.end());
        if (endsTrack && room_ > 0) events.back() = std::move(last);
    }
    events_ = std::move(events);
}

void CMidiTrack::Reserve(size_t count) { events_.reserve(std::min(count, static_cast<size_t>(room_))); }

int32_t CMidiTrack::Append(CMidiEvent event) {
    if (Full()) {
        ReportTrack(kMdtkTooMuchData);
        return count();
    }
    events_.push_back(std::move(event));
    return count();
}

void CMidiTrack::InsertAt(int32_t index, CMidiEvent event, InsertMode mode) {
    if (Full()) {
        ReportTrack(kMdtkTooMuchData);
        return;
    }
    // Widened to 64 bits so that adding 1 to the largest index cannot overflow. The clamp below
    // then sends positions out of range to the front or the end; index -1 with After means the
    // front.
    int64_t at = mode == InsertMode::After ? int64_t{index} + 1 : index;
    at = std::clamp<int64_t>(at, 0, count());
    events_.insert(events_.begin() + at, std::move(event));
}

void CMidiTrack::InsertAtTime(int64_t tick, CMidiEvent event, InsertMode mode) {
    if (Full()) {
        ReportTrack(kMdtkTooMuchData);
        return;
    }
    if (events_.empty()) {
        event.delta = DeltaOf(tick < 0 ? 0 : tick);
        events_.push_back(std::move(event));
        return;
    }
    const int32_t last = count() - 1;
    // Any negative tick lands here. The new event takes over the last event's delta and the last
    // event gets 0, so both share the old end time and the length of the track does not change.
    if (tick < 0) {
        event.delta = events_[static_cast<size_t>(last)].delta;
        events_[static_cast<size_t>(last)].delta = 0;
        events_.insert(events_.begin() + last, std::move(event));
        return;
    }
    int64_t time = 0;
    int64_t previousTime = 0;
    for (int32_t k = 0; k < last; ++k) {
        time += events_[static_cast<size_t>(k)].delta;
        if (time >= tick) {
            // The delta of event k is split in two, so the sum up to k and everything after it
            // stays the same. With events at 0 and 100 and a tick of 60, the new event gets 60 and
            // the event at 100 goes from 100 to 40.
            event.delta = DeltaOf(tick - previousTime);
            events_[static_cast<size_t>(k)].delta = DeltaOf(time - tick);
            events_.insert(events_.begin() + k, std::move(event));
            // The new event now stands in front of event k. If k lies exactly on the tick its
            // delta has just become 0, and the loop swaps the new event past each event of that
            // tick; if k lies later its delta is above 0 and the loop does not run. SwapEvents
            // leaves the deltas alone, so no time changes, and the new event never passes an
            // end-of-track.
            if (mode == InsertMode::After) {
                int32_t at = k;
                while (at + 1 < count() && events_[static_cast<size_t>(at) + 1].delta == 0 &&
                       !events_[static_cast<size_t>(at) + 1].IsEndOfTrack()) {
                    SwapEvents(at, at + 1);
                    ++at;
                }
            }
            return;
        }
        previousTime = time;
    }
    // Nothing before the last event reaches the tick; previousTime is the time of the
    // second-to-last event (0 with one event).
    CMidiEvent& lastEvent = events_[static_cast<size_t>(last)];
    // A track keeps a single end-of-track: instead of adding a second one, the existing one moves
    // to the tick. The result cannot be negative, because the events before it all lie before the
    // tick.
    if (event.IsEndOfTrack() && lastEvent.IsEndOfTrack()) {
        lastEvent.delta = DeltaOf(tick - previousTime);
        return;
    }
    // Without an end-of-track the new event goes behind the last one. A tick earlier than the last
    // event gives a negative delta, which is reported and cut to 0, so the event then shares the
    // last event's tick.
    if (!lastEvent.IsEndOfTrack()) {
        const int64_t delta = tick - previousTime - lastEvent.delta;
        if (delta < 0) ReportTrack(kMdtkBadPerformanceData);
        event.delta = DeltaOf(delta);
        events_.push_back(std::move(event));
        return;
    }
    // The new event goes in front of the end-of-track, which gives up the same number of ticks.
    // With the previous event at 100 and the end at 150, tick 130 gives deltas 30 and 20. Tick 200
    // gives 100 and, after the cut at 0, 0: the end-of-track moves out to 200.
    event.delta = DeltaOf(tick - previousTime);
    lastEvent.delta = DeltaOf(lastEvent.delta - event.delta);
    events_.insert(events_.begin() + last, std::move(event));
}

// Handing the delta on keeps the times of all later events. The last event has no follower, so its
// delta is lost and the track gets shorter. An index out of range does nothing.
void CMidiTrack::RemoveAt(int32_t index) {
    if (index < 0 || index >= count()) return;
    const auto at = static_cast<size_t>(index);
    if (at + 1 < events_.size()) {
        events_[at + 1].delta = DeltaOf(int64_t{events_[at + 1].delta} + events_[at].delta);
    }
    events_.erase(events_.begin() + index);
}

void CMidiTrack::Compact() {
    // Collects the deltas of Deleted events until the next kept one takes them: deltas 10, 20
    // (Deleted), 5 become 10, 25. What is still carried after the last kept event is dropped.
    int64_t carry = 0;
    size_t kept = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
        CMidiEvent& event = events_[i];
        if (event.Is(EventKind::Deleted)) {
            carry += event.delta;
            continue;
        }
        const int64_t delta = carry + event.delta;
        if (delta < 0) ReportTrack(kMdtkInternal);
        event.delta = DeltaOf(delta);
        carry = 0;
        // The test avoids moving an event onto itself, which could empty its contents.
        if (kept != i) events_[kept] = std::move(event);
        ++kept;
    }
    events_.resize(kept);
}

// The form and the room keep their values; only the events, the buffer and the record of warnings
// given are reset.
void CMidiTrack::Clear() {
    events_.clear();
    data_.clear();
    warnings_.Reset();
}

void CMidiTrack::SwapEvents(int32_t i, int32_t j) {
    if (i == j || i < 0 || j < 0 || i >= count() || j >= count()) return;
    CMidiEvent& a = events_[static_cast<size_t>(i)];
    CMidiEvent& b = events_[static_cast<size_t>(j)];
    std::swap(a, b);
    // The first swap exchanged the deltas along with the events; this one puts them back in their
    // places.
    std::swap(a.delta, b.delta);
}

// In MIDI a NoteOn with velocity 0 means a NoteOff. ToNotes needs this done first, or such an
// event would open a new note instead of ending one.
void CMidiTrack::NoteOnZeroToOff() {
    for (CMidiEvent& event : events_) {
        if (event.Is(EventKind::NoteOn) && event.velocity == 0) event.kind = EventKind::NoteOff;
    }
}

std::vector<int64_t> CMidiTrack::AbsoluteTimes() const {
    std::vector<int64_t> times(events_.size());
    int64_t time = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
        time += events_[i].delta;
        times[i] = time;
    }
    return times;
}

void CMidiTrack::ToNotes() {
    if (!RequireForm(TrackForm::Events)) return;
    NoteOnZeroToOff();
    // Each NoteOn ends at the first later NoteOff of its channel and pitch that no earlier
    // NoteOn has taken: one first-in first-out queue of open notes per channel and pitch
    // gives that pairing in one pass. NoteOffs are then marked for removal, as are notes
    // that never ended, and Compact closes the gaps keeping every time.
    struct OpenNote {
        uint32_t index;
        // Index in open of the next note waiting on the same key, or kNone. Links are indexes and
        // not pointers, so they survive when the vector grows.
        uint32_t next;
        int64_t start;
    };
    constexpr uint32_t kNone = UINT32_MAX;
    constexpr size_t kKeys = 16 * 128;
    std::vector<uint32_t> head(kKeys, kNone);
    std::vector<uint32_t> tail(kKeys, kNone);
    std::vector<OpenNote, LargeAllocator<OpenNote>> open;
    open.reserve(events_.size() / 2 + 1);
    int64_t time = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
        CMidiEvent& event = events_[i];
        time += event.delta;
        const bool on = event.Is(EventKind::NoteOn);
        if (!on && !event.Is(EventKind::NoteOff)) continue;
        // Events without a usable channel and pitch have no queue. Their NoteOns become notes of
        // duration 0 and are dropped by the sweep below; their NoteOffs are just marked Deleted.
        const bool keyed = event.HasChannel() && event.data1 >= 0 && event.data1 <= 127;
        // Each channel has 128 keys in a row: channel 1, pitch 60 is key 188.
        const size_t key = keyed ? static_cast<size_t>(event.channel * 128 + event.data1) : 0;
        if (on) {
            event.kind = EventKind::Note;
            event.duration = 0;
            if (!keyed) continue;
            const auto node = static_cast<uint32_t>(open.size());
            open.push_back({static_cast<uint32_t>(i), kNone, time});
            if (tail[key] == kNone) {
                head[key] = node;
            } else {
                open[tail[key]].next = node;
            }
            tail[key] = node;
            continue;
        }
        event.kind = EventKind::Deleted;
        // The oldest open note takes this NoteOff. NoteOns at 0 and 10 on one key with NoteOffs at
        // 20 and 50 give durations 20 and 40. A NoteOff that finds no open note has no effect
        // beyond its removal.
        if (keyed && head[key] != kNone) {
            const OpenNote& opened = open[head[key]];
            events_[opened.index].duration = static_cast<int32_t>(std::min<int64_t>(time - opened.start, INT32_MAX));
            head[key] = opened.next;
            // An emptied queue must clear its tail too, or the next NoteOn would be linked behind
            // a finished note and never be reached from head.
            if (head[key] == kNone) tail[key] = kNone;
        }
    }
    // Notes that never ended go with the NoteOffs.
    int64_t carry = 0;
    size_t kept = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
        CMidiEvent& event = events_[i];
        // This also drops notes whose NoteOn and NoteOff share a tick, since their duration is 0
        // as well.
        if (event.Is(EventKind::Deleted) || (event.Is(EventKind::Note) && event.duration <= 0)) {
            carry += event.delta;
            continue;
        }
        event.delta = DeltaOf(carry + event.delta);
        carry = 0;
        if (kept != i) events_[kept] = std::move(event);
        ++kept;
    }
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(kept), events_.end());
    form_ = TrackForm::Notes;
}

void CMidiTrack::ToEvents() {
    if (!RequireForm(TrackForm::Notes)) return;
    for (CMidiEvent& event : events_) {
        // A note without length has nothing to sound, and one with velocity 0 would turn into a
        // NoteOn that reads as a NoteOff. They go before the times are taken, so the indexes below
        // stay valid.
        if (event.Is(EventKind::Note) && (event.duration <= 0 || event.velocity <= 0)) event.kind = EventKind::Deleted;
    }
    Compact();
    const std::vector<int64_t> times = AbsoluteTimes();
    const size_t n = events_.size();

    // A note's NoteOff goes in front of the first later event at or after its end, so it
    // precedes every other event at that tick; NoteOffs that meet in one gap are ordered by
    // end time, and at the same end the later note's NoteOff comes first.
    struct PendingOff {
        int64_t end;
        size_t note;
        size_t gap;  // index of the event it goes in front of (n: at the end)
    };
    std::vector<PendingOff> offs;
    for (size_t i = 0; i < n; ++i) {
        if (!events_[i].Is(EventKind::Note)) continue;
        const int64_t end = times[i] + events_[i].duration;
        // The search starts behind the note itself, so a NoteOff cannot come before its own
        // NoteOn. It relies on times never decreasing. For a note at index 0 with end 100 and
        // later events at 50, 100 and 200, the gap is 2: in front of the event at 100.
        const auto first = std::lower_bound(times.begin() + static_cast<std::ptrdiff_t>(i) + 1, times.end(), end);
        offs.push_back({end, i, static_cast<size_t>(first - times.begin())});
    }
    std::stable_sort(offs.begin(), offs.end(), [](const PendingOff& a, const PendingOff& b) {
        if (a.gap != b.gap) return a.gap < b.gap;
        if (a.end != b.end) return a.end < b.end;
        return a.note > b.note;
    });

    EventList merged;
    merged.reserve(std::min(n + offs.size(), static_cast<size_t>(room_)));
    std::vector<int64_t> mergedTimes;
    mergedTimes.reserve(n + offs.size());
    size_t nextOff = 0;
    // Works only because offs is sorted by gap and the gaps are asked for in rising order, 0 to n:
    // nextOff moves forward and each NoteOff is written once.
    auto emitOffsBefore = [&](size_t gap) {
        while (nextOff < offs.size() && offs[nextOff].gap == gap) {
            const CMidiEvent& note = events_[offs[nextOff].note];
            CMidiEvent off;
            off.kind = EventKind::NoteOff;
            off.channel = note.channel;
            off.data1 = note.data1;
            // The Notes form keeps no release velocity, as ToNotes discards the NoteOffs, so each
            // NoteOff gets this fixed value.
            off.velocity = 64;
            merged.push_back(std::move(off));
            mergedTimes.push_back(offs[nextOff].end);
            ++nextOff;
        }
    };
    for (size_t i = 0; i < n; ++i) {
        emitOffsBefore(i);
        CMidiEvent& event = events_[i];
        if (event.Is(EventKind::Note)) {
            event.kind = EventKind::NoteOn;
            event.duration = 0;
        }
        merged.push_back(std::move(event));
        mergedTimes.push_back(times[i]);
    }
    emitOffsBefore(n);

    // The first end-of-track goes to the very end, at the later of its own time and the
    // last event's, so a trailing rest is kept and no note outlasts the track.
    const auto eot = std::find_if(merged.begin(), merged.end(), [](const CMidiEvent& e) { return e.IsEndOfTrack(); });
    if (eot != merged.end()) {
        const auto at = static_cast<size_t>(eot - merged.begin());
        // A note at 400 with duration 200 ends at 600, so an end-of-track at 480 moves to 600,
        // while one at 800 stays there. The last time must be read before the erase below.
        const int64_t eotTime = std::max(mergedTimes[at], mergedTimes.back());
        CMidiEvent moved = std::move(*eot);
        merged.erase(eot);
        mergedTimes.erase(mergedTimes.begin() + static_cast<std::ptrdiff_t>(at));
        merged.push_back(std::move(moved));
        mergedTimes.push_back(eotTime);
    }
    // The deltas in merged are stale or unset up to here; they are rebuilt from the absolute
    // times, which is why mergedTimes had to go through the same insertions and removals.
    int64_t previous = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
        merged[i].delta = DeltaOf(mergedTimes[i] - previous);
        previous = mergedTimes[i];
    }
    if (merged.size() > static_cast<size_t>(room_)) {
        // Too many for the table: keep what fits and still end the track properly.
        ReportTrack(kMdtkTooMuchData);
        const bool endsTrack = !merged.empty() && merged.back().IsEndOfTrack();
        CMidiEvent last = endsTrack ? std::move(merged.back()) : CMidiEvent();
        // One slot is left free for the end-of-track that is put back below.
        merged.resize(static_cast<size_t>(std::max(room_ - 1, 0)));
        if (endsTrack && room_ > 0) merged.push_back(std::move(last));
    }
    events_ = std::move(merged);
    form_ = TrackForm::Events;
    // Must follow the change of form_, because NoteOffsFirst turns away any form but Events.
    NoteOffsFirst();
}

template <class Predicate>
void CMidiTrack::SwapToGroupFront(Predicate qualifies) {
    int32_t front = 0;
    for (int32_t i = 0; i < count(); ++i) {
        if (i == 0 || events_[static_cast<size_t>(i)].delta != 0) front = i;
        if (qualifies(events_[static_cast<size_t>(i)])) {
            SwapEvents(front, i);
            ++front;
        }
    }
}

// Puts settings ahead of the notes of the same tick. The swaps can turn NoteOff, NoteOn, control
// into control, NoteOn, NoteOff; a NoteOffsFirst run afterwards swaps that pair back and leaves
// the control in front.
void CMidiTrack::ControlsFirst() {
    if (!RequireForm(TrackForm::Events)) return;
    SwapToGroupFront([](const CMidiEvent& e) { return !IsNoteOnOrOff(e) && !e.IsEndOfTrack(); });
}

// Has no form check: grouping depends only on the deltas, so it works on Notes tracks too.
void CMidiTrack::SysExFirst() {
    SwapToGroupFront([](const CMidiEvent& e) { return e.Is(EventKind::SysEx) || e.Is(EventKind::SysExEscape); });
}

void CMidiTrack::GmOnFirst() { SwapToGroupFront(IsGmOn); }

void CMidiTrack::NoteOffsFirst() {
    if (!RequireForm(TrackForm::Events)) return;
    // The nearest NoteOn before each NoteOff in its group is remembered as the scan goes,
    // so the pass stays linear however large a group is.
    int32_t lastNoteOn = -1;
    for (int32_t i = 0; i < count(); ++i) {
        const CMidiEvent& event = events_[static_cast<size_t>(i)];
        // Forgetting the NoteOn at each new tick keeps swaps inside one group; a swap across ticks
        // would make the two events trade times.
        if (i == 0 || event.delta != 0) lastNoteOn = -1;
        if (event.Is(EventKind::NoteOn)) {
            lastNoteOn = i;
        } else if (event.Is(EventKind::NoteOff) && lastNoteOn >= 0) {
            SwapEvents(lastNoteOn, i);
            lastNoteOn = i;  // the NoteOn now stands here, and none lies between
        }
    }
}

void CMidiTrack::GroupFirst(EventKind kind, int64_t subKind, std::optional<std::string_view> text) {
    std::string_view pattern;
    // Without a "*" the whole text is the pattern. A text that begins with "*" leaves an empty
    // pattern, which is found in any bytes.
    if (text) pattern = text->substr(0, text->find('*'));
    auto qualifies = [&](const CMidiEvent& e) {
        if (e.kind != kind) return false;
        if (subKind != -1 && static_cast<int64_t>(e.subKind) != subKind) return false;
        if (text) {
            const auto raw = e.Raw();
            const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
            if (bytes.find(pattern) == std::string_view::npos) return false;
        }
        return true;
    };
    size_t start = 0;
    while (start < events_.size()) {
        size_t end = start + 1;
        while (end < events_.size() && events_[end].delta == 0) ++end;
        // stable_partition moves events together with their deltas, so the group's delta is taken
        // out first and given to whichever event ends up in front. Otherwise a group with deltas
        // 30, 0, 0 whose third event moves up would read 0, 30, 0 and change times.
        const int32_t groupDelta = events_[start].delta;
        events_[start].delta = 0;
        std::stable_partition(events_.begin() + static_cast<std::ptrdiff_t>(start),
                              events_.begin() + static_cast<std::ptrdiff_t>(end), qualifies);
        events_[start].delta = groupDelta;
        start = end;
    }
}

bool CMidiTrack::RemoveFirstControl(int32_t controller) {
    for (int32_t i = 0; i < count(); ++i) {
        const CMidiEvent& e = events_[static_cast<size_t>(i)];
        if (e.Is(EventKind::ControlChange) && e.subKind == static_cast<uint32_t>(controller)) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

// Marking first and compacting once keeps this to two passes, where a RemoveAt for each bend would
// shift the rest of the table every time.
bool CMidiTrack::RemoveAllBends() {
    bool removed = false;
    for (CMidiEvent& e : events_) {
        if (e.Is(EventKind::PitchBend)) {
            e.kind = EventKind::Deleted;
            removed = true;
        }
    }
    if (removed) Compact();
    return removed;
}

bool CMidiTrack::RemoveFirstSysEx(uint32_t code) {
    for (int32_t i = 0; i < count(); ++i) {
        const CMidiEvent& e = events_[static_cast<size_t>(i)];
        if (e.Is(EventKind::SysEx) && e.subKind == code) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

bool CMidiTrack::RemoveMeta(uint32_t type, bool all) {
    bool removed = false;
    for (CMidiEvent& e : events_) {
        if (e.IsMeta(type)) {
            e.kind = EventKind::Deleted;
            removed = true;
            if (!all) break;
        }
    }
    if (removed) Compact();
    return removed;
}

bool CMidiTrack::Rescale(int32_t oldDivision, int32_t newDivision, bool dropZero) {
    if (!RequireForm(TrackForm::Notes)) return false;
    // Equal divisions leave the track untouched, so notes that already have no length are neither
    // removed nor lengthened, and the answer is false.
    if (oldDivision == newDivision) return false;
    if (oldDivision <= 0 || newDivision <= 0) {
        ReportTrack(kMdtkInternal);
        return false;
    }
    bool zeroLength = false;
    int64_t oldTime = 0;
    int64_t newPrevious = 0;
    for (CMidiEvent& event : events_) {
        oldTime += event.delta;
        // Scales the absolute time and takes the delta from the scaled times, so rounding does not
        // add up. From 480 to 120, four deltas of 3 reach 3, 6, 9, 12, which become 0, 1, 2, 3;
        // scaling each delta alone would give 0 four times.
        const int64_t newTime = MulDiv(newDivision, oldTime, oldDivision);
        event.delta = DeltaOf(newTime - newPrevious);
        newPrevious = newTime;
        if (event.Is(EventKind::Note)) {
            const int64_t scaled = MulDiv(newDivision, event.duration, oldDivision);
            // From 480 to 120 a duration of 3 comes out as 0. Notes that had no positive duration
            // before end up here too, as MulDiv gives 0 for them.
            if (scaled <= 0) {
                zeroLength = true;
                if (dropZero) {
                    event.kind = EventKind::Deleted;
                } else {
                    event.duration = 1;
                }
            } else {
                event.duration = static_cast<int32_t>(std::min<int64_t>(scaled, INT32_MAX));
            }
        }
    }
    // Runs after the loop, when the deltas are final, so the time of a dropped note passes to the
    // event behind it.
    Compact();
    return zeroLength;
}

// SysEx events are passed over even when they carry a channel. The result is kNoChannel when no
// other event has one.
int32_t CMidiTrack::FirstChannel() const {
    for (const CMidiEvent& e : events_) {
        if (e.HasChannel() && !e.Is(EventKind::SysEx)) return e.channel;
    }
    return kNoChannel;
}

int32_t CMidiTrack::LastProgram(int32_t channel) const {
    int32_t program = -1;
    for (const CMidiEvent& e : events_) {
        if (e.Is(EventKind::ProgramChange) && e.channel == channel) program = e.value;
    }
    return program;
}

int32_t CMidiTrack::PartProgram(int32_t channel) const {
    int32_t program = -1;
    for (const CMidiEvent& e : events_) {
        if (!e.Is(EventKind::SysEx)) continue;
        const auto raw = e.Raw();
        // The size test comes first so that bytes up to index 9 exist. Byte 6 must equal the
        // channel and byte 8 is the result; the last matching message wins, and -1 means there was
        // none.
        if (raw.size() >= 10 && raw[0] == 0xF0 && raw[1] == 0x08 && raw[2] == 0x43 && raw[3] == 0x10 &&
            raw[4] == 0x4C && raw[5] == 0x08 && raw[7] == 0x03 && raw[9] == 0xF7 && raw[6] == channel) {
            program = raw[8];
        }
    }
    return program;
}

// A program change anywhere in the track beats a matching SysEx, even one that comes later.
int32_t CMidiTrack::ProgramOf(int32_t channel) const {
    const int32_t program = LastProgram(channel);
    return program >= 0 ? program : PartProgram(channel);
}

bool CMidiTrack::HasVoiceAbove15(int32_t channel) const {
    const int32_t program = ProgramOf(channel);
    // A channel without a program gives -1 and so false. Program 15 gives false and 16 true; 99 is
    // excepted.
    return program > 15 && program != 99;
}

// Const for callers, yet it marks the warning as given in warnings_, which is mutable for this
// purpose.
int32_t CMidiTrack::MasterVolume() const {
    int32_t volume = -1;
    for (const CMidiEvent& e : events_) {
        if (e.Is(EventKind::SysEx) && e.subKind == kSysExMasterVolume) {
            if (volume != -1) ReportTrack(kMdtkSeveralMasterVolumes, warnings_);
            volume = e.value;
        }
    }
    return volume;
}

// Returns a copy that stays valid when the track changes. A meta event with empty text gives an
// empty string, which differs from nullopt for no such event.
std::optional<std::string> CMidiTrack::FindMetaText(uint32_t type) const {
    for (const CMidiEvent& e : events_) {
        if (e.IsMeta(type)) return std::string(e.Text());
    }
    return std::nullopt;
}

std::optional<int32_t> CMidiTrack::FindTimeSignature() const {
    for (const CMidiEvent& e : events_) {
        if (e.IsMeta(kMetaTimeSignature)) return e.value;
    }
    return std::nullopt;
}

// Counts from the tick of the event at index, so a note sharing that tick gives 0. The answer is
// -1 when no note follows or the index is out of range or last; a form other than Events or Notes
// is reported and gives 0.
int64_t CMidiTrack::TicksToNextNote(int32_t index) const {
    EventKind wanted;
    if (form_ == TrackForm::Events) {
        wanted = EventKind::NoteOn;
    } else if (form_ == TrackForm::Notes) {
        wanted = EventKind::Note;
    } else {
        ReportTrack(kMdtkInternal);
        return 0;
    }
    if (index < 0 || index >= count() - 1) return -1;
    int64_t ticks = 0;
    for (auto i = static_cast<size_t>(index) + 1; i < events_.size(); ++i) {
        ticks += events_[i].delta;
        if (events_[i].kind == wanted) return ticks;
    }
    return -1;
}

// Returns count() when there is no note, so compare the result with count() before using it as an
// index. NoteOn events are not counted.
int32_t CMidiTrack::FirstNoteIndex() const {
    for (int32_t i = 0; i < count(); ++i) {
        if (events_[static_cast<size_t>(i)].Is(EventKind::Note)) return i;
    }
    return count();
}

int64_t CMidiTrack::EndTime() const {
    int64_t time = 0;
    int64_t end = 0;
    for (const CMidiEvent& e : events_) {
        time += e.delta;
        // The maximum is needed because an early long note can outlast later events: a note at 0
        // lasting 500 with the end-of-track at 480 gives 500.
        end = std::max(end, e.Is(EventKind::Note) ? time + std::max(e.duration, 0) : time);
    }
    return end;
}

int64_t CMidiTrack::TotalTicks() const {
    if (form_ == TrackForm::Notes) {
        // Summing the deltas of a Notes track would miss notes that ring past the end-of-track, so
        // a copy is converted, where ToEvents moves the end out. The copy is then in the Events
        // form, so the call goes only one level deeper.
        CMidiTrack copy(*this);
        copy.ToEvents();
        return copy.TotalTicks();
    }
    int64_t total = 0;
    for (const CMidiEvent& e : events_) total += e.delta;
    return total;
}

bool CMidiTrack::CheckNotes() {
    // A wrong form also answers true after the report, so true alone does not prove that a note
    // was changed.
    if (!RequireForm(TrackForm::Notes)) return true;
    for (CMidiEvent& e : events_) {
        if (!e.Is(EventKind::Note)) continue;
        bool repaired = false;
        if (e.data1 < 0 || e.data1 > 127) {
            e.data1 = std::clamp(e.data1, 0, 127);
            repaired = true;
        }
        if (e.duration < 0 || e.delta < 0) {
            // Velocity 0 silences the note: ToEvents drops it instead of writing it out.
            e.velocity = 0;
            repaired = true;
        }
        if (e.velocity < 0 || e.velocity > 127) {
            e.velocity = std::clamp(e.velocity, 0, 127);
            repaired = true;
        }
        if (repaired) return true;
    }
    return false;
}

}  // namespace tonkura
