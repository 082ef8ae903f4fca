/*
 * Scores a MIDI arrangement against its song: how far notes fit chord and scale, clash, leave
 * their instrument's range or the grid, cut held melody notes short and, given a renderer, how
 * loud the parts are. MeasureArrangement tallies notes by channel, sweeps the stretches between
 * note edges for clashes, compares the lead with the written melody, and then sums the tallies
 * into a report that ReportJson writes as text. Harmony is compared as masks of the twelve pitch
 * classes, so octaves do not count there.
 */
#include "analysis/ArrangementReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "analysis/AnalysisErrors.h"
#include "chords/CChordTones.h"
#include "chords/ChordTables.h"
#include "engine/InstrumentRanges.h"

namespace tonkura {
namespace {

using Mask = uint16_t;

// Bit n stands for pitch class n, with C at 0. The second remainder keeps a negative pitch in
// range: -1 tests bit 11.
bool Has(Mask mask, int pitch) { return ((static_cast<unsigned>(mask) >> static_cast<unsigned>(((pitch % 12) + 12) % 12)) & 1u) != 0; }

std::string_view Trimmed(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
    return name;
}

// The tones of a chord name ("Bb7", "C/E"); 0 for a name that is no chord ("Skip", "----").
Mask ChordMask(std::string_view name) {
    name = Trimmed(name);
    Mask mask = 0;
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        const CChordTones bass(name.substr(slash + 1));
        // The bass joins the chord's own tones, so D/C also accepts C.
        if (bass.RootIndex() >= 0) mask |= static_cast<Mask>(1u << bass.RootIndex());
        name = name.substr(0, slash);
    }
    const CChordTones tones(name);
    // A known root with an unknown quality is no chord either; returning 0 also drops a bass tone
    // already set.
    if (tones.RootIndex() < 0 || tones.QualityRow() < 0) return 0;
    for (const int tone : {tones.RootTone(), tones.Third(), tones.Fifth(), tones.FourthTone()}) {
        if (tone >= 0) mask |= static_cast<Mask>(1u << tone);
    }
    return mask;
}

// The key's scale; a minor key also takes the raised sixth and seventh.
Mask ScaleMask(int key) {
    // A key outside the table takes its first or last entry instead of reading past it.
    const KeyInfo& info = kKeys[static_cast<size_t>(std::clamp(key, 0, kKeyCount - 1))];
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 9, 10, 11};
    Mask mask = 0;
    if (info.mode == 1) {
        // For A minor, tonic 9, steps 8 to 11 give 5, 6, 7 and 8: F, F sharp, G and G sharp.
        for (const int step : kMinor) mask |= static_cast<Mask>(1u << ((info.tonic + step) % 12));
    } else {
        for (const int step : kMajor) mask |= static_cast<Mask>(1u << ((info.tonic + step) % 12));
    }
    return mask;
}

// The song's chord of every half beat, a "Skip" or an unknown name keeping the one before;
// past the song the last chord goes on (an ending holds it).
class CChordTimeline {
public:
    // Stores two masks a beat and carries the current one forward. Beat 0 with "C" and second name
    // "G7", followed by "Skip", gives C, G7, G7, G7.
    CChordTimeline(const CSongData& song, int division) : division_(division) {
        Mask current = 0;
        for (int beat = 0; beat < song.BeatCount(); ++beat) {
            const BeatChord& chord = song.Chord(beat);
            const Mask first = ChordMask(chord.name);
            if (first != 0) current = first;
            halves_.push_back(current);
            const Mask second = chord.secondName.empty() ? 0 : ChordMask(chord.secondName);
            if (second != 0) current = second;
            halves_.push_back(current);
        }
        // Leading beats without a chord take the first one.
        const auto firstKnown = std::find_if(halves_.begin(), halves_.end(), [](Mask m) { return m != 0; });
        if (firstKnown != halves_.end()) std::fill(halves_.begin(), firstKnown, *firstKnown);
    }
    // With division 96, tick 144 gives 144 * 2 / 96 = 3, the second half of beat 1. Negative ticks
    // take the first entry. A song without beats gives 0, which no pitch belongs to.
    [[nodiscard]] Mask At(int64_t tick) const {
        if (halves_.empty()) return 0;
        const int64_t half = std::max<int64_t>(0, tick) * 2 / division_;
        return halves_[static_cast<size_t>(std::min<int64_t>(half, static_cast<int64_t>(halves_.size()) - 1))];
    }

private:
    int division_;
    std::vector<Mask> halves_;
};

