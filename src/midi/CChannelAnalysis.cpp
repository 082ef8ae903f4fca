/*
 * Gives each of the 16 channels a role by counting how its notes behave and then testing the
 * counts. Analyse starts from a fresh object, CollectStatistics fills the per-channel counters in
 * two passes over the track, and AssignRoles reads them in numbered steps, where later steps
 * depend on the roles that earlier ones left. Drum channels are settled before the tests run, and
 * SetRole leaves them alone from then on. MelodyChannel reads the final roles, so it is meaningful
 * only after Analyse.
 */
#include "midi/CChannelAnalysis.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace tonkura {
namespace {

constexpr int32_t kDrumChannel = 9;
constexpr int32_t kLowNoteLimit = 48;

bool InRanges(int32_t program, std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const auto& range) { return program >= range.first && program <= range.second; });
}

size_t At(int32_t channel) { return static_cast<size_t>(channel); }

}  // namespace

bool IsHarmonyProgram(int32_t program) {
    return InRanges(program, {{0, 13}, {15, 30}, {40, 46}, {48, 89}, {93, 98}, {100, 100}, {104, 111}});
}

// The harmony list without 9, 28 and 45. Programs 32 to 39 are in neither list and come in only
// through IsBassProgram.
bool IsMelodyProgram(int32_t program) {
    return InRanges(program, {{0, 8},
                              {10, 13},
                              {15, 27},
                              {29, 30},
                              {40, 44},
                              {46, 46},
                              {48, 89},
                              {93, 98},
                              {100, 100},
                              {104, 111}});
}

bool IsBassProgram(int32_t program) { return IsMelodyProgram(program) || (program >= 32 && program <= 39); }

CChannelAnalysis::CChannelAnalysis() { role[At(kDrumChannel)] = ChannelRole::Drums; }

// A drum channel ignores any role given here, so turning one back into a normal part has to write
// to role directly, as the SysEx branch does.
void CChannelAnalysis::SetRole(int32_t channel, ChannelRole newRole) {
    if (role[At(channel)] != ChannelRole::Drums) role[At(channel)] = newRole;
}

bool CChannelAnalysis::AnyRole(ChannelRole wanted) const {
    return std::find(role.begin(), role.end(), wanted) != role.end();
}

int32_t CChannelAnalysis::MelodyChannel() const {
    for (int32_t c = 0; c < kChannels; ++c) {
        if (role[At(c)] == ChannelRole::Melody) return c;
    }
    return -1;
}

void CChannelAnalysis::Analyse(const CMidiFormat0& song, int32_t division) {
    *this = CChannelAnalysis();
    CollectStatistics(song, division);
    AssignRoles();
}

