/*
 * Builds the overseas pops table and returns a view of it, with 24 rows using slots 0 to 23 in
 * order. Acoustic is the detailed row: it sets tempo, instruments, patterns, one part, interval
 * lists and mixer levels, and also names a GridPreset, while the other rows consist of a slot and
 * names. Designated initialisers must follow the order in which StyleRow declares its fields, so a
 * new setting has to go in at the right place, as melodyTableMode does after drumPattern and
 * before part, or the row will not compile.
 */
#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 0: pops, overseas. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Pops", .japaneseName = "ﾗﾝﾀﾞﾑ海外"},
    {.slot = 1, .englishName = "Acoustic", .japaneseName = "ｱｺｰｽﾃｨｯｸ",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 25,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 22}, {2, 32}, {3, 24}, {9, 1}, {15, 48}}},
     .accompanimentPattern = 47, .harmonyType = 3, .bassPattern = 13, .drumPattern = 1,
     .melodyTableMode = 2,
     .part = {{{.channel = 1, .consonance = 9, .rhythmType = 2, .restMode = 0, .ornamentB = 17, .counterMelody = 1,
                .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 6, .rhythmImitation = 2, .intervalImitation = 2}}},
     .density = {{{1, 120}}},
     .octaveShift = {{{3, -1}}},
     .intervalProbability = {60, 5, 85, 92, 93, 94, 95, 96},
     .intervalTurn = {-25, -25, 0, 10, 20, 30, 40, 50},
     .mixer = {{{.channel = 1, .volume = 120, .chorus = 64, .reverb = 70, .doubling = 4},
                {.channel = 2, .volume = 93, .chorus = 50, .reverb = 60},
                {.channel = 3, .volume = 100, .chorus = 90, .reverb = 100},
                {.channel = 4, .volume = 98, .chorus = 50, .reverb = 50},
                {.channel = 9, .volume = 70, .chorus = 50, .reverb = 90}}},
     .presets = {GridPreset::Acoustic}},
    {.slot = 2, .englishName = "Latin Rock", .japaneseName = "ﾗﾃﾝﾛｯｸ"},
    {.slot = 3, .englishName = "Rock Guitar", .japaneseName = "ﾛｯｸｷﾞﾀｰ"},
    {.slot = 4, .englishName = "Easy Listening", .japaneseName = "ｿﾌﾄﾛｯｸ"},
    {.slot = 5, .englishName = "AOR", .japaneseName = "ＡＯＲ"},
    {.slot = 6, .englishName = "Mersey Beat", .japaneseName = "ﾏｰｼﾞｰﾋﾞｰﾄ"},
    {.slot = 7, .englishName = "Ballade", .japaneseName = "バラード"},
    {.slot = 8, .englishName = "Keyboard Pops", .japaneseName = "ｷｰﾎﾞｰﾄﾞﾎﾟｯﾌﾟｽ"},
    {.slot = 9, .englishName = "Rock", .japaneseName = "ﾛｯｸ"},
    {.slot = 10, .englishName = "Dog Rap", .japaneseName = "ﾗｯﾌﾟ"},
    {.slot = 11, .englishName = "American Rock", .japaneseName = "ｱﾒﾘｶﾝﾛｯｸ"},
    {.slot = 12, .englishName = "Rock Orchestra", .japaneseName = "ﾛｯｸ ｵｰｹｽﾄﾗ"},
    {.slot = 13, .englishName = "Rockabilly", .japaneseName = "ﾛｶﾋﾞﾘｰ"},
    {.slot = 14, .englishName = "SKA", .japaneseName = "ｽｶ"},
    {.slot = 15, .englishName = "90s Pops", .japaneseName = "90年代ﾎﾟｯﾌﾟｽ"},
    {.slot = 16, .englishName = "Oldies", .japaneseName = "ｵｰﾙﾃﾞｨｽﾞ"},
    {.slot = 17, .englishName = "Hard Rock", .japaneseName = "ﾊｰﾄﾞﾛｯｸ"},
    {.slot = 18, .englishName = "Twang Guitar", .japaneseName = "ﾃｹﾃｹｷﾞﾀｰ"},
    {.slot = 19, .englishName = "Progressive rock", .japaneseName = "ﾌﾟﾛｸﾞﾚ"},
    {.slot = 20, .englishName = "Bossanova Vocal", .japaneseName = "ﾎﾞｻﾉﾊﾞﾎﾞｰｶﾙ"},
    {.slot = 21, .englishName = "Pop Vocal", .japaneseName = "ﾎﾟｯﾌﾟﾎﾞｰｶﾙ"},
    {.slot = 22, .englishName = "Glam Rock", .japaneseName = "ｸﾞﾗﾑﾛｯｸ"},
    {.slot = 23, .englishName = "3/4 Pops", .japaneseName = "３拍子ﾎﾟｯﾌﾟｽ"},
};

}  // namespace

// kRows has static storage, so callers may keep the span for the whole run of the program without
// copying rows. In the Acoustic row, 500000 microseconds per quarter gives 120 quarter notes a
// minute, and the part's notes from 60 to 84 span 24 steps. A written zero such as rhythmFeel = 0
// is a setting in its own right: deleting it hands the field back to its default, which changes
// nothing only if that default is also 0.
std::span<const StyleRow> PopsOverseasStyles() { return kRows; }

}  // namespace tonkura
