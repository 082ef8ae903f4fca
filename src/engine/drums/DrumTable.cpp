#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern.
constexpr PatternEntry kPatterns[] = {
    {1, PlayDrum1},
    {2, PlayDrum2},
    {3, PlayDrum3},
    {4, PlayDrum4},
    {5, PlayDrum5},
    {6, PlayDrum6},
    {7, PlayDrum7},
    {8, PlayDrum8},
    {9, PlayDrum9},
    {10, PlayDrum10},
    {11, PlayDrum11},
    {12, PlayDrum12},
    {13, PlayDrum13},
    {14, PlayDrum14},
    {15, PlayDrum15},
    {16, PlayDrum16},
    {17, PlayDrum17},
    {18, PlayDrum18},
    {19, PlayDrum19},
    {20, PlayDrum20},
    {21, PlayDrum21},
    {22, PlayDrum22},
    {23, PlayDrum23},
    {24, PlayDrum24},
    {25, PlayDrum25},
    {26, PlayDrum26},
    {27, PlayDrum27},
    {28, PlayDrum28},
    {29, PlayDrum29},
    {30, PlayDrum30},
    {31, PlayDrum31},
    {32, PlayDrum32},
    {33, PlayDrum33},
    {34, PlayDrum34},
    {35, PlayDrum35},
    {36, PlayDrum36},
    {37, PlayDrum37},
    {38, PlayDrum38},
    {39, PlayDrum39},
};

}  // namespace

std::span<const PatternEntry> DrumPatterns() { return kPatterns; }

}  // namespace tonkura
