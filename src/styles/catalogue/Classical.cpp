/*
 * Holds the rows of category 3, which give only a slot and two names each. ApplyStyleRow therefore
 * changes the names in a record and leaves tempo, instruments and patterns as the caller set them,
 * so these rows alone do not tell the styles apart in sound.
 */
#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 3: classical. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Classic", .japaneseName = "ﾗﾝﾀﾞﾑｸﾗｼｯｸ"},
    {.slot = 1, .englishName = "Modern Piano", .japaneseName = "ﾋﾟｱﾉ現代音楽"},
    {.slot = 2, .englishName = "Wind Music", .japaneseName = "管弦楽"},
    {.slot = 3, .englishName = "Chamber Music", .japaneseName = "室内楽"},
    {.slot = 4, .englishName = "Classic Piano", .japaneseName = "ｸﾗｼｯｸﾋﾟｱﾉ"},
    {.slot = 5, .englishName = "Afternoon Piano", .japaneseName = "午後のﾋﾟｱﾉ"},
    {.slot = 6, .englishName = "Flute Music", .japaneseName = "ﾌﾙｰﾄ曲"},
    {.slot = 7, .englishName = "Classical Guitar", .japaneseName = "ｸﾗｼｯｸｷﾞﾀｰ"},
    {.slot = 8, .englishName = "Bolero", .japaneseName = "ﾎﾞﾚﾛ"},
    {.slot = 9, .englishName = "Piano Solo", .japaneseName = "ﾋﾟｱﾉ曲"},
    {.slot = 10, .englishName = "Cembalo Solo", .japaneseName = "ﾁｪﾝﾊﾞﾛ曲"},
    {.slot = 11, .englishName = "Church Organ", .japaneseName = "教会ｵﾙｶﾞﾝ"},
    {.slot = 12, .englishName = "3/4 Piano", .japaneseName = "３拍子ﾋﾟｱﾉ"},
    {.slot = 13, .englishName = "Strings Quartet", .japaneseName = "弦楽四重奏"},
    {.slot = 14, .englishName = "Contemporary Strings", .japaneseName = "現代弦楽"},
    {.slot = 15, .englishName = "Theremin Music", .japaneseName = "テルミン音楽"},
    {.slot = 16, .englishName = "Vienna Waltz", .japaneseName = "ｳｨﾝﾅｰﾜﾙﾂ"},
    {.slot = 17, .englishName = "BrassBand March", .japaneseName = "ﾌﾞﾗｽﾊﾞﾝﾄﾞﾏｰﾁ"},
    {.slot = 18, .englishName = "Symphonie", .japaneseName = ""},
};

}  // namespace

// A view of the static table, not a copy, so it stays valid while the program runs. The nineteen
// rows cover slots 0 to 18; slots 19 to 23 have no row.
std::span<const StyleRow> ClassicalStyles() { return kRows; }

}  // namespace tonkura