struct WrittenNote {
    int pitch;
    int64_t start;
    int64_t end;
};

// The song's melody as written, on straight time: each eighth holds two sixteenth cells or
// three triplet cells; a held cell goes on with what sounds before it.
std::vector<WrittenNote> WrittenMelody(const CSongData& song, int division) {
    std::vector<WrittenNote> notes;
    bool sounding = false;
    auto close = [&](int64_t tick) {
        // sounding is set only after a push, so back() exists whenever it is read here.
        if (sounding) notes.back().end = tick;
        sounding = false;
    };
    const int64_t eighth = division / 2;
    for (int e = 0; e < song.EighthCount(); ++e) {
        const SongEighth& cells = song.Eighth(e);
        // A note or a rest in the third cell is what marks the eighth as a triplet; a hold there
        // does not.
        const bool triplet = IsNoteOrRest(cells.cell[2]);
        const int count = triplet ? 3 : 2;
        for (int c = 0; c < count; ++c) {
            const int32_t value = cells.cell[static_cast<size_t>(c)];
            // With division 96 an eighth is 48 ticks: its cells start at 0 and 24, or at 0, 16 and
            // 32 for a triplet.
            const int64_t tick = e * eighth + c * eighth / count;
            if (value == CELL_HOLD) continue;
            // A rest also ends the sounding note but starts none, so the gap stays silent.
            close(tick);
            if (IsNote(value)) {
                notes.push_back({value, tick, tick});
                sounding = true;
            }
        }
    }
    // A note still held when the song runs out ends with its last eighth.
    close(static_cast<int64_t>(song.EighthCount()) * eighth);
    return notes;
}

// The drum and lead channels are settled before the program is looked at. A caller that only asks
// whether a channel is a lead may therefore leave the program out, as MeasureLevels does.
PartRole RoleOf(int channel, int program = -1) {
    if (channel == kReportDrumChannel) return PartRole::Drums;
    if (channel == kReportMelodyChannel || channel == kReportSoloChannel) return PartRole::Lead;
    // A woodblock or a taiko keeps its one note whatever the chord: it is percussion.
    if (program >= 0 && IsUnpitchedProgram(program)) return PartRole::Drums;
    return PartRole::Accompaniment;
}

// True for a semitone in any octave: 60 clashes with 61, 71 and 73, but not with 62.
bool Clashes(int a, int b) {
    const int interval = std::abs(a - b) % 12;
    return interval == 1 || interval == 11;
}

// Distance in ticks from the nearest point of the sixteenth or the triplet grid (the
// sixteenth triplets included: the pickups and turns of the figures sit on them).
int64_t GridDistance(int64_t tick, int division) {
    // With division 96 the steps are 24 and 16. Tick 30 is 6 from the first grid and 2 from the
    // second, so the result is 2; tick 40 is 8 from both.
    int64_t best = division;
    for (const int step : {division / 4, division / 6}) {
        const int64_t offset = tick % step;
        best = std::min(best, std::min(offset, step - offset));
    }
    return best;
}

// Mean square against 16-bit full scale: a steady 16384 gives about -6 dB. Silence, an empty frame
// and anything fainter stop at -120, which also keeps zero out of the logarithm.
double DbOf(double sumOfSquares, size_t count) {
    if (count == 0 || sumOfSquares <= 0) return -120.0;
    return std::max(-120.0, 10.0 * std::log10(sumOfSquares / static_cast<double>(count) / (32768.0 * 32768.0)));
}

