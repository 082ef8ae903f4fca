/*
 * Reworks the drum track of a whole song so that its four-measure phrases can be heard. The track
 * is split into notes at absolute ticks and all other events; the notes are then altered in place
 * while new strokes gather in a separate list. Both lists are merged, sorted and cleared of
 * doubles before the track is rebuilt with fresh deltas. The time-keeping changes come before the
 * fills, because each fill has to clear its stretch of old and added strokes alike.
 */
#include "engine/expression/Phrases.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/EngineState.h"
#include "midi/TrackEdits.h"

namespace tonkura {
namespace {

constexpr int kDrumChannel = 9;
constexpr int kPhraseMeasures = 4;
constexpr int kLongFormMeasures = 16;

enum Drum : int {
    kKick = 36,
    kSnare = 38,
    kFloorTom = 41,
    kClosedHat = 42,
    kLowTom = 45,
    kOpenHat = 46,
    kMidTom = 47,
    kHighTom = 50,
    kCrash = 49,
    kRide = 51,
};

struct DrumNote {
    int64_t tick;
    int note;
    int velocity;
    int duration;
};

// Three fills a drummer turns between: snare run, a run down the toms, snare and kick
// answering each other; each rises in velocity into the bar line.
int FillNote(int variant, int step, int steps) {
    switch (variant % 3) {
        case 0: return kSnare;
        case 1: {
            constexpr std::array<int, 5> toms = {kSnare, kHighTom, kMidTom, kLowTom, kFloorTom};
            // Spreads the five drums over the fill: eight steps give snare, snare, high, high,
            // mid, low, low, floor. As step stays below steps, the index never passes 4.
            return toms[static_cast<size_t>(step * static_cast<int>(toms.size()) / std::max(steps, 1))];
        }
        // Four steps give snare, kick, snare, floor tom. With three steps the last one is even, so
        // the fill closes on the snare instead.
        default: return step % 2 == 0 ? kSnare : (step + 1 == steps ? kFloorTom : kKick);
    }
}

bool IsTimeKeeper(int note) { return note == kClosedHat || note == kOpenHat || note == kRide || note == 44; }

}  // namespace

void ApplyPhrases(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options) {
    if (!options.wholeSong) return;
    auto drums = std::find_if(tracks.begin(), tracks.end(), [](const ChannelTrack& t) { return t.channel == kDrumChannel; });
    if (drums == tracks.end()) return;
    const int measure = state.MeasureTicks();
    int64_t songTicks = 0;
    for (const ChordSpan& span : state.spans) songTicks += span.length;
    const int64_t measures = songTicks / measure;
    if (measures < kPhraseMeasures) return;

    // The track as notes at absolute times; the other events stay where they are.
    CMidiTrack& track = drums->track;
    std::vector<DrumNote> notes;
    std::vector<std::pair<int64_t, CMidiEvent>> others;
    int64_t time = 0;
    bool hats = false;
    bool ride = false;
    for (const CMidiEvent& event : track.Events()) {
        time += event.delta;
        if (event.Is(EventKind::Note)) {
            notes.push_back({time, event.data1, event.velocity, event.duration});
            hats = hats || event.data1 == kClosedHat;
            ride = ride || event.data1 == kRide;
        } else {
            others.emplace_back(time, event);
        }
    }
    if (notes.empty()) return;

    const bool triplet = state.Triplet();
    // A beat of 96 ticks holds three steps of 32 or four of 24.
    const int step = triplet ? 32 : 24;
    // Whole measures only: a song of 17 measures changes at the start of its ninth. A shorter song
    // gets its own end as the limit, so no hat before that end is changed.
    const int64_t secondHalf = measures >= kLongFormMeasures ? measures / 2 * measure : songTicks;
    std::vector<DrumNote> added;
    // Second half: the hats move to the ride; a ride groove gets the snare's chatter.
    for (DrumNote& note : notes) {
        if (note.tick >= secondHalf && hats && note.note == kClosedHat) note.note = kRide;
    }
    if (!hats && measures >= kLongFormMeasures) {
        for (int64_t bar = secondHalf; bar + measure <= songTicks; bar += measure) {
            // Places one stroke after every second beat. In a measure of 384 they fall at 144 and
            // 336, or at 160 and 352 under a triplet feel.
            for (int64_t beat = 96; beat < measure; beat += 192) {
                added.push_back({bar + beat + (triplet ? 64 : 48), ride ? kSnare : 54, ride ? 36 : 50, step / 2});
            }
        }
    }
    for (int64_t bar = kPhraseMeasures - 1; bar < measures; bar += kPhraseMeasures) {
        const int64_t barStart = bar * measure;
        const int64_t barEnd = barStart + measure;
        const bool longFill = (bar + 1) % (2 * kPhraseMeasures) == 0;
        // The fill takes the last beat of measures 4, 12, 20 and the last two beats of measures 8,
        // 16, 24.
        const int64_t fillStart = barEnd - (longFill ? 192 : 96);
        // The bar line itself is outside the cleared stretch; its strokes are dealt with below,
        // together with the crash.
        std::erase_if(notes, [&](const DrumNote& n) { return n.tick >= fillStart && n.tick < barEnd; });
        std::erase_if(added, [&](const DrumNote& n) { return n.tick >= fillStart && n.tick < barEnd; });
        const int steps = static_cast<int>((barEnd - fillStart) / step);
        const int variant = static_cast<int>(bar / kPhraseMeasures);
        for (int i = 0; i < steps; ++i) {
            // The velocity climbs to 104 on the last step: four steps give 74, 84, 94 and 104.
            added.push_back({fillStart + int64_t{i} * step, FillNote(variant, i, steps), 64 + 40 * (i + 1) / steps, step / 2});
        }
        // The crash needs a full measure after the fill, so a fill that closes the song gets none.
        if (barEnd + measure <= songTicks) {
            // The crash takes the time-keeper's place on the downbeat, with the kick under it.
            std::erase_if(notes, [&](const DrumNote& n) {
                return n.tick == barEnd && (IsTimeKeeper(n.note) || n.note == kCrash);
            });
            added.push_back({barEnd, kCrash, 100, 90});
            const bool kicked =
                std::any_of(notes.begin(), notes.end(), [&](const DrumNote& n) { return n.tick == barEnd && n.note == kKick; });
            if (!kicked) added.push_back({barEnd, kKick, 96, 12});
        }
    }
    notes.insert(notes.end(), added.begin(), added.end());
    // Ordering by tick and then by drum puts doubles side by side, as std::unique requires. The
    // sort is stable and the added strokes were put at the back, so the groove's own stroke is the
    // one kept.
    std::stable_sort(notes.begin(), notes.end(), [](const DrumNote& a, const DrumNote& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.note < b.note;
    });
    // One stroke a drum at a time.
    notes.erase(std::unique(notes.begin(), notes.end(),
                            [](const DrumNote& a, const DrumNote& b) { return a.tick == b.tick && a.note == b.note; }),
                notes.end());

    // Rebuilt in time order: set-up events first at their tick, notes, the end last.
    CMidiTrack rebuilt(track.Room());
    rebuilt.SetForm(track.form());
    int64_t written = 0;
    size_t next = 0;
    // Writes the waiting events up to a tick, sharing written with the note loop so that each
    // delta counts from whatever was written last. With includeEnd false it halts at an
    // end-of-track, which therefore waits for the final call after all notes.
    const auto flushOthers = [&](int64_t until, bool includeEnd) {
        while (next < others.size() && others[next].first <= until &&
               (includeEnd || !others[next].second.IsEndOfTrack())) {
            CMidiEvent event = others[next].second;
            event.delta = static_cast<int32_t>(others[next].first - written);
            written = others[next].first;
            rebuilt.Append(std::move(event));
            ++next;
        }
    };
    for (const DrumNote& note : notes) {
        flushOthers(note.tick, false);
        AppendNote(rebuilt, kDrumChannel, static_cast<int32_t>(note.tick - written), note.note, note.velocity, note.duration);
        written = note.tick;
    }
    flushOthers(INT64_MAX, true);
    track = std::move(rebuilt);
}

}  // namespace tonkura
