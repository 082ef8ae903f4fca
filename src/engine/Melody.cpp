/*
 * Turns a score list into one MIDI track for a given channel. The renderer first gathers notes,
 * controllers and bends with absolute ticks, choosing an ornament for each note, then lets the
 * effects of the part rewrite that collection. Effects may append events out of order, so the
 * collection is sorted before it is written to the track as time differences. Transposing and the
 * articulation chain work on the finished track. Random choices come from the generator in the
 * engine state, so the order of the steps and of the draws affects the result.
 */
#include "engine/Melody.h"

#include <algorithm>
#include <vector>

#include "engine/NoteWriter.h"
#include "engine/SongInput.h"
#include "engine/TrackSetup.h"
#include "midi/TrackEdits.h"

namespace tonkura {
namespace {

// A quarter note is 96 ticks here, so this is four quarters; a longer score note stops the
// rendering.
constexpr int kLongestNote = 384;
constexpr int kArticulationChain = 21;

// A sung or bowed line: notes held into each other, bends made into notes and a fresh
// glide into each next pitch, then a late vibrato and a swell on the long notes.
void ApplyArticulationChain(CMidiTrack& track) {
    // Old modulation, expression and sustain events go first, so that they do not mix with the
    // vibrato and swell added at the end.
    constexpr uint32_t kModulation = 1;
    constexpr uint32_t kExpression = 11;
    constexpr uint32_t kSustain = 64;
    for (CMidiEvent& event : track.Events()) {
        if (event.Is(EventKind::ControlChange) &&
            (event.subKind == kModulation || event.subKind == kExpression || event.subKind == kSustain)) {
            event.kind = EventKind::Deleted;
        }
    }
    track.Compact();
    Legato(track, kLongestNote);
    // The bends must become notes while the track's old bend range can still be read; only then
    // are the bends and the range cleared and a range of 12 set for the glides.
    BendsToNotes(track, BendRange(track));
    track.RemoveAllBends();
    ClearBendRangeData(track);
    InsertBendRange(track, 12);
    Glides(track, 24, 8, 12);
    DelayedModulation(track, 96);
    ExpressionSwell(track, 48, 4);
}

// One event of the rendered part before it is written: a note, a controller or a bend.
struct PartEvent {
    enum class Type { Note, Control, Bend };
    // Counted from the start of the part; Render turns it into a time difference only when
    // writing.
    int64_t tick = 0;
    Type type = Type::Note;
    int32_t a = 0;  // note, controller, or bend's upper byte
    int32_t b = 0;  // velocity, value, or bend's lower byte
    int32_t duration = 0;
};

class CPartRenderer {
public:
    CPartRenderer(EngineState& state, int channel) : state_(state), channel_(channel) {}

    CMidiTrack Render(const ScoreList& list);

private:
    // Very short notes can give a negative duration, such as a length of 2 less the usual gap of
    // 3, and this becomes 0.
    void Note(int64_t tick, int note, int velocity, int duration) {
        events_.push_back({tick, PartEvent::Type::Note, note, velocity, std::max(duration, 0)});
    }
    void Control(int64_t tick, int controller, int value) {
        events_.push_back({tick, PartEvent::Type::Control, controller, value, 0});
    }
    void Bend(int64_t tick, int upper, int lower) { events_.push_back({tick, PartEvent::Type::Bend, upper, lower, 0}); }
    // Starts a little under the centre (58 * 128 + 68 = 7492 against 8192) and returns to it at
    // least one tick later, so the two bends do not share a tick.
    void Scoop(int64_t tick, int ticks) {
        Bend(tick, 58, 68);
        Bend(tick + std::max(ticks, 1), 64, 0);
    }

    void WriteFigure(int figure, int64_t tick, int note, int length, int velocity, const ScoreEvent* next);
    // WriteTrill and WriteRun answer false before writing anything, so the caller can still fall
    // back on another figure or the plain note.
    bool WriteTrill(int64_t tick, int n, int length, int v);
    bool WriteRun(int64_t tick, int n, int length);
    // The chord span sounding at a tick (nullptr past the song).
    const ChordSpan* SpanAt(int64_t tick);
    void ApplyTrackEffect(int effect);
    // Of notes that start together only the highest stays.
    void KeepTopNotes();
    void ApplySpecialEffects();
    // Both ends can be drawn: Draw(1, 2) == 1 is an even chance.
    [[nodiscard]] int Draw(int a, int b) { return state_.random.Between(a, b); }

