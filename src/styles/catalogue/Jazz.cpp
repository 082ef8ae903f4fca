/*
 * Holds the jazz styles and exposes them as a read-only span. All rows but one give a slot and
 * names and take the defaults, while Jazz Waltz spells out tempo, instruments, patterns, two
 * parts, density, octave shifts and mixer levels. The numbering skips 10, so the 22 rows cover
 * slots 0 to 9 and 11 to 22, and the slot field, not the position in the array, identifies a row.
 */
#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 2: jazz. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Jazz", .japaneseName = "ﾗﾝﾀﾞﾑｼﾞｬｽﾞ"},
    {.slot = 1, .englishName = "Fusion", .japaneseName = "ﾌｭｰｼﾞｮﾝ"},
    {.slot = 2, .englishName = "Jazz Quartet", .japaneseName = "ｼﾞｬｽﾞｶﾙﾃｯﾄ"},
    {.slot = 3, .englishName = "Blues Quartet", .japaneseName = "ﾌﾞﾙｰｽｶﾙﾃｯﾄ"},
    {.slot = 4, .englishName = "Blues Guitar2", .japaneseName = "ﾌﾞﾙｰｽｷﾞﾀｰ"},
    {.slot = 5, .englishName = "Harmonica Blues", .japaneseName = "ﾊｰﾓﾆｶﾌﾞﾙｰｽ"},
    {.slot = 6, .englishName = "Vibraphone Jazz", .japaneseName = "ﾋﾞﾌﾞﾗﾌｫﾝｼﾞｬｽﾞ"},
    {.slot = 7, .englishName = "Jazz Piano Trio", .japaneseName = "ﾋﾟｱﾉﾄﾘｵ"},
    {.slot = 8, .englishName = "Rag Time", .japaneseName = "ﾗｸﾞﾀｲﾑ"},
    {.slot = 9, .englishName = "Bossanova Piano", .japaneseName = "ｼｰｻｲﾄﾞﾄﾞﾗｲﾌﾞ"},
    {.slot = 11, .englishName = "Guitar Lounge", .japaneseName = "ｷﾞﾀｰﾗｳﾝｼﾞ"},
    {.slot = 12, .englishName = "Blues Piano", .japaneseName = "ﾌﾞﾙｰｽﾋﾟｱﾉｿﾛ"},
    {.slot = 13, .englishName = "Blues Piano Trio", .japaneseName = "ﾌﾞﾙｰｽﾋﾟｱﾉﾄﾘｵ"},
    {.slot = 14, .englishName = "Blues Guitar", .japaneseName = "ﾌﾞﾙｰｽ・ﾌｫｰｸ"},
    {.slot = 15, .englishName = "Jazz Guitar", .japaneseName = "ｼﾞｬｽﾞｷﾞﾀｰ"},
    {.slot = 16, .englishName = "Jazz Guitar Trio", .japaneseName = "ｷﾞﾀｰﾄﾘｵ"},
    {.slot = 17, .englishName = "Jazz Waltz", .japaneseName = "ｼﾞｬｽﾞﾜﾙﾂ",
     .microsecondsPerQuarter = 400000, .timeClass = 1, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 32,
     .instrument = {{{1, 65}, {2, 32}, {3, 1}, {4, 70}, {7, 26}, {9, 1}, {15, 73}}},
     .accompanimentPattern = 60, .secondAccompanimentPattern = 10, .harmonyType = 1, .bassPattern = 23,
     .drumPattern = 38, .partASource = 7,
     .part = {{{.channel = 1, .consonance = 7, .rhythmType = 5, .restMode = 0, .ornamentA = 0, .counterMelody = 1,
                .highestNote = 91, .lowestNote = 59, .pitchAlgorithm = 6, .tensionMode = 2},
               {.channel = 4, .rhythmType = 256, .restMode = 0, .ornamentA = 0, .highestNote = 81, .lowestNote = 49,
                .pitchAlgorithm = 6}}},
     .density = {{{1, 80}, {4, 20}, {7, 60}}},
     .octaveShift = {{{4, -1}, {7, -1}}},
     .mixer = {{{.channel = 1, .volume = 115, .chorus = 0, .reverb = 64, .brightness = 110, .doubling = 6},
                {.channel = 2, .volume = 85, .chorus = 50, .reverb = 60},
                {.channel = 3, .volume = 90, .chorus = 0, .reverb = 64, .brightness = 100, .doubling = 4},
                {.channel = 4, .volume = 80, .chorus = 50, .reverb = 50},
                {.channel = 5, .volume = 50, .chorus = 50, .reverb = 50},
                {.channel = 7, .volume = 80},
                {.channel = 9, .volume = 40, .chorus = 50, .reverb = 100}}}},
    {.slot = 18, .englishName = "Quarter Cutting Gt.", .japaneseName = "四つ切りｷﾞﾀｰ"},
    {.slot = 19, .englishName = "Jazz Vocal", .japaneseName = "ｼﾞｬｽﾞﾎﾞｰｶﾙ"},
    {.slot = 20, .englishName = "Big Band Jazz", .japaneseName = "ﾋﾞｯｸﾞﾊﾞﾝﾄﾞ"},
    {.slot = 21, .englishName = "Pop Rock", .japaneseName = "ﾌﾞﾙｰｽﾛｯｸ"},
    {.slot = 22, .englishName = "Blues Vocal", .japaneseName = "ﾌﾞﾙｰｽﾎﾞｰｶﾙ"},
};

}  // namespace

// From slot 11 on, a row sits one place before its slot number: Jazz Waltz has slot 17 but is
// element 16, and indexing the span with 17 gives Quarter Cutting Gt. instead. Index 22 is already
// past the end, although slot 22 exists, so find a row by comparing slot. In the Jazz Waltz row,
// 400000 microseconds per quarter means 60,000,000 / 400,000 = 150 quarter notes a minute, and a
// larger value is slower. The octaveShift pairs write their first number out, which lets the list
// go from 4 straight to 7.
std::span<const StyleRow> JazzStyles() { return kRows; }

}  // namespace tonkura
