#include "engine/expression/MelodyLeads.h"

#include <algorithm>
#include <cmath>

#include "engine/expression/HarmonyTools.h"
#include "engine/expression/PartTools.h"

namespace tonkura {
namespace {

// How much the band as a whole stays under the lead, and how far under it a part may
// fall before it is lost, in decibels of the model below.
constexpr double kBandUnderLead = 4.0;
constexpr double kQuietestPart = 16.0;
constexpr int kLeadVelocity = 100;
constexpr int kLoudestVelocity = 120;

// Loudness at the same velocity and volume, in decibels against a piano, by General MIDI
// family of eight programs: a sustained or bowed or blown tone holds its level, a plucked
// or struck one dies away inside a beat.
constexpr double kFamilyLoudness[16] = {
    -2.0,  // pianos
    -7.0,  // chromatic percussion
    1.0,   // organs
    -3.0,  // guitars
    0.0,   // basses
    0.0,   // strings
    1.0,   // ensembles
    2.0,   // brass
    1.0,   // reeds
    -2.0,  // pipes
    2.0,   // synth leads
    0.0,   // synth pads
    -2.0,  // synth effects
    -4.0,  // ethnic
    -6.0,  // percussive
    -4.0,  // sound effects
};

double ProgramLoudness(int program) {
    if (program < 0 || program > 127) return 0.0;
    switch (program) {
        case 29:
        case 30: return 2.0;    // overdriven and distorted guitars
        case 109:
        case 111: return 1.0;   // bagpipe, shanai
        case 110: return -1.0;  // fiddle
        case 13: return -13.0;  // xylophone: a dry click of a note
        case 14: return 0.0;    // tubular bells ring on
        case 113: return 6.0;   // agogo: a bell that cuts through everything
        default: return kFamilyLoudness[program / 8];
    }
}

// Families whose notes fade: a long note counts only for its first half beat.
bool Fades(int program) {
    const int family = program / 8;
    return family == 0 || family == 1 || family == 3 || family == 13 || family == 14 || program == 45 || program == 46 ||
           program == 47;
}

struct PartLevel {
    ChannelTrack* entry = nullptr;
    CMidiEvent* volume = nullptr;
    int program = -1;
    double typicalVelocity = 0.0;
    double polyphony = 0.0;  // notes sounding at once, on average while the song plays
    bool lead = false;
    bool plays = false;

