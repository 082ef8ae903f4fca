/*
 * Runs CMixerUty::CheckMixer against a fake mixer and compares the alerts and the status text it
 * returns. Trouble with the master or wave line comes back as alerts, while trouble with the MIDI
 * line replaces the status text that was handed in. The table cases each get a new fake and a new
 * checker, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "speech/CMixerUty.h"
#include "support/FakeSpeech.h"

namespace tonkura {
namespace {

using Line = MixerLine;

TEST(MixerTest, SilentControlsAreFoundAndMissingOnesCountAsAudible) {
    struct Case {
        const char* name;
        // A line absent from both maps stands for a missing control: it must raise no alert and
        // leave the status text alone.
        std::map<Line, int> volumes;
        std::map<Line, bool> mutes;
        std::vector<std::string> alerts;
        std::string status;
    };
    const std::string kStatus = "トンクラはアクティブです。";
    const Case cases[] = {
        {"all audible", {{Line::Master, 80}, {Line::Wave, 70}, {Line::Midi, 60}}, {}, {}, kStatus},
        {"no controls at all", {}, {}, {}, kStatus},
        {"master and wave at zero", {{Line::Master, 0}, {Line::Wave, 0}}, {},
         {"マスターボリュームがゼロです。", "音声ボリュームがゼロです。"}, kStatus},
        {"muted master and wave", {}, {{Line::Master, true}, {Line::Wave, true}},
         {"マスターボリュームがミュートされています。", "音声ボリュームがミュートされています。"}, kStatus},
        {"MIDI at zero", {{Line::Midi, 0}}, {}, {}, "MIDIのボリュームがゼロに設定されているため発音されません。"},
        {"MIDI at zero and muted: the mute sentence wins", {{Line::Midi, 0}}, {{Line::Midi, true}}, {},
         "MIDIがミュートされているため発音されません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CFakeMixer mixer;
        mixer.volumes = c.volumes;
        mixer.mutes = c.mutes;
        CMixerUty uty(mixer);
        const MixerCheck check = uty.CheckMixer(kStatus);
        EXPECT_EQ(check.alerts, c.alerts);
        EXPECT_EQ(check.statusText, c.status);
    }
}

TEST(MixerTest, AMixerThatCannotOpenIsSaidOnceNotAtEveryCheck) {
    test::CFakeMixer mixer;
    mixer.open = false;
    CMixerUty uty(mixer);
    EXPECT_EQ(uty.CheckMixer("x").alerts, (std::vector<std::string>{"ERROR: Can't open Mixer Device!"}));
    // The same object is asked again, because the failure to open is remembered between calls. The
    // status text still passes through unchanged.
    const MixerCheck again = uty.CheckMixer("x");
    EXPECT_TRUE(again.alerts.empty());
    EXPECT_EQ(again.statusText, "x");
}

}  // namespace
}  // namespace tonkura
