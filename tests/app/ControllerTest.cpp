#include <gmock/gmock.h>

#include <thread>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/ScreenReaderKeys.h"
#include "common/Files.h"
#include "common/GeneralErrors.h"

namespace tonkura::test {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

constexpr const char* kGreeting =
    "ｱｺｰｽﾃｨｯｸの音楽スタイルで新しく４拍子の曲を作成しました。現在の状態を知るには、アルト コントロール Aを押してください。";

using StartUpTest = CGuideFixture;

TEST_F(StartUpTest, GreetsWritesTheShortcutFileAndSetsTheControls) {
    // Exactly one sentence: a first start with nothing wrong must add no warning to the greeting.
    ASSERT_EQ(speech.spoken.size(), 1u);
    EXPECT_EQ(speech.spoken[0], kGreeting);
    EXPECT_EQ(window.guideContent, kGreeting);
    EXPECT_EQ(window.guideShortcut, "アルト コントロール A");
    EXPECT_EQ(FileSize(folder.File("shortcut.dat")), 4u + 165 * kShortcutRecordSize);
    EXPECT_EQ(guide->Song().measureCount(), 4);
    EXPECT_EQ(guide->Song().beatsPerMeasure(), 4);
    EXPECT_EQ(guide->Song().attributes().songInstrument, 22);
    // Melody and accompaniment instruments reach the guide-sound channels first.
    ASSERT_GE(sounds.calls.size(), 2u);
    // Order matters as well as content; 22 is the same instrument that the new song carries in its
    // attributes.
    EXPECT_EQ(sounds.calls[0], "program 22 1");
    EXPECT_EQ(sounds.calls[1], "program 24 3");
    // Defaults of a first start.
    EXPECT_EQ(window.shortcutFile, folder.File("shortcut.dat"));
    EXPECT_EQ(window.dataFolder, folder.Path() + "/documents");
    // A song not yet saved already has a path, tmp.mwd in the data folder.
    EXPECT_EQ(guide->CurrentSongPath(), folder.Path() + "/documents/tmp.mwd");
    EXPECT_EQ(window.chordDelay, 100);
    EXPECT_EQ(window.restSound, 37);
    EXPECT_EQ(window.beatSound, 35);
    EXPECT_EQ(window.readingMode, 0);
    // One entry for each percussion key of General MIDI from 35 to 81: 81 - 35 + 1 = 47.
    EXPECT_EQ(window.restSoundCount, 47u);
    EXPECT_EQ(window.rate, 3);  // the voice's own values
    EXPECT_EQ(window.volume, 80);
}

TEST_F(StartUpTest, ExitSaysFarewellAndWritesTheSettings) {
    Press("Ctrl+Q");
    EXPECT_TRUE(window.closed);
    // The key has only closed the window so far. The farewell and the settings file are checked
    // after this separate step.
    guide->Shutdown();
    EXPECT_EQ(Last(), "プログラムを終了します。");
    EXPECT_EQ(FileSize(folder.File("setup.ini")), 672u);
}

// A report waiting when the program ends is heard before the farewell; one arriving after
// it (a device failing to open as the program ends) is not said after the last word.
TEST_F(StartUpTest, ReportsAreSaidBeforeTheFarewellAndNoneAfterIt) {
    const Report before{"TEST", 1, "終了の前の報告"};
    // The report is queued and not drained here, so the shutdown itself has to speak it before the
    // farewell.
    ReportError(before);
    guide->Shutdown();
    // Greeting, report and farewell make three; the check also keeps the index below within range.
    ASSERT_GE(speech.spoken.size(), 3u);
    EXPECT_EQ(speech.spoken[speech.spoken.size() - 2], before.Line());
    EXPECT_EQ(Last(), "プログラムを終了します。");
    ReportError({"TEST", 2, "終了の後の報告"});
    // Draining after the end must stay silent, so the farewell remains the last thing heard.
    guide->DrainEvents();
    EXPECT_EQ(Last(), "プログラムを終了します。");
}

TEST_F(StartUpTest, StatusKeyMovesAwayFromABoundLetter) {
    std::vector<ShortcutEntry> entries = BuiltInShortcuts();
    // Both added entries block their letter, although the second also has Shift: a letter counts
    // as used if it is bound with Ctrl and Alt, whatever Shift says.
    entries.push_back({1025, 1, 0, 1, 'A', ""});
    entries.push_back({1025, 1, 1, 1, 'B', ""});
    folder.Write("shortcut.dat", EncodeShortcutFile(entries));
    window.takenKeys.push_back({'D', true, false, true});  // held by other software
    // The shortcut file and the keys held elsewhere are looked at during start-up, so both have to
    // be prepared before this call.
    Restart();
    // A and B are bound here, C, E and F by the built-in table, D by someone else.
    EXPECT_EQ(window.guideShortcut, "アルト コントロール G");
    EXPECT_THAT(speech.spoken[0], EndsWith("アルト コントロール Gを押してください。"));
}

TEST_F(StartUpTest, OneWarningForDuplicatesConflictsAndUnassignedCommands) {
    const std::vector<ShortcutEntry> entries = {
        {9, 1, 0, 0, 'Q', ""}, {769, 1, 0, 0, 'L', ""}, {1025, 1, 0, 0, 'L', ""}, {1026, 1, 0, 0, 'L', ""}};
    folder.Write("shortcut.dat", EncodeShortcutFile(entries));
    window.takenKeys.push_back({'Q', true, false, false});
    Restart();
    // The greeting and one more sentence: duplicates, the conflict and the unassigned commands are
    // gathered into a single warning.
    ASSERT_EQ(speech.spoken.size(), 2u);
    const std::string& warning = speech.spoken[1];
    // Three entries share Ctrl+L: one key taken twice, named once.
    EXPECT_THAT(warning, StartsWith("同じキーに２つ以上の機能が割り当てられています。1個のキー、コントロール Lです。"));
    EXPECT_NE(warning.find("コントロール Q のショートカットがほかのソフトと衝突しています。"), std::string::npos);
    EXPECT_NE(warning.find("曲の保存 "), std::string::npos);
    EXPECT_NE(warning.find("の機能にショートカットが割り当てられていません。現在の状態を知るには、アルト コントロール "
                           "Aを押してください。"),
              std::string::npos);
    // The first entry of a key wins.
    Press("Ctrl+L");
    // Of the three commands on Ctrl+L, 769 stands first in the file, and it is the one that reads
    // the position.
    EXPECT_THAT(Last(), StartsWith("[1ショウセツメ]"));
}

TEST_F(StartUpTest, AnUnreadableShortcutFileNeverReplacesTheUsersOwn) {
    guide.reset();  // its settings are written at exit
    const std::vector<ShortcutEntry> own = {{9, 1, 0, 0, 'E', ""}};
    folder.Write("shortcut.dat", EncodeShortcutFile(own));
    // Settings naming a shortcut file that is not there.
    GuideSettings settings;
    // The settings point to a missing file while the user's own table lies under the default name
    // in the same folder. Start-up must not write the built-in table over it.
    settings.shortcutFile = folder.File("missing.dat");
    const SettingsBytes bytes = EncodeSettings(settings);
    folder.Write("setup.ini", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    Restart();
    EXPECT_EQ(folder.Read("shortcut.dat"), EncodeShortcutFile(own));
    EXPECT_EQ(guide->Shortcuts(), BuiltInShortcuts());  // the live table stays the built-in one
    EXPECT_TRUE(Said("GENE01000005"));
}

TEST_F(StartUpTest, AFirstReleaseShortcutFileGainsTheScreenReaderAlternatives) {
    const std::vector<ShortcutEntry>& all = BuiltInShortcuts();
    // Relies on the additions forming the tail of the built-in table; cutting off as many entries
    // as there are additions leaves a first-release file.
    const auto firstAdded = all.end() - static_cast<std::ptrdiff_t>(AddedDefaults().size());
    const std::vector<uint8_t> old = EncodeShortcutFile(std::vector<ShortcutEntry>(all.begin(), firstAdded));
    folder.Write("shortcut.dat", old);
    Restart();
    EXPECT_EQ(guide->Shortcuts(), BuiltInShortcuts());
    EXPECT_EQ(speech.spoken.size(), 1u);  // the greeting alone: no warning about the added keys
    EXPECT_EQ(folder.Read("shortcut.dat"), old);  // the user's file is read, never rewritten
    Press("Ctrl+Alt+I");
    // The new key works at once: a new song has 4 measures, one is added, and the shifted key
    // below removes it again.
    EXPECT_EQ(guide->Song().measureCount(), 5);
    Press("Ctrl+Alt+Shift+I");
    EXPECT_EQ(guide->Song().measureCount(), 4);
}

TEST_F(StartUpTest, AShortcutFileWithoutAUsableKeyLeavesTheBuiltInTableAndIsNamed) {
    std::vector<uint8_t> zeros(4 + 154 * kShortcutRecordSize, 0);  // a count of 0 and 154 empty records
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"empty.dat", {0, 0, 0, 0}},
        {"zeros.dat", zeros},
        {"unknown.dat", EncodeShortcutFile(std::vector<ShortcutEntry>{{4242, 1, 0, 0, 'Q', ""}})},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        folder.Write(name, bytes);
        // Goes through the choice of a file during a session, not through a restart. The refusal
        // is a queued report, so it is heard after the drain, and it ends with the path so that
        // the user knows which file was meant.
        guide->OnShortcutFileChosen(folder.File(name));
        guide->DrainEvents();
        EXPECT_EQ(guide->Shortcuts(), BuiltInShortcuts());
        EXPECT_THAT(Last(), StartsWith("GENE01000014 "));
        EXPECT_THAT(Last(), EndsWith(folder.File(name)));
    }
    // The exit key still works after three refused files, so the user is not left without a
    // keyboard.
    Press("Ctrl+Q");
    EXPECT_TRUE(window.closed);
}

