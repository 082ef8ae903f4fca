/*
 * Checks CGuideWindow on Qt's offscreen platform: which hot keys it grants, what accessibility
 * clients hear from a combo box, and how key presses walk through the panel's controls. One
 * QApplication serves the whole suite, made before the first test and deleted after the last,
 * because widgets can't exist without it. Each test builds its own window, so choices made in one
 * don't reach the next.
 */
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include "CGuideWindow.h"
#include "app/KeyNames.h"
#include "app/Settings.h"

namespace tonkura::gui {
namespace {

// Qt's offscreen platform stands for any display without global keys (Wayland).
class GuideWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication picks its platform while it is constructed, so the variable has to be set
        // before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps using argc and argv after its constructor returns, so they are static
        // rather than locals that end with this function.
        static int argc = 1;
        static char name[] = "window_test";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }
    static QApplication* application_;
};
QApplication* GuideWindowTest::application_ = nullptr;

TEST_F(GuideWindowTest, WithoutGlobalKeysThereIsNoStatusKeyAndNoKeyCountsAsTaken) {
    CGuideWindow window("", "");
    EXPECT_FALSE(window.RegisterHotKey(0, 'A', true, false, true));
    // The clash test cannot see other software here: it must not call every key taken.
    EXPECT_TRUE(window.RegisterHotKey(1, 'F', false, false, false));
    window.UnregisterHotKey(1);
}

TEST_F(GuideWindowTest, ACombosNameIsItsLabelAndItsValueTheChoice) {
    CGuideWindow window("", "");
    // The 37 is a General MIDI drum note, not a position in the list: the percussion map runs from
    // 35 to 81, which gives the 47 entries checked below, and index 3 is note 38, the snare.
    window.SetRestSoundItems(DrumSoundItems(), 37);
    QComboBox* rest = nullptr;
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        if (combo->accessibleName() == QStringLiteral("休符の音")) rest = combo;
    }
    ASSERT_NE(rest, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(rest);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("休符の音"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("ｻｲﾄﾞｽﾃｨｯｸ"));
    EXPECT_EQ(rest->count(), 47);
    // The value reaches the accessibility bus as the combo's text, and follows the choice.
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("ｻｲﾄﾞｽﾃｨｯｸ"));
    rest->setCurrentIndex(3);
    EXPECT_EQ(text->text(0, -1), QStringLiteral("ｽﾈｱ"));
}

TEST_F(GuideWindowTest, PanelKeysMoveAlongTheControlsAndChangeThem) {
    CGuideWindow window("", "");
    window.SetVoiceItems({"日本語 標準", "日本語 高い声"}, 0);
    window.SetRate(0);
    window.SetBeatSoundItems(DrumSoundItems(), 35);
    const std::optional<PanelAnswer> first = window.OpenPanelKeys();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->label + " " + first->value, "音声 日本語 標準");
    struct Step {
        KeyPress key;
        const char* heard;
    };
    // The steps build on each other, so their order matters: going back from the rate finds the
    // voice still on its second entry. The letter F leaves the choice as it was.
    const Step steps[] = {
        {{vk::kDown}, "音声 日本語 高い声"},
        {{vk::kTab}, "速度 0"},
        {{vk::kRight}, "速度 1"},
        {{vk::kPrior}, "速度 10"},
        {{vk::kTab, false, true}, "音声 日本語 高い声"},
        {{vk::kTab, false, true}, "拍の音 ﾊﾞｽﾄﾞﾗ"},
        {{vk::kSpace}, "拍の音 ｴﾚｸﾄﾘｯｸﾊﾞｽﾄﾞﾗ"},
        {{vk::kEnd}, "拍の音 ｵｰﾌﾟﾝﾄﾗｲｱﾝｸﾞﾙ"},
        {{'F'}, "拍の音 ｵｰﾌﾟﾝﾄﾗｲｱﾝｸﾞﾙ"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.heard);
        const PanelAnswer answer = window.PanelKey(step.key);
        EXPECT_EQ(answer.label + " " + answer.value, step.heard);
        EXPECT_FALSE(answer.change);  // the controls' own signals tell the controller
    }
    window.ClosePanelKeys();
}

}  // namespace
}  // namespace tonkura::gui