// One level per frame, all channels together. Half a second of stereo at 44100 is 22050 * 2 =
// 44100 samples. Both factors are at least 1, since a step of 0 would never end the loop. A
// shorter last frame is averaged over its own length.
std::vector<double> FrameLevels(const OfflineAudio& audio, double frameSeconds) {
    const size_t perFrame =
        std::max<size_t>(1, static_cast<size_t>(audio.sampleRate * frameSeconds)) * std::max<uint16_t>(1, audio.channels);
    std::vector<double> levels;
    for (size_t at = 0; at < audio.samples.size(); at += perFrame) {
        const size_t end = std::min(audio.samples.size(), at + perFrame);
        double sum = 0;
        for (size_t i = at; i < end; ++i) sum += static_cast<double>(audio.samples[i]) * audio.samples[i];
        levels.push_back(DbOf(sum, end - at));
    }
    return levels;
}

// Takes a copy because nth_element reorders it. For an even count, the largest value before the
// middle is the other middle one: 1, 5, 3, 9 gives (3 + 5) / 2 = 4. An empty list gives 0, which
// reads as full scale for a level, so callers taking the median of levels test for that first.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)) + upper) / 2;
}

// The frames in which a note of the channels sounds at the frame's middle.
std::vector<bool> SoundingFrames(const ArrangedFile& file, const std::function<bool(int)>& of, size_t frames,
                                 double frameSeconds) {
    std::vector<bool> sounding(frames, false);
    for (const FileNote& note : file.notes) {
        if (!of(note.channel)) continue;
        const double from = file.SecondsAt(note.start);
        const double to = file.SecondsAt(note.end);
        // Starts at the first frame whose middle is not before the note. With frames of 0.1 s, a
        // note from 0.12 to 0.38 s starts at ceil(1.2 - 0.5) = 1 and marks frames 1 to 3, whose
        // middles are 0.15, 0.25 and 0.35 s.
        for (auto f = static_cast<size_t>(std::max(0.0, std::ceil(from / frameSeconds - 0.5)));
             f < frames && (static_cast<double>(f) + 0.5) * frameSeconds < to; ++f) {
            sounding[f] = true;
        }
    }
    return sounding;
}

// Frames at or below this level count as silence and stay out of the medians for the rest and for
// single parts.
constexpr double kAudibleDbfs = -90.0;

// A drum, an agogo, a woodblock, a taiko or a synth drum sounds its stroke whatever the
// note's written length: what follows the stroke is not the part playing softly.
bool StrikesOnly(int channel, int program) {
    // Programs are numbered from 0 here, as the program change bytes give them.
    return channel == kReportDrumChannel || program == 113 || program == 115 || program == 116 || program == 118;
}

// A struck part's level at each stroke: the louder of the frame it falls in and the next,
// which holds the rest of a stroke that starts late in its frame.
std::vector<double> StrokeLevels(const ArrangedFile& file, int channel, const std::vector<double>& levels,
                                 double frameSeconds) {
    std::vector<double> heard;
    for (const FileNote& note : file.notes) {
        if (note.channel != channel) continue;
        const auto first = static_cast<size_t>(std::max(0.0, file.SecondsAt(note.start) / frameSeconds));
        // Starts below the audible limit, so a stroke past the end of the render adds no level.
        double loudest = -200.0;
        for (size_t f = first; f < std::min(levels.size(), first + 2); ++f) loudest = std::max(loudest, levels[f]);
        if (loudest > kAudibleDbfs) heard.push_back(loudest);
    }
    return heard;
}

