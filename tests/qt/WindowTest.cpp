#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include "CGuideWindow.h"
#include "app/Settings.h"

namespace tonkura::gui {
namespace {

// Qt's offscreen platform stands for any display without global keys (Wayland).
class GuideWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
}

}  // namespace
}  // namespace tonkura::gui
