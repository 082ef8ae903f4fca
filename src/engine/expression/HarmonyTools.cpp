/*
 * Converts a track between delta and absolute times, so a pass can move or add events in between,
 * and finds the chord at a tick and its nearest tone. The timeline points at the state's spans but
 * sums their starts once, so the state must outlive it with its spans unchanged.
 */
#include "engine/expression/HarmonyTools.h"

#include <algorithm>

#include "engine/EngineState.h"

namespace tonkura {

std::vector<TimedEvent> UnpackTrack(const CMidiTrack& track) {
    std::vector<TimedEvent> events;
    events.reserve(static_cast<size_t>(track.count()) + 16);
    int64_t time = 0;
    for (const CMidiEvent& event : track.Events()) {
        time += event.delta;
        events.push_back({time, event});
    }
    return events;
}

void RepackTrack(CMidiTrack& track, std::vector<TimedEvent>& events) {
    // The order is found among small keys, each event then moved once: the end of the track
    // stays last whatever was added at its time, equal times keep their order.
    struct Place {
        bool endOfTrack;
        int64_t time;
        size_t index;
        bool operator<(const Place& other) const {
            if (endOfTrack != other.endOfTrack) return other.endOfTrack;
            return time != other.time ? time < other.time : index < other.index;
        }
    };
    std::vector<Place> order;
    order.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) order.push_back({events[i].event.IsEndOfTrack(), events[i].time, i});
    if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
    EventList list;
    list.reserve(events.size());
    int64_t previous = 0;
    for (const Place& place : order) {
        TimedEvent& timed = events[place.index];
        // Skipped before previous moves on, so the next kept event's delta covers the whole gap.
        if (timed.event.Is(EventKind::Deleted)) continue;
        // Keeps deltas from going negative: an end of track at 960, sorted behind a note at 1000,
        // is written at 1000.
        const int64_t time = std::max(timed.time, previous);
        timed.event.delta = DeltaOf(time - previous);
        previous = time;
        list.push_back(std::move(timed.event));
    }
    track.ReplaceEvents(std::move(list));
    track.SetForm(TrackForm::Notes);
}

CChordTimeline::CChordTimeline(const EngineState& state) : spans_(&state.spans) {
    starts_.reserve(state.spans.size() + 1);
    int64_t time = 0;
    starts_.push_back(0);
    for (const ChordSpan& span : state.spans) {
        time += span.length;
        starts_.push_back(time);
    }
}

int CChordTimeline::IndexAt(int64_t tick) const {
    if (tick < 0 || tick >= starts_.back()) return -1;
    // With starts 0, 384, 768, tick 384 finds 768 and gives index 1: a boundary belongs to the
    // chord that begins there, and a zero-length span is never returned.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), tick);
    return static_cast<int>(after - starts_.begin()) - 1;
}

int NearestWithPitchClass(int pitch, int tone) {
    int offset = ((tone - pitch) % 12 + 12) % 12;  // 0..11 upwards
    // From pitch 60, tone 7 gives 7 up, turned into 5 down: 55. A tie goes up only where down
    // would pass below 0.
    if (offset > 6 || (offset == 6 && pitch - 6 >= 0)) offset -= 12;
    return std::clamp(pitch + offset, 0, 127);
}

int NearestChordToneOf(const ChordSpan& span, int pitch) {
    const int up = NearestChordTone(span, pitch, 1);
    const int down = NearestChordTone(span, pitch, -1);
    // A 0 from the search counts as no tone on that side.
    if (up == 0 && down == 0) return pitch;
    if (up == 0) return down;
    if (down == 0) return up;
    return up - pitch < pitch - down ? up : down;
}

}  // namespace tonkura
