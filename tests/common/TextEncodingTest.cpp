#include <gtest/gtest.h>

#include "common/TextEncoding.h"

namespace tonkura {
namespace {

TEST(TextEncodingTest, RoundTripsJapaneseThroughCp932) {
    const std::string text = "歌詞はﾄﾞﾚﾐ～ＡＢC";
    const std::string cp932 = Utf8ToCp932(text);
    EXPECT_EQ(cp932.size(), 6u + 4 + 2 + 4 + 1);  // full-width 2 bytes, half-width kana 1
    EXPECT_EQ(Cp932ToUtf8(cp932), text);
}

TEST(TextEncodingTest, InvalidBytesAndUnmappableCharactersNeverFail) {
    EXPECT_EQ(Cp932ToUtf8("A\x81"), "A\xEF\xBF\xBD");  // a lone lead byte at the end
    EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x8E\xB5z"), "a?z");  // an emoji has no CP932 form
}

TEST(TextEncodingTest, ByteLimitsNeverCutACharacterInHalf) {
    struct Case {
        const char* text;
        size_t maxBytes;
        const char* fitted;
    };
    const Case cases[] = {
        {"あいう", 5, "あい"},    // 6 bytes in CP932: the third kana would end at byte 6
        {"あいう", 6, "あいう"},
        {"aあ", 2, "a"},
        {"ｱｲｳｴｵｶｷｸ", 7, "ｱｲｳｴｵｶｷ"},  // half-width kana take one byte each
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FitUtf8ToCp932Bytes(c.text, c.maxBytes), c.fitted);
        EXPECT_EQ(Utf8ToCp932Within(c.text, c.maxBytes), Utf8ToCp932(c.fitted));
    }
}

}  // namespace
}  // namespace tonkura
