/*
 * Turns a song and a chosen style into the bytes of a MIDI file, which ComposeSong also writes to
 * disk. Arrange lays the job's settings over a style record, converts the song, loads the
 * knowledge files, prepares sections and markers, and renders. The stages share one EngineState
 * and each builds on what the earlier ones left there, so their order is fixed. Rendering makes
 * one track per sounding channel, corrects tracks against each other, adds expression and lyrics,
 * and serializes last. A stop request is noticed between stages and turns the result into a
 * cancelled failure.
 */
#include "engine/Arrangement.h"

#include <algorithm>
#include <ctime>

#include "chords/ChordTables.h"
#include "common/Files.h"
#include "common/GeneralErrors.h"
#include "common/JobMemory.h"
#include "engine/EngineState.h"
#include "engine/Melody.h"
#include "engine/ScoreList.h"
#include "engine/SongInput.h"
#include "engine/TrackSetup.h"
#include "engine/TrackWriter.h"
#include "engine/accompaniment/Accompaniment.h"
#include "engine/bass/Bass.h"
#include "engine/drums/Drums.h"
#include "engine/expression/ExpressionStage.h"
#include "engine/parts/GeneratedParts.h"
#include "midi/MidiFileWriter.h"
#include "midi/TrackEdits.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura {
namespace {

constexpr int kLowestTempo = 30;
constexpr int kHighestTempo = 210;

// Overwrites parts of the freshly built style record with what the job asks for. Later assignments
// win, so the pattern overrides come last. For the optional instruments and the overrides a
// negative number means that the style's own choice stays.
void ApplyJob(EngineState& state, const ArrangementJob& job, IReportSink& sink) {
    StyleParams& style = state.style;
    style.timeClass = job.song.beatsPerMeasure() == 4 ? 0 : 1;
    style.arrangementMode = 8;
    style.part[1][kCounterMelody] = 0;
    for (const int channel : {1, 2, 3, 4, 5, 7, 8, 9}) style.mixer[static_cast<size_t>(channel)][kMixDoubling] = 0;
    style.instrument[8] = kPartOff;
    style.instrument[1] = job.melodyInstrument;
    int tempo = job.tempo;
    // A missing tempo is reported and replaced before the clamp; clamping alone would silently
    // turn it into the lowest tempo.
    if (tempo <= 0) {
        sink.Deliver(GeneralReport(kGeneTempoConversion));
        tempo = 120;
    }
    tempo = std::clamp(tempo, kLowestTempo, kHighestTempo);
    // The division comes first and drops its fraction, as in TempoFromBpm: 130 gives 461 and then
    // 461000. The clamp above rules out a zero divisor.
    style.microsecondsPerQuarter = (60000 / tempo) * 1000;
    if (job.accompanimentInstrument >= 0) style.instrument[3] = job.accompanimentInstrument;
    if (job.subAccompanimentInstrument >= 0) style.instrument[7] = job.subAccompanimentInstrument;

    // A key outside the table falls back to its first entry instead of indexing past it.
    const int keyIndex = job.song.key() >= 0 && job.song.key() < kKeyCount ? job.song.key() : 0;
    const KeyInfo& key = kKeys[static_cast<size_t>(keyIndex)];
    const bool minor = key.mode == 1;
    SelectKeyFiles(state, minor);
    style.keyMode = minor ? 2 : 1;
    // A minor key is held by the tonic of its relative major, three semitones up: a tonic of 9
    // becomes 0.
    style.keyPitchClass = minor ? (key.tonic + 3) % 12 : key.tonic;
    style.scaleType = 1;
    style.patternVariant = 1;
    style.transposeFlag = 0;

    // The solo channel starts from the melody's mix. This copy has to come before the volume is
    // set below, or it would undo the silence.
    style.mixer[15] = style.mixer[1];
    // MIDI programs end at 127, so a larger number names no instrument: the channel then borrows
    // the melody's instrument at volume 0.
    if (job.soloInstrument >= 128) {
        style.instrument[15] = job.melodyInstrument;
        style.mixer[15][kMixVolume] = 0;
    } else {
        style.instrument[15] = job.soloInstrument;
    }

    const PatternOverrides& o = job.overrides;
    if (o.accompaniment >= 0) style.accompanimentPattern = o.accompaniment;
    if (o.secondAccompaniment >= 0) style.secondAccompanimentPattern = o.secondAccompaniment;
    if (o.bass >= 0) style.bassPattern = o.bass;
    if (o.drums >= 0) style.drumPattern = o.drums;
    if (o.drumSet >= 0) style.instrument[9] = o.drumSet;
}

// Adds one marker for each entry of each section, as long as that entry. The first letter names
// the section and starts again at A after 26; the second is E on the section's last entry. A
// second section of three entries gives BXXX, BXXX, BEXX.
void AppendMarkers(EngineState& state) {
    state.markers.Clear();
    for (size_t s = 0; s < state.sections.size(); ++s) {
        const auto& section = state.sections[s];
        for (size_t j = 0; j < section.size(); ++j) {
            ScoreEvent marker;
            marker.kind = ScoreKind::Section;
            marker.duration = section[j].duration;
            marker.tag = {static_cast<char>('A' + static_cast<int>(s % 26)), j + 1 == section.size() ? 'E' : 'X', 'X', 'X'};
            state.markers.Append(marker);
        }
    }
}

// The pass loop: sections, voicings, melody part and markers; a song far from the style's
// length is prepared again, up to five times, and the last pass is kept.
void PrepareArrangement(EngineState& state) {
    // The song's measures plus 2 are compared with these bounds. A target of 32 gives 30 to 34, so
    // songs of 28 to 32 measures need one pass.
    const int lower = std::max(state.style.targetMeasures - 2, 5);
    const int upper = state.style.targetMeasures + 2;
    int64_t songTicks = 0;
    for (const ChordEntry& entry : state.chordList) songTicks += entry.length;
    // Measured once, before the loop: a song outside the bounds stays outside them and runs passes
    // 0 to 4 unless singlePass ends it sooner.
    const int measures = static_cast<int>(songTicks / state.MeasureTicks());
    for (int pass = 0;; ++pass) {
        state.sections.clear();
        state.melodyPart.Clear();
        state.partA.Clear();
        state.partB.Clear();
        BuildSections(state);
        BuildChordSpans(state);
        // A fresh copy in each pass, so that the closing event below is appended to it once and
        // does not pile up.
        state.melodyPart = state.melodyCopy;
        ScoreEvent end;
        end.kind = ScoreKind::Chord;
        end.duration = 768;
        end.chordCode = MakeChordCode("CMPS");
        state.melodyPart.Append(end);
        AppendMarkers(state);
        if (pass > 3 || state.style.singlePass == 1) break;
        if (lower <= measures + 2 && measures + 2 <= upper) break;
    }
}

// The melody line with the solo line's notes where the melody rests (the two lines share
// their event boundaries).
ScoreList MergedReference(const EngineState& state) {
    ScoreList merged;
    merged.Reserve(state.melodyLine.size());
    for (size_t i = 0; i < state.melodyLine.size(); ++i) {
        ScoreEvent event = state.melodyLine[i];
        // The lines are matched by index, not by time, which holds only while their boundaries
        // agree. Past the end of a shorter solo line the rest stays.
        if (event.IsRest() && i < state.soloLine.size()) event = state.soloLine[i];
        merged.Append(event);
    }
    return merged;
}

struct TimedNote {
    int64_t start;
    int64_t end;
    int pitch;
    int32_t index;
};

// Sums the deltas of all events, notes or not, into absolute times. The index refers to the
// track's present layout and goes stale once the track is compacted.
std::vector<TimedNote> NotesOf(const CMidiTrack& track) {
    std::vector<TimedNote> notes;
    int64_t time = 0;
    for (int32_t i = 0; i < track.count(); ++i) {
        const CMidiEvent& event = track[i];
        time += event.delta;
        if (event.Is(EventKind::Note) && event.velocity > 0) notes.push_back({time, time + event.duration, event.data1, i});
    }
    return notes;
}

// Deletes the notes of `checked` that start while a note of `reference` sounds a
// semitone, a whole tone, a major seventh or a minor ninth away.
void RemoveClashes(const CMidiTrack& reference, CMidiTrack& checked) {
    // Sweeps both note lists in order of start time. The active list holds the reference notes
    // already begun, and those over by the start of the checked note are dropped before comparing.
    const std::vector<TimedNote> references = NotesOf(reference);
    std::vector<TimedNote> active;
    size_t next = 0;
    bool removed = false;
    for (const TimedNote& note : NotesOf(checked)) {
        while (next < references.size() && references[next].start <= note.start) active.push_back(references[next++]);
        // A reference note that ends exactly where the checked note starts no longer counts as
        // sounding.
        std::erase_if(active, [&](const TimedNote& r) { return r.end <= note.start; });
        for (const TimedNote& r : active) {
            const int distance = std::abs(r.pitch - note.pitch);
            // Against a reference of 60, the pitches 61, 62, 71 and 73 clash, as do 59, 58, 49 and
            // 47; the octave 72 stays.
            if (distance == 1 || distance == 2 || distance == 11 || distance == 13) {
                // Only marked here: removing the event at once would shift the indices of the
                // notes still to come.
                checked[note.index].kind = EventKind::Deleted;
                removed = true;
                break;
            }
        }
    }
    if (removed) checked.Compact();
}

// Softens the notes of `softened` that start while a note of `reference` sounds (a gap of
// an eighth of a beat or more in the whole song forgets it).
void SoftenUnder(const std::vector<CMidiTrack*>& all, const CMidiTrack& reference, CMidiTrack& softened) {
    // Merges the events of all tracks into one timeline and walks it with the pitch of the
    // reference note now sounding. Both tracks must be elements of the list itself, since they are
    // recognized by address.
    struct Moment {
        int64_t time;
        int order;  // reference events first at a time; offs before ons
        int kind;   // 0 reference off, 1 reference on, 2 softened on, 3 other
        int pitch;
        int32_t index;
    };
    std::vector<Moment> moments;
    for (const CMidiTrack* track : all) {
        const bool isReference = track == &reference;
        const bool isSoftened = track == &softened;
        int64_t time = 0;
        for (int32_t i = 0; i < track->count(); ++i) {
            const CMidiEvent& event = (*track)[i];
            time += event.delta;
            if (!event.Is(EventKind::Note) || event.velocity <= 0) {
                // Events that are not sounding notes matter only for their time: they keep a gap
                // from opening.
                moments.push_back({time, 3, 3, 0, i});
                continue;
            }
            if (isReference) {
                moments.push_back({time, 1, 1, event.data1, i});
                moments.push_back({time + event.duration, 0, 0, event.data1, i});
            } else {
                moments.push_back({time, isSoftened ? 2 : 3, isSoftened ? 2 : 3, event.data1, i});
            }
        }
    }
    // Stable, so that of several reference notes starting together the last in track order becomes
    // the current one.
    std::stable_sort(moments.begin(), moments.end(), [](const Moment& a, const Moment& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    int current = 0;
    int64_t previous = 0;
    for (const Moment& m : moments) {
        // Measured from the last moment of any track, so a long reference note is also forgotten
        // when nothing else happens for 12 ticks.
        if (m.time - previous >= 12) current = 0;
        previous = m.time;
        if (m.kind == 1) {
            current = m.pitch;
        } else if (m.kind == 0) {
            // Only the end of the current note clears it; an older, overlapping note that ends
            // later leaves the newer one in force.
            if (m.pitch == current) current = 0;
        } else if (m.kind == 2 && current > 0) {
            CMidiEvent& note = softened[m.index];
            // Whole-number arithmetic: a velocity of 100 becomes 83 below the reference pitch, and
            // 80 at or above it.
            note.velocity = note.data1 < current ? note.velocity * 5 / 6 : note.velocity * 4 / 5;
        }
    }
}

// The pointer leads into the vector and is good only while no track is added; Render therefore
// adds all of them before its first call.
CMidiTrack* TrackOf(std::vector<ChannelTrack>& tracks, int channel) {
    for (ChannelTrack& entry : tracks) {
        if (entry.channel == channel) return &entry.track;
    }
    return nullptr;
}

Result<Arrangement> Render(EngineState& state, const ExpressionOptions& expression) {
    StyleParams& style = state.style;
    std::vector<ChannelTrack> tracks;
    tracks.reserve(9);
    // Channel -1 marks the conductor track. The order of these additions is also the order of the
    // tracks in the file.
    tracks.push_back({-1, BuildConductorTrack(state)});
    tracks.push_back({1, RenderPart(state, state.melodyPart, 1)});
    const ScoreList reference = MergedReference(state);
    if (style.instrument[3] != kPartOff) {
        tracks.push_back({3, BuildAccompaniment(state, 3, reference, style.accompanimentPattern)});
    }
    if (style.instrument[7] != kPartOff) {
        tracks.push_back({7, BuildAccompaniment(state, 7, reference, style.secondAccompanimentPattern)});
    }
    if (style.instrument[4] != kPartOff) {
        GeneratePart(state);
        tracks.push_back({4, RenderPart(state, state.partA, 4)});
    }
    if (style.instrument[5] != kPartOff) {
        GenerateSecondPart(state);
        tracks.push_back({5, RenderPart(state, state.partB, 5)});
    }
    if (style.instrument[2] != kPartOff) tracks.push_back({2, BuildBass(state, style.bassPattern)});
    if (style.instrument[9] != kPartOff) tracks.push_back({9, BuildDrums(state, style.drumPattern)});
    tracks.push_back({15, RenderPart(state, state.soloLine, 15)});

    if (style.part[1][kConsonance] == 10) {
        std::vector<std::pair<int, int>> pairs = {{1, 4}};
        // Channel 4 is checked against the melody first, so that channel 7 is then compared only
        // with the notes of channel 4 that remain.
        if (style.secondAccompanimentPattern == 13) pairs.insert(pairs.end(), {{1, 7}, {4, 7}});
        for (const auto& [referenceChannel, checkedChannel] : pairs) {
            const CMidiTrack* referenceTrack = TrackOf(tracks, referenceChannel);
            CMidiTrack* checkedTrack = TrackOf(tracks, checkedChannel);
            if (referenceTrack != nullptr && checkedTrack != nullptr) RemoveClashes(*referenceTrack, *checkedTrack);
        }
    }
    for (const int channel : {3, 7}) {
        const int pattern = channel == 3 ? style.accompanimentPattern : style.secondAccompanimentPattern;
        CMidiTrack* softened = TrackOf(tracks, channel);
        // Softening is for three patterns only, and only while the channel's density is 80 or
        // less.
        if (softened == nullptr || DensityOf(style, channel) > 80 || (pattern != 4 && pattern != 10 && pattern != 31)) {
            continue;
        }
        std::vector<CMidiTrack*> all;
        for (ChannelTrack& entry : tracks) all.push_back(&entry.track);
        // Runs once per reference, so a note under both the melody and the solo is softened twice:
        // 100 can become 80 and then 64.
        for (const int referenceChannel : {1, 15}) {
            if (const CMidiTrack* referenceTrack = TrackOf(tracks, referenceChannel)) {
                SoftenUnder(all, *referenceTrack, *softened);
            }
        }
    }

    // Runs after the corrections, so that it works on the notes that remain and on their softened
    // velocities.
    ApplyExpression(state, tracks, expression);
    if (CMidiTrack* melody = TrackOf(tracks, 1)) AddLyrics(state, *melody);

    // Every bad note is repaired, not only the first one found.
    bool repaired = false;
    for (ChannelTrack& entry : tracks) {
        // Each call that returns true stands for a repair, and the check is repeated until it
        // finds nothing; the guard ties the number of calls to the event count.
        for (int32_t guard = 0; guard <= entry.track.count() && entry.track.CheckNotes(); ++guard) repaired = true;
    }
    if (repaired) state.reporter.Report(engine_error::kNoteCheckFailed);

    // An ordinary vector, not a job table: the bytes leave Arrange after its memory scope has
    // closed.
    std::vector<uint8_t> bytes;
    size_t events = 0;
    for (const ChannelTrack& entry : tracks) events += static_cast<size_t>(entry.track.count());
    bytes.reserve(events * 8 + 256);
    // The header states the number of tracks in advance, so each entry below must write exactly
    // one chunk.
    AppendMidiHeader(bytes, 1, static_cast<int32_t>(tracks.size()), kTicksPerQuarter);
    for (ChannelTrack& entry : tracks) {
        CMidiTrack& track = entry.track;
        if (entry.channel >= 0) {
            AppendNoteTrackChunk(track, bytes);
            continue;
        }
        // The conductor carries the system-exclusive messages: GM System On goes first.
        track.ToEvents();
        track.SysExFirst();
        track.GmOnFirst();
        Status written = track.SerializeTo(bytes);
        if (!written) return written;
    }
    return Arrangement{std::move(bytes), state.seed};
}

// Passes reports on until a stop is requested, asking anew at each one. It holds references, so
// the sink and the token must both outlive it.
class CStoppableSink final : public IReportSink {
public:
    CStoppableSink(IReportSink& sink, const std::stop_token& stop) : sink_(sink), stop_(stop) {}
    void Deliver(const Report& report) override {
        if (!stop_.stop_requested()) sink_.Deliver(report);
    }

private:
    IReportSink& sink_;
    const std::stop_token& stop_;
};

}  // namespace

Result<Arrangement> Arrange(const ArrangementJob& job, const CKnowledgeBase& knowledge, uint32_t seed,
                            IReportSink& sink, const ArrangementHooks& hooks, std::stop_token stop) {
    // First made, last gone: the job's tables live in memory the next job reuses.
    const CJobMemoryScope memory;
    const auto cancelled = [] { return Result<Arrangement>(Status::Failed(EngineReport(engine_error::kCancelled))); };
    // Once stopped, no one waits for this arrangement: no more reports, no more pauses.
    CStoppableSink quiet(sink, stop);
    std::function<void()> pause;
    if (hooks.pauseAfterReport) {
        // Captures by reference, which works because the reporter that receives it is gone before
        // this call returns.
        pause = [&hooks, &stop] {
            if (!stop.stop_requested()) hooks.pauseAfterReport();
        };
    }
    // What the chord and MIDI layers report beneath this job is the job's too.
    const CThreadReportSink jobReports(quiet);
    CEngineReporter reporter(quiet, pause);
    EngineState state(reporter, seed);
    state.confirmSpecialEffects = hooks.confirmSpecialEffects;
    state.patterns = &knowledge.patterns();
    int category = job.category;
    int slot = job.style;
    // An unknown style does not fail the job: it is reported and the first slot of category 0
    // takes its place.
    if (!CStyleCatalogue::ValidSlot(category, slot)) {
        reporter.Report(engine_error::kUnknownStyle);
        category = 0;
        slot = 1;
    }
    // The job's own seeded generator goes in here, so moving this step among others that draw from
    // it would change what a seed gives.
    state.style = CStyleCatalogue::BuildRecord(category, slot, state.random);
    ApplyJob(state, job, quiet);
    ConvertSongInput(state, job.song);
    if (stop.stop_requested()) return cancelled();
    LoadKnowledgeFiles(state, knowledge);
    PrepareArrangement(state);
    if (stop.stop_requested()) return cancelled();
    Result<Arrangement> rendered = Render(state, job.expression);
    // A stop that arrives during rendering discards even a finished result.
    if (stop.stop_requested()) return cancelled();
    return rendered;
}

Status ComposeSong(const ArrangementJob& job, const CKnowledgeBase& knowledge, uint32_t seed, IReportSink& sink,
                   const std::string& outputPath, const ArrangementHooks& hooks, std::stop_token stop) {
    Result<Arrangement> arranged = Arrange(job, knowledge, seed, sink, hooks, stop);
    if (!arranged) return arranged.status();
    // Asked again because a stop may arrive after Arrange's last check; from here on the file is
    // written regardless.
    if (stop.stop_requested()) return Status::Failed(EngineReport(engine_error::kCancelled));
    return WriteFileAtomically(outputPath, arranged.value().fileBytes);
}

}  // namespace tonkura
