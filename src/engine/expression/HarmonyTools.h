#pragma once

#include <cstdint>
#include <vector>

#include "engine/ChordModel.h"
#include "engine/InstrumentRanges.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

struct EngineState;

// A track's event at its absolute time, for passes that move, split and add notes and
// then write the track back in time order.
struct TimedEvent {
    int64_t time;
    CMidiEvent event;
};
[[nodiscard]] std::vector<TimedEvent> UnpackTrack(const CMidiTrack& track);
// A note that sounds: not a note-off written as a note, not of zero length.
[[nodiscard]] inline bool IsSoundingNote(const CMidiEvent& event) {
    return event.Is(EventKind::Note) && event.velocity > 0 && event.duration > 0;
}
// Writes the events back in time order (equal times keep their order), in the Notes form.
void RepackTrack(CMidiTrack& track, std::vector<TimedEvent>& events);

// The chord sounding at each tick of the song, from the arrangement's chord spans.
class CChordTimeline {
public:
    explicit CChordTimeline(const EngineState& state);
    // Index of the span sounding at the tick; -1 before the song or from its end on.
    [[nodiscard]] int IndexAt(int64_t tick) const;
    [[nodiscard]] const ChordSpan& Span(int index) const { return (*spans_)[static_cast<size_t>(index)]; }
    [[nodiscard]] int64_t Start(int index) const { return starts_[static_cast<size_t>(index)]; }
    [[nodiscard]] int64_t End(int index) const { return starts_[static_cast<size_t>(index) + 1]; }
    [[nodiscard]] int Count() const { return static_cast<int>(spans_->size()); }
    [[nodiscard]] int64_t SongEnd() const { return starts_.back(); }

private:
    const std::vector<ChordSpan>* spans_;
    std::vector<int64_t> starts_;  // one more than the spans: the song's end last
};

// The pitch nearest to `pitch` with the pitch class of `tone` (a tie goes down).
[[nodiscard]] int NearestWithPitchClass(int pitch, int tone);
// The nearest chord tone of the span (a tie goes down); the pitch itself when the span
// has no chord.
[[nodiscard]] int NearestChordToneOf(const ChordSpan& span, int pitch);

}  // namespace tonkura