// Counts notes in the first pass and overlaps in the second, because an overlap needs the
// channel's later start times to be known. Both passes must accept the same notes: index[c] steps
// through starts[c] in the order the first pass filled it.
void CChannelAnalysis::CollectStatistics(const CMidiFormat0& song, int32_t division) {
    const CMidiTrack& track = song.track();
    const std::vector<int64_t> times = track.AbsoluteTimes();
    // The start times of each channel's notes, in order, to count overlaps with a search.
    std::array<std::vector<int64_t>, kChannels> starts;
    PerChannel previous;
    previous.fill(-1);
    for (size_t k = 0; k < times.size(); ++k) {
        const CMidiEvent& event = track.Events()[k];
        if (event.Is(EventKind::ProgramChange) && event.HasChannel()) {
            // The last program change of the song wins and stands for all of the channel's notes;
            // without one the program stays 0.
            program[At(event.channel)] = event.value;
        } else if (event.Is(EventKind::SysEx)) {
            const auto raw = event.Raw();
            // "Use for rhythm part" with a value of 0 turns the part back into a normal one.
            if (raw.size() >= 10 && raw[2] == 0x41 && raw[3] == 0x10 && raw[4] == 0x42 && raw[5] == 0x12 &&
                raw[6] == 0x40 && raw[8] == 0x15) {
                // Blocks 0x11 to 0x19 are channels 0 to 8 and 0x1A to 0x1F are 10 to 15, so 0x12
                // is channel 1. Channel 9 is not reached and stays a drum channel.
                const int32_t block = raw[7];
                const ChannelRole part = raw[9] == 0 ? ChannelRole::None : ChannelRole::Drums;
                if (block >= 0x11 && block <= 0x19) role[At(block - 0x11)] = part;
                if (block >= 0x1A && block <= 0x1F) role[At(block - 0x10)] = part;
            }
        } else if (event.Is(EventKind::Note) && event.velocity > 0 && event.HasChannel()) {
            const size_t c = At(event.channel);
            used[c] = 1;
            if (previous[c] > 0) {
                // 60 to 64 is a step, 60 to 65 a leap; a repeated note is a step.
                if (std::abs(event.data1 - previous[c]) > 4) {
                    ++leaps[c];
                } else {
                    ++steps[c];
                }
            }
            previous[c] = event.data1;
            starts[c].push_back(times[k]);
            // With a division of 480, below 96 ticks is short, 96 to 239 medium and 240 or more
            // long. A note without a duration falls in none of the three.
            if (event.duration > 0) {
                if (event.duration < division / 5) {
                    ++shortNotes[c];
                } else if (event.duration < division / 2) {
                    ++mediumNotes[c];
                } else {
                    ++longNotes[c];
                }
            }
            if (event.data1 < kLowNoteLimit) {
                ++low[c];
            } else {
                ++high[c];
            }
        }
    }
    // Overlaps: later notes of the channel that start before a note ends.
    std::array<size_t, kChannels> index{};
    for (size_t k = 0; k < times.size(); ++k) {
        const CMidiEvent& event = track.Events()[k];
        if (!event.Is(EventKind::Note) || event.velocity <= 0 || !event.HasChannel()) continue;
        const size_t c = At(event.channel);
        const std::vector<int64_t>& list = starts[c];
        const size_t self = index[c]++;
        const int64_t end = times[k] + std::max(event.duration, 0);
        // Finds the first later start at or after this note's end, so a note starting exactly at
        // the end does not overlap. Three equally long notes struck together give 2, 1 and 0:
        // overlapped grows by 3 and single by 1. Notes(c) is then 4, a weight rather than a note
        // count.
        const auto firstAfter = std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(self) + 1, list.end(), end);
        const auto later = static_cast<int32_t>(firstAfter - list.begin() - static_cast<std::ptrdiff_t>(self) - 1);
        if (later == 0) {
            ++single[c];
        } else {
            overlapped[c] += later;
        }
    }
    // A measure is taken as four quarter notes, and a started one counts whole: at division 480 an
    // end time of 1921 gives 2. The lower bound of 1 prevents a division by zero.
    const int64_t measureTicks = 4 * int64_t{std::max(division, 1)};
    measures = static_cast<int32_t>((track.EndTime() + measureTicks - 1) / measureTicks);
    usedCount = static_cast<int32_t>(std::count(used.begin(), used.end(), 1));
    melodyCount = 0;
    bassCount = 0;
    harmonyCount = 0;
}

// Decides whether newcomer i may push out candidate j. It needs at least half as many short notes
// as j has short and medium ones, then fewer leaps per step and more intervals in total. With 10
// leaps and 40 steps against 15 and 30, both 300 < 600 and 45 < 50 hold.
bool CChannelAnalysis::Beats(int32_t i, int32_t j) const {
    const size_t a = At(i);
    const size_t b = At(j);
    if (2 * shortNotes[a] < mediumNotes[b] + shortNotes[b]) return false;
    if (steps[a] <= 0) return false;
    if (steps[b] == 0) return true;
    // leaps(i) / steps(i) < leaps(j) / steps(j), compared without rounding
    return int64_t{leaps[a]} * steps[b] < int64_t{leaps[b]} * steps[a] &&
           steps[b] + leaps[b] < steps[a] + leaps[a];
}

