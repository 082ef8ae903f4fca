#include "engine/expression/Registers.h"

#include <algorithm>

#include "engine/InstrumentRanges.h"
#include "engine/expression/PartTools.h"

namespace tonkura {
namespace {

// The octave step that brings [low, high] inside the range with the smallest move; 0 when
// it is inside already, nothing when the notes span more than the range.
bool OctaveShiftInto(int low, int high, NoteRange range, int& shift) {
    int best = 0;
    bool found = false;
    for (int octaves = -10; octaves <= 10; ++octaves) {
        if (!range.Contains(low + 12 * octaves) || !range.Contains(high + 12 * octaves)) continue;
        if (!found || std::abs(octaves) < std::abs(best)) best = octaves;
        found = true;
    }
    shift = 12 * best;
    return found;
}

void KeepInRange(CMidiTrack& track, NoteRange range) {
    const std::vector<int64_t> times = track.AbsoluteTimes();
    // The notes that start together (a voicing, a strum) move as one so the voicing keeps
    // its shape; only a voicing wider than the instrument is folded note by note.
    int32_t first = 0;
    while (first < track.count()) {
        int32_t last = first;
        int low = 128;
        int high = -1;
        for (int32_t i = first; i < track.count() && times[static_cast<size_t>(i)] - times[static_cast<size_t>(first)] <= kGridSlack; ++i) {
            last = i;
            const CMidiEvent& event = track[i];
            if (!event.Is(EventKind::Note) || event.velocity <= 0) continue;
            low = std::min(low, event.data1);
            high = std::max(high, event.data1);
        }
        if (high >= 0 && (!range.Contains(low) || !range.Contains(high))) {
            int shift = 0;
            const bool whole = OctaveShiftInto(low, high, range, shift);
            for (int32_t i = first; i <= last; ++i) {
                CMidiEvent& event = track[i];
                if (!event.Is(EventKind::Note) || event.velocity <= 0) continue;
                event.data1 = whole ? event.data1 + shift : FoldIntoRange(event.data1, range);
            }
        }
        first = last + 1;
    }
    TrimRepeatedPitches(track);
}

}  // namespace

void ApplyRegisters(EngineState&, std::vector<ChannelTrack>& tracks, const ExpressionOptions&) {
    for (ChannelTrack& entry : tracks) {
        if (!IsPartChannel(entry.channel) || entry.channel == kDrumChannel) continue;
        const int program = ProgramOfTrack(entry.track);
        if (program < 0) continue;
        KeepInRange(entry.track, RangeOfProgram(program));
    }
}

}  // namespace tonkura