// Renders the lead channels and everything else separately, so the two can be compared frame by
// frame, then each other part alone if partLevels asks for it. The renderer must not be null;
// MeasureArrangement checks that before calling.
void MeasureLevels(const ArrangedFile& file, const ReportOptions& options, ArrangementFileReport& report) {
    IOfflineRenderer& renderer = *options.renderer;
    const auto isMelody = [](int channel) { return RoleOf(channel) == PartRole::Lead; };
    Result<OfflineAudio> melody = renderer.Render(file.OnlyChannels(isMelody));
    Result<OfflineAudio> rest = renderer.Render(file.OnlyChannels([](int channel) { return RoleOf(channel) != PartRole::Lead; }));
    // If either render fails, report.level stays empty and no part gets a level.
    if (!melody || !rest) return;
    const size_t frames = FrameLevels(melody.value(), options.frameSeconds).size();
    const std::vector<bool> melodyFrames = SoundingFrames(file, isMelody, frames, options.frameSeconds);
    report.level = CompareLevels(melody.value(), rest.value(), melodyFrames, options.frameSeconds);
    if (!options.partLevels) return;
    for (PartReport& part : report.parts) {
        if (part.role == PartRole::Lead || part.onsets == 0) continue;
        const int channel = part.channel;
        const auto isPart = [channel](int c) { return c == channel; };
        Result<OfflineAudio> alone = renderer.Render(file.OnlyChannels(isPart));
        // One part that fails to render goes without a level; the others are still measured.
        if (!alone) continue;
        const std::vector<double> levels = FrameLevels(alone.value(), options.frameSeconds);
        std::vector<double> heard;
        if (StrikesOnly(channel, part.program)) {
            heard = StrokeLevels(file, channel, levels, options.frameSeconds);
        } else {
            // Sustained parts are judged only in frames where one of their notes is sounding, so
            // rests do not pull the median down.
            const std::vector<bool> playing = SoundingFrames(file, isPart, levels.size(), options.frameSeconds);
            for (size_t f = 0; f < levels.size(); ++f) {
                if (playing[f] && levels[f] > kAudibleDbfs) heard.push_back(levels[f]);
            }
        }
        // A part that plays and cannot be heard at all is as far under as can be measured.
        const double partDb = heard.empty() ? -120.0 : Median(heard);
        // Positive when the part is quieter: a melody at -20 and a part at -45 give 25, which is
        // over 20 and lists the channel as quiet.
        part.levelUnderMelodyDb = report.level->melodyDbfs - partDb;
        if (*part.levelUnderMelodyDb > 20.0) report.quietParts.push_back(channel);
    }
}

}  // namespace

// Works on two renders of the same sample rate and channel count, since frames and samples are
// paired by index. The differences and the buried share use only frames where the melody sounds,
// while the level of the rest takes each of its audible frames.
LevelReport CompareLevels(const OfflineAudio& melody, const OfflineAudio& rest, const std::vector<bool>& melodyFrames,
                          double frameSeconds) {
    const std::vector<double> m = FrameLevels(melody, frameSeconds);
    const std::vector<double> r = FrameLevels(rest, frameSeconds);
    LevelReport level;
    std::vector<double> differences, melodyLevels, restLevels;
    int buried = 0;
    for (size_t f = 0; f < m.size(); ++f) {
        // Where the rest has already ended it counts as silent, so the melody stands far above it.
        const double restDb = f < r.size() ? r[f] : -120.0;
        if (restDb > kAudibleDbfs) restLevels.push_back(restDb);
        if (f >= melodyFrames.size() || !melodyFrames[f]) continue;
        melodyLevels.push_back(m[f]);
        differences.push_back(m[f] - restDb);
        // The rest is at least 6 dB louder, as with a melody at -30 against -24.
        if (restDb - m[f] >= 6.0) ++buried;
    }
    // The rest may go on after the melody's render; those frames still count towards its own
    // level.
    for (size_t f = m.size(); f < r.size(); ++f) {
        if (r[f] > kAudibleDbfs) restLevels.push_back(r[f]);
    }
    level.frames = static_cast<int>(differences.size());
    level.medianMelodyOverRestDb = Median(differences);
    level.buriedShare = differences.empty() ? 0.0 : static_cast<double>(buried) / static_cast<double>(differences.size());
    level.melodyDbfs = melodyLevels.empty() ? -120.0 : Median(melodyLevels);
    level.restDbfs = restLevels.empty() ? -120.0 : Median(restLevels);
    // The two renders added sample by sample stand for the mix.
    int peak = 0;
    const size_t length = std::max(melody.samples.size(), rest.samples.size());
    for (size_t i = 0; i < length; ++i) {
        const int a = i < melody.samples.size() ? melody.samples[i] : 0;
        const int b = i < rest.samples.size() ? rest.samples[i] : 0;
        // The sum is kept as an int and not clipped: 30000 + 30000 gives a peak of about 5.3 dB
        // above full scale.
        peak = std::max(peak, std::abs(a + b));
    }
    level.peakDbfs = peak == 0 ? -120.0 : 20.0 * std::log10(peak / 32768.0);
    return level;
}

