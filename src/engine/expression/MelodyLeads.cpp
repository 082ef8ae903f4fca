#include "engine/expression/MelodyLeads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/JobMemory.h"
#include "engine/EngineState.h"
#include "engine/expression/HarmonyTools.h"
#include "engine/expression/InstrumentLoudness.h"
#include "engine/expression/PartTools.h"

namespace tonkura {
namespace {

// How much the band as a whole stays under the lead's usual level, and how far under it a
// part may fall before it is lost, in decibels of the model below.
constexpr double kBandUnderLead = 4.0;
constexpr double kQuietestPart = 16.0;
// Giving way to the lead, a part may go down to this far under it, short of being lost.
constexpr double kGivingWayPart = 19.0;
// A listener loses the lead in a frame where the band is this much louder; it may happen in
// this share of the lead's frames at most, with a margin for the model's error.
constexpr double kBuriedDb = 6.0;
constexpr double kBuriedShare = 0.05;
constexpr double kBuriedMargin = 2.0;
// The loudest tenth of a second of the mix, in dB of full scale.
constexpr double kLoudestFrameDbfs = -18.0;
constexpr int kLeadVelocity = 100;
constexpr int kLoudestVelocity = 120;
// The velocity and the channel volume the soundfonts were measured at.
constexpr double kMeasuredVelocity = 100.0;
constexpr double kMeasuredVolume = 100.0;
// The middles of the measured spans: the strike's first quarter second, the hold from
// 0.5 to 1 s, the late hold from 1.5 to 2 s.
constexpr double kStrikeMiddle = 0.125;
constexpr double kHoldMiddle = 0.75;
constexpr double kLateMiddle = 1.75;
constexpr double kDeepestFadeDb = 40.0;

double VelocityDecibels(int velocity) { return 40.0 * std::log10(std::max(velocity, 1) / kMeasuredVelocity); }

// A note's level over its life: from its measured strike through its hold to its late
// hold, a fading tone fading on past it at the last rate, a swelling one staying there.
struct NoteCurve {
    double strikeDb;
    double holdDb;
    double lateDb;
    [[nodiscard]] double At(double seconds) const {
        double level = 0.0;
        if (seconds <= kStrikeMiddle) {
            level = strikeDb;
        } else if (seconds <= kHoldMiddle) {
            level = strikeDb + (holdDb - strikeDb) * (seconds - kStrikeMiddle) / (kHoldMiddle - kStrikeMiddle);
        } else {
            const double slope = (lateDb - holdDb) / (kLateMiddle - kHoldMiddle);
            level = seconds <= kLateMiddle || slope < 0.0 ? holdDb + slope * (seconds - kHoldMiddle) : lateDb;
        }
        return std::max(strikeDb - kDeepestFadeDb, level);
    }
};

// The model hears a part as a listener's meter does: its power in frames of a tenth of a
// second, and the frames in which one of its notes is held.
constexpr double kFrameSeconds = 0.1;
// Quieter than this (in dB against the piano's strike) is silence.
constexpr double kSilentDb = -60.0;
// A drum or a woodblock sounds its strike whatever its written length, and fades while
// its note is held (a drum by this much at the hold and again at the late hold).
constexpr double kStrokeSeconds = kStrikeSeconds;
constexpr double kDrumFadeDb = 20.0;

// In the job's arena: the frames are measured again as the parts change, and a next
// arrangement finds the memory already there.
struct PartFrames {
    JobVector<double> power;  // at the measured channel volume, against the piano's strike
    JobVector<char> held;
};

double DecibelsOf(double power) { return power > 0.0 ? 10.0 * std::log10(power) : -200.0; }

double MedianOf(JobVector<double> values) {
    if (values.empty()) return -200.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct PartLevel {
    ChannelTrack* entry = nullptr;
    CMidiEvent* volume = nullptr;
    int program = -1;
    double typicalVelocity = 0.0;
    bool lead = false;
    bool plays = false;
    // A soundfont each; the level the median over its held frames that sound, at the
    // measured volume.
    std::array<PartFrames, kLoudnessSoundfonts> frames;
    std::array<double, kLoudnessSoundfonts> heardDb{};

    [[nodiscard]] double VolumeDecibels() const {
        if (volume == nullptr || volume->value <= 0) return -200.0;
        return 40.0 * std::log10(volume->value / kMeasuredVolume);
    }
    [[nodiscard]] double Gain() const { return std::pow(10.0, VolumeDecibels() / 10.0); }
    // The usual level while the part plays.
    [[nodiscard]] double Decibels(size_t soundfont) const {
        return plays ? VolumeDecibels() + heardDb[soundfont] : -200.0;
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

struct SongClock {
    double secondsPerTick;
    size_t frames;
};

// The part as the soundfonts sound it: each note from its measured strike towards its
// hold, to its written end; a drum note (and an unpitched program's) for its stroke.
// Both soundfonts in one pass: a note's frames, and how much of each it covers, are the
// same in both; only its levels differ.
std::array<PartFrames, kLoudnessSoundfonts> FramesOf(const ChannelTrack& entry, int program, const SongClock& clock) {
    std::array<PartFrames, kLoudnessSoundfonts> frames;
    std::array<Loudness, kLoudnessSoundfonts> loudness;
    const bool drums = entry.channel == kDrumChannel;
    const bool strokes = drums || (program >= 0 && IsUnpitchedProgram(program));
    for (size_t s = 0; s < kLoudnessSoundfonts; ++s) {
        frames[s] = PartFrames{JobVector<double>(clock.frames, 0.0), JobVector<char>(clock.frames, 0)};
        loudness[s] = ProgramLoudness(program, s, IsLeadChannel(entry.channel) ? SoundRegister::Melody : SoundRegister::Middle);
    }
    const std::vector<int64_t> times = entry.track.AbsoluteTimes();
    const auto frameCount = static_cast<int64_t>(clock.frames);
    // A note's level stays the same over its strike and at its floor: its power is taken
    // again only when the level changes.
    std::array<double, kLoudnessSoundfonts> lastLevel;
    lastLevel.fill(std::numeric_limits<double>::quiet_NaN());
    std::array<double, kLoudnessSoundfonts> lastPower{};
    std::array<NoteCurve, kLoudnessSoundfonts> curves{};
    for (int32_t i = 0; i < entry.track.count(); ++i) {
        const CMidiEvent& event = entry.track[i];
        if (!IsSoundingNote(event)) continue;
        const double start = static_cast<double>(times[static_cast<size_t>(i)]) * clock.secondsPerTick;
        const double end = start + event.duration * clock.secondsPerTick;
        const double velocity = VelocityDecibels(event.velocity);
        for (size_t s = 0; s < kLoudnessSoundfonts; ++s) {
            const double drum = drums ? DrumNoteLoudness(event.data1, s) + velocity : 0.0;
            curves[s] = drums ? NoteCurve{drum, drum - kDrumFadeDb, drum - 2 * kDrumFadeDb}
                              : NoteCurve{loudness[s].strikeDb + velocity, loudness[s].holdDb + velocity,
                                          loudness[s].lateDb + velocity};
        }
        const double sounds = strokes ? std::max(end, start + kStrokeSeconds) : end;
        const int64_t first = std::clamp<int64_t>(static_cast<int64_t>(start / kFrameSeconds), 0, frameCount);
        const int64_t last = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(std::max(sounds, end) / kFrameSeconds)), 0, frameCount);
        for (int64_t f = first; f < last; ++f) {
            const auto frame = static_cast<size_t>(f);
            const double from = static_cast<double>(f) * kFrameSeconds;
            const double middle = from + kFrameSeconds / 2;
            if (middle >= start && middle < end) {
                for (PartFrames& each : frames) each.held[frame] = 1;
            }
            const double overlap = std::min(from + kFrameSeconds, sounds) - std::max(from, start);
            if (overlap <= 0.0) continue;
            const double at = std::max(0.0, (std::max(from, start) + std::min(from + kFrameSeconds, sounds)) / 2 - start);
            for (size_t s = 0; s < kLoudnessSoundfonts; ++s) {
                if (const double level = curves[s].At(at); level != lastLevel[s]) {
                    lastLevel[s] = level;
                    lastPower[s] = std::pow(10.0, level / 10.0);
                }
                frames[s].power[frame] += lastPower[s] * overlap / kFrameSeconds;
            }
        }
    }
    return frames;
}

// Whether a frame of this power is louder than silence (DecibelsOf(power) > kSilentDb),
// with the logarithm taken only right at the edge.
bool Sounds(double power) {
    constexpr double kSilentPower = 1e-6;
    if (power >= kSilentPower * (1 + 1e-7)) return true;
    if (power <= kSilentPower * (1 - 1e-7)) return false;
    return DecibelsOf(power) > kSilentDb;
}

// The median level of the held frames that sound. The middle is found among the powers:
// above silence the level rises with the power, so the middle power's level is the middle
// level, and one logarithm is taken instead of one a frame.
double HeardDecibels(const PartFrames& frames) {
    JobVector<double> heard;
    for (size_t f = 0; f < frames.power.size(); ++f) {
        if (frames.held[f] && Sounds(frames.power[f])) heard.push_back(frames.power[f]);
    }
    if (heard.empty()) return MedianOf({});
    return DecibelsOf(MedianOf(std::move(heard)));
}

PartLevel Measure(ChannelTrack& entry, const SongClock& clock) {
    PartLevel level;
    level.entry = &entry;
    level.lead = IsLeadChannel(entry.channel);
    level.program = entry.channel == kDrumChannel ? -1 : ProgramOfTrack(entry.track);
    for (CMidiEvent& event : entry.track.Events()) {
        if (event.Is(EventKind::ControlChange) && event.subKind == 7 && level.volume == nullptr) level.volume = &event;
        if (IsSoundingNote(event)) level.plays = true;
    }
    level.typicalVelocity = Median(VelocitiesOf(entry.track));
    level.frames = FramesOf(entry, level.program, clock);
    for (size_t s = 0; s < kLoudnessSoundfonts; ++s) level.heardDb[s] = HeardDecibels(level.frames[s]);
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

// Other struck and plucked leads (a piano, a guitar) strike a long note again, softer, once
// it has faded this far by the rate measured for the program, on the beat: the held tone
// then stays over the band instead of dying under it.
constexpr double kRestrikeAfterDb = 15.0;
constexpr int kRestrikePercent = 85;

// Beats between strokes of a held note, or 0 for a program that holds its tone: the time
// it takes to fade by kRestrikeAfterDb in the soundfont where it fades soonest.
int RestrikeBeats(int program, double secondsPerBeat) {
    constexpr double kLongestLook = 4.0;
    double seconds = kLongestLook;
    for (size_t s = 0; s < kLoudnessSoundfonts; ++s) {
        const Loudness loudness = ProgramLoudness(program, s, SoundRegister::Melody);
        const NoteCurve curve{loudness.strikeDb, loudness.holdDb, loudness.lateDb};
        for (double at = 0.0; at < seconds; at += 0.05) {
            if (curve.At(at) <= loudness.strikeDb - kRestrikeAfterDb) seconds = at;
        }
    }
    if (seconds >= kLongestLook) return 0;
    const double beats = seconds / secondsPerBeat;
    return beats < 1.5 ? 1 : beats < 3.0 ? 2 : 4;
}

void RestrikeLongNotes(CMidiTrack& track, int beats) {
    const int64_t every = static_cast<int64_t>(beats) * kBeatTicks;
    std::vector<TimedEvent> events = UnpackTrack(track);
    std::vector<TimedEvent> strokes;
    for (TimedEvent& timed : events) {
        CMidiEvent& note = timed.event;
        if (!IsSoundingNote(note) || note.duration < every + kBeatTicks / 2) continue;
        const int64_t end = timed.time + note.duration;
        for (int64_t at = timed.time + every; at + kBeatTicks / 2 <= end; at += every) {
            CMidiEvent stroke = note;
            stroke.velocity = std::max(1, note.velocity * kRestrikePercent / 100);
            const bool last = at + every + kBeatTicks / 2 > end;
            stroke.duration = static_cast<int32_t>(last ? end - at : every - 1);
            strokes.push_back({at, stroke});
        }
        note.duration = static_cast<int32_t>(every - 1);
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

    const int32_t microsecondsPerQuarter =
        state.style.microsecondsPerQuarter > 0 ? state.style.microsecondsPerQuarter : 500000;
    const double secondsPerTick = microsecondsPerQuarter / 1e6 / kTicksPerQuarter;
    for (ChannelTrack& entry : tracks) {
        if (!IsLeadChannel(entry.channel)) continue;
        SustainLongNotes(entry.track);
        const int program = ProgramOfTrack(entry.track);
        if (RollsLongNotes(program)) {
            RollLongNotes(entry.track);
        } else if (const int beats = RestrikeBeats(program, secondsPerTick * kBeatTicks); beats > 0) {
            RestrikeLongNotes(entry.track, beats);
        }
    }

    int64_t lastTick = songTicks;
    for (const ChannelTrack& entry : tracks) {
        const std::vector<int64_t> times = entry.track.AbsoluteTimes();
        for (int32_t i = 0; i < entry.track.count(); ++i) {
            if (IsSoundingNote(entry.track[i])) lastTick = std::max(lastTick, times[static_cast<size_t>(i)] + entry.track[i].duration);
        }
    }
    const SongClock clock{secondsPerTick, static_cast<size_t>(static_cast<double>(lastTick) * secondsPerTick / kFrameSeconds) + 2};
    std::vector<PartLevel> parts;
    for (ChannelTrack& entry : tracks) {
        if (!IsPartChannel(entry.channel)) continue;
        PartLevel level = Measure(entry, clock);
        if (level.plays && level.volume != nullptr && level.volume->value > 0) parts.push_back(std::move(level));
    }

    // The lead plays out: its notes around a firm velocity, its channel at full volume.
    std::array<double, kLoudnessSoundfonts> leadDecibels;
    leadDecibels.fill(200.0);
    for (PartLevel& part : parts) {
        if (!part.lead) continue;
        ScaleVelocities(part.entry->track, kLeadVelocity / std::max(part.typicalVelocity, 1.0));
        part.volume->value = 127;
        part = Measure(*part.entry, clock);
        for (size_t s = 0; s < kLoudnessSoundfonts; ++s) leadDecibels[s] = std::min(leadDecibels[s], part.Decibels(s));
    }
    if (leadDecibels[0] > 100.0) return;
    // How far a part may come down before it is that far under the lead in either soundfont.
    const auto headroom = [&leadDecibels](const PartLevel& part, double under) {
        double room = 200.0;
        for (size_t s = 0; s < kLoudnessSoundfonts; ++s) room = std::min(room, part.Decibels(s) - (leadDecibels[s] - under));
        return room;
    };

    // No part lost under the lead: a quiet one comes up by its volume, then its velocities.
    for (PartLevel& part : parts) {
        if (part.lead) continue;
        const double missing = -headroom(part, kQuietestPart);
        if (missing <= 0) continue;
        SetVolume(part, missing);
        const double still = -headroom(part, kQuietestPart);
        if (still > 0) {
            ScaleVelocities(part.entry->track, std::pow(10.0, still / 40.0));
            part = Measure(*part.entry, clock);
        }
    }

    // The band stays under the lead: under its usual level by a margin, and in nearly every
    // frame in which the lead holds a note (the tail of a held note included), through
    // either soundfont. The parts loud enough to cover it give way together, so the band
    // keeps its own balance, each no further than it can without being lost.
    // The lead's volume stays as it is from here on, so its level in each frame where it
    // holds a note is taken once; only the band's changes from round to round.
    std::array<JobVector<size_t>, kLoudnessSoundfonts> heldFrames;
    std::array<JobVector<double>, kLoudnessSoundfonts> leadFrameDecibels;
    for (size_t s = 0; s < kLoudnessSoundfonts; ++s) {
        JobVector<double> lead(clock.frames, 0.0);
        JobVector<char> held(clock.frames, 0);
        for (const PartLevel& part : parts) {
            if (!part.lead) continue;
            const double gain = part.Gain();
            const PartFrames& frames = part.frames[s];
            for (size_t f = 0; f < clock.frames; ++f) {
                lead[f] += frames.power[f] * gain;
                held[f] = static_cast<char>(held[f] || frames.held[f]);
            }
        }
        for (size_t f = 0; f < clock.frames; ++f) {
            if (!held[f]) continue;
            heldFrames[s].push_back(f);
            leadFrameDecibels[s].push_back(std::max(DecibelsOf(lead[f]), kSilentDb));
        }
    }
    std::vector<double> gains(parts.size());
    JobVector<double> band, differences, bandLevels;
    for (int round = 0; round < 4; ++round) {
        for (size_t p = 0; p < parts.size(); ++p) gains[p] = parts[p].Gain();
        double over = 0.0;
        for (size_t s = 0; s < kLoudnessSoundfonts; ++s) {
            const JobVector<size_t>& held = heldFrames[s];
            if (held.empty()) continue;
            band.assign(held.size(), 0.0);
            for (size_t p = 0; p < parts.size(); ++p) {
                if (parts[p].lead) continue;
                const JobVector<double>& power = parts[p].frames[s].power;
                for (size_t h = 0; h < held.size(); ++h) band[h] += power[held[h]] * gains[p];
            }
            differences.resize(held.size());
            bandLevels.resize(held.size());
            for (size_t h = 0; h < held.size(); ++h) {
                bandLevels[h] = DecibelsOf(band[h]);
                differences[h] = bandLevels[h] - leadFrameDecibels[s][h];
            }
            const size_t nearlyAllAt = std::min(
                differences.size() - 1, static_cast<size_t>(static_cast<double>(differences.size()) * (1.0 - kBuriedShare)));
            std::nth_element(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(nearlyAllAt),
                             differences.end());
            const double nearlyAll = differences[nearlyAllAt];
            over = std::max({over, nearlyAll - (kBuriedDb - kBuriedMargin),
                             MedianOf(std::move(bandLevels)) - (leadDecibels[s] - kBandUnderLead)});
        }
        if (over <= 0.1) break;
        bool lowered = false;
        for (PartLevel& part : parts) {
            const double room = headroom(part, kGivingWayPart);
            if (part.lead || room < 0.5) continue;
            SetVolume(part, -std::min(over, room));
            lowered = true;
        }
        if (!lowered) break;
    }

    // The mix as loud as a band's recording and no louder: its loudest frame well under full
    // scale, so its peaks stay under it.
    for (size_t p = 0; p < parts.size(); ++p) gains[p] = parts[p].Gain();
    double over = 0.0;
    JobVector<double> mix;
    for (size_t s = 0; s < kLoudnessSoundfonts; ++s) {
        mix.assign(clock.frames, 0.0);
        for (size_t p = 0; p < parts.size(); ++p) {
            const JobVector<double>& power = parts[p].frames[s].power;
            for (size_t f = 0; f < clock.frames; ++f) mix[f] += power[f] * gains[p];
        }
        double loudest = 0.0;
        for (const double frame : mix) loudest = std::max(loudest, frame);
        over = std::max(over, DecibelsOf(loudest) + PianoStrikeDbfs(s) - kLoudestFrameDbfs);
    }
    if (over > 0.0) {
        for (PartLevel& part : parts) SetVolume(part, -over);
    }
}

}  // namespace tonkura
