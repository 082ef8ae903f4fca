/*
 * Works out one chord name for each half note of a file from how long the pitch classes sound in
 * it. AnalyseHarmony goes through the events once, adds note lengths to weights by channel role
 * and hands each finished window to CHarmonyWalk. That uses ChordFromHarmony when harmony or bass
 * sounds, ChordFromMelody otherwise, and stores the ChordText. Windows must come in order, because
 * the walk remembers the last bass and chord tones and reads its place in the measure from the
 * number of texts stored. The key from DetectKey must exist beforehand; here it only settles a
 * missing third in a melody chord.
 */
#include "import/HarmonyAnalysis.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "chords/ChordTables.h"
#include "import/ImportErrors.h"

namespace tonkura {
namespace {

// Channels count from 0, so this is MIDI channel 10, the percussion channel of General MIDI. Its
// note numbers select instruments, not pitches, and would distort the key count.
constexpr int kDrumChannel = 9;

// The remainder of a negative value is negative in C++, so 12 is added before the second modulo:
// -3 becomes 9 and 14 becomes 2.
int PitchClass(int value) { return ((value % 12) + 12) % 12; }

size_t At(int pitchClass) { return static_cast<size_t>(PitchClass(pitchClass)); }

// Columns: b9, 9, #9, 11, #11, b13, 13 (1, 2, 3, 5, 6, 8 and 9 semitones above the root).
constexpr std::array<std::array<bool, 7>, 12> kTensionAllowed = {{
    {false, true, false, false, true, false, true},   // C
    {false, false, false, false, false, false, false},  // C#
    {false, true, false, true, false, false, false},  // D
    {false, false, false, false, false, false, false},  // D#
    {false, true, false, true, false, false, false},  // E
    {false, true, false, false, true, false, true},   // F
    {false, false, false, false, false, false, false},  // F#
    {true, true, true, false, true, true, true},      // G
    {false, false, false, false, false, false, false},  // G#
    {false, true, false, true, false, false, false},  // A
    {false, false, false, false, false, false, false},  // A#
    {false, false, false, true, false, true, false},  // B
}};

// Pitch classes in descending order of weight; equal weights keep the lower pitch class first.
struct WeightOrder {
    std::array<int, 12> pitchClass{};
    std::array<uint32_t, 12> weight{};
};

// After pass i, slot i holds the largest weight still left. Weight and pitch class are swapped
// together, so weight[k] still belongs to pitchClass[k], which ChordFromHarmony relies on.
WeightOrder SortWeights(const std::array<uint32_t, 12>& weights) {
    WeightOrder order;
    for (size_t i = 0; i < 12; ++i) {
        order.pitchClass[i] = static_cast<int>(i);
        order.weight[i] = weights[i];
    }
    for (size_t i = 0; i + 1 < 12; ++i) {
        for (size_t j = i + 1; j < 12; ++j) {
            if (order.weight[j] > order.weight[i]) {
                std::swap(order.weight[i], order.weight[j]);
                std::swap(order.pitchClass[i], order.pitchClass[j]);
            }
        }
    }
    return order;
}

// The first counting interval of the candidates, replaced by a later one only when that
// one weighs strictly more.
int HeaviestInterval(const std::array<uint32_t, 12>& weights, int root, std::initializer_list<int> candidates) {
    int taken = -1;
    uint32_t takenWeight = 0;
    for (int interval : candidates) {
        const uint32_t weight = weights[At(root + interval)];
        // Silent intervals are passed over, so -1 comes back when no candidate sounds. On equal
        // weights the one listed first stays, so {3, 4, 5} prefers the minor third.
        if (weight == 0) continue;
        if (taken == -1 || weight > takenWeight) {
            taken = interval;
            takenWeight = weight;
        }
    }
    return taken;
}

}  // namespace

// The row is the root's own pitch class, not its degree in the detected key. Root 7 (G) with
// interval 1 reads the first column and is allowed, while root 0 (C) with the same interval is
// not. An interval without a column is refused.
bool TensionAllowed(int rootPitchClass, int interval) {
    static constexpr std::array<int, 7> kColumns = {1, 2, 3, 5, 6, 8, 9};
    const auto column = std::find(kColumns.begin(), kColumns.end(), interval);
    if (column == kColumns.end()) return false;
    return kTensionAllowed[At(rootPitchClass)][static_cast<size_t>(column - kColumns.begin())];
}

KeyGuess DetectKey(const CMidiTrack& merged) {
    std::array<int64_t, 12> count{};
    for (const CMidiEvent& event : merged.Events()) {
        if (event.Is(EventKind::Note) && event.velocity >= 1 && event.channel != kDrumChannel) {
            // Each note counts once, however long it lasts; the chord weights below go by ticks
            // instead.
            ++count[At(event.data1)];
        }
    }
    std::array<int, 12> place{};
    for (int r = 0; r < 12; ++r) {
        int candidate = r;
        for (int pc = 0; pc < 12; ++pc) {
            if (count[static_cast<size_t>(pc)] > count[static_cast<size_t>(candidate)]) candidate = pc;
        }
        place[static_cast<size_t>(r)] = candidate;
        // A ranked pitch class drops below the smallest real count, 0, so no later round can pick
        // it again. Without any notes the ranking is simply 0 to 11, which gives tonic 0 and marks
        // 0 to 6.
        count[static_cast<size_t>(candidate)] = -1;
    }
    KeyGuess key;
    key.tonic = place[0];
    for (size_t r = 0; r < 7; ++r) key.scaleMask[static_cast<size_t>(4 + place[r])] = '9';
    for (int index = 0; index < kKeyCount; ++index) {
        const KeyInfo& info = kKeys[static_cast<size_t>(index)];
        // Only a major entry (mode 0) on the tonic matches; keyIndex stays 0 if the table has
        // none.
        if (info.mode == 0 && info.tonic == key.tonic) {
            key.keyIndex = index;
            break;
        }
    }
    return key;
}

// Builds the chord in three steps: the bass fixes the root, the heaviest intervals give third,
// fifth and seventh, and a pass over all twelve pitch classes adds tensions and corrects those
// choices. With bass but no harmony weight it ends as a plain major chord.
HarmonyChord ChordFromHarmony(const std::array<uint32_t, 12>& harmonyWeight, uint32_t bassSum, int windowBass,
                              int previousWindowBass) {
    const WeightOrder order = SortWeights(harmonyWeight);
    const auto& v = order.pitchClass;
    const auto& h = order.weight;
    // A negative windowBass means that no bass note started here. If bass weight is present all
    // the same, a note is held over from before, so the previous bass stays; with no bass at all
    // the heaviest harmony tone becomes the root.
    if (windowBass < 0) windowBass = bassSum == 0 ? v[0] : previousWindowBass;

    HarmonyChord chord;
    chord.root = PitchClass(windowBass);
    const int root = chord.root;
    if (h[0] > 0) {
        chord.third = HeaviestInterval(harmonyWeight, root, {3, 4, 5});
        // One sounding pitch class is too little to judge a third, and two are too few for a
        // fifth, so the major third and the perfect fifth are set whatever was found. A diminished
        // fifth therefore needs at least three pitch classes.
        if (h[1] == 0) chord.third = 4;
        chord.fifth = HeaviestInterval(harmonyWeight, root, {6, 7});
        if (h[2] == 0) chord.fifth = 7;
        chord.seventh = HeaviestInterval(harmonyWeight, root, {9, 10, 11});
    }

    for (size_t k = 0; k < 12; ++k) {
        const int t = PitchClass(v[k] - root);
        if (t >= 1 && t <= 3) {
            // The first test keeps a tone already used as the minor third from counting as a #9 as
            // well. Tones come from heaviest to lightest and overwrite each other, so of two
            // ninths that pass the lighter one remains.
            if (t != chord.third && TensionAllowed(root, t) && h[k] > kTensionWeight) {
                if (t == 3 && chord.third == 5) {
                    chord.ninth = -1;
                    chord.eleventh = 5;
                    chord.third = 3;
                } else {
                    chord.ninth = t;
                }
            }
        } else if (t == 5 || t == 6) {
            // All twelve pitch classes are visited, even silent ones, so this correction runs for
            // each chord: a third above 76 ticks takes over from a heavier fourth. On D with G at
            // 192 and F at 96, the third changes from 5 to 3 and G becomes the eleventh, giving
            // Dm(11).
            bool found = false;
            for (size_t j = 0; j < 12; ++j) {
                const int interval = PitchClass(v[j] - root);
                if ((interval == 3 || interval == 4) && h[j] > kTensionWeight) {
                    chord.third = interval;
                    found = true;
                }
            }
            if (found && TensionAllowed(root, t) && h[k] > kTensionWeight) chord.eleventh = t;
        } else if (t == 8 || t == 9) {
            // The same correction for the seventh, which a 13 needs beneath it. On C with A at 192
            // and Bb at 96, the seventh changes from 9 to 10 and A becomes the thirteenth, so the
            // text is C7(13) instead of C6.
            bool found = false;
            for (size_t j = 0; j < 12; ++j) {
                const int interval = PitchClass(v[j] - root);
                if ((interval == 10 || interval == 11) && h[j] > kTensionWeight) {
                    chord.seventh = interval;
                    found = true;
                }
            }
            if (found && TensionAllowed(root, t) && h[k] > kTensionWeight) chord.thirteenth = t;
        }
    }

    if (chord.fifth == -1) chord.fifth = 7;
    if (chord.third == -1) {
        chord.third = 4;
        for (size_t k = 0; k < 4; ++k) {
            const int interval = PitchClass(v[k] - root);
            if (h[k] > 0 && (interval == 3 || interval == 4)) {
                chord.third = interval;
                break;
            }
        }
    }
    // AnalyseWindow adds the seventh to the root for its chord tones. With 0 that repeats the
    // root, whereas -1 would bring in the semitone below it.
    if (chord.seventh == -1) chord.seventh = 0;
    // The major seventh is dropped from a diminished triad, so the text is a plain dim chord.
    if (chord.third == 3 && chord.fifth == 6 && chord.seventh == 11) chord.seventh = 0;
    return chord;
}

// Tries each sounding pitch class as the root: 4 points for the root alone or 7 with a third, 2
// more for a perfect fifth and 1 for a seventh. For C, E, G and A, root C reaches 9 but root A
// reaches 10, so the chord is Am7. Only a higher score replaces the choice, so a tie stays with
// the lower pitch class.
HarmonyChord ChordFromMelody(const std::array<uint32_t, 12>& melodyWeight, const KeyGuess& key) {
    auto sounds = [&](int pitchClass) { return melodyWeight[At(pitchClass)] > 0; };
    HarmonyChord chosen;
    int best = 0;
    for (int g = 0; g < 12; ++g) {
        if (!sounds(g)) continue;
        HarmonyChord candidate;
        candidate.root = g;
        int score = 4;
        if (sounds(g + 3)) {
            candidate.third = 3;
        } else if (sounds(g + 4)) {
            candidate.third = 4;
        }
        if (candidate.third != -1) score = 7;
        if (sounds(g + 7)) {
            candidate.fifth = 7;
            score += 2;
        }
        if (sounds(g + 10)) {
            candidate.seventh = 10;
        } else if (sounds(g + 11)) {
            candidate.seventh = 11;
        }
        if (candidate.seventh != -1) score += 1;
        const bool acceptable = candidate.third != -1 || candidate.fifth == -1 || chosen.root == -1 || chosen.third == -1;
        if (score > best && acceptable) {
            chosen = candidate;
            best = score;
        }
    }
    if (chosen.root != -1) {
        if (chosen.fifth == -1) chosen.fifth = 7;
        // The key decides a third the melody leaves open. A lone D in a key that does not mark F#
        // becomes Dm.
        if (chosen.third == -1) chosen.third = key.Marks(chosen.root + 4) ? 4 : 3;
    }
    return chosen;
}

std::string ChordText(const HarmonyChord& chord) {
    if (chord.root < 0) return "UnKnown";
    std::string text(kRootNames[At(chord.root)]);
    if (chord.third == 3) {
        text += chord.fifth == 6 ? "dim" : "m";
    } else if (chord.third == 5) {
        text += "sus4";
    }
    if (chord.seventh == 9) text += "6";
    if (chord.seventh == 10) text += "7";
    if (chord.seventh == 11) text += "M7";
    // Remembers whether a bracket is open, so the first tension writes "(" and later ones a comma:
    // ninth 2 and thirteenth 9 on G7 give G7(9,13).
    bool open = false;
    if (chord.ninth >= 1 && chord.ninth <= 3) {
        static constexpr std::array<const char*, 3> kNinths = {"(b9", "(9", "(#9"};
        text += kNinths[static_cast<size_t>(chord.ninth - 1)];
        open = true;
    }
    if (chord.eleventh == 5 || chord.eleventh == 6) {
        text += open ? "," : "(";
        text += chord.eleventh == 5 ? "11" : "#11";
        open = true;
    }
    if (chord.thirteenth == 8 || chord.thirteenth == 9) {
        text += open ? "," : "(";
        text += chord.thirteenth == 8 ? "b13" : "13";
        text += ")";
    } else if (open) {
        text += ")";
    }
    return text;
}

namespace {

// Holds what passes from one window to the next. It keeps references to the key and the result, so
// both must outlive it.
class CHarmonyWalk {
public:
    CHarmonyWalk(const KeyGuess& key, HarmonyAnalysis& result) : key_(key), result_(result) {}