// Expects file.notes in order of start, as ReadArrangedFile leaves them: the clash sweep moves
// forward through them once, and the held-note search stops at the first note that starts too
// late. A song beat is taken as one quarter of the file, with beat 0 at tick 0.
ArrangementFileReport MeasureArrangement(const CSongData& song, const ArrangedFile& file, const ReportOptions& options) {
    // Parts by channel and the channel's program.
    const auto PartRoleOf = [&file](int channel) { return RoleOf(channel, file.program[static_cast<size_t>(channel)]); };
    const int division = file.division;
    const int64_t measureTicks = static_cast<int64_t>(song.beatsPerMeasure()) * division;
    const CChordTimeline chords(song, division);
    const Mask scale = ScaleMask(song.key());
    const int64_t eighth = division / 2;
    const int64_t graceTicks = division / 12;
    // With division 96 a grace is shorter than 8 ticks, and an onset may lie 4 ticks off the grid.
    // A longer note at tick 40, which is 8 off, counts as off the grid.
    const int64_t gridTolerance = std::max(1, division / 24);

    // Raw counts and ticks for one channel, turned into shares once all notes are in. The sweep
    // fills sounding and clashing for accompaniment only; leads are kept in leadTimes.
    struct Tally {
        PartReport part;
        int harmonicOnsets = 0;  // onsets that are not graces
        int chordTones = 0;
        int chordOrScale = 0;
        int64_t sounding = 0;
        int64_t clashing = 0;
        std::set<int> velocities;
        // By measure number, each onset's offset within the measure and its pitch, the pitch being
        // 0 for parts that are not drums.
        std::map<int64_t, std::vector<std::pair<int64_t, int>>> measures;
    };
    std::map<int, Tally> tallies;
    for (const FileNote& note : file.notes) {
        Tally& tally = tallies[note.channel];
        PartReport& part = tally.part;
        part.channel = note.channel;
        part.role = PartRoleOf(note.channel);
        part.program = file.program[static_cast<size_t>(note.channel)];
        ++part.onsets;
        tally.velocities.insert(note.velocity);
        const int64_t measure = note.start / measureTicks;
        // Without the pitch, the same rhythm over another chord is the same pattern. Drums keep
        // it, since there the pitch tells which drum is struck.
        tally.measures[measure].push_back({note.start - measure * measureTicks, part.role == PartRole::Drums ? note.pitch : 0});
        if (note.end - note.start >= graceTicks && GridDistance(note.start, division) > gridTolerance) ++part.offGrid;
        // Chord, range and length tests mean nothing for drums, so the rest of the loop is for
        // pitched parts.
        if (part.role == PartRole::Drums) continue;
        // A grace is an ornament of the note it leads to, not a tone of the harmony: it
        // counts for neither share, as it counts for no grid.
        if (note.end - note.start >= graceTicks) {
            ++tally.harmonicOnsets;
            // Also accepts the chord an eighth later, so a note that anticipates a change fits:
            // with division 96, a note at tick 48 may belong to the chord that begins at 96.
            const Mask chord = chords.At(note.start) | chords.At(note.start + eighth);
            if (Has(chord, note.pitch)) ++tally.chordTones;
            if (Has(static_cast<Mask>(chord | scale), note.pitch)) ++tally.chordOrScale;
        }
        // A channel that never chose a program has -1 and no range to be tested against.
        if (part.program >= 0 && !RangeOfProgram(part.program).Contains(note.pitch)) ++part.outOfRange;
        if (note.end - note.start > 2 * measureTicks) ++part.longNotes;
    }

    // Clashes: every stretch between note edges and half beats, with what sounds in it.
    std::vector<int64_t> edges;
    for (const FileNote& note : file.notes) {
        if (PartRoleOf(note.channel) == PartRole::Drums) continue;
        edges.push_back(note.start);
        edges.push_back(note.end);
    }
    if (!edges.empty()) {
        const int64_t last = *std::max_element(edges.begin(), edges.end());
        // Chords can change on half beats, so these edges keep the chord constant within each
        // stretch, just as the note edges keep the set of sounding notes constant.
        for (int64_t t = 0; t < last; t += eighth) edges.push_back(t);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<const FileNote*> active;
    size_t next = 0;
    int64_t leadChordTime = 0, leadClashTime = 0;
    std::map<int, std::pair<int64_t, int64_t>> leadTimes;  // a lead's time on chord tones, and clashed
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int64_t from = edges[e], to = edges[e + 1];
        // Notes ending exactly here go first, so a note and the one that follows it directly never
        // overlap.
        std::erase_if(active, [from](const FileNote* n) { return n->end <= from; });
        // The edges rise, so next never has to go back. A note without length fails the end test
        // and is never active.
        for (; next < file.notes.size() && file.notes[next].start <= from; ++next) {
            const FileNote& n = file.notes[next];
            if (PartRoleOf(n.channel) != PartRole::Drums && n.end > from) active.push_back(&n);
        }
        const Mask chord = chords.At(from);
        const int64_t length = to - from;
        for (const FileNote* n : active) {
            const PartRole role = PartRoleOf(n->channel);
            const bool chordTone = Has(chord, n->pitch);
            // A lead note outside the chord counts neither as clashing nor as time, so passing
            // tones in the melody leave its share alone.
            if (role == PartRole::Lead && !chordTone) continue;
            bool clash = false;
            for (const FileNote* other : active) {
                if (other->channel == n->channel || !Clashes(n->pitch, other->pitch)) continue;
                // Two tones of the same chord may lie a semitone apart, as B and C do in a C major
                // seventh. Notes of one channel are not held against each other either.
                if (chordTone && Has(chord, other->pitch)) continue;
                // A lead is measured against the accompaniment, not against the other lead
                // channel. An accompaniment note is measured against both.
                if (role == PartRole::Lead && PartRoleOf(other->channel) != PartRole::Accompaniment) continue;
                clash = true;
                break;
            }
            if (role == PartRole::Lead) {
                // Time is counted per note, so two lead notes sounding together add the stretch
                // twice.
                leadChordTime += length;
                leadTimes[n->channel].first += length;
                if (clash) {
                    leadClashTime += length;
                    leadTimes[n->channel].second += length;
                }
            } else {
                Tally& tally = tallies[n->channel];
                tally.sounding += length;
                if (clash) tally.clashing += length;
            }
        }
    }

    ArrangementFileReport report;
    // Held notes: each written note of a beat or more sounds to its end, in the melody.
    const std::vector<WrittenNote> written = WrittenMelody(song, division);
    for (const WrittenNote& note : written) {
        if (note.end - note.start < division) continue;
        ++report.heldNotes;
        // The pieces that sound the note: struck again without a gap, or a trill or turn
        // on it (a neighbour a step away, played legato); the note itself must sound on to
        // its end.
        int64_t reached = -1, ownEnd = -1;
        for (const FileNote& played : file.notes) {
            if (played.start > note.end) break;
            if (PartRoleOf(played.channel) != PartRole::Lead) continue;
            // Compares pitch classes, so a melody played an octave away still holds its note.
            const int away = ((played.pitch - note.pitch) % 12 + 12) % 12;
            const bool own = away == 0;
            if (!own && away != 1 && away != 2 && away != 10 && away != 11) continue;
            // The first piece may start up to a triplet sixteenth early or late, 16 ticks at
            // division 96. Each later one must start at most 4 ticks after the furthest end
            // reached so far.
            const bool joins = reached < 0 ? std::abs(played.start - note.start) <= division / 6
                                           : played.start <= reached + std::max<int64_t>(1, division / 24);
            if (!joins) continue;
            reached = std::max(reached, played.end);
            if (own) ownEnd = std::max(ownEnd, played.end);
        }
        // For a note written 0 to 192, the pieces 0 to 90, a neighbour 90 to 96 and the note again
        // 96 to 192 give ownEnd 192, which is held. Ending on the neighbour would leave ownEnd at
        // 90 and count as cut short, as does a note never sounded, where ownEnd stays -1. One tick
        // short still passes.
        if (ownEnd < note.end - 1) ++report.heldCutShort;
    }

    int accompanimentOnsets = 0, accompanimentTones = 0, accompanimentScale = 0, accompanimentParts = 0, single = 0;
    int64_t accompanimentSounding = 0, accompanimentClashing = 0;
    for (auto& [channel, tally] : tallies) {
        PartReport& part = tally.part;
        part.velocities = static_cast<int>(tally.velocities.size());
        std::set<std::vector<std::pair<int64_t, int>>> shapes;
        for (auto& [measure, onsets] : tally.measures) {
            // Sorted so that equal measures compare equal and the set keeps one of each. Measures
            // without onsets have no entry and are not counted as a pattern.
            std::sort(onsets.begin(), onsets.end());
            shapes.insert(onsets);
        }
        part.patterns = static_cast<int>(shapes.size());
        if (part.role != PartRole::Drums && tally.harmonicOnsets > 0) {
            part.chordToneShare = static_cast<double>(tally.chordTones) / tally.harmonicOnsets;
            part.chordOrScaleShare = static_cast<double>(tally.chordOrScale) / tally.harmonicOnsets;
        }
        if (part.role == PartRole::Accompaniment) {
            part.clashShare = tally.sounding > 0 ? static_cast<double>(tally.clashing) / static_cast<double>(tally.sounding) : 0.0;
            // Adds counts instead of averaging shares, so a part with many notes weighs more in
            // the total than one with few.
            accompanimentOnsets += tally.harmonicOnsets;
            accompanimentTones += tally.chordTones;
            accompanimentScale += tally.chordOrScale;
            accompanimentSounding += tally.sounding;
            accompanimentClashing += tally.clashing;
            ++accompanimentParts;
            // A part whose notes all have the same velocity.
            if (part.velocities <= 1) ++single;
        }
        if (part.role == PartRole::Lead) {
            // A lead that never sounded a chord tone gets a pair of zeros here, and so a share of
            // 0.
            const auto [chordTime, clashTime] = leadTimes[channel];
            part.clashShare = chordTime > 0 ? static_cast<double>(clashTime) / static_cast<double>(chordTime) : 0.0;
        }
        report.outOfRange += part.outOfRange;
        report.offGrid += part.offGrid;
        report.longNotes += part.longNotes;
        // The map is ordered by channel, and so the parts come out in channel order.
        report.parts.push_back(part);
    }
    if (leadChordTime > 0) report.melodyClashShare = static_cast<double>(leadClashTime) / static_cast<double>(leadChordTime);
    if (accompanimentOnsets > 0) {
        report.accompanimentChordToneShare = static_cast<double>(accompanimentTones) / accompanimentOnsets;
        report.accompanimentChordOrScaleShare = static_cast<double>(accompanimentScale) / accompanimentOnsets;
    }
    if (accompanimentSounding > 0) {
        report.accompanimentClashShare =
            static_cast<double>(accompanimentClashing) / static_cast<double>(accompanimentSounding);
    }
    if (accompanimentParts > 0) report.singleVelocityAccompanimentShare = static_cast<double>(single) / accompanimentParts;
    // Comes last because it reads role, program and onsets from report.parts and adds the levels
    // there.
    if (options.renderer != nullptr) MeasureLevels(file, options, report);
    return report;
}

