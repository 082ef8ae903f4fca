#pragma once

#include <array>
#include <cstdint>

#include "midi/CMidiFormat0.h"

namespace tonkura {

enum class ChannelRole : int32_t {
    None = 0,
    Bass = 1,
    Harmony = 2,
    Melody = 3,
    Drums = 4,
    RejectedMelody = 5,
};

// Guesses which channel of a song carries the melody, the bass and the harmony from simple
// per-channel statistics and General MIDI program lists. The song's track must be in the
// Notes form.
class CChannelAnalysis {
public:
    static constexpr int32_t kChannels = 16;
    static constexpr int32_t kMaxCandidates = 3;
    using PerChannel = std::array<int32_t, kChannels>;

    CChannelAnalysis();

    void Analyse(const CMidiFormat0& song, int32_t division);

    // The first channel with the melody role, or -1.
    [[nodiscard]] int32_t MelodyChannel() const;

    int32_t measures = 0;
    int32_t melodyCount = 0;
    int32_t bassCount = 0;
    int32_t harmonyCount = 0;
    PerChannel program{};
    PerChannel overlapped{};
    PerChannel single{};
    PerChannel low{};
    PerChannel high{};
    PerChannel shortNotes{};
    PerChannel mediumNotes{};
    PerChannel longNotes{};
    PerChannel leaps{};
    PerChannel steps{};
    PerChannel used{};
    std::array<ChannelRole, kChannels> role{};
    std::array<int32_t, kMaxCandidates> candidates{};
    int32_t usedCount = 0;

private:
    void CollectStatistics(const CMidiFormat0& song, int32_t division);
    void AssignRoles();
    [[nodiscard]] int32_t Notes(int32_t channel) const { return overlapped[static_cast<size_t>(channel)] + single[static_cast<size_t>(channel)]; }
    [[nodiscard]] bool Beats(int32_t i, int32_t j) const;
    void SetRole(int32_t channel, ChannelRole newRole);
    [[nodiscard]] bool AnyRole(ChannelRole wanted) const;
};

// The General MIDI program lists the analysis uses (0-based programs).
[[nodiscard]] bool IsHarmonyProgram(int32_t program);
[[nodiscard]] bool IsMelodyProgram(int32_t program);
[[nodiscard]] bool IsBassProgram(int32_t program);

}  // namespace tonkura
