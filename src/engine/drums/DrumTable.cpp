/*
 * Maps drum pattern numbers to the functions that play them, and keeps one-line descriptions in a
 * second table. The tables are not tied together, so a new pattern needs an entry in each to be
 * both playable and listed. Both accessors return views of static arrays, so callers need not copy
 * them.
 */
#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern.
const PatternEntry kPatterns[] = {
    {1, PlayDrum1, Drum1Knobs()},
    {4, PlayDrum4},
    {14, PlayDrum14},
    {15, PlayDrum15},
    {18, PlayDrum18},
    {21, PlayDrum21},
    {22, PlayDrum22},
    {27, PlayDrum27},
    {28, PlayDrum28, Drum28Knobs()},
    {30, PlayDrum30},
    {39, PlayDrum39},
};

// What each pattern plays, a line each (for listings).
constexpr std::pair<int, std::string_view> kLines[] = {
    {4, "thirty-two codes drawn at random (hat, kick, snare, their pairs, silence) for the song"},
    {14, "the default sixteen-beat groove with drawn fills"},
    {15, "built per chord entry: kick and snare beats, a kick on the and of three, a tom fill at a section's end"},
    {18, "a half-time feel built per chord entry, a tom roll at a section's end"},
    {21, "thirty-two codes drawn at random among the first 31 sounds, on eighths"},
    {22, "silence with 0 to 8 random hits a chord entry"},
    {27, "festival drums built per chord entry: floor tom, bongo and agogo, a floor-tom roll at a section's end"},
    {30, "bells built per chord entry: bell tree, triangles, jingle bell, a vibraslap at a section's end"},
    {39, "figures a beat (kick and hat, snare, kick and open hat, tom fill); a kick on entries off the beat grid"},
};

}  // namespace

// Only 1 and 28 hand over knobs; the other entries leave that field at its default.
std::span<const PatternEntry> DrumPatterns() { return kPatterns; }
// There is no line here for 1 or 28, so a lookup by number can miss.
std::span<const std::pair<int, std::string_view>> DrumPatternLines() { return kLines; }

}  // namespace tonkura