    EngineState& state_;
    int channel_;
    std::vector<PartEvent> events_;
    // Counts the notes passed to WriteFigure, for the cycle of figure 6.
    size_t noteIndex_ = 0;
    // Moves together with spanStart_, which is the summed length of the spans before this index.
    size_t spanIndex_ = 0;
    int64_t spanStart_ = 0;
};

// The position is kept between calls, so rising ticks walk the spans once; an earlier tick starts
// again from the first. A span ends before its last tick plus one: with spans of 384 and 384, tick
// 384 belongs to the second.
const ChordSpan* CPartRenderer::SpanAt(int64_t tick) {
    const auto& spans = state_.spans;
    if (tick < spanStart_) {
        spanIndex_ = 0;
        spanStart_ = 0;
    }
    while (spanIndex_ < spans.size() && spanStart_ + spans[spanIndex_].length <= tick) {
        spanStart_ += spans[spanIndex_].length;
        ++spanIndex_;
    }
    return spanIndex_ < spans.size() ? &spans[spanIndex_] : nullptr;
}

// A quarter note on a triad tone turned into a quick mordent figure.
bool CPartRenderer::WriteTrill(int64_t tick, int n, int length, int v) {
    const ChordSpan* span = SpanAt(tick);
    // The eight notes below fill 96 ticks exactly, hence the fixed length.
    if (length != 96 || span == nullptr || span->length <= 192 || !IsTriadTone(*span, n)) return false;
    const int pitchClass = n % 12;
    int lower = 0;
    int noteLength = 9;
    if (pitchClass == 0 || pitchClass == 5) {
        // C and F have their lower scale neighbour a half step away, D and G a whole step. For
        // note 60 the figure is 59, 60, 59, 60, 59, 60, 57, 59.
        lower = n - 1;
    } else if ((pitchClass == 2 || pitchClass == 7) && Draw(1, 2) == 1) {
        lower = n - 2;
        noteLength = 10;
    } else {
        return false;
    }
    const int notes[8] = {lower, n, lower, n, lower, n, n - 3, lower};
    for (int i = 0; i < 8; ++i) {
        // On channel 4 the first three notes are softer: a velocity of 64 becomes 42.
        const int velocity = channel_ == 4 && i < 3 ? v * 2 / 3 : v;
        Note(tick + 12 * i, notes[i], velocity, noteLength);
    }
    return true;
}

// A half note filled with a run up the style's own scale into the note.
bool CPartRenderer::WriteRun(int64_t tick, int n, int length) {
    if (length != 192) return false;
    // Each count divides 192 evenly, giving steps of 24, 16 or 32 ticks.
    constexpr int kCounts[] = {8, 12, 6};
    const int count = kCounts[Draw(0, 2)];
    const std::string& scale = state_.style.customScale;
    auto inScale = [&](int pitch) {
        // The scale's twelve digits start at position 4, so pitch 64 (class 4) looks at position
        // 8. A '0' excludes the pitch, while a string too short to reach the digit allows it.
        const size_t digit = 4 + static_cast<size_t>(pitch % 12);
        return digit >= scale.size() || scale[digit] != '0';
    };
    int pitch = n - (Draw(1, 2) == 1 ? 7 : 9);
    const int step = length / count;
    for (int i = 0; i < count; ++i) {
        // The last note is the written one however far the climb got. Velocity falls from 40 by 3
        // a note, and the twelfth is held at 10 instead of 7.
        Note(tick + step * i, i == count - 1 ? n : pitch, std::max(40 - 3 * i, 10), step - 2);
        // Climbs at least a half step, then passes over excluded pitches, but stops at the target;
        // a run that arrives early repeats it.
        do {
            ++pitch;
        } while (!inScale(pitch) && pitch < n);
        pitch = std::min(pitch, n);
    }
    return true;
}

// A case that returns has dealt with the whole note; one that breaks falls through to the plain
// note at the end.
void CPartRenderer::WriteFigure(int figure, int64_t tick, int n, int length, int v, const ScoreEvent* next) {
    // Three ticks are left free before the next note; ApplyTrackEffect adds them back to find the
    // length again.
    const int plain = length - 3;
    // Counts here, before any figure is chosen, so ornamented and silenced notes advance the cycle
    // too.
    const size_t index = noteIndex_++;
    const bool melodic = channel_ == 1 || channel_ == 4;
    switch (figure) {
        case 1:
            // Below a density of 80 the trill is tried without a draw, otherwise half the time.
            if (melodic && (DensityOf(state_.style, channel_) < 80 || Draw(1, 2) == 1) && WriteTrill(tick, n, length, v)) {
                return;
            }
            break;
        case 3:  // a shake on long notes under triplet feel
            // With a length of 192 the note sounds at 0, the shake falls at 32, 48 and 64, and the
            // note returns at 80 for 109 ticks, ending three ticks early.
            if (state_.Triplet() && length >= 192 && Draw(1, 6) == 1) {
                Note(tick, n, v, 30);
                for (int i = 0; i < 3; ++i) Note(tick + 32 + 16 * i, i % 2 == 0 ? n - 1 : n, v - 16, 14);
                Note(tick + 80, n, v, plain - 80);
                return;
            }
            break;
        case 4:
            if (n < 12) {
                state_.reporter.Report(engine_error::kOrnamentLowNote);
                break;
            }
            if (length > 47) {
                // The long shake comes one time in four; the other two figures share the rest,
                // three in eight each.
                if (Draw(1, 4) == 1) {
                    for (int t = 0; t + 16 < length; t += 32) {
                        Note(tick + t, n, v, 13);
                        Note(tick + t + 16, n - 1, v, 13);
                    }
                } else if (Draw(1, 2) == 1) {
                    Note(tick, n + 1, v, 5);
                    Note(tick + 8, n - 1, v, 5);
                    Note(tick + 16, n, v, plain - 16);
                } else {
                    const int third = length / 3;
                    Note(tick, n, v, third - 1);
                    Note(tick + third, n - 1, v, third - 1);
                    // Measured from the plain end so that rounding is absorbed: a length of 100
                    // puts the notes at 0, 33 and 66, and the last lasts 31.
                    Note(tick + 2 * third, n, v, plain - 2 * third);
                }
                return;
            }
            break;
        case 6:
            // Of every 80 notes, the first 20 stay plain, the next 20 may get a grace note, the
            // third 20 may be repeated, and the last 20 may get either.
            if (index % 80 >= 40 && (length == 48 || length == 64 || length == 96) && Draw(1, 2) == 1) {
                // The steps come to 12, 10 and 12 ticks. The counts are even, so the alternation
                // that starts a fourth below ends on the note itself.
                const int repeats = length == 48 ? 4 : length == 64 ? 6 : 8;
                const int step = length / repeats;
                for (int i = 0; i < repeats; ++i) Note(tick + step * i, i % 2 == 0 ? n - 5 : n, std::max(v - 8 * i, 16), step - 1);
                return;
            }
            if (index % 40 >= 20 && length >= 48 && Draw(1, 2) == 1) {
                Note(tick, n - 1, v - 25, 23);
                Note(tick + 23, n, v, plain - 23);
                return;
            }
            break;
        case 17:
            // At most one of the two fits a note, as the run needs 192 ticks and the trill 96.
            if (channel_ == 1 && Draw(1, 6) == 1 && WriteRun(tick, n, length)) return;
            if (channel_ == 1 && Draw(1, 3) == 1 && WriteTrill(tick, n, length, v)) return;
            break;
        case 20:
            // The very next list entry must be a sounding note; a rest, or a chord entry in
            // between, leaves this note plain.
            if (length > 66 && next != nullptr && next->kind == ScoreKind::Note && next->value > 11 && Draw(1, 4) == 1) {
                const int distance = next->value - n;
                if (length > 96 && (distance == 2 || distance == -2)) {
                    int d = state_.Triplet() ? 32 : 48;
                    if (!state_.Triplet() && length < 134 && Draw(1, 4) == 1) d = 24;
                    // Fills a whole step with the half step between: 60 going to 62 over 192 ticks
                    // holds 60 for 141 ticks, then plays 61 from tick 144 for 45.
                    Note(tick, n, v, length - d - 3);
                    Note(tick + length - d, n + distance / 2, v, d - 3);
                    return;
                }
                if (length <= 96 && (distance == 2 || distance == -2 || (distance == 0 && Draw(1, 2) == 1))) {
                    Note(tick, n, v, 69);
                    // A repeated pitch gets its lower neighbour instead; with a length of 96 this
                    // second note lasts 21 ticks.
                    Note(tick + 72, distance == 0 ? n - 1 : n + distance / 2, v, std::max(length - 72 - 3, 1));
                    return;
                }
            }
            break;
        case 2:  // an eighth becomes a quick turn
            if (length == 48) {
                for (int i = 0; i < 4; ++i) Note(tick + 12 * i, i % 2 == 0 ? n - 1 : n, v, 9);
                return;
            }
            break;
        case 7: {  // a slightly unsteady player
            // Render still advances by the note's length, so a silenced note leaves a rest and
            // later notes keep their place.
            if (Draw(1, 30) == 1) return;  // the note is silenced
            int pitch = n;
            if (Draw(1, 40) == 1) pitch += Draw(1, 2) == 1 ? 1 : -1;
            if (Draw(1, 45) == 1) pitch += 5;
            Note(tick, pitch, v, plain);
            return;
        }
        case 14:  // a quarter note becomes four sixteenths around the note
            if (length == 96 && Draw(1, 2) == 1) {
                // A first pitch of 0 stands for a rest and is skipped below, so note 60 may begin
                // with silence and go on with 60, 65, 60.
                const int first = Draw(1, 2) == 1 ? 0 : n;
                const int notes[4] = {first, n, n + 5, n};
                for (int i = 0; i < 4; ++i) {
                    if (notes[i] > 0) Note(tick + 24 * i, notes[i], v, 21);
                }
                return;
            }
            break;
        case 15:  // grace notes from below
            if (Draw(1, 2) == 1) {
                Note(tick, n - 1, v, 3);
                // The note is cut to about half its length: 96 ticks end at 48.
                Note(tick + 3, n, v, std::max(length / 2, 4) - 3);
                return;
            }
            // More than 12 ticks are needed so that the main note keeps at least one after the
            // nine of the grace notes and the gap.
            if (Draw(1, 3) == 1 && length > 12) {
                for (int i = 0; i < 3; ++i) Note(tick + 3 * i, n - 3 + i, v, 2);
                Note(tick + 9, n, v, plain - 9);
                return;
            }
            break;
        case 16: {  // a scoop, or a grace note from above or on the note
            const int choice = Draw(1, 3);
            if (choice == 1) {
                // Only the bends are written here; the note itself follows from the plain line at
                // the end.
                Scoop(tick, length / Draw(6, 8));
            } else if (length > 6) {
                Note(tick, choice == 2 ? n + 1 : n, v, 3);
                Note(tick + 3, n, v, plain - 3);
                return;
            }
            break;
        }
        default: break;
    }
    Note(tick, n, v, plain);
}

// Relies on notes with the same start lying next to each other, so it must run before any effect
// appends events. Of two equal pitches the earlier is silenced.
void CPartRenderer::KeepTopNotes() {
    for (size_t i = 0; i < events_.size(); ++i) {
        PartEvent& a = events_[i];
        if (a.type != PartEvent::Type::Note || a.b <= 0) continue;
        for (size_t j = i + 1; j < events_.size() && events_[j].tick == a.tick; ++j) {
            PartEvent& b = events_[j];
            if (b.type != PartEvent::Type::Note || b.b <= 0) continue;
            (b.a < a.a ? b : a).b = 0;
        }
    }
}

void CPartRenderer::ApplyTrackEffect(int effect) {
    // The effects append to the same vector, so the count is fixed first; otherwise the added
    // notes would be worked on again.
    const size_t count = events_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because appending can move the vector's storage; it is stored back by index
        // after the switch.
        PartEvent note = events_[i];
        if (note.type != PartEvent::Type::Note || note.b <= 0) continue;
        const int length = note.duration + 3;
        switch (effect) {
            case 5:
                // The change lies between -9 and +10.
                note.b = std::max(note.b + Draw(1, 20) - 10, 0);
                if (Draw(1, length > 83 ? 7 : 8) == 1) Scoop(note.tick, length / Draw(6, 8));
                break;
            case 10:
                if (length > 83 && Draw(1, 3) == 1) {
                    if (length >= 180 && Draw(1, 2) == 1) {
                        for (const int controller : {78, 77, 76, 1}) Control(note.tick, controller, Draw(65, 70));
                        Control(note.tick + note.duration, 1, 64);
                    } else {
                        Scoop(note.tick, length / Draw(6, 8));
                    }
                }
                break;
            case 20:
                if (note.a > 71 && Draw(1, 2) == 1) {
                    // A trill with the scale tone above, one note in two changed.
                    int upper = note.a + 1;
                    const Weights scale = ScaleWeights(state_.style.keyMode, state_.style.keyPitchClass);
                    while (upper < note.a + 3 && scale[static_cast<size_t>(upper % 12)] < 5) ++upper;
                    note.duration = std::min(note.duration, 21);
                    // The original note covers the first 24 ticks; with a length of 96 the added
                    // ones are the upper tone, the note and the upper tone at 24, 48 and 72.
                    for (int t = 24; t + 24 <= length; t += 24) Note(note.tick + t, (t / 24) % 2 == 1 ? upper : note.a, note.b, 21);
                    break;
                }
                // Notes up to 71, and half of the higher ones, get the treatment of effect 13
                // instead.
                [[fallthrough]];
            case 13: {
                note.b = std::clamp(note.b + Draw(1, 20) - 10 + 10, 0, 127);
                const int choice = Draw(1, 4);
                // One note in four is left without a bend; the others start below or above the
                // centre of 64 and return to it.
                if (choice < 4) {
                    const int upper = choice == 1 ? 64 - Draw(0, 8) : choice == 2 ? 48 : 80;
                    Bend(note.tick, upper, 0);
                    Bend(note.tick + (length > 96 ? Draw(8, 16) : 8), 64, 0);
                }
                break;
            }
            case 17:
                if (Draw(1, 2) == 1) Scoop(note.tick, length / 10);
                break;
            case 18:
                note.duration = std::max(note.duration / 2, 1);
                // The scoop uses the duration already halved: 93 becomes 46, and the bend takes
                // 23.
                Scoop(note.tick, note.duration / 2);
                break;
            case 19:
                note.b = std::clamp(note.b + Draw(1, 20) - 10 + 10, 0, 127);
                if (length >= 48 && Draw(1, 3) != 1) {
                    int bend = 64;
                    // The wobble fills the first eighth of the note: with 96 ticks there are bends
                    // at 0 and 8 and the return to the centre at 12.
                    for (int t = 0; t < length / 8; t += 8) {
                        bend = std::clamp(bend + Draw(-2, 2), 56, 72);
                        Bend(note.tick + t, bend, 0);
                    }
                    Bend(note.tick + std::max(length / 8, 1), 64, 0);
                }
                break;
            case 22: {
                // Under 750,000 microseconds a quarter, that is faster than 80 beats a minute, the
                // step doubles. A 96-tick note then repeats at 0, 24, 48 and 72 without triplets.
                const int step = (state_.Triplet() ? 16 : 12) * (state_.style.microsecondsPerQuarter < 750000 ? 2 : 1);
                if (length > step) {
                    note.duration = step / 2;
                    for (int t = step; t < length; t += step) Note(note.tick + t, note.a, note.b, step / 2);
                }
                break;
            }
            default: break;
        }
        events_[i] = note;
    }
}

void CPartRenderer::ApplySpecialEffects() {
    PartRecord& melody = state_.style.part[1];
    auto uses = [&](int effect) { return melody[kOrnamentA] == effect || melody[kOrnamentB] == effect; };
    // Only effects 9 and 12 ask first, and only if a question was set. A refusal clears both
    // ornaments in the shared style, so parts rendered later see them cleared too.
    if ((uses(9) || uses(12)) && state_.confirmSpecialEffects && !state_.confirmSpecialEffects()) {
        melody[kOrnamentA] = 0;
        melody[kOrnamentB] = 0;
        return;
    }
    std::vector<PartEvent> notes;
    for (const PartEvent& event : events_) {
        if (event.type == PartEvent::Type::Note && event.b > 0) notes.push_back(event);
    }
    // One effect runs at most, with 8 before 9 and 9 before 12.
    if (uses(8)) {  // every note a fast repeat of 2-tick notes
        std::vector<PartEvent> repeated;
        for (const PartEvent& note : notes) {
            for (int t = 0; t < note.duration; t += 4) repeated.push_back({note.tick + t, PartEvent::Type::Note, note.a, note.b, 2});
        }
        std::erase_if(events_, [](const PartEvent& e) { return e.type == PartEvent::Type::Note; });
        events_.insert(events_.end(), repeated.begin(), repeated.end());
    } else if (uses(9)) {  // random short lengths with quick repeats
        std::vector<PartEvent> broken;
        for (const PartEvent& note : notes) {
            for (int t = 0; t < note.duration;) {
                const int piece = Draw(6, 12);
                broken.push_back({note.tick + t, PartEvent::Type::Note, note.a, note.b, std::min(piece, note.duration - t)});
                // A piece is at least 6 ticks, so the loop advances each time; the last piece is
                // cut to end with the note.
                t += piece + Draw(0, 6);
            }
        }
        std::erase_if(events_, [](const PartEvent& e) { return e.type == PartEvent::Type::Note; });
        events_.insert(events_.end(), broken.begin(), broken.end());
    } else if (uses(12)) {  // legato with a moving expression
        for (size_t i = 0; i < events_.size(); ++i) {
            PartEvent& note = events_[i];
            if (note.type != PartEvent::Type::Note || note.b <= 0) continue;
            int64_t next = -1;
            for (size_t j = i + 1; j < events_.size(); ++j) {
                if (events_[j].type == PartEvent::Type::Note && events_[j].b > 0 && events_[j].tick > note.tick) {
                    next = events_[j].tick;
                    break;
                }
            }
            if (next > note.tick) note.duration = static_cast<int32_t>(next - note.tick);
            // A note stretched past four quarters gives back two: 480 ticks become 288.
            if (note.duration > kLongestNote) note.duration -= 192;
            int expression = 100;
            for (int t = 0; t < note.duration; t += 48) {
                expression = std::clamp(expression + (Draw(1, 2) == 1 ? 1 : -1) * Draw(9, 18), 40, 127);
                Control(note.tick + t, 11, expression);
            }
        }
    }
}

CMidiTrack CPartRenderer::Render(const ScoreList& list) {
    CMidiTrack track(kEngineTrackCapacity);
    track.SetForm(TrackForm::Notes);
    const StyleParams& style = state_.style;
    int32_t code = 0;
    const std::array<uint8_t, kMixerBytes>* mixer = &style.mixer[static_cast<size_t>(channel_)];
    switch (channel_) {
        case 1:
        case 6:
            // Channel 6 plays with the instrument and mixer settings of part 1.
            code = ResolveInstrument(style.instrument[1], state_.random);
            mixer = &style.mixer[1];
            break;
        case 4: code = ResolveInstrument(style.instrument[4], state_.random); break;
        case 5:
        case 15: code = style.instrument[static_cast<size_t>(channel_)]; break;
        default:
            // The track is still ended, so the caller gets a complete track without notes.
            state_.reporter.Report(engine_error::kUnknownTrackChannel);
            EndTrack(track);
            return track;
    }
    SetUpTrack(track, channel_, code, *mixer, state_.reporter, channel_ == 1);

    // The figure comes from part 1 whatever the channel, while the effects further down come from
    // the channel's own part. One number can therefore act at both stages.
    int figure = style.part[1][kOrnamentA];
    if ((channel_ == 4 || channel_ == 5) && figure == 4) figure = 0;
    size_t lastNote = list.size();
    // The test comes before the decrement, so the unsigned index never wraps and an empty list
    // skips the loop. The note found is played at 48 instead of 64.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].kind == ScoreKind::Note) {
            lastNote = i;
            break;
        }
    }
    events_.reserve(list.size() + 16);
    int64_t tick = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const ScoreEvent& event = list[i];
        switch (event.kind) {
            case ScoreKind::Chord:
            case ScoreKind::Section: continue;
            case ScoreKind::Pedal:
                Control(tick, 64, event.value);
                tick += event.duration;
                continue;
            case ScoreKind::Note: break;
        }
        if (event.duration > kLongestNote) {
            // The rest of the list is dropped, but the events gathered so far are still written.
            state_.reporter.Report(engine_error::kMelodyNoteTooLong);
            break;
        }
        // Values up to 11 are rests: they only move the time on.
        if (event.value > 11) {
            const ScoreEvent* next = i + 1 < list.size() ? &list[i + 1] : nullptr;
            WriteFigure(figure, tick, event.value, event.duration, i == lastNote ? 48 : 64, next);
        }
        tick += event.duration;
    }
    const PartRecord& own = style.part[static_cast<size_t>(channel_ == 6 ? 1 : channel_)];
    if (figure == 18) KeepTopNotes();
    // The second effect works on what the first one left, including the notes it added.
    for (const int effect : {own[kOrnamentA], own[kOrnamentB]}) ApplyTrackEffect(effect);
    if (channel_ == 1) {
        ApplySpecialEffects();
        if (OctaveShiftOf(style, 1) == 1) {
            const size_t count = events_.size();
            for (size_t i = 0; i < count; ++i) {
                const PartEvent note = events_[i];
                // 115 is the highest note whose octave still fits, at 127. The copy is softer, 38
                // for a velocity of 64, and is added after the special effects so that it follows
                // their result.
                if (note.type == PartEvent::Type::Note && note.b > 0 && note.a <= 115) {
                    events_.push_back({note.tick, PartEvent::Type::Note, note.a + 12, note.b * 6 / 10, note.duration});
                }
            }
        }
    }

    // The time differences below need rising ticks, and a stable sort keeps events of one tick in
    // the order they were gathered.
    std::stable_sort(events_.begin(), events_.end(), [](const PartEvent& x, const PartEvent& y) { return x.tick < y.tick; });
    track.Reserve(static_cast<size_t>(track.count()) + events_.size() + 1);
    CNoteWriter out(track, channel_);
    for (const PartEvent& event : events_) {
        const int32_t delta = DeltaOf(event.tick - out.Time());
        switch (event.type) {
            case PartEvent::Type::Note: out.Note(delta, event.a, event.b, event.duration); break;
            case PartEvent::Type::Control: out.Control(delta, event.a, event.b); break;
            case PartEvent::Type::Bend: out.Bend(delta, event.a, event.b); break;
        }
    }
    // Here the shift moves the whole part, whereas on channel 1 a shift of 1 adds an octave copy.
    if ((channel_ == 4 || channel_ == 5) && OctaveShiftOf(style, channel_) != 0) {
        Transpose(track, channel_, OctaveShiftOf(style, channel_) * 12);
    }
    if (channel_ == 1 || channel_ == 15) SoundHeldNotes(state_, track, channel_ == 15);
    EndTrack(track);
    // The chain needs the end of the track: the last note is held to it.
    if (own[kOrnamentB] == kArticulationChain) ApplyArticulationChain(track);
    return track;
}

}  // namespace

// A new renderer starts its note count and chord position at zero, but the random generator runs
// on in the state, so the order in which parts are rendered matters.
CMidiTrack RenderPart(EngineState& state, const ScoreList& list, int channel) {
    CPartRenderer renderer(state, channel);
    return renderer.Render(list);
}

}  // namespace tonkura
