/*
 * Maps accompaniment pattern numbers to the functions that play them, with the tunable knobs where
 * a pattern declares some. Several numbers may share a function: 40, 41 and 46 do, as do 11 and
 * 54, and such a function has only its context to tell them apart. Numbers should be unique, since
 * a lookup like FindPatternEntry stops at the first match.
 */
#include "engine/accompaniment/AccompanimentPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern. 48 has none; the numbers
// missing here are pattern files.
const PatternEntry kPatterns[] = {
    {2, PlayAccompaniment2},
    {3, PlayAccompaniment3},
    {4, PlayAccompaniment4, Accompaniment4Knobs()},
    {5, PlayAccompaniment5},
    {6, PlayAccompaniment6},
    {7, PlayAccompaniment7},
    {9, PlayAccompaniment9, Accompaniment9Knobs()},
    {10, PlayAccompaniment10, Accompaniment10Knobs()},
    {11, PlayAccompaniment11},
    {12, PlayAccompaniment12},
    {13, PlayAccompaniment13, Accompaniment13Knobs()},
    {15, PlayAccompaniment15},
    {16, PlayAccompaniment16, Accompaniment16Knobs()},
    {17, PlayAccompaniment17},
    {18, PlayAccompaniment18},
    {19, PlayAccompaniment19},
    {21, PlayAccompaniment21, Accompaniment21Knobs()},
    {22, PlayAccompaniment22},
    {23, PlayAccompaniment23},
    {24, PlayAccompaniment24},
    {25, PlayAccompaniment25},
    {26, PlayAccompaniment26},
    {29, PlayAccompaniment29},
    {30, PlayAccompaniment30},
    {32, PlayAccompaniment32},
    {33, PlayAccompaniment33},
    {34, PlayAccompaniment34},
    {38, PlayAccompaniment38},
    {39, PlayAccompaniment39},
    {40, PlayAccompaniment40},
    {41, PlayAccompaniment40},
    {42, PlayAccompaniment42},
    {44, PlayAccompaniment44},
    {45, PlayAccompaniment45},
    {46, PlayAccompaniment40},
    {47, PlayAccompaniment47, Accompaniment47Knobs()},
    {49, PlayAccompaniment49},
    {50, PlayAccompaniment50},
    {51, PlayAccompaniment51},
    {52, PlayAccompaniment52},
    {53, PlayAccompaniment53},
    {54, PlayAccompaniment11},
    {56, PlayAccompaniment56},
    {57, PlayAccompaniment57},
    {60, PlayAccompaniment60},
    {61, PlayAccompaniment61},
    {62, PlayAccompaniment62},
    {63, PlayAccompaniment63},
};

}  // namespace

// The knob spans come from function calls, so the table may be filled in only during static
// initialisation; call this after that, not from another file's static initialiser.
std::span<const PatternEntry> AccompanimentPatterns() { return kPatterns; }

}  // namespace tonkura
