#include "styles/catalogue/CategoryTables.h"

namespace tonkura {
namespace {

// Category 4: ethnic music, Eastern. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Ethnic", .japaneseName = "ﾗﾝﾀﾞﾑ民族東"},
    {.slot = 1, .englishName = "African Forest", .japaneseName = "ｱﾌﾘｶｼﾞｬﾝｸﾞﾙ"},
    {.slot = 2, .englishName = "African", .japaneseName = "ｱﾌﾘｶ音楽"},
    {.slot = 3, .englishName = "Aboriginal Music", .japaneseName = "ｱﾎﾞﾘｼﾞﾆｰ音楽"},
    {.slot = 4, .englishName = "Arabian", .japaneseName = "ｱﾗﾋﾞｱ音楽"},
    {.slot = 5, .englishName = "Xoomij", .japaneseName = "ﾎｰﾐｰ"},
    {.slot = 6, .englishName = "Bon Odori", .japaneseName = "盆踊り"},
    {.slot = 7, .englishName = "Japan Traditional", .japaneseName = "日本伝統音楽"},
    {.slot = 8, .englishName = "China Town", .japaneseName = "中華街"},
    {.slot = 9, .englishName = "Matsuri Bayashi", .japaneseName = "祭囃子"},
    {.slot = 10, .englishName = "Indian Traditional", .japaneseName = "ｲﾝﾄﾞ音楽"},
    {.slot = 11, .englishName = "Gamelan && Flute", .japaneseName = "ｶﾞﾑﾗﾝと笛"},
    {.slot = 12, .englishName = "Gamelan", .japaneseName = "ｶﾞﾑﾗﾝ音楽"},
    {.slot = 13, .englishName = "Okinawa", .japaneseName = "沖縄民謡"},
    {.slot = 14, .englishName = "Okinawa Ocean", .japaneseName = "沖縄の海"},
    {.slot = 15, .englishName = "Gagaku", .japaneseName = "雅楽"},
    {.slot = 16, .englishName = "Chinese Spring", .japaneseName = "中国の春"},
    {.slot = 17, .englishName = "China", .japaneseName = "中国伝統音楽"},
    {.slot = 18, .englishName = "Kecak", .japaneseName = "ケチャ"},
    {.slot = 19, .englishName = "Erhu Music", .japaneseName = "二胡の調べ"},
    {.slot = 20, .englishName = "Debayashi", .japaneseName = "出囃子"},
    {.slot = 21, .englishName = "Matsuri Bayashi", .japaneseName = "阿波踊り"},
    {.slot = 22, .englishName = "Deep Africa", .japaneseName = "ﾃﾞｨｰﾌﾟｱﾌﾘｶ"},
    {.slot = 23, .englishName = "Tsugaru Shamisen", .japaneseName = "津軽三味線"},
};

}  // namespace

std::span<const StyleRow> EthnicEastStyles() { return kRows; }

}  // namespace tonkura