TEST_F(StartUpTest, ALargeShortcutFileIsCutAndItsDuplicatesSummedUpShortly) {
    // The old controller has to go first, since it writes files of its own when it ends.
    guide.reset();
    // Far more entries than are read, all on few keys.
    std::vector<ShortcutEntry> entries;
    // Twenty letters, each with and without Ctrl, give 40 different keys. Entry 25, for example,
    // has 25 / 20 = 1, so Ctrl is set, and 25 % 20 = 5, so the letter is F.
    for (uint32_t i = 0; i < 65536; ++i) entries.push_back({769, (i / 20) % 2, 0, 0, 'A' + i % 20, ""});
    folder.Write("shortcut.dat", EncodeShortcutFile(entries));
    Restart();
    EXPECT_EQ(guide->Shortcuts().size(), kMaxShortcutEntries);
    EXPECT_TRUE(Said("GENE0100000D"));
    const std::string* warning = nullptr;
    for (const std::string& text : speech.spoken) {
        if (text.starts_with("同じキー")) warning = &text;
    }
    ASSERT_NE(warning, nullptr);
    // The number covers all 40 keys but just the first three are named, which keeps the spoken
    // sentence short.
    EXPECT_THAT(*warning, StartsWith("同じキーに２つ以上の機能が割り当てられています。40個のキー、A、B、Cなどです。"));
    // The rest of the warning is the unassigned commands, bounded by the command table.
    EXPECT_LT(warning->size(), 8000u);
}

