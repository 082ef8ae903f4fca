#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Report.h"
#include "midi/CChannelAnalysis.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// The analysis cuts a file into half notes at 96 ticks a quarter.
inline constexpr int32_t kHarmonyWindowTicks = 192;
// Most windows one analysis looks at; a longer file is analysed up to here.
inline constexpr int32_t kMaxHarmonyWindows = 1800;
// The weight a tension must exceed: four fifths of a quarter note.
inline constexpr uint32_t kTensionWeight = (kHarmonyWindowTicks / 2) * 8 / 10;

// Ticks that notes of each role and pitch class sound inside one window.
struct HarmonyWindow {
    std::array<uint32_t, 12> melodyWeight{};
    std::array<uint32_t, 12> bassWeight{};
    std::array<uint32_t, 12> harmonyWeight{};
    int firstBass = -1;  // pitch class of the first bass note starting in the window
};

// A chord as intervals above its root; -1 means none (a seventh of 0 also means none).
struct HarmonyChord {
    int root = -1;
    int third = -1;
    int fifth = -1;
    int seventh = -1;
    int ninth = -1;
    int eleventh = -1;
    int thirteenth = -1;
    bool operator==(const HarmonyChord&) const = default;
};

// The key found from the notes: its tonic, the index of its major key in the key table,
// and the seven most frequent pitch classes as "xxxx" followed by twelve digits, "9" for
// a marked pitch class.
struct KeyGuess {
    int tonic = 0;
    int keyIndex = 0;
    std::string scaleMask = "xxxx000000000000";
    [[nodiscard]] bool Marks(int pitchClass) const {
        return scaleMask[static_cast<size_t>(4 + ((pitchClass % 12) + 12) % 12)] == '9';
    }
};

// Whether a tension this many semitones above a root of this pitch class may be added.
[[nodiscard]] bool TensionAllowed(int rootPitchClass, int interval);

// The key from the notes of every channel but the drums (the track in the Notes form).
[[nodiscard]] KeyGuess DetectKey(const CMidiTrack& merged);

// The chord of a window with harmony or bass weight, built on its bass.
[[nodiscard]] HarmonyChord ChordFromHarmony(const std::array<uint32_t, 12>& harmonyWeight, uint32_t bassSum,
                                            int windowBass, int previousWindowBass);
// The chord the melody alone suggests; root -1 when the window has no melody.
[[nodiscard]] HarmonyChord ChordFromMelody(const std::array<uint32_t, 12>& melodyWeight, const KeyGuess& key);
// "C", "Am7", "Bdim", "G7(9)"; "UnKnown" without a root.
[[nodiscard]] std::string ChordText(const HarmonyChord& chord);

struct HarmonyAnalysis {
    std::vector<std::string> windowTexts;  // one chord text per analysed window
    bool cut = false;                      // the file had more windows than one analysis looks at
    [[nodiscard]] int WindowCount() const { return static_cast<int>(windowTexts.size()); }
};

// One chord per half note of the merged track (Notes form, 96 ticks a quarter), from the
// notes of the channels whose role is melody, bass or harmony.
[[nodiscard]] HarmonyAnalysis AnalyseHarmony(const CMidiTrack& merged,
                                             const std::array<ChannelRole, CChannelAnalysis::kChannels>& roles,
                                             const KeyGuess& key, IReportSink& reports,
                                             int maxWindows = kMaxHarmonyWindows);

}  // namespace tonkura
