#include "engine/expression/FollowChords.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "engine/EngineState.h"
#include "engine/TrackSetup.h"
#include "engine/expression/HarmonyTools.h"
#include "engine/expression/PartTools.h"

namespace tonkura {
namespace {

constexpr int kBassChannel = 2;
constexpr int kCounterLineChannel = 4;
constexpr int kSecondPartChannel = 5;
constexpr int kPedalBassPattern = 2;
constexpr int kOstinatoBassPattern = 21;
// The ostinato's figure rocks from A (the tonic of its A minor) down to G.
constexpr int kOstinatoTopPitchClass = 9;
// A held note that goes on for less than this past a change is only cut there.
constexpr int64_t kShortestRestrike = 24;

bool HasChord(const ChordSpan& span) { return span.root != 0; }

// What the pass does on one channel besides the common rules.
struct ChannelRules {
    bool follows = false;       // the common held and repeated rules apply
    bool pedalToRoots = false;  // a pedal bass plays each chord's bass note
    int pedalPitchClass = -1;   // the pedal the style asks for
    int ostinatoShift = 0;      // semitones that move the ostinato into the key
    bool ostinatoOnChords = false;  // the ostinato rocks from each chord's bass note
    bool fixedNoteToRoot = false;
    bool counterLine = false;
    bool chordPart = false;     // comping: its colour tones become chord tones
    bool bassLine = false;      // moves to the chord's bass note rather than any chord tone
};

ChannelRules RulesFor(const EngineState& state, int channel) {
    const StyleParams& style = state.style;
    ChannelRules rules;
    switch (channel) {
        case kBassChannel: {
            rules.follows = true;
            rules.bassLine = true;
            const int tonic = style.keyMode == 2 ? (style.keyPitchClass + 9) % 12 : style.keyPitchClass % 12;
            if (style.bassPattern == kPedalBassPattern) {
                if (style.pedalPoint == kPedalTonic) rules.pedalPitchClass = tonic;
                if (style.pedalPoint == kPedalDominant) rules.pedalPitchClass = (tonic + 7) % 12;
                rules.pedalToRoots = rules.pedalPitchClass < 0;
                rules.follows = rules.pedalToRoots;
            }
            if (style.bassPattern == kOstinatoBassPattern) {
                // The figure is written for C major (A minor); the nearer way into the key.
                const int shift = ((style.keyPitchClass % 12) + 12) % 12;
                rules.ostinatoShift = shift > 6 ? shift - 12 : shift;
                rules.ostinatoOnChords = true;
            }
            break;
        }
        case 3:
        case 7:
            rules.follows = true;
            rules.chordPart = true;
            break;
        case kCounterLineChannel:
            rules.follows = true;
            rules.counterLine = true;
            break;
        case kSecondPartChannel: {
            const int program = ProgramOfCode(style.instrument[kSecondPartChannel]);
            // Only the fixed rows: otherwise the part doubles the melody, which leads.
            rules.follows = style.secondPartRhythm == 1 && (program < 0 || !IsUnpitchedProgram(program));
            rules.fixedNoteToRoot = rules.follows;
            break;
        }
        default: break;
    }
    return rules;
}

bool IsStrongBeat(const EngineState& state, int64_t tick) {
    const int64_t position = tick % state.MeasureTicks();
    return position == 0 || (state.MeasureTicks() == 384 && position == 192);
}

// A note a listener hears as part of the harmony rather than as a passing note: longer
// than a sixteenth, or struck on a beat.
bool HeardAsHarmony(int64_t tick, int32_t duration) { return duration > kSixteenth || tick % kTicksPerQuarter == 0; }

bool IsStep(int a, int b) {
    const int step = std::abs(a - b);
    return step == 1 || step == 2;
}

// A passing or neighbour note: the part steps into it from its onset before and steps
// from it to a tone of the chord at its onset after. A tone reached by a leap is heard as
// a colour of the chord, not as a line.
bool IsPassingOrNeighbour(const CChordTimeline& chords, const std::vector<TimedEvent>& events, size_t index,
                          size_t end) {
    const int64_t start = events[index].time;
    const int pitch = events[index].event.data1;
    bool stepsIn = false;
    int64_t before = -1;
    for (size_t k = index; k-- > 0;) {
        const TimedEvent& other = events[k];
        if (!IsSoundingNote(other.event) || other.time >= start) continue;
        if (before >= 0 && other.time < before) break;
        before = other.time;
        stepsIn = stepsIn || IsStep(other.event.data1, pitch);
    }
    if (!stepsIn) return false;
    int64_t after = -1;
    for (size_t k = index + 1; k < end; ++k) {
        const TimedEvent& other = events[k];
        if (!IsSoundingNote(other.event) || other.time <= start) continue;
        if (after >= 0 && other.time > after) break;
        after = other.time;
        const int span = chords.IndexAt(other.time);
        if (span >= 0 && IsStep(other.event.data1, pitch) && IsChordTone(chords.Span(span), other.event.data1)) return true;
    }
    return false;
}

// A tone of the chord that starts within the next eighth: the note anticipates it.
bool AnticipatesNextChord(const CChordTimeline& chords, int span, int64_t tick, int pitch) {
    const int next = span + 1;
    return next < chords.Count() && chords.Start(next) - tick <= kTicksPerQuarter / 2 &&
           IsChordTone(chords.Span(next), pitch);
}

// The note after `index` in the list (by start), or nullptr.
const TimedEvent* NextNote(const std::vector<TimedEvent>& events, size_t index) {
    for (size_t k = index + 1; k < events.size(); ++k) {
        if (IsSoundingNote(events[k].event) && events[k].time > events[index].time) return &events[k];
    }
    return nullptr;
}

// A non-chord tone repeated from the previous chord, where it was a chord tone, that steps
// down to a chord tone within two beats.
bool IsResolvingSuspension(const CChordTimeline& chords, int span, const std::vector<TimedEvent>& events, size_t index) {
    const CMidiEvent& note = events[index].event;
    if (span < 1 || !IsChordTone(chords.Span(span - 1), note.data1)) return false;
    const TimedEvent* previous = nullptr;
    for (size_t k = index; k-- > 0;) {
        if (IsSoundingNote(events[k].event) && events[k].time < events[index].time) {
            previous = &events[k];
            break;
        }
    }
    // Prepared: the same pitch sounded under the chord before.
    if (previous == nullptr || previous->event.data1 != note.data1 || chords.IndexAt(previous->time) != span - 1) {
        return false;
    }
    const TimedEvent* next = NextNote(events, index);
    if (next == nullptr || next->time - events[index].time > 192 || chords.IndexAt(next->time) != span) return false;
    const int step = note.data1 - next->event.data1;
    return (step == 1 || step == 2) && IsChordTone(chords.Span(span), next->event.data1);
}

// Two voices on one pitch struck together, or a strum that reaches the same pitch twice a
// few ticks apart: one note is enough, held as long as the longer.
void MergeRestrikes(std::vector<TimedEvent>& events) {
    constexpr int64_t kSameStrike = 4;
    std::vector<size_t> notes;
    for (size_t k = 0; k < events.size(); ++k) {
        if (IsSoundingNote(events[k].event)) notes.push_back(k);
    }
    std::stable_sort(notes.begin(), notes.end(), [&](size_t a, size_t b) {
        const CMidiEvent& x = events[a].event;
        const CMidiEvent& y = events[b].event;
        if (x.data1 != y.data1) return x.data1 < y.data1;
        return events[a].time < events[b].time;
    });
    constexpr size_t kNone = SIZE_MAX;
    size_t kept = kNone;  // the note a restrike merges into
    for (const size_t k : notes) {
        TimedEvent& timed = events[k];
        if (kept != kNone) {
            TimedEvent& first = events[kept];
            if (first.event.data1 == timed.event.data1 && timed.time - first.time <= kSameStrike) {
                const int64_t end = std::max(first.time + first.event.duration, timed.time + timed.event.duration);
                first.event.duration = static_cast<int32_t>(end - first.time);
                timed.event.kind = EventKind::Deleted;
                continue;
            }
        }
        kept = k;
    }
}

void FollowOnChannel(const EngineState& state, const CChordTimeline& chords, const ChannelRules& rules,
                     CMidiTrack& track) {
    std::vector<TimedEvent> events = UnpackTrack(track);
    // Pitches struck under each chord as they will sound; the notes come in time order, so
    // the previous chord's are complete when a chord's first note is looked at.
    std::vector<std::set<int>> struck(static_cast<size_t>(chords.Count()));
    const auto nearest = [&](const ChordSpan& span, int pitch) {
        if (rules.bassLine && span.bass != 0) return NearestWithPitchClass(pitch, span.bass);
        return NearestChordToneOf(span, pitch);
    };

    const size_t original = events.size();
    for (size_t i = 0; i < events.size(); ++i) {
        if (!IsSoundingNote(events[i].event)) continue;
        const int64_t start = events[i].time;
        const int span = chords.IndexAt(start);
        if (span < 0) continue;
        const ChordSpan& chord = chords.Span(span);
        CMidiEvent& note = events[i].event;
        if (i < original) {
            // Rules on the note as written.
            const bool ostinatoTop = ((note.data1 % 12) + 12) % 12 == kOstinatoTopPitchClass;
            note.data1 = std::clamp(note.data1 + rules.ostinatoShift, 0, 127);
            if (rules.ostinatoOnChords && HasChord(chord) && chord.bass != 0) {
                // As a bass player takes a riff through the changes: the top on the chord's
                // bass note, the step below it on the nearest chord tone under that.
                const int top = NearestWithPitchClass(note.data1, chord.bass);
                const int below = NearestChordTone(chord, top - 1, -1);
                note.data1 = ostinatoTop || below == 0 ? top : below;
            }
            if (rules.pedalPitchClass >= 0) note.data1 = NearestWithPitchClass(note.data1, rules.pedalPitchClass);
            if (HasChord(chord)) {
                if (rules.pedalToRoots && chord.bass != 0) note.data1 = NearestWithPitchClass(note.data1, chord.bass);
                if (rules.fixedNoteToRoot) note.data1 = NearestWithPitchClass(note.data1, chord.root);
                const bool repeated = span > 0 && struck[static_cast<size_t>(span) - 1].contains(note.data1);
                const bool counted = rules.counterLine && (note.duration >= 90 || IsStrongBeat(state, start));
                // A chord part's colour: heard as harmony, or reached by a leap, and not the
                // next chord come early. Graces are ornaments and keep their pitch.
                const bool colour = rules.chordPart && note.duration >= kGraceTicks &&
                                    (HeardAsHarmony(start, note.duration) ||
                                     !IsPassingOrNeighbour(chords, events, i, original)) &&
                                    !AnticipatesNextChord(chords, span, start, note.data1);
                if ((rules.follows && repeated) || counted || colour) {
                    if (!IsChordTone(chord, note.data1) && !IsResolvingSuspension(chords, span, events, i)) {
                        note.data1 = nearest(chord, note.data1);
                    }
                }
            }
            struck[static_cast<size_t>(span)].insert(note.data1);
        }
        if (!rules.follows) continue;
        // Held into the next chord: cut at the change, and struck again on a tone of the
        // new chord when it is not one already.
        const int64_t end = start + note.duration;
        int later = span + 1;
        while (later < chords.Count() && chords.Start(later) < end &&
               (!HasChord(chords.Span(later)) || IsChordTone(chords.Span(later), note.data1))) {
            ++later;
        }
        if (later >= chords.Count() || chords.Start(later) >= end) continue;
        const int64_t change = chords.Start(later);
        note.duration = static_cast<int32_t>(change - start);
        if (end - change < kShortestRestrike) continue;
        CMidiEvent restruck = note;
        restruck.data1 = nearest(chords.Span(later), note.data1);
        restruck.duration = static_cast<int32_t>(end - change);
        struck[static_cast<size_t>(later)].insert(restruck.data1);
        events.push_back({change, std::move(restruck)});
    }

    MergeRestrikes(events);
    RepackTrack(track, events);
}

// The lead's notes that are tones of their chord: the ones a listener follows.
struct LeadTone {
    int64_t start;
    int64_t end;
    int pitch;
};

std::vector<LeadTone> LeadChordTones(const CChordTimeline& chords, const std::vector<ChannelTrack>& tracks) {
    std::vector<LeadTone> tones;
    for (const ChannelTrack& entry : tracks) {
        if (!IsLeadChannel(entry.channel)) continue;
        for (const TimedEvent& timed : UnpackTrack(entry.track)) {
            if (!IsSoundingNote(timed.event)) continue;
            const int span = chords.IndexAt(timed.time);
            if (span < 0 || !HasChord(chords.Span(span))) continue;
            if (NearestChordToneOf(chords.Span(span), timed.event.data1) != timed.event.data1) continue;
            tones.push_back({timed.time, timed.time + timed.event.duration, timed.event.data1});
        }
    }
    std::sort(tones.begin(), tones.end(), [](const LeadTone& a, const LeadTone& b) { return a.start < b.start; });
    return tones;
}

bool Rubs(int a, int b) {
    const int interval = std::abs(a - b) % 12;
    return interval == 1 || interval == 11;
}

// A passing or colour note of the accompaniment that rubs a semitone (or a major seventh)
// against a chord tone the lead sounds at the same time moves to the nearest tone of its
// chord: against the lead's own chord tone it is heard as a wrong note.
void KeepOffTheLead(const CChordTimeline& chords, const std::vector<LeadTone>& lead, CMidiTrack& track) {
    std::vector<TimedEvent> events = UnpackTrack(track);
    int64_t longestLead = 0;
    for (const LeadTone& tone : lead) longestLead = std::max(longestLead, tone.end - tone.start);
    bool moved = false;
    for (TimedEvent& timed : events) {
        CMidiEvent& note = timed.event;
        if (!IsSoundingNote(note)) continue;
        const int span = chords.IndexAt(timed.time);
        if (span < 0 || !HasChord(chords.Span(span))) continue;
        const int tone = NearestChordToneOf(chords.Span(span), note.data1);
        if (tone == note.data1) continue;
        const int64_t end = timed.time + note.duration;
        bool rubs = false;
        // Only the lead's notes that can still sound at the onset are looked at.
        auto held = std::lower_bound(lead.begin(), lead.end(), timed.time - longestLead,
                                     [](const LeadTone& other, int64_t tick) { return other.start < tick; });
        for (; held != lead.end() && held->start < end; ++held) {
            if (held->end > timed.time && Rubs(note.data1, held->pitch)) {
                rubs = true;
                break;
            }
        }
        if (!rubs) continue;
        note.data1 = tone;
        moved = true;
    }
    if (!moved) return;
    RepackTrack(track, events);
    TrimRepeatedPitches(track);
}

// A note that pushes: struck under a chord, sounding on to the change (or to within a
// sixteenth of it, a pickup), a tone of the chord to come and not of the one it is struck
// under.
struct Push {
    int channel;
    int64_t start;
    int64_t change;
    int pitch;
};

void CollectPushes(const CChordTimeline& chords, const ChannelTrack& part, std::vector<Push>& pushes) {
    for (const TimedEvent& timed : UnpackTrack(part.track)) {
        const CMidiEvent& note = timed.event;
        if (!IsSoundingNote(note) || note.duration < kGraceTicks) continue;
        const int span = chords.IndexAt(timed.time);
        if (span < 0 || span + 1 >= chords.Count() || !HasChord(chords.Span(span))) continue;
        const int64_t change = chords.Start(span + 1);
        if (timed.time + note.duration < change - kSixteenth || IsChordTone(chords.Span(span), note.data1)) continue;
        if (!HasChord(chords.Span(span + 1)) || !IsChordTone(chords.Span(span + 1), note.data1)) continue;
        pushes.push_back({part.channel, timed.time, change, note.data1});
    }
}

// The band pushes together: a chord part's voice that would rub a semitone against
// another part pushing into the next chord (the bass a beat early, a pickup on the next
// root) leaves room for it, ending where the push starts, or waiting for the change when
// struck under the push.
void LeaveRoomForPushes(const std::vector<Push>& pushes, int channel, CMidiTrack& track) {
    if (pushes.empty()) return;
    std::vector<TimedEvent> events = UnpackTrack(track);
    bool changed = false;
    for (TimedEvent& timed : events) {
        CMidiEvent& note = timed.event;
        if (!IsSoundingNote(note)) continue;
        const int64_t end = timed.time + note.duration;
        // Pushes come in the order of their changes; the first whose change is after the
        // note's start, and on while a push could still start before the note ends.
        auto push = std::lower_bound(pushes.begin(), pushes.end(), timed.time,
                                     [](const Push& p, int64_t tick) { return p.change <= tick; });
        for (; push != pushes.end() && push->change - kTicksPerQuarter * 8 < end; ++push) {
            if (push->channel == channel || push->start >= end || !Rubs(note.data1, push->pitch)) continue;
            changed = true;
            if (push->start - timed.time >= kSixteenth) {
                note.duration = static_cast<int32_t>(push->start - timed.time);
            } else if (end - push->change >= kSixteenth) {
                note.duration = static_cast<int32_t>(end - push->change);
                timed.time = push->change;
            } else {
                note.kind = EventKind::Deleted;
            }
            break;
        }
    }
    if (!changed) return;
    RepackTrack(track, events);
    TrimRepeatedPitches(track);
}

}  // namespace

void ApplyFollowChords(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions&) {
    if (state.spans.empty()) return;
    const CChordTimeline chords(state);
    // First off the lead's chord tones, then the held and repeated pitches onto each new
    // chord (a note moved off the lead may be one of those).
    const std::vector<LeadTone> lead = LeadChordTones(chords, tracks);
    for (ChannelTrack& entry : tracks) {
        if (lead.empty() || !IsPartChannel(entry.channel) || IsLeadChannel(entry.channel) || entry.channel == kDrumChannel) {
            continue;
        }
        // The ostinato is known by its written pitches and is put on the chords below.
        if (RulesFor(state, entry.channel).ostinatoOnChords) continue;
        const int program = ProgramOfTrack(entry.track);
        if (program < 0 || !IsUnpitchedProgram(program)) KeepOffTheLead(chords, lead, entry.track);
    }
    for (ChannelTrack& entry : tracks) {
        const ChannelRules rules = RulesFor(state, entry.channel);
        if (!rules.follows && rules.pedalPitchClass < 0 && rules.ostinatoShift == 0 && !rules.counterLine) continue;
        FollowOnChannel(state, chords, rules, entry.track);
    }
    std::vector<Push> pushes;
    for (const ChannelTrack& entry : tracks) {
        if (entry.channel == kBassChannel || RulesFor(state, entry.channel).chordPart) CollectPushes(chords, entry, pushes);
    }
    std::stable_sort(pushes.begin(), pushes.end(), [](const Push& a, const Push& b) { return a.change < b.change; });
    for (ChannelTrack& entry : tracks) {
        if (RulesFor(state, entry.channel).chordPart) LeaveRoomForPushes(pushes, entry.channel, entry.track);
    }
}

}  // namespace tonkura
