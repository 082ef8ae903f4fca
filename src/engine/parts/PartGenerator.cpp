/*
 * Composes one part over the song's chords, section by section. For each chord GenerateSection
 * writes a chord event and calls ComposeChord, where a length from rhythm_ and a pitch from
 * methods_ pass through imitation, octave correction, rests and melody avoidance before AppendNote
 * writes them. These steps share voice_, which holds the position in the chord and the last three
 * pitches, so it has to be brought up to date after each note. Pitch 0 stands for a rest
 * throughout.
 */
#include "engine/parts/PartGenerator.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/parts/PitchChecks.h"

namespace tonkura {
namespace {

// Bounds each composed note, and each piece of the rest that closes a chord.
constexpr int kLongestPiece = 384;

ScoreEvent NoteEvent(int length, int pitch) { return {length, pitch, ScoreKind::Note, {}, {}, {}}; }

ScoreEvent PedalEvent(int value) { return {0, value, ScoreKind::Pedal, {}, {}, {}}; }

}  // namespace

CPartGenerator::CPartGenerator(EngineState& state, int channel)
    : state_(state), voice_(state, PartSettings::Of(state.style, channel)), methods_(voice_) {
    // The voice sees the current chord through this pointer, so assigning chord_ is enough to
    // change it.
    voice_.span = &chord_;
    for (const ScoreList* line : {&state.melodyLine, &state.soloLine}) {
        // Each line is timed from 0 by its notes and rests alone; adding the chord events'
        // durations would count the same ticks twice.
        int64_t time = 0;
        for (const ScoreEvent& event : *line) {
            if (event.kind != ScoreKind::Note) continue;
            if (!event.IsRest()) melody_.push_back({time, time + event.duration, event.value});
            time += event.duration;
        }
    }
    // The two lines were appended one after the other, while AvoidMelody searches by start and
    // needs them merged in time order.
    std::sort(melody_.begin(), melody_.end(),
              [](const MelodyNote& a, const MelodyNote& b) { return a.start < b.start; });
}

void CPartGenerator::Generate(ScoreList& out) {
    const size_t count = state_.sections.size();
    const int type = voice_.settings.rhythmType;
    std::vector<ScoreEvent> events;
    size_t firstSpan = 0;
    sectionStart_ = 0;
    for (size_t s = 0; s < count; ++s) {
        // The second half of the song moves more evenly.
        const int rule = type == 2 && s > count / 2 ? 1 : CPartRhythm::RuleOf(type);
        voice_.lastSection = s + 1 == count;
        for (int attempt = 1;; ++attempt) {
            events.clear();
            if (GenerateSection(s, firstSpan, rule, events)) break;
            if (attempt >= kRetryLimit) {
                // Keep what the last try made rather than try for ever.
                state_.reporter.Report(part_error::kRetryLimit);
                break;
            }
        }
        for (const ScoreEvent& event : events) out.Append(event);
        // Moves on only when the section is finished, because every attempt at it must start from
        // the same span and tick. The chords' own durations are used, not the shifted lengths from
        // GenerateSection.
        for (const ScoreEvent& event : state_.sections[s]) {
            if (event.kind == ScoreKind::Chord) {
                ++firstSpan;
                sectionStart_ += event.duration;
            }
        }
    }
}

bool CPartGenerator::GenerateSection(size_t sectionIndex, size_t firstSpan, int rhythmRule,
                                     std::vector<ScoreEvent>& out) {
    const std::vector<ScoreEvent>& section = state_.sections[sectionIndex];
    int64_t ticks = 0;
    for (const ScoreEvent& event : section) ticks += event.kind == ScoreKind::Chord ? event.duration : 0;
    // Returning true makes Generate go on to the next section instead of trying again. It also
    // ensures that section.front() below has an element to return.
    if (ticks <= 0) {
        state_.reporter.Report(engine_error::kSectionEmpty);
        return true;
    }
    // The history starts afresh in each section: 0 means no earlier note, and Imitate can look
    // back only to chords of the same section.
    voice_.previous = 0;
    voice_.older = 0;
    voice_.oldest = 0;
    voice_.previousLength = 0;
    restsInRow_ = 0;
    placed_ = false;
    chordLengths_.clear();
    memory_.clear();

    // Past the end of the state's spans, the chord is built from the section's own event.
    auto spanAt = [&](size_t index, const ScoreEvent& event) {
        return index < state_.spans.size() ? state_.spans[index]
                                           : MakeChordSpan(state_, event.duration, event.chordCode, event.bassDigits);
    };
    chord_ = spanAt(firstSpan, section.front());
    methods_.StartSection(static_cast<int>(std::min<int64_t>(ticks, 1 << 24)));

    const PartSettings& settings = voice_.settings;
    const bool shiftBoundaries = rhythmRule == 9 && settings.fourFour && !settings.triplet;
    bool shiftPending = false;
    int chordStart = 0;
    size_t chordIndex = 0;
    for (size_t k = 0; k < section.size(); ++k) {
        const ScoreEvent& event = section[k];
        if (event.kind != ScoreKind::Chord) continue;
        // Before each press the pedal is lifted, except at the very first chord, where nothing is
        // down yet. These events last 0 ticks and so do not move the notes.
        if (settings.pedal != 0) {
            if (sectionIndex > 0 || chordIndex > 0) out.push_back(PedalEvent(0));
            out.push_back(PedalEvent(settings.pedal));
        }
        chord_ = spanAt(firstSpan + chordIndex, event);
        int length = event.duration;
        // Two chords of 384 can become 432 and 336. The next event must be longer than 96 so that
        // more than an eighth remains after the loan, and a chord that has just given up its
        // eighth does not borrow in turn.
        if (shiftBoundaries) {
            // Lines that cross the bar: a chord borrows an eighth from the next one.
            if (shiftPending) {
                length -= 48;
                shiftPending = false;
            } else if (length != 768 && k + 1 < section.size() && section[k + 1].duration > 96 &&
                       voice_.Draw(1, 3) != 1) {
                length += 48;
                shiftPending = true;
            }
        }
        // The shifted length replaces the span's own, since ComposeChord fills exactly
        // chord_.length ticks.
        chord_.length = length;
        ScoreEvent chordEvent;
        chordEvent.kind = ScoreKind::Chord;
        chordEvent.duration = length;
        chordEvent.chordCode = event.chordCode;
        chordEvent.bassDigits = event.bassDigits;
        out.push_back(chordEvent);
        voice_.lastChordOfSection = k + 1 == section.size();
        ComposeChord(chordIndex, chordStart, rhythmRule, out);
        chordStart += length;
        ++chordIndex;
    }
    if (settings.pedal != 0) out.push_back(PedalEvent(0));
    return true;
}

void CPartGenerator::ComposeChord(size_t chordIndex, int chordStart, int rhythmRule, std::vector<ScoreEvent>& out) {
    PartVoice& v = voice_;
    v.chordLength = chord_.length;
    v.position = 0;
    v.unitPosition = 0;
    v.noteIndex = 0;
    ++v.chordSerial;
    rhythm_.StartChord(v, rhythmRule);
    // Both lists grow together from the section's first chord, so a remembered chord's index is
    // valid in each of them.
    const bool remembered = chordIndex < kMemoryChords;
    if (remembered) {
        chordLengths_.push_back(chord_.length);
        memory_.emplace_back();
    }
    const int unit = std::max(1, CPartRhythm::Unit(v, rhythmRule));
    while (v.position < v.chordLength) {
        int length = rhythm_.Next(v, rhythmRule);
        if (length <= 0) break;
        v.length = length;
        // The position counts from the start of the song: section start 768, chord start 432 and
        // position 48 make 1248, which is 96 into a measure of 384.
        v.measurePosition = static_cast<int>((sectionStart_ + chordStart + v.position) % v.settings.measureTicks);
        int pitch = methods_.Propose();
        // Imitate may replace length as well as pitch, so the limits below have to come after it.
        // A remembered 192 with only 96 ticks left is cut to 96.
        if (remembered) pitch = Imitate(chordIndex, pitch, length);
        length = std::min({length, v.chordLength - v.position, kLongestPiece});
        if (length <= 0) {
            v.ReportOnce(part_error::kZeroLength);
            break;
        }
        v.length = length;
        // Brings a leap of more than an octave one octave closer: 75 after 60 becomes 63.
        // Algorithm 5 is left to make its own leaps.
        if (methods_.Algorithm() != 5 && pitch > 0 && v.previous > 0) {
            if (pitch - v.previous > 12) {
                pitch -= 12;
            } else if (v.previous - pitch > 12) {
                pitch += 12;
            }
        }
        pitch = ApplyRests(pitch);
        pitch = AvoidMelody(pitch, sectionStart_ + chordStart + v.position);
        AppendNote(out, length, pitch);
        // Remembers what was really written, after rests and melody avoidance, as a step from the
        // previous pitch: 64 after 60 is stored as 4. This must happen before v.previous is
        // overwritten.
        if (remembered && memory_.back().size() < kMemoryNotes) {
            const int interval = pitch == 0 ? kRestAfterNote : v.previous == 0 ? kNoPrevious : pitch - v.previous;
            memory_.back().push_back({length, interval});
        }
        // Leap control holds on to the older pitch while a note repeats.
        if (!(methods_.Algorithm() == 5 && pitch > 0 && pitch == v.previous)) {
            // Rests enter the history as 0: after 60, a rest and 64 it reads 64, 0, 60 from newest
            // to oldest. ApplyRests relies on those zeros to recognise a phrase that has just
            // begun.
            v.oldest = v.older;
            v.older = v.previous;
            v.previous = pitch;
        }
        v.previousLength = length;
        placed_ = placed_ || pitch > 0;

        bool phraseEnds = false;
        if (v.lastChordOfSection && pitch > 0 && IsChordTone(chord_, pitch)) {
            // In the song's last section the first chord tone of the final chord ends the line.
            // Elsewhere more than 288 ticks must remain: a note of 192 opening a chord of 768
            // leaves 576 and ends the phrase, while 96 in a chord of 384 leaves exactly 288 and
            // does not.
            phraseEnds = (v.lastSection && placed_) || v.chordLength - (v.position + length) > 288;
        }
        v.position += length;
        v.unitPosition += length;
        // Reaching or passing the unit starts again from 0 without carrying the excess: with a
        // unit of 96, a note of 144 gives 0, not 48.
        if (v.unitPosition >= unit) v.unitPosition = 0;
        ++v.noteIndex;
        if (v.position > v.chordLength) v.ReportOnce(engine_error::kChordOverrun);
        if (phraseEnds) break;
    }
    // Whatever ended the loop early, rests fill the chord to its full length so that the next one
    // starts on time: 576 ticks left become 384 and 192.
    for (int left = v.chordLength - v.position; left > 0; left -= kLongestPiece) {
        out.push_back(NoteEvent(std::min(left, kLongestPiece), 0));
    }
}

int CPartGenerator::Imitate(size_t chordIndex, int pitch, int& length) {
    PartVoice& v = voice_;
    const PartSettings& s = v.settings;
    // Mode 2 imitates every time, mode 1 on a coin tossed anew for each note, so one chord can mix
    // copied and fresh notes.
    const bool imitateRhythm = s.rhythmImitation == 2 || (s.rhythmImitation == 1 && v.OneIn(2));
    const bool imitateInterval = s.intervalImitation == 2 || (s.intervalImitation == 1 && v.OneIn(2));
    if (!imitateRhythm && !imitateInterval) return pitch;
    // The model is the section's earliest chord of equal length. The search always finds at least
    // the current chord itself, and in that case there is nothing earlier to copy.
    const auto first = std::find(chordLengths_.begin(), chordLengths_.end(), chordLengths_[chordIndex]);
    const size_t model = static_cast<size_t>(first - chordLengths_.begin());
    if (model >= chordIndex) return pitch;
    const std::vector<NoteMemory>& notes = memory_[model];
    const size_t at = static_cast<size_t>(v.noteIndex);
    if (imitateRhythm) {
        const int remembered = at < notes.size() ? notes[at].length : 0;
        // When the model has no more notes, one note takes the rest of the chord, subject to the
        // caller's limit.
        length = remembered >= 1 ? remembered : v.chordLength - v.position;
    }
    if (imitateInterval && at < notes.size()) {
        const int interval = notes[at].interval;
        if (interval == kRestAfterNote) return 0;
        if (interval == kNoPrevious || v.previous == 0) return pitch;
        // The remembered step is taken from the present previous pitch, not from the old one: a
        // step of 4 after 62 starts the search at 66.
        int candidate = WeightSearch(v, v.previous + interval);
        candidate = FoldIntoRange(v, candidate);
        candidate = TensionStep(v, candidate);
        // Two notes in a row outside the triad are not allowed here, so the second is moved to a
        // triad tone.
        if (candidate > 0 && !IsTriadTone(chord_, v.previous) && !IsTriadTone(chord_, candidate)) {
            candidate = SnapToTriad(chord_, candidate, 0);
        }
        if (candidate > 0 && v.InRange(candidate)) return candidate;
    }
    // The proposed pitch stands if imitation found none, though length may already hold the
    // remembered rhythm.
    return pitch;
}

int CPartGenerator::ApplyRests(int pitch) {
    PartVoice& v = voice_;
    const PartSettings& s = v.settings;
    // Once the coin allows it, a repeated pitch becomes a rest and another pitch does so one time
    // in four.
    if (s.restMode == 1 && restsInRow_ < 4 && v.OneIn(2)) {
        if (pitch == v.previous || v.OneIn(4)) {
            pitch = 0;
            ++restsInRow_;
        } else {
            restsInRow_ = 0;
        }
    }
    // Also catches the 0 set just above, so a rest skips all the draws below.
    if (pitch < 12 || pitch >= 128 || !v.InRange(pitch)) return 0;
    // A note right after a lone note and a rest mostly stays: the phrase has just begun.
    if (v.previous > 0 && v.older == 0 && v.Draw(1, 4) != 1) return pitch;
    const int level = s.densityLevel;
    const int algorithm = methods_.Algorithm();
    // Level 4 silences one note in twelve here, level 8 one in four.
    if (algorithm == 1 && level != 1 && v.Draw(1, (10 - level) * 2) == 1) return 0;
    if ((algorithm == 3 || algorithm == 4) && level != 1) {
        // Two in 10 - L, but never more than one in two: the sparsest levels would
        // otherwise silence these methods altogether.
        const int draw = v.Draw(1, 10 - level);
        // Level 6 draws from 1 to 4 and rests on 1 or 2, which is half the time. Level 7 draws
        // from 1 to 3 and rests only on 1, because a second losing number would pass one in two.
        if (draw == 1 || (draw == 2 && 10 - level >= 4)) return 0;
    }
    // This thinning comes on top of the draws above, whatever the algorithm. Level 8 passes both
    // lines, keeping 2/3 * 1/2, or one note in three.
    if ((level == 6 && v.OneIn(7)) || (level > 6 && v.OneIn(3))) return 0;
    if (level == 8 && v.OneIn(2)) return 0;
    return pitch;
}

int CPartGenerator::AvoidMelody(int pitch, int64_t tick) const {
    if (pitch <= 0) return pitch;
    // The melody notes sounding at the onset (melody and solo lines never overlap
    // themselves, so two at most, found by their start).
    const auto after = std::upper_bound(melody_.begin(), melody_.end(), tick,
                                        [](int64_t t, const MelodyNote& note) { return t < note.start; });
    std::array<int, 2> sounding{};
    size_t count = 0;
    // Walks back from the last note starting at or before the tick. It stops at two sounding
    // notes, or after checking one that began more than 384 ticks earlier.
    for (auto it = after; it != melody_.begin() && count < sounding.size();) {
        --it;
        if (it->end > tick) sounding[count++] = it->pitch;
        if (tick - it->start > 384) break;
    }
    auto clashes = [&](int candidate) {
        for (size_t i = 0; i < count; ++i) {
            // Octaves are ignored, so 61, 71 and 73 all clash with a melody note of 60, at
            // distances of 1, 11 and 13.
            const int distance = std::abs(candidate - sounding[i]) % 12;
            if (distance == 1 || distance == 11) return true;
        }
        return false;
    };
    if (!clashes(pitch)) return pitch;
    // A semitone against the tune: the nearest triad tone that does not rub, else silence.
    for (const int candidate :
         {SnapToTriad(chord_, pitch, 0), NearestTriadTone(chord_, pitch, 1), NearestTriadTone(chord_, pitch, -1)}) {
        if (candidate > 0 && voice_.InRange(candidate) && !clashes(candidate)) return candidate;
    }
    return 0;
}

// However a note is divided, its pieces add up to length, which ComposeChord counts on when it
// moves its position. The history and the memory receive only the main pitch and the full length,
// not the tones put in here.
void CPartGenerator::AppendNote(std::vector<ScoreEvent>& out, int length, int pitch) {
    PartVoice& v = voice_;
    if (methods_.Algorithm() == 6 && pitch > 0 && v.previous > 0 && length >= 96 && length % 48 == 0) {
        // A long note a major third from the last one passes through the tone between.
        if (std::abs(pitch - v.previous) == 4 && v.OneIn(2)) {
            // From 60 to 64 over 96 ticks this writes 62 and then 64, 48 ticks each.
            const int passing = (pitch + v.previous) / 2;
            out.push_back(NoteEvent(length / 2, passing));
            out.push_back(NoteEvent(length - length / 2, pitch));
            return;
        }
        // A half note can turn into three equal notes around a neighbouring chord tone.
        if (length == 192 && v.OneIn(3)) {
            const int neighbour = NearestChordTone(chord_, pitch + 1, 1);
            // Without a usable neighbour the pitch itself is struck three times, and the three 64s
            // still make 192.
            const int middle = neighbour > 0 && v.InRange(neighbour) ? neighbour : pitch;
            out.push_back(NoteEvent(64, pitch));
            out.push_back(NoteEvent(64, middle));
            out.push_back(NoteEvent(64, pitch));
            return;
        }
    }
    out.push_back(NoteEvent(length, pitch));
}

}  // namespace tonkura