    void AnalyseWindow(const HarmonyWindow& window) {
        // Read before this window's text is added, so it is the window's own index; an odd one is
        // the second half of a measure.
        const int w = result_.WindowCount();
        const WeightOrder harmony = SortWeights(window.harmonyWeight);
        const uint32_t bassLargest = *std::max_element(window.bassWeight.begin(), window.bassWeight.end());
        const uint32_t bassSum = std::accumulate(window.bassWeight.begin(), window.bassWeight.end(), uint32_t{0});

        if (w == 0) previousTones_.fill(-1);
        int windowBass = window.firstBass;
        // The bass of a measure's first half carries into its second half while it still fits.
        if (w % 2 == 1 && windowBass >= 0 &&
            std::find(previousTones_.begin(), previousTones_.end(), windowBass) != previousTones_.end()) {
            // If window 0 gave C with the tones 0, 4 and 7, a bass on G in window 1 is one of
            // them, and window 1 is again built on C, not on G.
            windowBass = previousWindowBass_;
        }
        HarmonyChord chord;
        if (harmony.weight[0] > 0 || bassLargest > 0) {
            chord = ChordFromHarmony(window.harmonyWeight, bassSum, windowBass, previousWindowBass_);
            previousWindowBass_ = chord.root;
            previousTones_ = {chord.root, PitchClass(chord.root + chord.third), PitchClass(chord.root + chord.fifth),
                              PitchClass(chord.root + chord.seventh)};
        } else {
            // The remembered bass and tones stay as they are, so a window of melody alone does not
            // disturb the comparison for later windows.
            chord = ChordFromMelody(window.melodyWeight, key_);
        }
        result_.windowTexts.push_back(ChordText(chord));
    }

private:
    const KeyGuess& key_;
    HarmonyAnalysis& result_;
    int previousWindowBass_ = 0;
    std::array<int, 4> previousTones_{-1, -1, -1, -1};
};

// Points into the window passed in; null for a role without weights, whose notes the caller skips.
std::array<uint32_t, 12>* WeightsOfRole(HarmonyWindow& window, ChannelRole role) {
    switch (role) {
        case ChannelRole::Melody: return &window.melodyWeight;
        case ChannelRole::Bass: return &window.bassWeight;
        case ChannelRole::Harmony: return &window.harmonyWeight;
        default: return nullptr;
    }
}

}  // namespace

HarmonyAnalysis AnalyseHarmony(const CMidiTrack& merged, const std::array<ChannelRole, CChannelAnalysis::kChannels>& roles,
                               const KeyGuess& key, IReportSink& reports, int maxWindows) {
    HarmonyAnalysis result;
    CHarmonyWalk walk(key, result);
    HarmonyWindow current;
    HarmonyWindow carry;
    int64_t s = 0;
    for (const CMidiEvent& event : merged.Events()) {
        // Deltas of all events count, not just those of notes, or the windows would drift against
        // the file.
        s += event.delta;
        while (s >= kHarmonyWindowTicks) {
            if (result.WindowCount() >= maxWindows) {
                result.cut = true;
                return result;
            }
            walk.AnalyseWindow(current);
            // The carried weights open the next window, but firstBass goes back to -1: a held bass
            // has weight without a start, the case ChordFromHarmony answers with the previous
            // bass.
            current = HarmonyWindow{};
            current.melodyWeight = carry.melodyWeight;
            current.bassWeight = carry.bassWeight;
            current.harmonyWeight = carry.harmonyWeight;
            carry = HarmonyWindow{};
            s -= kHarmonyWindowTicks;
        }
        if (!event.Is(EventKind::Note) || event.velocity < 1 || !event.HasChannel()) continue;
        const ChannelRole role = roles[static_cast<size_t>(event.channel)];
        std::array<uint32_t, 12>* weights = WeightsOfRole(current, role);
        if (weights == nullptr) continue;
        const int64_t duration = event.duration;
        int64_t inside = duration;
        if (s + duration > kHarmonyWindowTicks) {
            // A note reaches at most one window further. Starting at 144 with length 96 it gives
            // 48 ticks to each window; starting at 0 with length 768 it gives 192 to this one and
            // 192 to the next, and nothing after that.
            const int64_t beyond = std::min<int64_t>(s + duration - kHarmonyWindowTicks, kHarmonyWindowTicks);
            inside = kHarmonyWindowTicks - s;
            (*WeightsOfRole(carry, role))[At(event.data1)] += static_cast<uint32_t>(beyond);
        }
        // s is below 192 here, so only a negative duration leads to this. It counts as 0, because
        // the unsigned weight would otherwise wrap.
        if (inside < 0) {
            reports.Deliver(HarmonyReport(kHarmonyNegativeCarry));
            inside = 0;
        }
        (*weights)[At(event.data1)] += static_cast<uint32_t>(inside);
        if (role == ChannelRole::Bass && current.firstBass == -1) current.firstBass = PitchClass(event.data1);
    }
    // A started window still counts: 480 ticks make two full windows and one of 96. A track ending
    // exactly on a border adds none.
    if (s > 0) {
        if (result.WindowCount() >= maxWindows) {
            result.cut = true;
        } else {
            walk.AnalyseWindow(current);
        }
    }
    return result;
}

}  // namespace tonkura
