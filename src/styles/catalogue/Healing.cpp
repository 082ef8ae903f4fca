/*
 * Provides the healing styles as a read-only table of 22 rows, with slots 0 to 21 in unbroken
 * order. EZ Piano in slot 10 is the one row that sets anything besides its slot and names, turning
 * on fixedFigure.
 */
#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 7: healing music. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Healing", .japaneseName = "ﾗﾝﾀﾞﾑﾋｰﾘﾝｸﾞ"},
    {.slot = 1, .englishName = "Music Box", .japaneseName = "ｵﾙｺﾞｰﾙ曲"},
    {.slot = 2, .englishName = "Silk Road", .japaneseName = "ｼﾙｸﾛｰﾄﾞ"},
    {.slot = 3, .englishName = "Nostalgic", .japaneseName = "回想"},
    {.slot = 4, .englishName = "Forest Music", .japaneseName = "森の音楽"},
    {.slot = 5, .englishName = "Morning Music", .japaneseName = "朝の音楽"},
    {.slot = 6, .englishName = "Deep sea drifting", .japaneseName = "海底遊泳"},
    {.slot = 7, .englishName = "Dream World", .japaneseName = "夢の世界"},
    {.slot = 8, .englishName = "Local Town", .japaneseName = "田園風景"},
    {.slot = 9, .englishName = "Fantasy", .japaneseName = "ﾌｧﾝﾀｼﾞｰ"},
    {.slot = 10, .englishName = "EZ Piano", .japaneseName = "ｻﾛﾝﾋﾟｱﾉ", .fixedFigure = true},
    {.slot = 11, .englishName = "Street Singers", .japaneseName = "街角合唱団"},
    {.slot = 12, .englishName = "Healin Harp", .japaneseName = "癒しのハープ"},
    {.slot = 13, .englishName = "Healing Piano", .japaneseName = "ﾋｰﾘﾝｸﾞﾋﾟｱﾉ"},
    {.slot = 14, .englishName = "EZ Trio", .japaneseName = "ｻﾛﾝﾄﾘｵ"},
    {.slot = 15, .englishName = "Space Sound", .japaneseName = "ｽﾍﾟｰｽｻｳﾝﾄﾞ"},
    {.slot = 16, .englishName = "Light Pops", .japaneseName = "光のパレード"},
    {.slot = 17, .englishName = "Goddess Harp", .japaneseName = "女神のﾊｰﾌﾟ"},
    {.slot = 18, .englishName = "Country Side", .japaneseName = "田舎のﾃｰﾏ"},
    {.slot = 19, .englishName = "Recorder Quartet", .japaneseName = "ﾘｺｰﾀﾞｰｶﾙﾃｯﾄ"},
    {.slot = 20, .englishName = "Healing Piano +", .japaneseName = "ﾋｰﾘﾝｸﾞﾋﾟｱﾉ＋"},
    {.slot = 21, .englishName = "Piano Balad", .japaneseName = "ﾋﾟｱﾉ ﾊﾞﾗｰﾄﾞ"},
};

}  // namespace

// Slots here match array positions, so element 13 of the span is Healing Piano, slot 13. That
// holds only while the rows stay in order with no gap, whereas reading the slot field works either
// way. Healing Piano and Healing Piano + share a prefix, so a lookup by name has to compare the
// whole string.
std::span<const StyleRow> HealingStyles() { return kRows; }

}  // namespace tonkura
