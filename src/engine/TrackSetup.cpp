#include "engine/TrackSetup.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "engine/EngineState.h"
#include "midi/TrackEdits.h"

namespace tonkura {
namespace {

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

int32_t ResolveInstrument(int32_t code, CRandom& random) {
    for (const InstrumentGroup& group : kGroups) {
        if (group.code != code) continue;
        const int index = random.Between(0, static_cast<int>(group.programs.size()) - 1);
        return group.programs[static_cast<size_t>(index)];
    }
    return code;
}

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
            reporter.Report(engine_error::kBadInstrument);
        }
    }
    track.Append(Control(channel, 7, mixer[kMixVolume]));
    constexpr std::pair<int, int> kEffects[] = {{91, kMixReverb},  {93, kMixChorus},  {74, kMixBrightness},
                                                {71, kMixResonance}, {72, kMixRelease}, {73, kMixAttack},
                                                {75, kMixDecay}};
    for (const auto& [controller, byte] : kEffects) {
        const uint8_t value = mixer[static_cast<size_t>(byte)];
        if (value != 64) track.Append(Control(channel, controller, std::min<int>(value, 127)));
    }
    if (withPan) track.Append(Control(channel, 10, std::min<int>(mixer[kMixPan], 127)));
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
        if (event.Is(EventKind::Note)) end = std::max(end, time + event.duration);
    }
    end = std::max(end, time);
    const int64_t rounded = (end + kTicksPerQuarter - 1) / kTicksPerQuarter * kTicksPerQuarter;
    CMidiEvent endOfTrack(static_cast<int32_t>(std::clamp<int64_t>(rounded - time, 0, 768)));
    endOfTrack.kind = EventKind::Meta;
    endOfTrack.subKind = kMetaEndOfTrack;
    track.Append(std::move(endOfTrack));
    track.SetForm(TrackForm::Notes);
}

CMidiTrack BuildConductorTrack(const EngineState& state) {
    CMidiTrack track(kEngineTrackCapacity);
    char text[64];
    const int length = std::snprintf(text, sizeof text, "random_seed %u", state.seed);
    // The stored text keeps its terminating zero byte.
    AppendMeta(track, 0, kMetaText,
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(length) + 1));
    AppendGmOn(track);
    switch (state.style.timeClass) {
        case 1: AppendTimeSignature(track, 3, 2); break;
        case 2: AppendTimeSignature(track, 7, 3); break;
        default: AppendTimeSignature(track, 4, 2); break;
    }
    AppendKeySignature(track, 0, state.style.keyPitchClass, state.style.keyMode == 2 ? 1 : 0);
    AppendTempo(track, state.style.microsecondsPerQuarter);
    InsertMasterVolume(track, 127, 0);
    EndTrack(track);
    return track;
}

}  // namespace tonkura
