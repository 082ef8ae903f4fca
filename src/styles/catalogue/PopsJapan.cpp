/*
 * Tabulates the Japanese pops styles, slots 0 to 14 without a gap, and gives callers a read-only
 * view of them. Enka is the row with its own musical settings, from tempo through a single listed
 * part to the mixer. The remaining fourteen carry a slot and two names and otherwise rely on the
 * defaults.
 */
#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 1: pops, Japan. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Pops", .japaneseName = "ﾗﾝﾀﾞﾑ国内"},
    {.slot = 1, .englishName = "Enka", .japaneseName = "演歌",
     .microsecondsPerQuarter = 850000, .timeClass = 0, .rhythmFeel = 3, .keyMode = 2, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 65}, {2, 32}, {3, 26}, {7, 48}, {9, 1}, {15, 48}}},
     .accompanimentPattern = 22, .secondAccompanimentPattern = 24, .harmonyType = 3, .bassPattern = 11,
     .drumPattern = 17,
     .part = {{{.channel = 1, .consonance = 9, .rhythmType = 8, .restMode = 0, .ornamentB = 5, .highestNote = 80,
                .lowestNote = 50, .pitchAlgorithm = 6}}},
     .density = {{{1, 120}, {3, 120}, {7, 80}}},
     .intervalProbability = {10, 10, 70, 90, 90, 92, 94, 96},
     .mixer = {{{.channel = 1, .volume = 115, .chorus = 60, .reverb = 120},
                {.channel = 2, .volume = 110, .chorus = 60, .reverb = 60},
                {.channel = 3, .volume = 100, .chorus = 60, .reverb = 120},
                {.channel = 4, .volume = 115, .chorus = 60, .reverb = 60},
                {.channel = 7, .volume = 100},
                {.channel = 9, .volume = 100, .chorus = 60, .reverb = 120}}}},
    {.slot = 2, .englishName = "Japanese Pops", .japaneseName = "ﾆｭｰﾐｭｰｼﾞｯｸ"},
    {.slot = 3, .englishName = "JPOP DUO", .japaneseName = "JPOPﾃﾞﾕｵ"},
    {.slot = 4, .englishName = "Evening Girls", .japaneseName = "ｲﾌﾞﾆﾝｸﾞ娘"},
    {.slot = 5, .englishName = "Electronic chime", .japaneseName = "電子ﾁｬｲﾑ風"},
    {.slot = 6, .englishName = "Okinawan Pops", .japaneseName = "奄美の歌姫"},
    {.slot = 7, .englishName = "Folk Song", .japaneseName = "ﾌｫｰｸｿﾝｸﾞ"},
    {.slot = 8, .englishName = "Child Song", .japaneseName = "童謡"},
    {.slot = 9, .englishName = "70s Pops", .japaneseName = "70年代ﾎﾟｯﾌﾟｽ"},
    {.slot = 10, .englishName = "Pops Symphonie", .japaneseName = "ﾎﾟｯﾌﾟｽｼﾝﾌｫﾆ"},
    {.slot = 11, .englishName = "Symphonic Rock", .japaneseName = "ｼﾝﾌｫﾆｯｸﾛｯｸ"},
    {.slot = 12, .englishName = "Nostalgic Game", .japaneseName = "ﾚﾄﾛｹﾞｰﾑ"},
    {.slot = 13, .englishName = "Pop Rock", .japaneseName = "ポップロック"},
    {.slot = 14, .englishName = "Heavy Metal", .japaneseName = "ヘビメタ"},
};

}  // namespace

// Enka's 850000 microseconds per quarter works out at 60,000,000 / 850,000, about 70.6 quarter
// notes a minute. Its eight intervalProbability values are positional, so dropping one shifts all
// those after it. English names are not unique across categories: Random Pops also appears in the
// overseas table and Pop Rock in the jazz table, so identifying a style takes the category
// together with the slot.
std::span<const StyleRow> PopsJapanStyles() { return kRows; }

}  // namespace tonkura
