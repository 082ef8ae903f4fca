#include <gmock/gmock.h>

#include "AppTestSupport.h"
#include "app/SettingsPanel.h"

namespace tonkura::test {
namespace {

using ::testing::StartsWith;

class PanelModeTest : public CGuideFixture {
protected:
    void SetUp() override {
        speech.voices = {"日本語 標準", "日本語 高い声"};
        speech.selectedVoice = 0;
        CGuideFixture::SetUp();
    }
};

// One walk through the panel as a user makes it: each key and what is heard after it.
TEST_F(PanelModeTest, TabMovesKeysChangeValuesAndEscReturns) {
    struct Step {
        const char* keys;
        const char* heard;
    };
    const Step steps[] = {
        {"F6", "設定パネル。音声 日本語 標準"},
        {"Down", "音声 日本語 高い声"},
        {"Down", "音声 日本語 高い声"},  // the last item stays
        {"Tab", "速度 3"},
        {"Right Right", "速度 5"},
        {"PageDown", "速度 -5"},
        {"End", "速度 10"},
        {"Shift+Tab", "音声 日本語 高い声"},
        {"Shift+Tab", "拍の音 ﾊﾞｽﾄﾞﾗ"},  // Shift+Tab wraps to the last control
        {"Space", "拍の音 ｴﾚｸﾄﾘｯｸﾊﾞｽﾄﾞﾗ"},
        {"Tab Tab Tab Tab Tab Tab Tab", "データフォルダのフォルダ参照 ボタン"},
        {"Enter", "データフォルダのフォルダ参照 ボタン"},
        {"F", "設定パネルです。エスケープで戻ります。"},
        {"Esc", "設定パネルから戻りました。"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        Press(step.keys);
        EXPECT_EQ(Last(), step.heard);
    }
    // The changes reached the settings and the voice; the letter entered no note.
    EXPECT_EQ(speech.selectedVoice, 1u);
    EXPECT_EQ(guide->Settings().speechRate, 10);
    EXPECT_EQ(speech.rate, 10);
    EXPECT_EQ(guide->Settings().beatSound, 36);
    EXPECT_FALSE(window.panelOpen);
    Press("Ctrl+L");
    EXPECT_THAT(Last(), StartsWith("[1ショウセツメ] [1ハクメ オモテ 1]"));
    EXPECT_EQ(window.Panel().FocusedSetting(), PanelSetting::BrowseDataFolder);
}

TEST_F(PanelModeTest, ThePanelKeyAgainLeavesAndAWindowWithoutAPanelSaysSo) {
    Press("F6");
    EXPECT_TRUE(window.panelOpen);
    Press("F6");
    EXPECT_EQ(Last(), "設定パネルから戻りました。");
    EXPECT_FALSE(window.panelOpen);
    Press("F");  // a note again
    EXPECT_THAT(Last(), StartsWith("[1ショウセツメ]"));

    CNullWindow none;
    CGuideDlg bare(GuideDlgSetup{none, speech, sounds, folder.Path(), folder.Path() + "/documents", {}, &mixer,
                                 nullptr, nullptr});
    bare.Initialize();
    bare.HandleKey(vk::kF1 + 5, false, false, false);
    EXPECT_EQ(Last(), "設定パネルはありません。");
    EXPECT_EQ(bare.Modes().Depth(), 1u);
}

}  // namespace
}  // namespace tonkura::test
