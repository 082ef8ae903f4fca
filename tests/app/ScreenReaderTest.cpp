#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/ScreenReader.h"
#include "speech/CSpeechCommon.h"
#include "support/RecordingReportSink.h"

namespace tonkura::test {
namespace {

// Answers about the screen reader when the test says so, as the bus would.
class CFakeScreenReaderWatch final : public IScreenReaderWatch {
public:
    void Start(std::function<void(bool)> changed) override {
        ++starts;
        changed_ = std::move(changed);
    }
    void Tell(bool running) { changed_(running); }
    int starts = 0;

private:
    std::function<void(bool)> changed_;
};

// Switches the recording voice's engine: a new engine starts at its own rate and volume.
class CRecordingBackEnds final : public IVoiceBackEnds {
public:
    explicit CRecordingBackEnds(CRecordingSpeech& voice) : voice_(voice) {}
    Status Use(VoiceBackEnd backEnd, std::function<void(Status)> checked) override {
        used.push_back(backEnd);
        pendingCheck = std::move(checked);
        if (backEnd == VoiceBackEnd::Service && serviceFailure) return Status::Failed(SpeechReport(*serviceFailure));
        voice_.voices = backEnd == VoiceBackEnd::Service ? std::vector<std::string>{"espeak-ng ja (ja)"}
                                                         : std::vector<std::string>{"日本語 標準"};
        voice_.rate = 0;
        voice_.volume = 100;
        return Status::Ok();
    }
    // The service's voice list arriving: none Japanese goes back to the built-in voice.
    void Check(std::optional<uint32_t> failure) {
        if (failure) {
            voice_.voices = {"日本語 標準"};
            voice_.rate = 0;
        }
        pendingCheck(failure ? Status::Failed(SpeechReport(*failure)) : Status::Ok());
    }
    std::vector<VoiceBackEnd> used;
    std::optional<uint32_t> serviceFailure;
    std::function<void(Status)> pendingCheck;

private:
    CRecordingSpeech& voice_;
};

constexpr std::string_view kGreeting = "の音楽スタイルで新しく";
constexpr std::string_view kAlternatives =
    "インサート、シフト インサート、テンキーのエンターはスクリーンリーダーが使います。代わりに、"
    "小節の追加はシフト ディレートかコントロール アルト I、小節の削除はディレートかコントロール アルト シフト I、"
    "再読み上げはエンターかコントロール エンターを使ってください。";

class ScreenReaderTest : public ::testing::Test {
protected:
    void SetUp() override { inner.voices = {"日本語 標準"}; }
    void TearDown() override { guide.reset(); }

    // The program's start-up: the watch asked first, the greeting said while its answer is
    // on the way.
    void Start() {
        CScreenReaderVoice::Hooks hooks;
        hooks.startUpSentence = [this] { return ScreenReaderStartUpSentence(guide->Shortcuts()); };
        hooks.voicesChanged = [this] { ++voiceListsShown; };
        hooks.choiceMade = [this](VoiceBackEnd made) { chosen.push_back(made); };
        hooks.say = [this](const std::string& text) { guide->SpeakText(text); };
        voice = std::make_unique<CScreenReaderVoice>(inner, backEnds, std::move(hooks));
        voice->SetChoice(choice);
        guide = std::make_unique<CGuideDlg>(
            GuideDlgSetup{window, *voice, sounds, folder.Path(), folder.Path() + "/documents", {}, &mixer});
        watch.Start([this](bool running) { voice->OnScreenReader(running); });
        guide->Initialize();
        guide->DrainEvents();
    }
    [[nodiscard]] size_t CountSaid(std::string_view part) const {
        size_t count = 0;
        for (const std::string& text : inner.spoken) count += text.find(part) != std::string::npos ? 1u : 0u;
        return count;
    }

