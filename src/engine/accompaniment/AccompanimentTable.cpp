#include "engine/accompaniment/AccompanimentPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern. 48 has none.
constexpr PatternEntry kPatterns[] = {
    {1, PlayAccompaniment1},
    {2, PlayAccompaniment2},
    {3, PlayAccompaniment3},
    {4, PlayAccompaniment4},
    {5, PlayAccompaniment5},
    {6, PlayAccompaniment6},
    {7, PlayAccompaniment7},
    {8, PlayAccompaniment8},
    {9, PlayAccompaniment9},
    {10, PlayAccompaniment10},
    {11, PlayAccompaniment11},
    {12, PlayAccompaniment12},
    {13, PlayAccompaniment13},
    {14, PlayAccompaniment14},
    {15, PlayAccompaniment15},
    {16, PlayAccompaniment16},
    {17, PlayAccompaniment17},
    {18, PlayAccompaniment18},
    {19, PlayAccompaniment19},
    {20, PlayAccompaniment20},
    {21, PlayAccompaniment21},
    {22, PlayAccompaniment22},
    {23, PlayAccompaniment23},
    {24, PlayAccompaniment24},
    {25, PlayAccompaniment25},
    {26, PlayAccompaniment26},
    {27, PlayAccompaniment27},
    {28, PlayAccompaniment1},
    {29, PlayAccompaniment29},
    {30, PlayAccompaniment30},
    {31, PlayAccompaniment31},
    {32, PlayAccompaniment32},
    {33, PlayAccompaniment33},
    {34, PlayAccompaniment34},
    {35, PlayAccompaniment35},
    {36, PlayAccompaniment36},
    {37, PlayAccompaniment37},
    {38, PlayAccompaniment38},
    {39, PlayAccompaniment39},
    {40, PlayAccompaniment40},
    {41, PlayAccompaniment40},
    {42, PlayAccompaniment42},
    {43, PlayAccompaniment43},
    {44, PlayAccompaniment44},
    {45, PlayAccompaniment45},
    {46, PlayAccompaniment40},
    {47, PlayAccompaniment47},
    {49, PlayAccompaniment49},
    {50, PlayAccompaniment50},
    {51, PlayAccompaniment51},
    {52, PlayAccompaniment52},
    {53, PlayAccompaniment53},
    {54, PlayAccompaniment11},
    {55, PlayAccompaniment55},
    {56, PlayAccompaniment56},
    {57, PlayAccompaniment57},
    {58, PlayAccompaniment58},
    {59, PlayAccompaniment59},
    {60, PlayAccompaniment60},
    {61, PlayAccompaniment61},
};

}  // namespace

std::span<const PatternEntry> AccompanimentPatterns() { return kPatterns; }

}  // namespace tonkura
