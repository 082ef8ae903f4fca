/*
 * Measures how far a tick lies from the sixteenth and triplet grids, and repairs a track whose
 * events were given new times. A pass that moves notes takes the track's absolute times, changes
 * them and hands them to Retime, which rebuilds order and deltas. TrimRepeatedPitches reads its
 * times from the track itself, so after a move it has to run second. The grid arithmetic expects
 * ticks of 0 or more.
 */
#include "engine/expression/PartTools.h"

#include <algorithm>
#include <array>

namespace tonkura {

int GridStepOf(const EngineState& state) { return state.Triplet() ? kTripletSixteenth : kSixteenth; }

bool OnAnyGrid(int64_t tick) { return tick % kSixteenth == 0 || tick % kTripletSixteenth == 0; }

// Tick 28 is 4 past 24 on one grid and 4 short of 32 on the other, so it gives 4. The triplet grid
// alone keeps the result at 8 or less.
int64_t DistanceToGrid(int64_t tick) {
    int64_t best = kSixteenth;
    for (const int step : {kSixteenth, kTripletSixteenth}) {
        const int64_t offset = tick % step;
        best = std::min({best, offset, step - offset});
    }
    return best;
}

int64_t NearestGridPoint(int64_t tick, int step) {
    const int64_t below = tick - tick % step;
    // A tick halfway between two points goes to the earlier one: with step 24, 36 gives 24 and 37
    // gives 48.
    return tick - below <= below + step - tick ? below : below + step;
}

int ProgramOfTrack(const CMidiTrack& track) {
    int program = -1;
    for (const CMidiEvent& event : track.Events()) {
        if (event.Is(EventKind::ProgramChange)) program = event.value;
    }
    return program;
}

void Retime(CMidiTrack& track, const std::vector<int64_t>& times) {
    const auto count = static_cast<size_t>(track.count());
    std::vector<int64_t> oldTimes = track.AbsoluteTimes();
    std::vector<size_t> order;
    order.reserve(count);
    int64_t endTime = 0;
    std::vector<size_t> ends;
    for (size_t i = 0; i < count; ++i) {
        if (track[static_cast<int32_t>(i)].IsEndOfTrack()) {
            ends.push_back(i);
            endTime = std::max(endTime, oldTimes[i]);
        } else {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });
    EventList events;
    events.reserve(count);
    int64_t previous = 0;
    for (const size_t i : order) {
        // Negative times are raised to 0; as they sort first, no delta turns negative.
        const int64_t time = std::max<int64_t>(times[i], 0);
        CMidiEvent event = track[static_cast<int32_t>(i)];
        event.delta = DeltaOf(time - previous);
        previous = time;
        events.push_back(std::move(event));
    }
    for (const size_t i : ends) {
        CMidiEvent event = track[static_cast<int32_t>(i)];
        // The end keeps its old time unless an event now lies beyond it; then it follows that
        // event with delta 0.
        event.delta = DeltaOf(std::max<int64_t>(endTime - previous, 0));
        previous = std::max(previous, endTime);
        events.push_back(std::move(event));
    }
    const TrackForm form = track.form();
    track.ReplaceEvents(std::move(events));
    track.SetForm(form);
}

void TrimRepeatedPitches(CMidiTrack& track) {
    std::array<std::array<int32_t, 128>, 16> last{};
    for (auto& row : last) row.fill(-1);
    const std::vector<int64_t> times = track.AbsoluteTimes();
    bool removed = false;
    for (int32_t i = 0; i < track.count(); ++i) {
        CMidiEvent& event = track[i];
        if (!event.Is(EventKind::Note) || event.velocity <= 0 || !event.HasChannel() || event.data1 < 0 ||
            event.data1 > 127) {
            continue;
        }
        int32_t& previous = last[static_cast<size_t>(event.channel)][static_cast<size_t>(event.data1)];
        if (previous >= 0) {
            CMidiEvent& earlier = track[previous];
            const int64_t gap = times[static_cast<size_t>(i)] - times[static_cast<size_t>(previous)];
            if (gap <= 0) {
                // The same key struck twice at once sounds once, as long as the longer.
                earlier.duration = std::max(earlier.duration, event.duration);
                event.kind = EventKind::Deleted;
                removed = true;
                continue;
            }
            // A note of 48 ticks struck again after 24 is cut to 23, and no cut goes below 1.
            if (earlier.duration > gap) earlier.duration = static_cast<int32_t>(std::max<int64_t>(gap - 1, 1));
        }
        previous = i;
    }
    // Doubled notes are only marked during the loop, since last and times hold event indices that
    // removal would shift.
    if (removed) track.Compact();
}

}  // namespace tonkura
