/*
 * Checks CSpeechCommon through a recording engine and a recording report sink: the list of output
 * formats, the entry selected at construction, the behaviour without an engine, and which values
 * get through to the engine. Where reports are counted, the sink is created before the speech
 * object, so a report raised during construction would be counted too.
 */
#include <gtest/gtest.h>

#include "speech/CSpeechCommon.h"
#include "support/FakeSpeech.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

TEST(SpeechCommonTest, TheFormatListRunsRowByRowFrom8kHzMonoTo48kHzStereo) {
    const auto& formats = OutputFormats();
    EXPECT_EQ(formats.front().text, "8kHz 8 Bit Mono");
    EXPECT_EQ(formats.front().value, 4);
    EXPECT_EQ(formats[6].text, "11kHz 16 Bit Mono");
    EXPECT_EQ(formats[6].value, 10);
    EXPECT_EQ(formats.back().text, "48kHz 16 Bit Stereo");
    EXPECT_EQ(formats.back().value, 39);
    // In the entries checked here a value is the list index plus 4. Value 23 is index 19, the
    // stereo neighbour of the 22 kHz 16-bit mono entry at 18; 3 and 40 lie just outside the range
    // of 4 to 39.
    EXPECT_EQ(FormatOfValue(23), (AudioFormat{22050, 2, 16}));
    EXPECT_FALSE(FormatOfValue(3));
    EXPECT_FALSE(FormatOfValue(40));
}

TEST(SpeechCommonTest, TheEnginesFormatIsSelectedInTheListOrNothingIs) {
    struct Case {
        const char* name;
        std::optional<AudioFormat> engineFormat;
        // Empty means that no entry matches the engine's rate; an engine that states no format
        // selects index 0 instead.
        std::optional<size_t> selected;
    };
    const Case cases[] = {
        {"22 kHz 16-bit mono", AudioFormat{22050, 1, 16}, 18},
        {"a rate not in the list", AudioFormat{96000, 1, 16}, std::nullopt},
        {"an engine with no format of its own", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = std::make_unique<test::CRecordingSpeechEngine>();
        engine->format = c.engineFormat;
        CSpeechCommon speech(std::move(engine));
        EXPECT_EQ(speech.SelectedFormat(), c.selected);
    }
}

TEST(SpeechCommonTest, WithoutAnEngineEverythingWorksSilentlyAfterOneReport) {
    test::CRecordingReportSink reports;
    CSpeechCommon speech(nullptr);
    speech.Speak("演奏を開始します。");
    speech.SelectVoice(0);
    speech.ApplyOutputFormat(3);
    EXPECT_FALSE(speech.Engine().IsAvailable());
    EXPECT_TRUE(speech.Voices().empty());
    // One report covers construction and all three calls above.
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].Line(), "SPCH0A000001 CSpeechCommon::ErrorMsg");
}

TEST(SpeechCommonTest, ChangingTheVoicePurgesSpeechAndRefusedValuesAreReported) {
    test::CRecordingReportSink reports;
    auto owned = std::make_unique<test::CRecordingSpeechEngine>();
    // Ownership moves into the speech object below, so this pointer is valid only while `speech`
    // lives.
    auto* engine = owned.get();
    CSpeechCommon speech(std::move(owned));
    ASSERT_EQ(speech.SelectedVoice(), 0u);

    speech.SelectVoice(0);  // already current: nothing happens
    EXPECT_TRUE(engine->spoken.empty());
    speech.SelectVoice(1);
    // The purge shows in the recording as one empty text spoken.
    EXPECT_EQ(engine->spoken, (std::vector<std::string>{""}));
    EXPECT_EQ(engine->voiceChanges, (std::vector<std::string>{"ja+f1"}));

    speech.ChangeRate(10);
    speech.ChangeVolume(0);
    EXPECT_TRUE(reports.Reports().empty());
    // 11 and 101 lie just past the accepted limits, so the engine keeps 10 and 0, and each refusal
    // gives one report.
    speech.ChangeRate(11);
    speech.ChangeVolume(101);
    EXPECT_EQ(engine->rate, 10);
    EXPECT_EQ(engine->volume, 0);
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_EQ(reports.Reports()[0].message, "CSpeechCommon::ChangeVolume");

    // This takes a list index, not a format value: index 35 is the last entry, whose value is 39.
    speech.ApplyOutputFormat(35);
    EXPECT_EQ(engine->format, (AudioFormat{48000, 2, 16}));
}

}  // namespace
}  // namespace tonkura