using KeyTest = CGuideFixture;

TEST_F(KeyTest, MatchingIsExactAboutModifiers) {
    Press("Ctrl+Shift+N");
    EXPECT_EQ(guide->Song().beatsPerMeasure(), 3);
    Press("Ctrl+N");
    EXPECT_EQ(guide->Song().beatsPerMeasure(), 4);
    // Shift turns the key into its opposite: with it Delete adds a measure, without it Delete
    // removes one. Ignoring Shift would therefore destroy music.
    Press("Shift+Delete");
    EXPECT_EQ(guide->Song().measureCount(), 5);
    Press("Delete");
    EXPECT_EQ(guide->Song().measureCount(), 4);
    const size_t before = speech.spoken.size();
    Press("Ctrl+Shift+Alt+Z");  // bound to nothing: swallowed silently
    EXPECT_EQ(speech.spoken.size(), before);
}

TEST_F(KeyTest, EveryCommandOfTheTableHasAHandler) {
    for (const CommandInfo& info : CommandTable()) {
        if (info.commandId == 0) continue;
        // Ties the table to the registry: a command added to the table without a handler fails
        // here with its id.
        EXPECT_TRUE(guide->Registry().Has(info.commandId)) << info.commandId;
    }
    // An id without a handler is answered with false and must not end in an error.
    EXPECT_FALSE(guide->Registry().Run(0));
    EXPECT_FALSE(guide->Registry().Run(4242));
}

