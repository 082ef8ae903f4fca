/*
 * Lists the game and soundtrack styles in a file-local table and hands it out read-only. Three of
 * the twelve rows go beyond slot and names: Mystery Cave picks an accompaniment pattern and a grid
 * preset, while Piano Vocal and Mandolin Club turn on fixedFigure.
 */
#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 6: game music and soundtracks. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Game", .japaneseName = "ﾗﾝﾀﾞﾑｹﾞｰﾑ"},
    {.slot = 1, .englishName = "Against War Song", .japaneseName = "反戦ﾌｫｰｸ"},
    {.slot = 2, .englishName = "Mystery Cave", .japaneseName = "洞窟ﾌｧﾝﾀｼﾞｰ", .accompanimentPattern = 47, .presets = {GridPreset::MysteryCave}},
    {.slot = 3, .englishName = "Piano Vocal", .japaneseName = "ﾋﾟｱﾉﾎﾞｰｶﾙ", .fixedFigure = true},
    {.slot = 4, .englishName = "Horror", .japaneseName = "ﾎﾗｰ"},
    {.slot = 5, .englishName = "Hero's Theme", .japaneseName = "英雄のﾃｰﾏ"},
    {.slot = 6, .englishName = "Fighting Theme", .japaneseName = "戦闘のﾃｰﾏ"},
    {.slot = 7, .englishName = "Theme of Mouse", .japaneseName = "ﾊﾑｽﾀｰのﾃｰﾏ"},
    {.slot = 8, .englishName = "Japanese Tale", .japaneseName = "大河ﾄﾞﾗﾏ"},
    {.slot = 9, .englishName = "Theme of Stars", .japaneseName = "星空のﾃｰﾏ"},
    {.slot = 10, .englishName = "SpaghettiWestern", .japaneseName = "ﾏｶﾛﾆｳｴｽﾀﾝ"},
    {.slot = 11, .englishName = "Mandolin Club", .japaneseName = "マンドリンｸﾗﾌﾞ", .fixedFigure = true},
};

}  // namespace

// The unnamed namespace gives kRows internal linkage, so the other category tables can use the
// same name without a clash at link time. Other files reach the rows through this function.
std::span<const StyleRow> GameMusicStyles() { return kRows; }

}  // namespace tonkura
