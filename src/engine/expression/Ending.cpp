#include "engine/expression/Ending.h"

#include <algorithm>
#include <set>

#include "engine/EngineState.h"
#include "engine/TrackSetup.h"
#include "engine/expression/HarmonyTools.h"
#include "engine/expression/PartTools.h"

namespace tonkura {
namespace {

constexpr int kBassChannel = 2;
constexpr int kSecondPartChannel = 5;
constexpr int kKick = 36;
constexpr int kCrash = 49;
// The chord is let go a little before the end of the closing measure.
constexpr int kRelease = 12;

bool HoldsTheChord(const EngineState& state, int channel) {
    switch (channel) {
        case kBassChannel:
        case 3:
        case 4:
        case 7: return true;
        case kSecondPartChannel: {
            const int program = ProgramOfCode(state.style.instrument[kSecondPartChannel]);
            return program < 0 || !IsUnpitchedProgram(program);
        }
        default: return false;
    }
}

// The last chord in the voicing the part last played: the pitches of its notes in the last
// measure, each moved to the nearest tone of the chord (the bass to the chord's bass).
void HoldLastChord(const EngineState& state, const ChordSpan& chord, int64_t songEnd, int channel, NoteRange range,
                   std::vector<TimedEvent>& events) {
    const int64_t from = songEnd - state.MeasureTicks();
    std::set<int> pitches;
    int velocity = 0;
    CMidiEvent model;
    int64_t lastStart = -1;
    for (const TimedEvent& timed : events) {
        if (!IsSoundingNote(timed.event) || timed.time < from || timed.time >= songEnd) continue;
        // Only the last onset's notes: a whole measure of a figure would be a cluster.
        if (timed.time > lastStart) {
            lastStart = timed.time;
            pitches.clear();
        }
        const int pitch = channel == kBassChannel && chord.bass != 0 ? NearestWithPitchClass(timed.event.data1, chord.bass)
                                                                     : NearestChordToneOf(chord, timed.event.data1);
        // The move to the chord may step out of the instrument's reach.
        pitches.insert(FoldIntoRange(pitch, range));
        velocity = std::max(velocity, timed.event.velocity);
        model = timed.event;
    }
    if (pitches.empty()) return;
    const int length = state.MeasureTicks() - kRelease;
    for (const int pitch : pitches) {
        CMidiEvent note = model;
        note.data1 = pitch;
        note.velocity = velocity;
        note.duration = length;
        events.push_back({songEnd, std::move(note)});
    }
}

void CloseWithDrums(int64_t songEnd, std::vector<TimedEvent>& events) {
    int velocity = 0;
    CMidiEvent model;
    for (const TimedEvent& timed : events) {
        if (!IsSoundingNote(timed.event)) continue;
        velocity = std::max(velocity, timed.event.velocity);
        model = timed.event;
    }
    if (velocity == 0) return;
    for (const int sound : {kKick, kCrash}) {
        CMidiEvent note = model;
        note.data1 = sound;
        note.velocity = std::min(velocity + 10, 127);
        note.duration = 48;
        events.push_back({songEnd, std::move(note)});
    }
}

}  // namespace

void ApplyEnding(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options) {
    if (!options.ending || !options.wholeSong || state.spans.empty()) return;
    const CChordTimeline chords(state);
    const int64_t songEnd = chords.SongEnd();
    int last = chords.Count() - 1;
    while (last >= 0 && chords.Span(last).root == 0) --last;
    if (last < 0) return;
    const ChordSpan& chord = chords.Span(last);
    const int64_t closingEnd = songEnd + state.MeasureTicks();
    for (ChannelTrack& entry : tracks) {
        if (entry.channel < 0) continue;
        std::vector<TimedEvent> events = UnpackTrack(entry.track);
        if (entry.channel == kDrumChannel) {
            CloseWithDrums(songEnd, events);
        } else if (HoldsTheChord(state, entry.channel)) {
            HoldLastChord(state, chord, songEnd, entry.channel, RangeOfProgram(ProgramOfTrack(entry.track)), events);
        }
        // Every track ends with the closing measure, on a beat.
        int64_t end = closingEnd;
        for (const TimedEvent& timed : events) {
            if (timed.event.IsEndOfTrack()) continue;
            end = std::max(end, timed.time + (timed.event.Is(EventKind::Note) ? timed.event.duration : 0));
        }
        end = (end + kTicksPerQuarter - 1) / kTicksPerQuarter * kTicksPerQuarter;
        for (TimedEvent& timed : events) {
            if (timed.event.IsEndOfTrack()) timed.time = std::max(timed.time, end);
        }
        RepackTrack(entry.track, events);
    }
}

}  // namespace tonkura
