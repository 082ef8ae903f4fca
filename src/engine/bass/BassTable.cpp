/*
 * Maps pattern numbers to the functions that play them and holds one-line texts for some of them.
 * An entry in the first table pairs a number with a player and, where the pattern has settings,
 * the span returned by its Knobs function. The two tables are tied only by number: the texts cover
 * 3, 4, 6 to 11, 18, 19, 21 to 23 and 25, which are the patterns entered without knobs.
 */
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern.
const PatternEntry kPatterns[] = {
    {1, PlayBass1, Bass1Knobs()},
    {2, PlayBass2, Bass2Knobs()},
    {3, PlayBass3},
    {4, PlayBass4},
    {5, PlayBass5, Bass5Knobs()},
    {6, PlayBass6},
    {7, PlayBass7},
    {8, PlayBass8},
    {9, PlayBass9},
    {10, PlayBass10},
    {11, PlayBass11},
    {12, PlayBass12, Bass12Knobs()},
    {13, PlayBass13, Bass13Knobs()},
    {14, PlayBass14, Bass14Knobs()},
    {15, PlayBass15, Bass15Knobs()},
    {16, PlayBass16, Bass16Knobs()},
    {17, PlayBass17, Bass17Knobs()},
    {18, PlayBass18},
    {19, PlayBass19},
    {20, PlayBass20, Bass20Knobs()},
    {21, PlayBass21},
    {22, PlayBass22},
    {23, PlayBass23},
    {24, PlayBass24, Bass24Knobs()},
    {25, PlayBass25},
};

// What each pattern plays, a line each (for listings).
constexpr std::pair<int, std::string_view> kLines[] = {
    {3, "bass note and fifth alternating: long-short halves, then three short notes in the song's second half (density > 100); quarter or half pulses otherwise"},
    {4, "half notes or a note a beat: bass note, fifth, octave or a well-fitting scale step, drawn"},
    {6, "four-note sixteenth figures a beat from bass note, third, fifth and extension (three-note with triplet feel)"},
    {7, "a melodic line through the nearest chord tones, quarters and eighths, repeats and octave leaps drawn"},
    {8, "a walking line, a note a beat over the chord's weights, scooped into the chord, leading into the next bass note"},
    {9, "eighth steps with drawn sixteenth pairs: fifth and fourth, third and extension, drops and rests; the chord's first step an octave down"},
    {10, "eighth figures from bass note, octave, fifth and third, the chord's first note sometimes scooped"},
    {11, "a boogie in triplets (triplet feel); a two-beat with pickups (density < 100); octave eighths otherwise"},
    {18, "the bass note in short galloping notes, an eighth and two sixteenths (a triplet gallop with triplet feel)"},
    {19, "a one-measure riff drawn for the song (funk, rock and roll, Latin or soul), moved to each chord and fitted to its weights"},
    {21, "an ostinato on A and G, half or quarter notes, whatever the chords"},
    {22, "a syncopated riff drawn each half measure over the chord's weights"},
    {23, "eighths alternating bass note and octave with the fifth on the third eighth"},
    {25, "two-beat and waltz bass: the root on one (and three in four-four), the fifth below on a held chord's next strong beat"},
};

}  // namespace

// The span views a table that lives as long as the program, so callers may keep it. Numbers start
// at 1 and indexes at 0 (pattern 13 is at index 12), so match on the number.
std::span<const PatternEntry> BassPatterns() { return kPatterns; }
// A lookup by number must allow for no result: 1 and 2 are absent, and the first entry is pattern
// 3. The texts are string literals, so the views stay valid.
std::span<const std::pair<int, std::string_view>> BassPatternLines() { return kLines; }

}  // namespace tonkura
