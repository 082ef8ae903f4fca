#include <gtest/gtest.h>

#include "speech/ReadingText.h"

namespace tonkura {
namespace {

// Without a reader only the normalisation runs; the Japanese words go through unchanged.
TEST(ReadingTextTest, NumbersLettersChordsAndHalfWidthKanaBecomeKana) {
    struct Case {
        const char* text;
        const char* reading;
    };
    const Case cases[] = {
        {"１６分音符", "ジュウロクブオンプ"},
        {"4分音符", "シブオンプ"},
        {"付点8分音符", "ハチブオンプ"},  // the kanji before it is the reader's business
        {"ﾎﾟｯﾌﾟｽ", "ポップス"},
        {"ﾃﾞﾕｵ", "デユオ"},
        {"C#m7", "シーシャープマイナーセブンス"},
        {"Bbdim7", "ビーフラットディミニッシュセブンス"},
        {"m7b5", "マイナーセブンスフラットヒィフス"},
        {"Cメジャー", "シーメジャー"},
        {"テンポ120", "テンポヒャクニジュウ"},
        {"３００", "サンビャク"},
        {"10000", "イチマン"},
        {"8600", "ハッセンロッピャク"},
        {"0", "ゼロ"},
        {"007", "ゼロゼロナナ"},
        {"1.5", "イチテンゴ"},
        {"MIDIファイル", "ミディファイル"},
        {"ＰＣ", "ピーシー"},
        {"「C」が選択されています。", "シー がされています。"},
        {"[3ショウセツメ] [2ハクメ]　A", "サンショウセツメ ニハクメ エー"},
        {"50%", "ゴジュウパーセント"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string reading = MakeReading(c.text, nullptr);
        // Kanji left for the reader are dropped here, since there is none.
        EXPECT_EQ(reading, c.reading);
    }
}

TEST(ReadingTextTest, NumberReadingsFollowTheSoundChanges) {
    EXPECT_EQ(NumberReading("16"), "ジュウロク");
    EXPECT_EQ(NumberReading("300"), "サンビャク");
    EXPECT_EQ(NumberReading("600"), "ロッピャク");
    EXPECT_EQ(NumberReading("3000"), "サンゼン");
    EXPECT_EQ(NumberReading("123456789"), "イチオクニセンサンビャクヨンジュウゴマンロクセンナナヒャクハチジュウキュウ");
    EXPECT_FALSE(HasKanjiOrDigit(MakeReading("漢字と数字1", nullptr)));
}

}  // namespace
}  // namespace tonkura
