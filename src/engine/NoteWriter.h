#pragma once

#include <cstdint>

#include "midi/CMidiTrack.h"

namespace tonkura {

// Writes a pattern's notes into a track in the note-list form. Each note's delta is the
// time since the previous note started; the writer also keeps the absolute time, so a
// pattern may place notes by delta (as the one-line figures are written) or by tick.
// A note of 128 or more, or below 13 with a velocity, is a silent placeholder that only
// carries time: nothing is written for it, and the next event's delta includes its time.
class CNoteWriter {
public:
    CNoteWriter(CMidiTrack& track, int channel) : track_(track), channel_(channel) {}

    void Note(int32_t delta, int32_t note, int32_t velocity, int32_t duration);
    void Silence(int32_t delta, int32_t duration) { Note(delta, 0, 0, duration); }
    // The same at an absolute tick; a tick before the last start is taken as that start.
    void NoteAt(int64_t tick, int32_t note, int32_t velocity, int32_t duration);
    void SilenceAt(int64_t tick, int32_t duration) { NoteAt(tick, 0, 0, duration); }
    // Controller and pitch-bend events (bend: upper and lower 7 bits, centre 64 and 0).
    void Control(int32_t delta, int32_t controller, int32_t value);
    void Bend(int32_t delta, int32_t upper, int32_t lower);
    // A note scooped from below: a bend before it, back to centre scoopTicks into it.
    void ScoopedNoteAt(int64_t tick, int32_t note, int32_t velocity, int32_t duration, int32_t scoopTicks);

    // Start of the last note or placeholder.
    [[nodiscard]] int64_t Time() const { return time_; }
    [[nodiscard]] int channel() const { return channel_; }
    [[nodiscard]] CMidiTrack& track() { return track_; }

private:
    CMidiTrack& track_;
    int channel_;
    int64_t time_ = 0;     // start of the last note, placeholders included
    int64_t written_ = 0;  // time of the last event written to the track
};

}  // namespace tonkura
