/*
 * Builds events and tracks in one expression for the MIDI tests and turns a track back into a list
 * that can be compared and printed. The event helpers take a delta first, and MakeTrack appends
 * the events in the order given and then sets the form. Timeline goes the other way and sums the
 * deltas into absolute ticks.
 */
#pragma once

#include <cstdint>

#include "midi/CMidiEvent.h"
#include "midi/CMidiTrack.h"

namespace tonkura::test {

inline CMidiEvent NoteEvent(EventKind kind, int32_t delta, int32_t note, int32_t velocity = 100, int32_t channel = 0,
                            int32_t duration = 0) {
    CMidiEvent event(delta);
    event.kind = kind;
    event.data1 = note;
    event.velocity = velocity;
    event.channel = channel;
    event.duration = duration;
    return event;
}

// Channel comes before velocity here, but after it in On: a fourth argument of 1 means channel 1
// in Note and a third of 1 means velocity 1 in On.
inline CMidiEvent Note(int32_t delta, int32_t note, int32_t duration, int32_t channel = 0, int32_t velocity = 100) {
    return NoteEvent(EventKind::Note, delta, note, velocity, channel, duration);
}

inline CMidiEvent On(int32_t delta, int32_t note, int32_t velocity = 100, int32_t channel = 0) {
    return NoteEvent(EventKind::NoteOn, delta, note, velocity, channel);
}

inline CMidiEvent Off(int32_t delta, int32_t note, int32_t channel = 0) {
    return NoteEvent(EventKind::NoteOff, delta, note, 0, channel);
}

inline CMidiEvent Control(int32_t delta, int32_t controller, int32_t value, int32_t channel = 0) {
    CMidiEvent event(delta);
    event.SetControl(channel, controller, value);
    return event;
}

// Sets the type alone; a tempo value or a text has to be filled in by the caller.
inline CMidiEvent Meta(int32_t delta, uint32_t type) {
    CMidiEvent event(delta);
    event.kind = EventKind::Meta;
    event.subKind = type;
    return event;
}

inline CMidiEvent End(int32_t delta) { return Meta(delta, kMetaEndOfTrack); }

// The form is set as a label after the events are in, so callers pass events that already suit it.
inline CMidiTrack MakeTrack(TrackForm form, std::initializer_list<CMidiEvent> events) {
    CMidiTrack track;
    for (const CMidiEvent& event : events) track.Append(event);
    track.SetForm(form);
    return track;
}

// Velocity and channel are not held, so two timelines can be equal while these differ.
struct Timed {
    int64_t tick;
    EventKind kind;
    int32_t note;
    int32_t duration;
    bool operator==(const Timed&) const = default;
};

// The events of a track as (absolute tick, kind, note, duration), for comparisons.
inline std::vector<Timed> Timeline(const CMidiTrack& track) {
    std::vector<Timed> out;
    int64_t tick = 0;
    for (const CMidiEvent& event : track.Events()) {
        tick += event.delta;
        // -1 marks an event without a note, since 0 is a valid note number.
        const bool hasNote = event.Is(EventKind::Note) || event.Is(EventKind::NoteOn) || event.Is(EventKind::NoteOff);
        out.push_back({tick, event.kind, hasNote ? event.data1 : -1, event.Is(EventKind::Note) ? event.duration : 0});
    }
    return out;
}

// Lets a failed comparison print readable values. It must stay in the namespace of Timed, where
// argument-dependent lookup finds it.
inline std::ostream& operator<<(std::ostream& out, const Timed& t) {
    return out << "{" << t.tick << " kind " << static_cast<int>(t.kind) << " note " << t.note << " dur " << t.duration
               << "}";
}

}  // namespace tonkura::test