TEST_F(KeyTest, GuidesListTheLiveKeys) {
    Press("Ctrl+F5");
    EXPECT_THAT(Last(), StartsWith("インサート 小節の追加 ディレート 小節の削除 "));
    EXPECT_NE(Last().find("シフト ディレート 小節の追加 "), std::string::npos);
    // Stands for the system-wide status key. Posting merely queues it; the answer comes with the
    // drain.
    guide->PostEvent({ControllerEventKind::HotKey, 0, 0});
    guide->DrainEvents();
    EXPECT_THAT(Last(), StartsWith("コントロール F1 ファイルの読み書き"));
    EXPECT_NE(Last().find("コントロール Q 終了 "), std::string::npos);
    // The status key also arrives while another program is in front. Then the list of keys would
    // be of no use, and the one sentence says why.
    window.active = false;
    guide->PostEvent({ControllerEventKind::HotKey, 0, 0});
    guide->DrainEvents();
    EXPECT_EQ(Last(), "トンクラはアクティブではありません。");
}

TEST_F(KeyTest, TheStatusKeyWarnsOfSilentVolumeControls) {
    // Wave stands at 40, so only its mute can raise a warning, while the other two are at zero.
    mixer.volumes = {{MixerLine::Master, 0}, {MixerLine::Wave, 40}, {MixerLine::Midi, 0}};
    mixer.mutes = {{MixerLine::Wave, true}};
    // Removes the greeting, so that the whole list of spoken sentences can be compared below.
    speech.spoken.clear();
    guide->PostEvent({ControllerEventKind::HotKey, 0, 0});
    guide->DrainEvents();
    // Each box is spoken as it opens; the MIDI warning replaces the key guide.
    const std::vector<std::string> boxes = {"マスターボリュームがゼロです。", "音声ボリュームがミュートされています。"};
    EXPECT_EQ(window.messages, boxes);
    EXPECT_EQ(speech.spoken, (std::vector<std::string>{boxes[0], boxes[1],
                                                       "MIDIのボリュームがゼロに設定されているため発音されません。"}));
    // Not active: no mixer check at all.
    window.active = false;
    window.messages.clear();
    guide->PostEvent({ControllerEventKind::HotKey, 0, 0});
    guide->DrainEvents();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(Last(), "トンクラはアクティブではありません。");
}

TEST_F(KeyTest, AltGuideMenu) {
    Press("Alt");
    EXPECT_TRUE(guide->MenuMode());
    EXPECT_EQ(Last(), "ファイル操作");
    Press("Up");  // nothing selected: the last item of the group
    EXPECT_EQ(Last(), "現在の小節の再生の開始、停止 スペース");
    // The first Down wraps from the last item to the first, the second reaches the item for a song
    // in 3.
    Press("Down Down");
    EXPECT_EQ(Last(), "新しい3拍子の曲の作成 シフト コントロール N");
    Press("Left");
    EXPECT_EQ(Last(), "編集操作");
    Press("Right Right");
    EXPECT_EQ(Last(), "音楽スタイル操作");
    // Left returns to the file group with no item selected, and Enter there opens its first item
    // without running it.
    Press("Left Enter");
    EXPECT_EQ(Last(), "新しい4拍子の曲の作成 コントロール N");
    Press("Down Enter");  // runs the item and leaves the menu
    EXPECT_FALSE(guide->MenuMode());
    EXPECT_EQ(guide->Song().beatsPerMeasure(), 3);
    Press("Alt Esc");
    EXPECT_FALSE(guide->MenuMode());
    // Leaving by Esc speaks an empty text, which silences the last item.
    EXPECT_EQ(Last(), "");
    Press("Alt Alt+K");  // an Alt combination leaves the menu and runs as usual
    EXPECT_FALSE(guide->MenuMode());
    EXPECT_EQ(Last(), "Gメジャー");
}