// Parses the bytes first; if they cannot be read, the reader's status is passed on unchanged and
// nothing is measured.
Result<ArrangementFileReport> MeasureArrangement(const CSongData& song, std::span<const uint8_t> fileBytes,
                                      const ReportOptions& options) {
    Result<ArrangedFile> file = ReadArrangedFile(fileBytes);
    if (!file) return file.status();
    return MeasureArrangement(song, file.value(), options);
}

namespace {

// Keeps four significant digits: 2.0 / 3 becomes 0.6667. Large values turn to exponent form, which
// JSON also accepts.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

const char* RoleName(PartRole role) {
    switch (role) {
        case PartRole::Lead: return "lead";
        case PartRole::Drums: return "drums";
        case PartRole::Accompaniment: break;
    }
    return "accompaniment";
}

// Escapes quotes and backslashes and drops control characters. The cast to unsigned keeps the
// bytes of UTF-8 text, which would be negative and dropped where char is signed.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Builds one JSON object by hand. Some members appear only when there is something to say: style
// when it is not empty, level and quietParts when the loudness was measured. A reader must
// therefore allow for missing keys.
std::string ReportJson(const ArrangementFileReport& report, const std::string& style) {
    std::string out = "{";
    if (!style.empty()) out += "\"style\":" + Quoted(style) + ",";
    out += "\"accompanimentChordToneShare\":" + Number(report.accompanimentChordToneShare);
    out += ",\"accompanimentChordOrScaleShare\":" + Number(report.accompanimentChordOrScaleShare);
    out += ",\"accompanimentClashShare\":" + Number(report.accompanimentClashShare);
    out += ",\"melodyClashShare\":" + Number(report.melodyClashShare);
    out += ",\"outOfRange\":" + std::to_string(report.outOfRange);
    out += ",\"offGrid\":" + std::to_string(report.offGrid);
    out += ",\"longNotes\":" + std::to_string(report.longNotes);
    out += ",\"heldNotes\":" + std::to_string(report.heldNotes);
    out += ",\"heldCutShort\":" + std::to_string(report.heldCutShort);
    out += ",\"singleVelocityAccompanimentShare\":" + Number(report.singleVelocityAccompanimentShare);
    if (report.level) {
        const LevelReport& level = *report.level;
        out += ",\"level\":{\"medianMelodyOverRestDb\":" + Number(level.medianMelodyOverRestDb) +
               ",\"buriedShare\":" + Number(level.buriedShare) + ",\"melodyDbfs\":" + Number(level.melodyDbfs) +
               ",\"restDbfs\":" + Number(level.restDbfs) + ",\"peakDbfs\":" + Number(level.peakDbfs) +
               ",\"frames\":" + std::to_string(level.frames) + "}";
        // An empty list here means that no part was found quiet; a missing one means that no
        // levels were measured.
        out += ",\"quietParts\":[";
        for (size_t i = 0; i < report.quietParts.size(); ++i) {
            if (i > 0) out += ',';
            out += std::to_string(report.quietParts[i]);
        }
        out += "]";
    }
    out += ",\"parts\":[";
    for (size_t i = 0; i < report.parts.size(); ++i) {
        const PartReport& part = report.parts[i];
        out += i > 0 ? ",{" : "{";
        out += "\"channel\":" + std::to_string(part.channel) + ",\"role\":\"" + RoleName(part.role) + "\"";
        out += ",\"program\":" + std::to_string(part.program) + ",\"onsets\":" + std::to_string(part.onsets);
        // Drums leave out the members about harmony, range and length, because none of these were
        // tallied for them.
        if (part.role != PartRole::Drums) {
            out += ",\"chordToneShare\":" + Number(part.chordToneShare) +
                   ",\"chordOrScaleShare\":" + Number(part.chordOrScaleShare) + ",\"clashShare\":" + Number(part.clashShare) +
                   ",\"outOfRange\":" + std::to_string(part.outOfRange) + ",\"longNotes\":" + std::to_string(part.longNotes);
        }
        out += ",\"offGrid\":" + std::to_string(part.offGrid);
        out += ",\"velocities\":" + std::to_string(part.velocities) + ",\"patterns\":" + std::to_string(part.patterns);
        // Present only for parts that were rendered alone, so leads do not have it.
        if (part.levelUnderMelodyDb) out += ",\"levelUnderMelodyDb\":" + Number(*part.levelUnderMelodyDb);
        out += "}";
    }
    return out + "]}";
}

}  // namespace tonkura