void CChannelAnalysis::AssignRoles() {
    // 1. Bass, melody and harmony tests, each overriding the one before.
    for (int32_t c = 0; c < kChannels; ++c) {
        const size_t i = At(c);
        if (used[i] == 0 || role[i] == ChannelRole::Drums) continue;
        if (IsBassProgram(program[i]) && 10 * high[i] < low[i] && 10 * overlapped[i] < single[i]) {
            SetRole(c, ChannelRole::Bass);
            ++bassCount;
        }
        if (6 * overlapped[i] < single[i] && role[i] != ChannelRole::Bass && 3 * low[i] < high[i] &&
            IsMelodyProgram(program[i])) {
            if (melodyCount < kMaxCandidates) {
                SetRole(c, ChannelRole::Melody);
                candidates[At(melodyCount++)] = c;
            } else {
                bool replaced = false;
                // Each candidate the newcomer beats is removed, and k stays put after a removal
                // because the next one slides into its place. The newcomer is added only if a slot
                // came free, which keeps melodyCount within kMaxCandidates.
                for (int32_t k = 0; k < melodyCount;) {
                    const int32_t other = candidates[At(k)];
                    if (Beats(c, other)) {
                        SetRole(other, ChannelRole::None);
                        std::copy(candidates.begin() + k + 1, candidates.begin() + melodyCount, candidates.begin() + k);
                        --melodyCount;
                        replaced = true;
                    } else {
                        ++k;
                    }
                }
                if (replaced) {
                    SetRole(c, ChannelRole::Melody);
                    candidates[At(melodyCount++)] = c;
                }
            }
        }
        if (IsHarmonyProgram(program[i]) && role[i] != ChannelRole::Melody) {
            bool qualifies = false;
            // A mostly high channel qualifies by outweighing each other channel but 9, where a tie
            // fails, or by having more overlaps than single notes. One with only somewhat more
            // high than low notes must be both busy and rich in overlaps.
            if (2 * low[i] < high[i]) {
                bool mostNotes = true;
                for (int32_t other = 0; other < kChannels; ++other) {
                    if (other != c && other != kDrumChannel && Notes(other) >= Notes(c)) mostNotes = false;
                }
                qualifies = mostNotes || single[i] < overlapped[i];
            } else if (low[i] < high[i]) {
                qualifies = 4 * measures < Notes(c) && single[i] < 3 * overlapped[i];
            }
            if (qualifies) {
                SetRole(c, ChannelRole::Harmony);
                ++harmonyCount;
            }
        }
    }
    // 2. A bass: the lowest single-note channel there is.
    if (!AnyRole(ChannelRole::Bass)) {
        bool found = false;
        // The ratio is loosened from 10 down to 1 so that the clearest bass wins: with few
        // overlaps, 35 low against 10 high notes first pass at n = 3. At the same n the lowest
        // channel wins.
        for (int32_t n = 10; n >= 1 && !found; --n) {
            for (int32_t c = 0; c < kChannels; ++c) {
                const size_t i = At(c);
                if (c != kDrumChannel && role[i] == ChannelRole::None && used[i] != 0 && n * high[i] < low[i] &&
                    n * overlapped[i] < single[i]) {
                    SetRole(c, ChannelRole::Bass);
                    found = true;
                    break;
                }
            }
        }
        // Pitch no longer counts here, only that single notes outnumber overlaps.
        for (int32_t c = 0; c < kChannels && !found; ++c) {
            const size_t i = At(c);
            if (used[i] != 0 && role[i] == ChannelRole::None && overlapped[i] < single[i]) {
                SetRole(c, ChannelRole::Bass);
                found = true;
            }
        }
    }
    // 3. Melody candidates: channel 0 first, then whatever is mostly single notes.
    if (role[0] == ChannelRole::None && melodyCount < kMaxCandidates && 2 * measures < Notes(0) &&
        IsMelodyProgram(program[0])) {
        SetRole(0, ChannelRole::Melody);
        candidates[At(melodyCount++)] = 0;
    }
    if (melodyCount == 0) {
        for (int32_t c = 0; c < kChannels && melodyCount < kMaxCandidates; ++c) {
            const size_t i = At(c);
            if (!(overlapped[i] < 2 * single[i] && IsMelodyProgram(program[i]) && 2 * measures < Notes(c))) continue;
            if (role[i] == ChannelRole::None) {
                SetRole(c, ChannelRole::Melody);
                candidates[At(melodyCount++)] = c;
            } else if (role[i] == ChannelRole::Harmony && harmonyCount > 1 &&
                       (Notes(c) < 8 * measures || usedCount == 2)) {
                // A harmony channel is taken over only while harmonyCount shows another one, and
                // only if it is not too busy or just two channels are used.
                SetRole(c, ChannelRole::Melody);
                candidates[At(melodyCount++)] = c;
                --harmonyCount;
            }
        }
    }
    // 4. A harmony: the free channel that overlaps most.
    if (!AnyRole(ChannelRole::Harmony)) {
        auto free = [&](int32_t c) {
            return c != kDrumChannel && role[At(c)] == ChannelRole::None && single[At(c)] > 0;
        };
        int32_t largest = -1;
        for (int32_t c = 0; c < kChannels; ++c) {
            // free requires a single note, so the divisor is not zero. The division drops
            // fractions: 7 / 2 and 10 / 3 both give 3, and channels tied this way all become
            // harmony if their programs allow it.
            if (free(c)) largest = std::max(largest, overlapped[At(c)] / single[At(c)]);
        }
        for (int32_t c = 0; c < kChannels; ++c) {
            if (free(c) && IsHarmonyProgram(program[At(c)]) && overlapped[At(c)] / single[At(c)] >= largest) {
                SetRole(c, ChannelRole::Harmony);
            }
        }
    }
    // 5. One melody among the candidates.
    int32_t chosen = 0;
    for (int32_t c = 0; c < kChannels; ++c) {
        if (role[At(c)] == ChannelRole::Melody) {
            chosen = c;
            break;
        }
    }
    for (int32_t c = 0; c < kChannels; ++c) {
        const size_t i = At(c);
        const size_t best = At(chosen);
        if (c != chosen && role[i] == ChannelRole::Melody &&
            shortNotes[i] + mediumNotes[i] > shortNotes[best] + mediumNotes[best] && shortNotes[i] < 5 * mediumNotes[i]) {
            chosen = c;
        }
    }
    // All candidates are rejected first and the chosen one is restored afterwards. RejectedMelody
    // is not None, so step 6 passes these channels by, while step 7 can still turn them into
    // harmony.
    for (int32_t k = 0; k < melodyCount; ++k) {
        if (role[At(candidates[At(k)])] == ChannelRole::Melody) SetRole(candidates[At(k)], ChannelRole::RejectedMelody);
    }
    // Without candidates, chosen is just its initial 0 and must not become the melody.
    if (melodyCount > 0) SetRole(chosen, ChannelRole::Melody);
    // 6. Busy free channels accompany.
    for (int32_t c = 0; c < kChannels; ++c) {
        if (role[At(c)] == ChannelRole::None && Notes(c) > measures && IsHarmonyProgram(program[At(c)])) {
            SetRole(c, ChannelRole::Harmony);
        }
    }
    // 7. Without bass or harmony, everything else accompanies.
    if (!AnyRole(ChannelRole::Bass) && !AnyRole(ChannelRole::Harmony) && usedCount >= 2) {
        for (int32_t c = 0; c < kChannels; ++c) {
            if (used[At(c)] != 0 && role[At(c)] != ChannelRole::Melody) SetRole(c, ChannelRole::Harmony);
        }
    }
    // 8. Without any melody: the bass, or the harmony that is most single notes.
    if (!AnyRole(ChannelRole::Melody)) {
        int32_t pick = -1;
        for (int32_t c = 0; c < kChannels && pick < 0; ++c) {
            if (role[At(c)] == ChannelRole::Bass) pick = c;
        }
        // The outer loop only establishes that a harmony with notes exists; the inner one then
        // compares them all. 30 single of 40 beats 50 of 100, as 3000 > 2000.
        for (int32_t c = 0; c < kChannels && pick < 0; ++c) {
            if (role[At(c)] != ChannelRole::Harmony || Notes(c) == 0) continue;
            int32_t best = -1;
            for (int32_t other = 0; other < kChannels; ++other) {
                if (role[At(other)] != ChannelRole::Harmony || Notes(other) == 0) continue;
                // single / notes, compared without rounding
                if (best < 0 || int64_t{single[At(other)]} * Notes(best) > int64_t{single[At(best)]} * Notes(other)) {
                    best = other;
                }
            }
            pick = best;
        }
        // The pick gives up its bass or harmony role. If there was neither, no melody is set and
        // MelodyChannel returns -1.
        if (pick >= 0) SetRole(pick, ChannelRole::Melody);
    }
}

}  // namespace tonkura