TEST_F(KeyTest, FolderBrowserPassThroughOnlySpeaksKeys) {
    guide->SetPassThrough(true);
    // False means that the key was not consumed, so the folder browser can still act on it. The
    // letter is spoken, but no note reaches the song, whose first cell stays a rest.
    EXPECT_FALSE(guide->HandleKey('F', false, false, false));
    EXPECT_EQ(Last(), "F");
    EXPECT_EQ(guide->Song().Cell(0, 0), CELL_REST);
    guide->SetPassThrough(false);
    Press("F");
    EXPECT_EQ(guide->Song().Cell(0, 0), 60);
}

TEST_F(KeyTest, EventsFromOtherThreadsAreSpokenInOrder) {
    std::thread other([] {
        ReportGeneral(kGeneBadParameter);
        ReportGeneral(kGeneCannotOpenFile);
    });
    // Joining before the next post fixes the order: both reports are in the queue before the event
    // of this thread.
    other.join();
    guide->PostEvent({ControllerEventKind::MidiSaved, 0, 0});
    // Counted before the drain, so that the three sentences can be found by position whatever was
    // said earlier.
    const size_t before = speech.spoken.size();
    guide->DrainEvents();
    ASSERT_EQ(speech.spoken.size(), before + 3);
    EXPECT_THAT(speech.spoken[before], StartsWith("GENE0100000B "));
    EXPECT_THAT(speech.spoken[before + 1], StartsWith("GENE01000007 "));
    EXPECT_EQ(speech.spoken[before + 2], "MIDIファイルを保存しました。");
}

TEST_F(KeyTest, SpeakTextAndRepeat) {
    Press("Ctrl+I");
    EXPECT_EQ(Last(), "タイトル「名称未設定」拍子「よんぶんの4」テンポ「120BPM」小節数「4」");
    Press("Esc");
    EXPECT_EQ(Last(), "");
    EXPECT_EQ(window.guideContent, "");
    // Esc empties speech and window, but the last sentence that was not empty is kept, and Enter
    // says it again.
    Press("Enter");
    EXPECT_EQ(Last(), "タイトル「名称未設定」拍子「よんぶんの4」テンポ「120BPM」小節数「4」");
}

TEST_F(KeyTest, TempoAndDrumSoundsStopAtTheirLimits) {
    // More presses than needed: from 120 down to 30 takes 90 steps of 1, and from there up to 210
    // takes 180. The surplus shows that the value stays at its limit and does not wrap.
    for (int i = 0; i < 100; ++i) Press("Ctrl+T");
    EXPECT_EQ(Last(), "テンポ「30BPM」");
    for (int i = 0; i < 200; ++i) Press("Ctrl+Shift+T");
    EXPECT_EQ(Last(), "テンポ「210BPM」");
    // From the default 37 to the last sound 81 is a distance of 44, so 50 presses run into the
    // upper end.
    for (int i = 0; i < 50; ++i) Press("Ctrl+0");
    EXPECT_EQ(Last(), "ｵｰﾌﾟﾝﾄﾗｲｱﾝｸﾞﾙ");
    EXPECT_EQ(sounds.calls.back(), "drum 81");
    EXPECT_EQ(window.restSound, 81);
    Press("Ctrl+Shift+B");
    EXPECT_EQ(Last(), "ﾊﾞｽﾄﾞﾗ");
    // The voice starts at rate 3 and stops at 10; the surplus presses still speak the same
    // sentence.
    for (int i = 0; i < 12; ++i) Press("Ctrl+Alt+F");
    EXPECT_EQ(Last(), "読み上げ速度を速くしました。");
    EXPECT_EQ(speech.rate, 10);
}

}  // namespace
}  // namespace tonkura::test