    CTemporaryFolder folder;
    CRecordingWindow window;
    CRecordingSpeech inner;
    CRecordingSounds sounds;
    CFakeMixer mixer;
    CRecordingBackEnds backEnds{inner};
    CFakeScreenReaderWatch watch;
    VoiceBackEnd choice = VoiceBackEnd::Automatic;
    std::unique_ptr<CScreenReaderVoice> voice;
    std::unique_ptr<CGuideDlg> guide;
    int voiceListsShown = 0;
    std::vector<VoiceBackEnd> chosen;
};

TEST_F(ScreenReaderTest, TheGreetingWaitsForTheAnswerAndIsSaidOnceInTheVoiceThatStays) {
    struct Case {
        const char* name;
        bool running;
        VoiceBackEnd choice;
        std::optional<uint32_t> serviceFailure;
        std::vector<VoiceBackEnd> used;
        VoiceBackEnd speaking;
        std::string_view failure;  // said between the greeting and the alternatives
    };
    const std::vector<Case> cases = {
        {"no screen reader", false, VoiceBackEnd::Automatic, {}, {}, VoiceBackEnd::BuiltIn, ""},
        {"screen reader", true, VoiceBackEnd::Automatic, {}, {VoiceBackEnd::Service}, VoiceBackEnd::Service, ""},
        {"no service", true, VoiceBackEnd::Automatic, kSpchServiceNotRunning, {VoiceBackEnd::Service},
         VoiceBackEnd::BuiltIn, "speech-dispatcherが動いていないので、内蔵の音声で読み上げます。"},
        {"built-in chosen", true, VoiceBackEnd::BuiltIn, {}, {}, VoiceBackEnd::BuiltIn, ""},
        {"service chosen", false, VoiceBackEnd::Service, {}, {VoiceBackEnd::Service}, VoiceBackEnd::Service, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guide.reset();
        inner = CRecordingSpeech{};
        inner.voices = {"日本語 標準"};
        backEnds.used.clear();
        backEnds.serviceFailure = c.serviceFailure;
        choice = c.choice;
        Start();
        EXPECT_TRUE(inner.spoken.empty()) << inner.spoken.front();
        EXPECT_EQ(watch.starts > 0, true);

        watch.Tell(c.running);
        EXPECT_EQ(backEnds.used, c.used);
        EXPECT_EQ(voice->Current(), c.speaking);
        ASSERT_EQ(inner.spoken.size(), 1u);
        const std::string& said = inner.spoken.front();
        EXPECT_EQ(CountSaid(kGreeting), 1u);
        EXPECT_EQ(said.find(kGreeting) != std::string::npos, true);
        EXPECT_EQ(said.ends_with(c.running ? std::string(c.failure) + std::string(kAlternatives) : std::string(c.failure)),
                  true)
            << said;
        // The stored rate and volume hold for whichever engine speaks; the box and the
        // re-read key have the whole sentence.
        EXPECT_EQ(inner.rate, guide->Settings().speechRate);
        EXPECT_EQ(inner.volume, guide->Settings().speechVolume);
        EXPECT_EQ(guide->LastText(), said);
        EXPECT_EQ(window.guideContent, said);
    }
}

// A start-up step that ends after the screen reader's answer (the synth's device failing)
// is said with the greeting, whichever comes last: said apart, it would cut the greeting off.
TEST_F(ScreenReaderTest, WhatIsSaidWhileHeldJoinsTheGreetingWhicheverEndsLast) {
    const std::string failure = "Midiデバイスのオープンに失敗しました。";
    for (const bool answerFirst : {true, false}) {
        SCOPED_TRACE(answerFirst ? "answer, failure, release" : "failure, release, answer");
        guide.reset();
        inner = CRecordingSpeech{};
        inner.voices = {"日本語 標準"};
        Start();
        voice->Hold();
        if (answerFirst) watch.Tell(true);
        guide->SpeakText(failure);
        EXPECT_TRUE(inner.spoken.empty());
        voice->Release();
        if (!answerFirst) watch.Tell(true);
        ASSERT_EQ(inner.spoken.size(), 1u);
        const std::string& said = inner.spoken.front();
        EXPECT_LT(said.find(kGreeting), said.find(failure)) << said;
        EXPECT_NE(said.find(failure), std::string::npos) << said;
        EXPECT_NE(said.find(kAlternatives), std::string::npos) << said;
        // Released twice or not, later answers are said as they come.
        voice->Release();
        guide->SpeakText("一");
        EXPECT_EQ(inner.spoken.back(), "一");
    }
}

TEST_F(ScreenReaderTest, AScreenReaderStartingOrStoppingSwitchesTheVoiceAndNothingIsSaidTwice) {
    Start();
    watch.Tell(false);
    inner.spoken.clear();

    guide->SpeakText("一");
    watch.Tell(true);
    watch.Tell(true);  // the same state again changes nothing
    watch.Tell(false);
    watch.Tell(true);
    EXPECT_EQ(backEnds.used,
              (std::vector<VoiceBackEnd>{VoiceBackEnd::Service, VoiceBackEnd::BuiltIn, VoiceBackEnd::Service}));
    EXPECT_EQ(inner.spoken, (std::vector<std::string>{"一", std::string(kAlternatives)}));
    EXPECT_EQ(voiceListsShown, 3);

    // A service that goes away is said once, however often the screen reader comes back.
    backEnds.serviceFailure = kSpchServiceNotRunning;
    watch.Tell(false);
    inner.spoken.clear();
    watch.Tell(true);
    watch.Tell(false);
    watch.Tell(true);
    EXPECT_EQ(inner.spoken, (std::vector<std::string>{"speech-dispatcherが動いていないので、内蔵の音声で読み上げます。"}));
    EXPECT_EQ(voice->Current(), VoiceBackEnd::BuiltIn);
}

TEST_F(ScreenReaderTest, AServiceFoundWithoutAJapaneseVoiceLaterGivesWayToTheBuiltInVoiceOnce) {
    Start();
    watch.Tell(true);
    ASSERT_EQ(voice->Current(), VoiceBackEnd::Service);
    inner.spoken.clear();
    const int shown = voiceListsShown;
    backEnds.Check(std::nullopt);
    EXPECT_EQ(voiceListsShown, shown + 1);  // its voices listed once known
    EXPECT_TRUE(inner.spoken.empty());

    watch.Tell(false);
    watch.Tell(true);
    backEnds.Check(kSpchServiceWithoutJapanese);
    EXPECT_EQ(voice->Current(), VoiceBackEnd::BuiltIn);
    EXPECT_EQ(inner.rate, guide->Settings().speechRate);
    EXPECT_EQ(inner.spoken,
              (std::vector<std::string>{"speech-dispatcherに日本語の音声がないので、内蔵の音声で読み上げます。"}));
}

TEST_F(ScreenReaderTest, TheLastItemOfTheVoiceListIsTheUsersChoiceAndOutlastsTheScreenReader) {
    Start();
    watch.Tell(true);
    ASSERT_EQ(voice->VoiceNames(), (std::vector<std::string>{"espeak-ng ja (ja)", "内蔵の音声"}));
    inner.selectedVoice = 0;
    backEnds.used.clear();

    guide->RunCommand(2050);  // the next voice: the built-in one
    EXPECT_EQ(backEnds.used, std::vector<VoiceBackEnd>{VoiceBackEnd::BuiltIn});
    EXPECT_EQ(chosen, std::vector<VoiceBackEnd>{VoiceBackEnd::BuiltIn});
    EXPECT_EQ(guide->LastText(), "内蔵の音声に変更しました。");
    EXPECT_EQ(voice->VoiceNames(), (std::vector<std::string>{"日本語 標準", "speech-dispatcherの音声"}));

    watch.Tell(false);
    watch.Tell(true);
    EXPECT_EQ(backEnds.used, std::vector<VoiceBackEnd>{VoiceBackEnd::BuiltIn});
    EXPECT_EQ(voice->Current(), VoiceBackEnd::BuiltIn);

    // A chosen service that cannot speak says why through the error channel, after the
    // command's own answer.
    backEnds.serviceFailure = kSpchServiceWithoutJapanese;
    CRecordingReportSink reports;
    voice->SelectVoice(1);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].code, kSpchServiceWithoutJapanese);
    EXPECT_EQ(voice->Current(), VoiceBackEnd::BuiltIn);
}

TEST(ScreenReaderSentenceTest, NamesTheOtherKeysOfTheCommandsWhoseKeysTheScreenReaderTakes) {
    EXPECT_EQ(ScreenReaderStartUpSentence(BuiltInShortcuts()), kAlternatives);
    // A table without those keys needs no sentence; a command with no other key says so.
    std::vector<ShortcutEntry> table = {{1793, 0, 0, 0, 'A', ""}};
    EXPECT_EQ(ScreenReaderStartUpSentence(table), "");
    table.push_back({1794, 0, 1, 0, vk::kInsert, ""});
    EXPECT_EQ(ScreenReaderStartUpSentence(table),
              "シフト インサートはスクリーンリーダーが使います。小節の削除には、ほかのキーがありません。");
}

}  // namespace
}  // namespace tonkura::test
