#include "engine/expression/Humanise.h"

#include <algorithm>

#include "engine/expression/PartTools.h"

namespace tonkura {
namespace {

constexpr int kTimingSpread = 4;
constexpr int kVelocitySpread = 8;

// A small push or drag a player gives each chord, and a small change of weight to each
// note. The notes struck together move together (a strum keeps its shape), and no onset
// goes further than the grid slack from its grid point. Ends stay where they are, so a
// held note still ends on time and the file's length does not change. Graces stay where
// they are: a run of them is timed to the tick, and moving an onset would lengthen them.
void Humanise(CMidiTrack& track, CRandom& random, bool moveOnsets) {
    std::vector<int64_t> times = track.AbsoluteTimes();
    bool moved = false;
    int32_t first = 0;
    while (first < track.count()) {
        int32_t last = first;
        int64_t lowest = kGridSlack;
        int64_t highest = -kGridSlack;
        bool hasNote = false;
        bool hasGrace = false;
        const int64_t start = times[static_cast<size_t>(first)];
        const int64_t grid = start - DistanceToGrid(start) >= 0 && OnAnyGrid(start - DistanceToGrid(start))
                                 ? start - DistanceToGrid(start)
                                 : start + DistanceToGrid(start);
        for (int32_t i = first; i < track.count() && times[static_cast<size_t>(i)] - start <= kGridSlack; ++i) {
            last = i;
            const CMidiEvent& event = track[i];
            if (!event.Is(EventKind::Note) || event.velocity <= 0) continue;
            hasNote = true;
            hasGrace = hasGrace || event.duration < kGraceTicks;
            const int64_t offset = times[static_cast<size_t>(i)] - grid;
            lowest = std::min(lowest, offset);
            highest = std::max(highest, offset);
        }
        if (hasNote) {
            int shift = random.Between(-kTimingSpread, kTimingSpread);
            shift = static_cast<int>(std::clamp<int64_t>(shift, -kGridSlack - lowest, kGridSlack - highest));
            if (!moveOnsets || hasGrace || grid + lowest + shift < 0 || DistanceToGrid(start) > kGridSlack) shift = 0;
            for (int32_t i = first; i <= last; ++i) {
                CMidiEvent& event = track[i];
                if (!event.Is(EventKind::Note) || event.velocity <= 0) continue;
                event.velocity = std::clamp(event.velocity + random.Between(-kVelocitySpread, kVelocitySpread), 1, 127);
                if (shift == 0 || event.duration - shift < 1) continue;
                event.duration -= shift;
                times[static_cast<size_t>(i)] += shift;
                moved = true;
            }
        }
        first = last + 1;
    }
    if (!moved) return;
    Retime(track, times);
    TrimRepeatedPitches(track);
}

}  // namespace

void ApplyHumanise(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions&) {
    for (ChannelTrack& entry : tracks) {
        // Grace figures of a lead are timed to the tick; its notes get only the weight.
        if (IsPartChannel(entry.channel)) Humanise(entry.track, state.random, !IsLeadChannel(entry.channel));
    }
}

}  // namespace tonkura