    [[nodiscard]] double Decibels() const {
        if (!plays || volume == nullptr || volume->value <= 0) return -200.0;
        const double fromVolume = 40.0 * std::log10(volume->value / 127.0);
        const double fromVelocity = 40.0 * std::log10(std::max(typicalVelocity, 1.0) / 127.0);
        const double fromNotes = 10.0 * std::log10(std::max(polyphony, 0.05));
        return fromVolume + fromVelocity + fromNotes + ProgramLoudness(program) + (entry->channel == kDrumChannel ? 2.0 : 0.0);
    }
};

std::vector<int> VelocitiesOf(const CMidiTrack& track) {
    std::vector<int> velocities;
    for (const CMidiEvent& event : track.Events()) {
        if (event.Is(EventKind::Note) && event.velocity > 0) velocities.push_back(event.velocity);
    }
    return velocities;
}

double Median(std::vector<int> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

PartLevel Measure(ChannelTrack& entry, int64_t songTicks) {
    PartLevel level;
    level.entry = &entry;
    level.lead = IsLeadChannel(entry.channel);
    level.program = entry.channel == kDrumChannel ? -1 : ProgramOfTrack(entry.track);
    const bool fades = entry.channel == kDrumChannel || Fades(level.program);
    int64_t sounding = 0;
    int64_t leadTicks = 0;
    for (CMidiEvent& event : entry.track.Events()) {
        if (event.Is(EventKind::ControlChange) && event.subKind == 7 && level.volume == nullptr) level.volume = &event;
        if (!event.Is(EventKind::Note) || event.velocity <= 0) continue;
        level.plays = true;
        sounding += fades ? std::min(event.duration, 48) : event.duration;
        leadTicks += event.duration;
    }
    level.typicalVelocity = Median(VelocitiesOf(entry.track));
    // A lead is heard while it plays; the band over the whole song.
    const int64_t span = level.lead ? leadTicks : songTicks;
    level.polyphony = span > 0 ? static_cast<double>(sounding) / static_cast<double>(span) : 0.0;
    return level;
}

void ScaleVelocities(CMidiTrack& track, double factor) {
    for (CMidiEvent& event : track.Events()) {
        if (event.Is(EventKind::Note) && event.velocity > 0) {
            event.velocity = std::clamp(static_cast<int>(std::lround(event.velocity * factor)), 1, kLoudestVelocity);
        }
    }
}

void SetVolume(PartLevel& part, double decibels) {
    const double value = part.volume->value * std::pow(10.0, decibels / 40.0);
    part.volume->value = std::clamp(static_cast<int>(std::lround(value)), 1, 127);
}

// The figures end a plain note three ticks before its written end; a lead holds a note of
// a beat or more to the end (one tick short, so a repeated pitch is struck again), since a
// listener hears the gap as a note cut short.
constexpr int kFigureGap = 3;
constexpr int kBeatTicks = 96;

void SustainLongNotes(CMidiTrack& track) {
    const std::vector<int64_t> times = track.AbsoluteTimes();
    for (int32_t i = 0; i < track.count(); ++i) {
        CMidiEvent& event = track[i];
        if (!event.Is(EventKind::Note) || event.velocity <= 0 || event.duration + kFigureGap < kBeatTicks) continue;
        if (!OnAnyGrid(times[static_cast<size_t>(i)] + event.duration + kFigureGap)) continue;
        event.duration += kFigureGap - 1;
    }
    TrimRepeatedPitches(track);
}

// Struck leads whose sound dies inside a beat (marimba, xylophone, dulcimer, banjo, koto,
// shamisen) roll a note of a half or more, as their players do: struck again each
// sixteenth, the first stroke firmest, so the note is heard for its whole length.
constexpr int kRollFrom = 192;
constexpr int kRollStroke = 24;

bool RollsLongNotes(int program) {
    return program == 9 || program == 10 || program == 12 || program == 13 || program == 15 ||
           (program >= 105 && program <= 108);
}

void RollLongNotes(CMidiTrack& track) {
    std::vector<TimedEvent> events = UnpackTrack(track);
    std::vector<TimedEvent> strokes;
    for (TimedEvent& timed : events) {
        CMidiEvent& note = timed.event;
        if (!IsSoundingNote(note) || note.duration < kRollFrom) continue;
        const int64_t end = timed.time + note.duration;
        for (int64_t at = timed.time + kRollStroke; at + kRollStroke / 2 < end; at += kRollStroke) {
            CMidiEvent stroke = note;
            stroke.velocity = std::max(1, note.velocity * (strokes.size() % 2 == 0 ? 70 : 80) / 100);
            // The last stroke rings to the note's end.
            const bool last = at + kRollStroke + kRollStroke / 2 >= end;
            stroke.duration = static_cast<int32_t>(last ? end - at : kRollStroke - 1);
            strokes.push_back({at, stroke});
        }
        note.duration = kRollStroke - 1;
    }
    if (strokes.empty()) return;
    if (events.size() + strokes.size() + 8 > static_cast<size_t>(track.Room())) return;
    events.insert(events.end(), strokes.begin(), strokes.end());
    RepackTrack(track, events);
}

}  // namespace

void ApplyMelodyLeads(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions&) {
    int64_t songTicks = 0;
    for (const ChordEntry& entry : state.chordList) songTicks += entry.length;
    if (songTicks <= 0) return;

    for (ChannelTrack& entry : tracks) {
        if (!IsLeadChannel(entry.channel)) continue;
        SustainLongNotes(entry.track);
        if (RollsLongNotes(ProgramOfTrack(entry.track))) RollLongNotes(entry.track);
    }

    std::vector<PartLevel> parts;
    for (ChannelTrack& entry : tracks) {
        if (!IsPartChannel(entry.channel)) continue;
        PartLevel level = Measure(entry, songTicks);
        if (level.plays && level.volume != nullptr && level.volume->value > 0) parts.push_back(level);
    }

    // The lead plays out: its notes around a firm velocity, its channel at full volume.
    double leadDecibels = 200.0;
    for (PartLevel& part : parts) {
        if (!part.lead) continue;
        ScaleVelocities(part.entry->track, kLeadVelocity / std::max(part.typicalVelocity, 1.0));
        part.typicalVelocity = Median(VelocitiesOf(part.entry->track));
        part.volume->value = 127;
        leadDecibels = std::min(leadDecibels, part.Decibels());
    }
    if (leadDecibels > 100.0) return;

    // No part lost under the lead: a quiet one comes up by its volume, then its velocities.
    for (PartLevel& part : parts) {
        if (part.lead) continue;
        const double missing = leadDecibels - kQuietestPart - part.Decibels();
        if (missing <= 0) continue;
        SetVolume(part, missing);
        const double still = leadDecibels - kQuietestPart - part.Decibels();
        if (still > 0) {
            ScaleVelocities(part.entry->track, std::pow(10.0, still / 40.0));
            part.typicalVelocity = Median(VelocitiesOf(part.entry->track));
        }
    }

    // The band together stays under the lead: the parts loud enough to cover it give way,
    // together, so the band keeps its own balance.
    for (int round = 0; round < 4; ++round) {
        double band = 0.0;
        for (const PartLevel& part : parts) {
            if (!part.lead) band += std::pow(10.0, part.Decibels() / 10.0);
        }
        if (band <= 0.0) break;
        const double over = 10.0 * std::log10(band) - (leadDecibels - kBandUnderLead);
        if (over <= 0.1) break;
        for (PartLevel& part : parts) {
            if (part.lead || part.Decibels() < leadDecibels - kQuietestPart + 3.0) continue;
            SetVolume(part, -over);
        }
    }
}

}  // namespace tonkura
