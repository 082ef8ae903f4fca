#include "engine/expression/Dynamics.h"

#include <algorithm>

#include "engine/expression/PartTools.h"

namespace tonkura {
namespace {

constexpr int kPhraseMeasures = 4;

// Percent of the written velocity by the place in the measure: the downbeat leads, the
// middle of a 4/4 measure is the second strongest, off-beats and sixteenths are lighter.
int BeatWeight(int64_t inMeasure, int measureTicks, bool triplet) {
    const int64_t inBeat = inMeasure % kTicksPerQuarter;
    if (inMeasure == 0) return 115;
    if (inBeat == 0) return measureTicks == 384 && inMeasure == 192 ? 106 : 100;
    if (inBeat == 48 || (triplet && (inBeat == 32 || inBeat == 64))) return 90;
    return 82;
}

// Percent by the measure's place in a four-measure phrase: the line grows towards the
// third measure and relaxes into the fourth.
constexpr int kPhraseWeight[kPhraseMeasures] = {97, 100, 104, 96};

// The place an onset is heard at: strums and the note after a grace count from the grid.
int64_t HeardAt(int64_t tick) {
    for (int64_t slack = 0; slack <= kGridSlack; ++slack) {
        if (tick - slack >= 0 && OnAnyGrid(tick - slack)) return tick - slack;
        if (OnAnyGrid(tick + slack)) return tick + slack;
    }
    return tick;
}

void Shape(CMidiTrack& track, int measureTicks, bool triplet, int64_t lastMeasureStart) {
    const std::vector<int64_t> times = track.AbsoluteTimes();
    for (int32_t i = 0; i < track.count(); ++i) {
        CMidiEvent& event = track[i];
        if (!event.Is(EventKind::Note) || event.velocity <= 0) continue;
        const int64_t at = HeardAt(times[static_cast<size_t>(i)]);
        const int64_t measure = at / measureTicks;
        int percent = BeatWeight(at % measureTicks, measureTicks, triplet) *
                      kPhraseWeight[static_cast<size_t>(measure % kPhraseMeasures)] / 100;
        // The song's last measure closes rather than pushes on.
        if (at >= lastMeasureStart && at % measureTicks != 0) percent = percent * 94 / 100;
        event.velocity = std::clamp(event.velocity * percent / 100, 1, 127);
    }
}

}  // namespace

void ApplyDynamics(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions&) {
    const int measureTicks = state.MeasureTicks();
    int64_t songTicks = 0;
    for (const ChordEntry& entry : state.chordList) songTicks += entry.length;
    const int64_t lastMeasureStart = std::max<int64_t>(songTicks - measureTicks, 0) / measureTicks * measureTicks;
    for (ChannelTrack& entry : tracks) {
        if (IsPartChannel(entry.channel)) Shape(entry.track, measureTicks, state.Triplet(), lastMeasureStart);
    }
}

}  // namespace tonkura
