/*
 * Turns deltas or absolute ticks into channel events by keeping two clocks. Each write first
 * advances time_, while written_ follows when an event is appended, so the gap between them
 * becomes the next event's delta. Calls that take a tick are reduced to calls that take a delta.
 */
#include "engine/NoteWriter.h"

#include <algorithm>

#include "midi/TrackEdits.h"

namespace tonkura {

void CNoteWriter::Note(int32_t delta, int32_t note, int32_t velocity, int32_t duration) {
    delta = std::max(delta, 0);
    duration = std::max(duration, 0);
    velocity = std::clamp(velocity, 0, 127);
    time_ += delta;
    // The clock has already moved here: a silence at delta 48 and then a note at delta 48 give
    // that note a written delta of 96.
    if (note >= 128 || note <= 0 || (note < 13 && velocity > 0) || velocity == 0) return;
    AppendNote(track_, channel_, DeltaOf(time_ - written_), note, velocity, duration);
    written_ = time_;
}

void CNoteWriter::NoteAt(int64_t tick, int32_t note, int32_t velocity, int32_t duration) {
    Note(DeltaOf(std::max<int64_t>(tick - time_, 0)), note, velocity, duration);
}

void CNoteWriter::Control(int32_t delta, int32_t controller, int32_t value) {
    delta = std::max(delta, 0);
    time_ += delta;
    CMidiEvent event(DeltaOf(time_ - written_));
    event.SetControl(channel_, controller, std::clamp(value, 0, 127));
    written_ = time_;
    track_.Append(std::move(event));
}

void CNoteWriter::Bend(int32_t delta, int32_t upper, int32_t lower) {
    delta = std::max(delta, 0);
    time_ += delta;
    CMidiEvent event(DeltaOf(time_ - written_));
    written_ = time_;
    event.kind = EventKind::PitchBend;
    event.channel = channel_;
    event.data1 = std::clamp(lower, 0, 127);
    event.value = std::clamp(upper, 0, 127);
    track_.Append(std::move(event));
}

// 58 and 68 make 58 * 128 + 68 = 7492, which is 700 below the centre of 8192. The closing bend
// moves the clock, so a delta given next counts from that bend, not from the note's start.
void CNoteWriter::ScoopedNoteAt(int64_t tick, int32_t note, int32_t velocity, int32_t duration, int32_t scoopTicks) {
    Bend(DeltaOf(std::max<int64_t>(tick - time_, 0)), 58, 68);
    Note(0, note, velocity, duration);
    Bend(std::max(scoopTicks, 1), 64, 0);
}

}  // namespace tonkura
