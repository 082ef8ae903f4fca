#include "engine/expression/OnTheGrid.h"

#include <algorithm>

#include "engine/expression/PartTools.h"

namespace tonkura {
namespace {

void SnapOnsets(CMidiTrack& track, int step, bool lead) {
    // The quick notes of a lead's ornament (trills, turns, runs) are graces of the note
    // they decorate; snapping them would stack them into a cluster.
    const int shortest = lead ? kSixteenth : kGraceTicks;
    std::vector<int64_t> times = track.AbsoluteTimes();
    bool moved = false;
    for (int32_t i = 0; i < track.count(); ++i) {
        CMidiEvent& event = track[i];
        if (!event.Is(EventKind::Note) || event.velocity <= 0 || event.duration < shortest) continue;
        int64_t& time = times[static_cast<size_t>(i)];
        // A strum or the note after a grace stays where the figure put it.
        if (DistanceToGrid(time) <= kGridSlack) continue;
        const int64_t snapped = NearestGridPoint(time, step);
        const int64_t end = time + event.duration;
        // The note keeps its end, unless that leaves too little of it: then it moves whole.
        if (end - snapped >= std::max(kGraceTicks, event.duration / 2)) event.duration = static_cast<int32_t>(end - snapped);
        time = snapped;
        moved = true;
    }
    if (!moved) return;
    Retime(track, times);
    TrimRepeatedPitches(track);
}

}  // namespace

void ApplyOnTheGrid(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions&) {
    const int step = GridStepOf(state);
    for (ChannelTrack& entry : tracks) {
        if (IsPartChannel(entry.channel)) SnapOnsets(entry.track, step, IsLeadChannel(entry.channel));
    }
}

}  // namespace tonkura
