/*
 * Supplies the Western ethnic section of the style catalogue as a constant table that callers read
 * through one accessor. Every row gives just a slot, an English name and a Japanese name, so
 * tempo, instruments, parts and mixing all come from the StyleRow defaults. Slots run from 0 to 17
 * in row order.
 */
#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 5: ethnic music, Western. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Ethnic", .japaneseName = "ﾗﾝﾀﾞﾑ民族西"},
    {.slot = 1, .englishName = "Scotland", .japaneseName = "ｽｺｯﾄﾗﾝﾄﾞ風"},
    {.slot = 2, .englishName = "Andes", .japaneseName = "ｱﾝﾃﾞｽ民謡"},
    {.slot = 3, .englishName = "Bossanova", .japaneseName = "ﾎﾞｻﾉﾊﾞ"},
    {.slot = 4, .englishName = "Paris Musette", .japaneseName = "ﾊﾟﾘ・ﾐｭｾﾞｯﾄ"},
    {.slot = 5, .englishName = "Hawaian", .japaneseName = "ﾊﾜｲｱﾝ"},
    {.slot = 6, .englishName = "Ethnic Guitar", .japaneseName = "異国のｷﾞﾀｰ"},
    {.slot = 7, .englishName = "Samba", .japaneseName = "ｻﾝﾊﾞ"},
    {.slot = 8, .englishName = "German Polka", .japaneseName = "ﾄﾞｲﾂのﾎﾟﾙｶ"},
    {.slot = 9, .englishName = "Reggae", .japaneseName = "ﾚｹﾞｴ"},
    {.slot = 10, .englishName = "Mambo", .japaneseName = "ﾏﾝﾎﾞ"},
    {.slot = 11, .englishName = "European Tango", .japaneseName = "ﾀﾝｺﾞ"},
    {.slot = 12, .englishName = "Country", .japaneseName = "カントリー"},
    {.slot = 13, .englishName = "Cha Cha Cha", .japaneseName = "ﾁｬﾁｬﾁｬ"},
    {.slot = 14, .englishName = "Bulgarian Voice", .japaneseName = "ﾌﾞﾙｶﾞﾘｱﾝﾎﾞｲｽ"},
    {.slot = 15, .englishName = "Yodel", .japaneseName = "ヨーデル"},
    {.slot = 16, .englishName = "Flamenco", .japaneseName = "フラメンコ"},
    {.slot = 17, .englishName = "Siciliani Song", .japaneseName = "ｼﾁﾘｱ民謡"},
};

}  // namespace

// The array converts to a span that carries its length, 18 here, so a row added above reaches
// callers without a separate count to update. The span points into kRows and owns nothing.
std::span<const StyleRow> EthnicWestStyles() { return kRows; }

}  // namespace tonkura
