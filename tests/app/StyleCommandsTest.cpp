#include <gmock/gmock.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "styles/StyleLibrary.h"
#include "support/ShippedStyles.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

using StyleCommandsTest = CGuideFixture;

TEST_F(StyleCommandsTest, StyleAndCategoryCommandsAnnounceAndSetTheInstruments) {
    struct Case {
        uint32_t command;
        const char* said;
        int category;
        int style;
    };
    // From category 0, style 1, in order.
    const Case cases[] = {
        {265, "カテゴリ ﾎﾟｯﾌﾟｽ(海外) スタイル ﾗﾃﾝﾛｯｸ ", 0, 2},
        {268, "カテゴリ ﾎﾟｯﾌﾟｽ(海外) スタイル ｱｺｰｽﾃｨｯｸ ソロ楽器 ﾊｰﾓﾆｶ 歌楽器 ﾊｰﾓﾆｶ 伴奏楽器 ｶﾞｯﾄ ｷﾞﾀｰ", 0, 1},
        // The last used slot of a category wraps to its first; the category stays.
        {268, "カテゴリ ﾎﾟｯﾌﾟｽ(海外) スタイル ３拍子ﾎﾟｯﾌﾟｽ ", 0, 23},
        {265, "カテゴリ ﾎﾟｯﾌﾟｽ(海外) スタイル ｱｺｰｽﾃｨｯｸ ", 0, 1},
        // Categories wrap both ways and land on their first style.
        {267, "カテゴリ ﾃｸﾉ スタイル ﾃｸﾉﾀﾞﾝｽ ", 8, 1},
        {264, "カテゴリ ﾎﾟｯﾌﾟｽ(海外) スタイル ｱｺｰｽﾃｨｯｸ ", 0, 1},
        {264, "カテゴリ ﾎﾟｯﾌﾟｽ(日本) スタイル 演歌 ", 1, 1},
    };
    for (const Case& c : cases) {
        guide->RunCommand(c.command);
        SCOPED_TRACE(c.said);
        EXPECT_EQ(Last().rfind(c.said, 0), 0u) << Last();
        EXPECT_EQ(guide->Song().attributes().category, c.category);
        EXPECT_EQ(guide->Song().attributes().style, c.style);
    }
    // A jazz style with a slot that holds no style in the middle: it is stepped over.
    guide->RunCommand(264);
    for (int i = 0; i < 9; ++i) guide->RunCommand(265);
    EXPECT_EQ(guide->Song().attributes().style, 11);
    EXPECT_EQ(Last().rfind("カテゴリ ｼﾞｬｽﾞ スタイル ｷﾞﾀｰﾗｳﾝｼﾞ ", 0), 0u);
}

// Without its file a category's styles are not there: the category keys step over it and
// its names are never said.
TEST_F(StyleCommandsTest, ACategoryWithoutItsFileIsSteppedOver) {
    CTemporaryFolder styles;
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        if (category == 2) continue;
        const std::string name(CategoryFileName(category));
        std::filesystem::copy_file(std::string(TONKURA_STYLE_DATA) + "/" + name, styles.File(name));
    }
    auto library = std::make_shared<CStyleLibrary>();
    ASSERT_TRUE(library->LoadShipped({styles.Path()}));
    const CScopedStyleLibrary installed(library);
    SongAttributes& a = guide->Song().attributes();
    a.category = 1;
    a.style = 1;
    guide->RunCommand(264);
    EXPECT_EQ(a.category, 3);
    EXPECT_EQ(Last().rfind("カテゴリ " + std::string(CategoryName(3)) + " スタイル " + std::string(StyleName(3, 1)), 0), 0u)
        << Last();
    guide->RunCommand(267);
    EXPECT_EQ(a.category, 1);
    // A song that carries one of its styles comes to the first style of the next category.
    a.category = 2;
    a.style = 5;
    guide->RunCommand(265);
    EXPECT_EQ(a.category, 3);
    EXPECT_EQ(a.style, 1);
    EXPECT_EQ(Last().rfind("カテゴリ " + std::string(CategoryName(3)) + " スタイル " + std::string(StyleName(3, 1)), 0), 0u)
        << Last();
}

TEST_F(StyleCommandsTest, InstrumentCommandsSayTheNameAndAuditionOnThePartsChannel) {
    SongAttributes& a = guide->Song().attributes();
    struct Case {
        uint32_t command;
        int32_t before;
        const char* said;
        int32_t after;
        const char* heard;
    };
    const Case cases[] = {
        {513, 22, "ﾊﾞﾝﾄﾞﾈｵﾝ", 23, "instrument 23 1"},
        {514, 0, "ｸﾞﾗﾝﾄﾞ ﾋﾟｱﾉ", 0, "instrument 0 1"},   // stays at 0
        {513, 127, "銃声", 127, "instrument 127 1"},       // stays at 127 and is heard again
        {515, 72, "ﾌﾙｰﾄ", 73, "instrument 73 15"},
        {518, 256, "銃声", 127, "instrument 127 3"},       // a part that was off
        {519, 256, "銃声", 127, "instrument 127 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        int32_t& part = c.command <= 514   ? a.songInstrument
                        : c.command <= 516 ? a.soloInstrument
                        : c.command <= 518 ? a.accompanimentInstrument
                                           : a.subAccompanimentInstrument;
        part = c.before;
        guide->RunCommand(c.command);
        EXPECT_EQ(Last(), c.said);
        EXPECT_EQ(part, c.after);
        EXPECT_EQ(sounds.calls.back(), c.heard);
    }
}

}  // namespace
}  // namespace tonkura::test
