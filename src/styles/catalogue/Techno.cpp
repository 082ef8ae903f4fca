/*
 * Defines the techno styles and passes them to callers as a read-only span. Techno Dance sets out
 * a detailed arrangement with two parts, on channels 1 and 4, each with its own note range. Club
 * Techno, J-Techno Pop and Euro Beat keep the default arrangement fields and change fixedFigure
 * alone.
 */
#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 8: techno. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Techno", .japaneseName = "ﾗﾝﾀﾞﾑﾃｸﾉ"},
    {.slot = 1, .englishName = "Techno Dance", .japaneseName = "ﾃｸﾉﾀﾞﾝｽ",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 40,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 31}, {2, 38}, {3, 30}, {4, 86}, {5, 117}, {7, 55}, {9, 2}, {15, 103}}},
     .accompanimentPattern = 17, .secondAccompanimentPattern = 15, .harmonyType = 4, .bassPattern = 10,
     .drumPattern = 13, .partASource = 7, .secondPartRhythm = 0,
     .part = {{{.channel = 1, .consonance = 4, .rhythmType = 4, .restMode = 1, .ornamentA = 0, .highestNote = 68,
                .lowestNote = 33, .pitchAlgorithm = 1},
               {.channel = 4, .consonance = 8, .rhythmType = 4, .restMode = 1, .ornamentA = 0, .highestNote = 80,
                .lowestNote = 45}}},
     .density = {{{1, 80}, {4, 80}}},
     .octaveShift = {{{5, -1}, {7, 2}}},
     .mixer = {{{.channel = 1, .volume = 127, .chorus = 100, .reverb = 120, .brightness = 100},
                {.channel = 2, .volume = 95, .chorus = 120, .reverb = 100, .brightness = 120},
                {.channel = 3, .volume = 75, .chorus = 60, .reverb = 120, .brightness = 120},
                {.channel = 4, .volume = 75, .chorus = 60, .reverb = 120, .brightness = 120},
                {.channel = 5, .volume = 60, .chorus = 120, .reverb = 100},
                {.channel = 7, .volume = 85},
                {.channel = 9, .volume = 100, .chorus = 120, .reverb = 120}}}},
    {.slot = 2, .englishName = "Techno Rock", .japaneseName = "ﾃｸﾉﾛｯｸ"},
    {.slot = 3, .englishName = "Club Techno", .japaneseName = "ｸﾗﾌﾞﾃｸﾉ", .fixedFigure = true},
    {.slot = 4, .englishName = "Trance", .japaneseName = "ﾄﾗﾝｽ"},
    {.slot = 5, .englishName = "Techno Pop", .japaneseName = "ﾃｸﾉﾎﾟｯﾌﾟ"},
    {.slot = 6, .englishName = "J-Techno Pop", .japaneseName = "元祖ﾃｸﾉﾎﾟｯﾌﾟ", .fixedFigure = true},
    {.slot = 7, .englishName = "Euro Beat", .japaneseName = "ﾕｰﾛﾋﾞｰﾄ", .fixedFigure = true},
    {.slot = 8, .englishName = "Yosakoi Soran", .japaneseName = "よさこいｿｰﾗﾝ"},
    {.slot = 9, .englishName = "Basara", .japaneseName = "バサラ祭り風"},
    // Has settings but no names, so it cannot be chosen.
    {.slot = 10, .englishName = "", .japaneseName = ""},
};

}  // namespace

// The two parts of Techno Dance do not inherit from each other: the second leaves out
// pitchAlgorithm, so it takes the default rather than the 1 given for channel 1. Their ranges, 33
// to 68 and 45 to 80, both cover 35 steps, with the second lying 12 higher. Mixer entries work the
// same way, so channel 7, which gives just a volume of 85, keeps default chorus, reverb and
// brightness whatever its neighbours set.
std::span<const StyleRow> TechnoStyles() { return kRows; }

}  // namespace tonkura
