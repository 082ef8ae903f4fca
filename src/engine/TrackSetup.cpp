/*
 * Prepares and finishes tracks around the notes that patterns write. A builder resolves the
 * instrument code, calls SetUpTrack, adds its events and closes with EndTrack, which needs them
 * all present to find the end. BuildConductorTrack makes the song-wide track from the engine state
 * and closes it the same way. AddLyrics can take a melody track that is already ended, merging
 * syllables into it by absolute time and then rewriting the deltas.
 */
#include "engine/TrackSetup.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "common/TextEncoding.h"
#include "engine/EngineState.h"
#include "midi/TrackEdits.h"

namespace tonkura {
namespace {

// In these lists the order matters as well as the content: ResolveInstrument draws an index, so
// moving an entry changes which program a given draw selects.
constexpr int32_t kPianos[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int32_t kGuitars[] = {24, 25, 26, 27, 46};
constexpr int32_t kPianosAndGuitars[] = {0, 1, 2, 11, 4, 5, 6, 7, 24, 25, 26, 27, 30, 29};
constexpr int32_t kWinds[] = {65, 22, 53, 21, 61, 62, 63, 71, 79, 56};
constexpr int32_t kLeads[] = {65, 22, 53, 21, 61, 62, 63, 71, 79, 56, 53, 68, 80, 81, 100, 75, 90, 82};
constexpr int32_t kHard[] = {8, 10, 11, 12, 15, 46, 98, 107, 108, 114};
constexpr int32_t kSoft[] = {49, 52, 54, 89, 91, 94, 97, 102};
constexpr int32_t kElectronic[] = {80, 21, 85, 87, 90, 100};
constexpr int32_t kAcoustic[] = {0, 24, 48, 56, 65, 75, 71, 22, 53};

const InstrumentGroup kGroups[] = {
    {136, "ﾋﾟｱﾉ ｸﾞﾙｰﾌﾟ", kPianos},
    {137, "ｷﾞﾀｰ ｸﾞﾙｰﾌﾟ", kGuitars},
    {138, "ﾋﾟｱﾉ ｷﾞﾀｰ ｸﾞﾙｰﾌﾟ", kPianosAndGuitars},
    {139, "管楽器 ｸﾞﾙｰﾌﾟ", kWinds},
    {140, "主旋律 ｸﾞﾙｰﾌﾟ", kLeads},
    {141, "硬い音 ｸﾞﾙｰﾌﾟ", kHard},
    {142, "柔かい音 ｸﾞﾙｰﾌﾟ", kSoft},
    {143, "電子音 ｸﾞﾙｰﾌﾟ", kElectronic},
    {144, "生音 ｸﾞﾙｰﾌﾟ", kAcoustic},
};

CMidiEvent Control(int channel, int controller, int value) {
    CMidiEvent event;
    event.SetControl(channel, controller, value);
    return event;
}

}  // namespace

std::span<const InstrumentGroup> InstrumentGroups() { return kGroups; }

// Only a group code uses a draw; any other code comes back unchanged and leaves the random
// sequence where it was.
int32_t ResolveInstrument(int32_t code, CRandom& random) {
    for (const InstrumentGroup& group : kGroups) {
        if (group.code != code) continue;
        const int index = random.Between(0, static_cast<int>(group.programs.size()) - 1);
        return group.programs[static_cast<size_t>(index)];
    }
    return code;
}

// Gives -1 for a code that has no program. Group codes such as 136 fall there too, so they must
// pass through ResolveInstrument first.
int32_t ProgramOfCode(int32_t code) {
    if (code >= 0 && code <= 127) return code;
    switch (code) {
        case 128: return 53;
        case 130:
        case 131: return 112;
        case 132: return 40;
        case 133: return 90;
        default: return -1;
    }
}

void SetUpTrack(CMidiTrack& track, int channel, int32_t code, const std::array<uint8_t, kMixerBytes>& mixer,
                CEngineReporter& reporter, bool withPan) {
    if (channel == 9) {
        if (code != 0) {
            const int32_t program = ProgramOfCode(code);
            if (program >= 0) {
                AppendProgram(track, channel, program);
            } else {
                reporter.Report(engine_error::kBadInstrument);
            }
        }
    } else {
        const int32_t program = ProgramOfCode(code);
        if (program >= 0) {
            AppendBankMsbProgram(track, channel, 0, program);
        } else {
            // A bad code is reported but does not stop the set-up: the track still gets its
            // volume, effects and bend range, just no program change.
            reporter.Report(engine_error::kBadInstrument);
        }
    }
    track.Append(Control(channel, 7, mixer[kMixVolume]));
    constexpr std::pair<int, int> kEffects[] = {{91, kMixReverb},  {93, kMixChorus},  {74, kMixBrightness},
                                                {71, kMixResonance}, {72, kMixRelease}, {73, kMixAttack},
                                                {75, kMixDecay}};
    for (const auto& [controller, byte] : kEffects) {
        const uint8_t value = mixer[static_cast<size_t>(byte)];
        // 64 is taken as the neutral setting and needs no event; bytes above 127 are cut to fit a
        // controller's 7 bits.
        if (value != 64) track.Append(Control(channel, controller, std::min<int>(value, 127)));
    }
    if (withPan) track.Append(Control(channel, 10, std::min<int>(mixer[kMixPan], 127)));
    // Controllers 101 and 100 select registered parameter 0, the pitch-bend range, and controller
    // 6 then sets it, so the value must come last.
    track.Append(Control(channel, 101, 0));
    track.Append(Control(channel, 100, 0));
    track.Append(Control(channel, 6, 12));
}

void EndTrack(CMidiTrack& track) {
    for (CMidiEvent& event : track.Events()) {
        if (event.Is(EventKind::Note) && (event.velocity <= 0 || event.data1 <= 0)) event.kind = EventKind::Deleted;
    }
    track.Compact();
    int64_t time = 0;
    int64_t end = 0;
    for (const CMidiEvent& event : track.Events()) {
        time += event.delta;
        // An earlier long note can ring past later events, so the end is the latest of all note
        // ends, not the end of the last note.
        if (event.Is(EventKind::Note)) end = std::max(end, time + event.duration);
    }
    end = std::max(end, time);
    // Rounds up to a whole quarter: at 96 ticks, an end of 100 gives 195 / 96 * 96 = 192, while 96
    // stays 96.
    const int64_t rounded = (end + kTicksPerQuarter - 1) / kTicksPerQuarter * kTicksPerQuarter;
    // The delta counts from the last event, which may lie before the last sound.
    CMidiEvent endOfTrack(static_cast<int32_t>(std::clamp<int64_t>(rounded - time, 0, 768)));
    endOfTrack.kind = EventKind::Meta;
    endOfTrack.subKind = kMetaEndOfTrack;
    track.Append(std::move(endOfTrack));
    track.SetForm(TrackForm::Notes);
}

CMidiTrack BuildConductorTrack(const EngineState& state) {
    CMidiTrack track(kEngineTrackCapacity);
    char text[64];
    // The text is at most 12 characters plus 10 digits, so it fits and the length plus one stays
    // inside the buffer.
    const int length = std::snprintf(text, sizeof text, "random_seed %u", state.seed);
    // The stored text keeps its terminating zero byte.
    AppendMeta(track, 0, kMetaText,
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(length) + 1));
    AppendGmOn(track);
    switch (state.style.timeClass) {
        // The second number is a power of two, as in the MIDI time signature: 3, 2 is 3/4 and 7, 3
        // is 7/8.
        case 1: AppendTimeSignature(track, 3, 2); break;
        case 2: AppendTimeSignature(track, 7, 3); break;
        default: AppendTimeSignature(track, 4, 2); break;
    }
    AppendKeySignature(track, 0, state.style.keyPitchClass, state.style.keyMode == 2 ? 1 : 0);
    AppendTempo(track, state.style.microsecondsPerQuarter);
    // Each chord's name where it starts, for players and karaoke programs that show them.
    int64_t time = 0;
    for (const TimedText& symbol : state.chordSymbols) {
        AppendMarker(track, DeltaOf(symbol.tick - time), symbol.text);
        time = std::max(time, symbol.tick);
    }
    InsertMasterVolume(track, 127, 0);
    EndTrack(track);
    return track;
}

void AddLyrics(const EngineState& state, CMidiTrack& melody) {
    if (state.lyrics.empty() || melody.empty()) return;
    // A pass may move a lead note by a few ticks; the syllable goes with it.
    constexpr int64_t kReach = 24;
    const std::vector<int64_t> times = melody.AbsoluteTimes();
    std::vector<int64_t> onsets;
    for (int32_t i = 0; i < melody.count(); ++i) {
        const CMidiEvent& event = melody[i];
        if (event.Is(EventKind::Note) && event.velocity > 0) onsets.push_back(times[static_cast<size_t>(i)]);
    }
    std::sort(onsets.begin(), onsets.end());
    std::vector<int64_t> placed;
    placed.reserve(state.lyrics.size());
    for (const TimedText& lyric : state.lyrics) {
        int64_t tick = lyric.tick;
        // Compares the first onset at or after the syllable with the one before it. A syllable at
        // 100 between onsets at 90 and 106 goes to 106; on a tie the later onset wins, and with
        // none within 24 ticks the syllable keeps its own time.
        const auto after = std::lower_bound(onsets.begin(), onsets.end(), lyric.tick);
        int64_t best = kReach + 1;
        if (after != onsets.end() && *after - lyric.tick < best) {
            best = *after - lyric.tick;
            tick = *after;
        }
        if (after != onsets.begin() && lyric.tick - *(after - 1) < best) tick = *(after - 1);
        // Never earlier than the syllable before, so the merge can walk lyrics and events with one
        // index each and keep the sung order.
        placed.push_back(std::max(tick, placed.empty() ? int64_t{0} : placed.back()));
    }

    EventList merged;
    merged.reserve(static_cast<size_t>(melody.count()) + placed.size());
    std::vector<int64_t> mergedTimes;
    mergedTimes.reserve(merged.capacity());
    size_t next = 0;
    const auto addLyric = [&](int64_t tick) {
        const std::string stored = Utf8ToCp932(state.lyrics[next].text);
        CMidiEvent event;
        event.kind = EventKind::Meta;
        event.subKind = kMetaLyric;
        event.SetData(reinterpret_cast<const uint8_t*>(stored.data()), stored.size());
        merged.push_back(std::move(event));
        mergedTimes.push_back(tick);
        ++next;
    };
    for (int32_t i = 0; i < melody.count(); ++i) {
        const int64_t time = times[static_cast<size_t>(i)];
        // A syllable goes right in front of its note, after the set-up at the same time;
        // none is left behind the end of the track.
        const bool end = melody[i].IsEndOfTrack();
        const bool note = melody[i].Is(EventKind::Note);
        while (next < placed.size() && (placed[next] < time || (placed[next] == time && note) || end)) {
            addLyric(std::min(placed[next], time));
        }
        merged.push_back(melody[i]);
        mergedTimes.push_back(time);
    }
    while (next < placed.size()) addLyric(placed[next]);
    int64_t previous = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
        // Inserted events split the old gaps, so each delta is recomputed from absolute times.
        merged[i].delta = DeltaOf(mergedTimes[i] - previous);
        previous = mergedTimes[i];
    }
    melody.ReplaceEvents(std::move(merged));
}

}  // namespace tonkura
