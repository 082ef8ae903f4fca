#include <gmock/gmock.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include "AppTestSupport.h"
#include "common/Files.h"
#include "import/SmfBuilder.h"
#include "song/SongFile.h"

namespace tonkura::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Two quarter notes, C and E, on channel 1 at 96 ticks a quarter.
std::vector<uint8_t> TwoNoteMidi() {
    std::vector<uint8_t> events = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C, 0x64, 0x60, 0x80,
                                   0x3C, 0x40, 0x00, 0x90, 0x40, 0x64, 0x60, 0x80, 0x40, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(events.size())};
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

// Writes a song of the given title and famous flag.
void WriteSong(const std::string& path, const std::string& title, uint8_t famous, int tempo = 120) {
    CSongData song;
    ASSERT_TRUE(song.Reset(4, 4, 0));
    song.attributes().title = title;
    song.attributes().famousFlag = famous;
    song.attributes().tempo = tempo;
    ASSERT_TRUE(song.Save(path));
}

// Writes a file that only exists to be found (or not) by the arranger.
class CWritingArranger final : public IArranger {
public:
    [[nodiscard]] Status Arrange(const ArrangeRequest& request, std::stop_token) override {
        if (fail) return Status::Failed(Report{"ZMQC", 0xFF010027, "パターンがありません。"});
        return WriteFileAtomically(request.outputPath, TwoNoteMidi());
    }
    bool fail = false;
};

class FileCommandsTest : public CGuideFixture {
protected:
    void SetUp() override {
        arranger = &writer;
        std::filesystem::create_directories(Documents());
        CGuideFixture::SetUp();
    }
    [[nodiscard]] std::string Documents() const { return folder.Path() + "/documents"; }
    [[nodiscard]] std::string Doc(const std::string& name) const { return Documents() + "/" + name; }
    // Handles the events of a worker thread until the text is said (or a second passes).
    void WaitFor(std::string_view text) {
        for (int i = 0; i < 200 && !Said(text); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            guide->DrainEvents();
        }
    }

    CWritingArranger writer;
};

TEST_F(FileCommandsTest, SaveAsTypesTheNameAndOpenReadsTheSongBackByteForByte) {
    guide->RunCommand(1028);  // tempo 121, so the song differs from a new one
    guide->RunCommand(260);
    EXPECT_EQ(Last(), Documents() +
                          "のフォルダにファイルを保存します。アルファベットと数字でファイル名を入力しエンターを押してください。"
                          "漢字やカナは使用できません。拡張子の入力は必要ありません。");
    Press("Shift+S O Shift+N G X Backspace 1");
    EXPECT_THAT(speech.spoken, testing::IsSupersetOf({"S", "O", "N", "G", "1"}));
    Press("Enter");
    EXPECT_EQ(Last(), "SONG1を保存しました。");
    EXPECT_EQ(guide->CurrentSongPath(), Doc("SONG1.mwd"));
    const std::vector<uint8_t> saved = folder.Read("documents/SONG1.mwd");
    EXPECT_EQ(saved, BuildSongImage(guide->Song()));

    guide->RunCommand(257);
    EXPECT_EQ(guide->Song().attributes().tempo, 120);
    guide->RunCommand(258);
    EXPECT_EQ(Last(), "documentsのフォルダの中にあるMWDファイルを読み込みます。現在「SONG1.mwd」が選択されています。"
                      "選択を変更するには上下カーソルキーを押してください。読み込むにはエンターを押してください。");
    Press("Enter");
    EXPECT_EQ(Last(), "SONG1.mwdを読み込みました。");
    EXPECT_EQ(guide->Song().attributes().tempo, 121);
    EXPECT_EQ(BuildSongImage(guide->Song()), saved);
    // Save (overwrite) writes the same bytes to the current path.
    guide->RunCommand(261);
    EXPECT_EQ(Last(), Doc("SONG1.mwd") + "にファイルを保存しました。");
    EXPECT_EQ(folder.Read("documents/SONG1.mwd"), saved);
}

TEST_F(FileCommandsTest, NameEntryRefusesWhatWouldLoseOrHideAFile) {
    WriteSong(Doc("OLD.mwd"), "old", 0, 90);
    const std::vector<uint8_t> old = folder.Read("documents/OLD.mwd");
    guide->RunCommand(260);
    // Keys other than letters and digits add nothing; an empty name writes no ".mwd".
    Press("Ctrl+1 Space Enter");
    EXPECT_THAT(Last(), StartsWith("ファイル名が入力されていません。"));
    EXPECT_FALSE(std::filesystem::exists(Doc(".mwd")));
    Press("O L D Enter");
    EXPECT_EQ(Last(), "同じ名前のファイルがあります。上書きするには、コントロール　エンターを押してください。");
    EXPECT_EQ(folder.Read("documents/OLD.mwd"), old);
    Press("Ctrl+Enter");
    EXPECT_EQ(Last(), "OLDを保存しました。");
    EXPECT_NE(folder.Read("documents/OLD.mwd"), old);

    // At most 64 characters.
    guide->RunCommand(260);
    for (int i = 0; i < 65; ++i) Press("A");
    EXPECT_EQ(Last(), "ファイル名は64文字までです。");
    Press("Esc");
    EXPECT_EQ(Last(), "保存をキャンセルしました。");
    EXPECT_TRUE(ListFiles(Documents(), "A*").empty());
}

TEST_F(FileCommandsTest, AFailedSaveIsSpokenAndKeepsThePathAndTheOldFile) {
    const std::string path = guide->CurrentSongPath();
    // A folder in the file's place: the rename over it fails even for a superuser.
    std::filesystem::create_directories(Doc("BUSY.mwd/inside"));
    guide->RunCommand(260);
    Press("B U S Y");
    const size_t before = speech.spoken.size();
    Press("Ctrl+Enter");
    // Once, in one sentence that says what went wrong.
    EXPECT_EQ(Last(), "BUSYを保存できませんでした。同じ名前のフォルダがあります。");
    EXPECT_EQ(speech.spoken.size(), before + 1);
    EXPECT_EQ(guide->CurrentSongPath(), path);
    EXPECT_TRUE(std::filesystem::is_directory(Doc("BUSY.mwd/inside")));

    // The data folder gone.
    std::filesystem::remove_all(Documents());
    guide->RunCommand(261);
    EXPECT_EQ(Last(), path + "を保存できませんでした。保存先のフォルダが見つかりませんでした。");
    EXPECT_EQ(guide->CurrentSongPath(), path);
}

TEST_F(FileCommandsTest, SongChooserWrapsListsAnyCaseAndCancels) {
    WriteSong(Doc("a.mwd"), "", 0);
    WriteSong(Doc("b.MWD"), "", 0);
    folder.Write("documents/c.txt", {1});
    guide->RunCommand(258);
    Press("Down");
    EXPECT_EQ(Last(), "「b.MWD」が選択されています。");
    Press("Up");
    EXPECT_EQ(Last(), "「a.mwd」が選択されています。");
    Press("Up Up");
    EXPECT_EQ(Last(), "「a.mwd」が選択されています。");
    // The data folder has no famous songs: Shift goes once round and stays.
    Press("Shift+Up");
    EXPECT_EQ(Last(), "「a.mwd」が選択されています。");
    const size_t said = speech.spoken.size();
    Press("F");  // other keys are ignored
    EXPECT_EQ(speech.spoken.size(), said);
    Press("Esc");
    EXPECT_EQ(Last(), "読み込みをキャンセルしました。");
    EXPECT_FALSE(guide->MenuMode());
    Press("Ctrl+I");  // the normal keys are back
    EXPECT_THAT(Last(), StartsWith("タイトル「名称未設定」"));
}

TEST_F(FileCommandsTest, BadFilesAreRefusedWithTheSongUnchanged) {
    guide->RunCommand(1028);
    const std::vector<uint8_t> song = BuildSongImage(guide->Song());
    const std::string path = guide->CurrentSongPath();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t command;
        const char* said;
    };
    std::vector<uint8_t> truncated = TwoNoteMidi();
    truncated.resize(30);
    std::vector<uint8_t> noNotes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                    'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00};
    const Case cases[] = {
        {"text.mid", {'h', 'e', 'l', 'l', 'o'}, 266, "text.midを読み込めませんでした。"},
        {"cut.mid", truncated, 266, "cut.midを読み込めませんでした。"},
        {"silent.mid", noNotes, 266, "silent.midを読み込めませんでした。"},
        {"junk.mwd", {1, 2, 3}, 258, "junk.mwdを読み込めませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Documents());
        std::filesystem::create_directories(Documents());
        folder.Write(std::string("documents/") + c.name, c.bytes);
        guide->RunCommand(c.command);
        Press("Enter");
        EXPECT_TRUE(Said(c.said));
        EXPECT_EQ(BuildSongImage(guide->Song()), song);
        EXPECT_EQ(guide->CurrentSongPath(), path);
    }
    // A song file that vanished between the listing and Enter.
    WriteSong(Doc("gone.mwd"), "", 0);
    std::filesystem::remove(Doc("junk.mwd"));
    guide->RunCommand(258);
    std::filesystem::remove(Doc("gone.mwd"));
    Press("Enter");
    EXPECT_EQ(Last(), "gone.mwdを読み込めませんでした。ファイルが見つかりませんでした。");
    EXPECT_EQ(BuildSongImage(guide->Song()), song);
    // Empty folders say so and enter no chooser.
    std::filesystem::remove_all(Documents());
    std::filesystem::create_directories(Documents());
    guide->RunCommand(258);
    EXPECT_EQ(Last(), Documents() + "のフォルダの中にMWDファイルがありません。");
    guide->RunCommand(266);
    EXPECT_EQ(Last(), Documents() + "のフォルダの中にミディファイルがありません。");
    Press("Ctrl+I");
    EXPECT_THAT(Last(), StartsWith("タイトル"));
}

TEST_F(FileCommandsTest, LibraryChooserReadsTitlesAndShiftFindsFamousSongs) {
    const std::string library = folder.Path() + "/Archive";
    std::filesystem::create_directories(library);
    WriteSong(library + "/1.mwd", "いち", 0);
    WriteSong(library + "/2.mwd", "に", 0);
    WriteSong(library + "/3.mwd", "さん", 100, 95);
    guide->RunCommand(259);
    EXPECT_THAT(Last(), StartsWith("ライブラリからMWDファイルを読み込みます。現在「いち」が選択されています。"));
    Press("Shift+Up");
    EXPECT_EQ(Last(), "「さん」が選択されています。");
    Press("Shift+Up");  // once round to itself
    EXPECT_EQ(Last(), "「さん」が選択されています。");
    Press("Shift+Down Down");
    EXPECT_EQ(Last(), "「に」が選択されています。");
    Press("Up Enter");
    EXPECT_EQ(Last(), "さんを読み込みました。");
    EXPECT_EQ(guide->Song().attributes().tempo, 95);
    // A song without instruments takes its style's.
    EXPECT_EQ(guide->Song().attributes().songInstrument, 22);
    EXPECT_EQ(guide->Song().attributes().accompanimentInstrument, 24);

    // No famous song at all: Shift goes once round and stays.
    std::filesystem::remove(library + "/3.mwd");
    guide->RunCommand(259);
    Press("Shift+Up");
    EXPECT_EQ(Last(), "「いち」が選択されています。");
}

// Save (overwrite) writes only to a file the song came from or was saved to: a new or
// imported song asks for a name, and a library song is never written over.
TEST_F(FileCommandsTest, ASongReplacedOrFromTheLibraryIsNeverWrittenOver) {
    WriteSong(Doc("MINE.mwd"), "わたしの曲", 0, 90);
    const std::vector<uint8_t> mine = folder.Read("documents/MINE.mwd");
    guide->RunCommand(258);
    Press("Enter");
    EXPECT_EQ(Last(), "わたしの曲を読み込みました。");  // the title, not the file name
    const std::string asked = "この曲はまだ保存されていません。" + Documents() + "のフォルダにファイルを保存します。";

    guide->RunCommand(257);
    guide->RunCommand(261);
    EXPECT_THAT(Last(), StartsWith(asked));
    Press("N E W Enter");
    EXPECT_EQ(Last(), "NEWを保存しました。");
    EXPECT_EQ(folder.Read("documents/MINE.mwd"), mine);
    guide->RunCommand(261);
    EXPECT_EQ(Last(), Doc("NEW.mwd") + "にファイルを保存しました。");
    const std::vector<uint8_t> saved = folder.Read("documents/NEW.mwd");

    folder.Write("documents/tune.mid", TwoNoteMidi());
    guide->RunCommand(266);
    Press("Enter");
    guide->RunCommand(261);
    EXPECT_THAT(Last(), StartsWith(asked));
    Press("Esc");
    EXPECT_EQ(folder.Read("documents/NEW.mwd"), saved);

    const std::string library = folder.Path() + "/Archive";
    std::filesystem::create_directories(library);
    WriteSong(library + "/CHOU.mwd", "ちょうちょう", 100);
    const std::vector<uint8_t> shipped = folder.Read("Archive/CHOU.mwd");
    guide->RunCommand(259);
    Press("Enter Delete Delete");
    EXPECT_TRUE(Said("ちょうちょうを読み込みました。"));
    guide->RunCommand(261);
    EXPECT_THAT(Last(), StartsWith("ライブラリの曲は上書きできません。" + Documents()));
    Press("C H O U Enter");
    EXPECT_EQ(Last(), "CHOUを保存しました。");
    EXPECT_TRUE(std::filesystem::exists(Doc("CHOU.mwd")));
    // Not even a name typed into the library folder itself.
    guide->OnDataFolderChosen(library);
    guide->RunCommand(260);
    Press("C H O U Ctrl+Enter");
    EXPECT_EQ(Last(), "CHOUを保存できませんでした。ライブラリの曲は上書きできません。");
    EXPECT_EQ(folder.Read("Archive/CHOU.mwd"), shipped);
}

// A data folder is kept whole however long, through a restart too; one whose files could
// not be named is refused with the reason.
TEST_F(FileCommandsTest, ALongDataFolderIsKeptWholeAndOnePastTheLimitRefused) {
    const std::string deep = Documents() + "/" + std::string(200, 'p') + "/曲曲曲曲曲曲曲曲曲曲曲曲曲曲曲曲曲曲曲曲";
    std::filesystem::create_directories(deep);
    guide->OnDataFolderChosen(deep);
    guide->RunCommand(260);
    Press("A Enter");
    EXPECT_EQ(Last(), "Aを保存しました。");
    EXPECT_TRUE(std::filesystem::exists(deep + "/A.mwd"));
    Restart();
    EXPECT_EQ(guide->Settings().dataFolder, deep);
    EXPECT_EQ(guide->CurrentSongPath(), deep + "/tmp.mwd");

    std::string tooDeep = deep;
    while (tooDeep.size() < PATH_MAX) tooDeep += "/" + std::string(250, 'q');
    guide->OnDataFolderChosen(tooDeep);
    EXPECT_THAT(Last(), StartsWith("データフォルダを変更できませんでした。パスが長すぎます。"));
    EXPECT_EQ(guide->Settings().dataFolder, deep);
}

TEST_F(FileCommandsTest, MidiChooserStepsFilesAndChannelsAndImports) {
    folder.Write("documents/tune.mid", TwoNoteMidi());
    folder.Write("documents/UPPER.MID", TwoNoteMidi());
    guide->RunCommand(266);
    EXPECT_THAT(Last(), StartsWith("documentsのフォルダの中にあるミディファイルを読み込みます。現在「UPPER.MID」のチャネル1"));
    Press("Left");
    EXPECT_EQ(Last(), "「UPPER.MID」のチャネル16が選択されています。このチャネルには音符がありません。");
    Press("Right Right");
    EXPECT_EQ(Last(), "「UPPER.MID」のチャネル2が選択されています。このチャネルには音符がありません。");
    Press("Left Down");
    EXPECT_EQ(Last(), "「tune.mid」のチャネル1が選択されています。音符のあるチャネルは1です。メロディの候補はチャネル1です。");
    Press("Ctrl+I");  // the chooser holds the keys: commands typed meanwhile do not run
    EXPECT_EQ(Last(), "「tune.mid」のチャネル1が選択されています。音符のあるチャネルは1です。メロディの候補はチャネル1です。");
    Press("Enter");
    EXPECT_EQ(Last(), "tune.midを読み込みました。");
    EXPECT_EQ(guide->Song().Cell(0, 0), 60);
    EXPECT_EQ(guide->Song().attributes().songInstrument, 22);
}

TEST_F(FileCommandsTest, MidiChooserNamesTheChannelsWithNotesAndRefusesAnEmptyOne) {
    CSmfBuilder band;
    for (int q = 0; q < 8; ++q) band.Note(q * 96, 2, 72 + q % 3, 96).Note(q * 96, 9, 36, 48);
    folder.Write("documents/band.mid", band.Format0());
    const CSongData before = guide->Song();
    guide->RunCommand(266);
    // The chooser starts on the proposed melody channel.
    EXPECT_THAT(Last(), HasSubstr("現在「band.mid」のチャネル3が選択されています。"
                                  "音符のあるチャネルは3、10です。メロディの候補はチャネル3です。"));
    Press("Right");
    EXPECT_EQ(Last(), "「band.mid」のチャネル4が選択されています。このチャネルには音符がありません。");
    Press("Enter");
    EXPECT_EQ(Last(), "チャネル4には音符がないため、読み込めません。");
    EXPECT_EQ(guide->Song(), before);
    // Still in the chooser: another channel can be taken.
    Press("Left Enter");
    EXPECT_EQ(Last(), "band.midを読み込みました。");
    EXPECT_EQ(guide->Song().Cell(0, 0), 72);
}

TEST_F(FileCommandsTest, ScoreChooserStepsScoresAndImportsOne) {
    const CSongData before = guide->Song();
    guide->RunCommand(340);
    EXPECT_EQ(Last(), Documents() + "のフォルダの中にMusicXMLファイルがありません。");
    const std::string score =
        "<score-partwise><work><work-title>Tune</work-title></work><part id=\"P1\"><measure><attributes><divisions>1"
        "</divisions></attributes><note><pitch><step>E</step><octave>4</octave></pitch><duration>2</duration></note>"
        "</measure></part></score-partwise>";
    folder.Write("documents/tune.musicxml", std::vector<uint8_t>(score.begin(), score.end()));
    folder.Write("documents/broken.XML", {'x'});
    folder.Write("documents/tune.mid", TwoNoteMidi());
    guide->RunCommand(340);
    EXPECT_EQ(Last(), "documentsのフォルダの中にあるMusicXMLファイルを読み込みます。現在「broken.XML」が選択されています。"
                      "選択を変更するには上下カーソルキーを押してください。読み込むにはエンターを押してください。");
    Press("Left Enter");
    EXPECT_EQ(Last(), "broken.XMLを読み込めませんでした。MusicXMLファイルではないため、インポートできません。");
    EXPECT_EQ(guide->Song(), before);
    guide->RunCommand(340);
    Press("Up");
    EXPECT_EQ(Last(), "「tune.musicxml」が選択されています。");
    Press("Up Down Esc");
    EXPECT_EQ(Last(), "読み込みをキャンセルしました。");
    guide->RunCommand(340);
    Press("Down Enter");
    EXPECT_EQ(Last(), "Tuneを読み込みました。");
    EXPECT_EQ(guide->Song().Cell(0, 0), 64);
    EXPECT_EQ(guide->Song().attributes().songInstrument, 22);
}

TEST_F(FileCommandsTest, ExportIsSpokenAsSavedOnlyOnceTheFileExists) {
    guide->RunCommand(337);
    Press("S O N G 1 Enter");
    EXPECT_EQ(Last(), "ファイルを作成します。");
    WaitFor("MIDIファイルを保存しました。");
    EXPECT_EQ(Last(), "MIDIファイルを保存しました。");
    EXPECT_EQ(folder.Read("documents/SONG1.mid"), TwoNoteMidi());

    writer.fail = true;
    guide->RunCommand(337);
    Press("B A D Enter");
    WaitFor("パターンがありません。");
    EXPECT_THAT(Last(), HasSubstr("BAD.midを作成できませんでした。パターンがありません。"));
    EXPECT_FALSE(std::filesystem::exists(Doc("BAD.mid")));

    // A file that cannot be written is said once, by name, with the reason.
    writer.fail = false;
    std::filesystem::create_directories(Doc("BUSY.mid/inside"));
    guide->RunCommand(337);
    Press("B U S Y Ctrl+Enter");
    WaitFor("同じ名前のフォルダがあります。");
    EXPECT_THAT(Last(), EndsWith("BUSY.midを作成できませんでした。同じ名前のフォルダがあります。"));
    EXPECT_EQ(std::count_if(speech.spoken.begin(), speech.spoken.end(),
                            [](const std::string& s) { return s.find("BUSY.mid") != std::string::npos; }),
              1);
}

TEST_F(FileCommandsTest, MusicXmlExportWritesTheLeadSheetAndSaysItsName) {
    Press("F 4 Ctrl+E");
    EXPECT_THAT(Last(), StartsWith(Documents() + "のフォルダにファイルを保存します。"));
    Press("L E A D Enter");
    EXPECT_EQ(Last(), "LEADのMusicXMLファイルを保存しました。");
    const std::vector<uint8_t> bytes = folder.Read("documents/LEAD.musicxml");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_THAT(text, HasSubstr("<score-partwise version=\"4.0\">"));
    EXPECT_THAT(text, HasSubstr("<step>C</step>"));
    // Named after the file when the song has no title.
    EXPECT_THAT(text, HasSubstr("<work-title>LEAD</work-title>"));

    // A file that cannot be written is said once, by name, with the reason.
    std::filesystem::create_directories(Doc("BUSY.musicxml/inside"));
    const size_t before = speech.spoken.size();
    Press("Ctrl+E B U S Y Ctrl+Enter");
    EXPECT_EQ(Last(), "BUSY.musicxmlを作成できませんでした。同じ名前のフォルダがあります。");
    EXPECT_EQ(speech.spoken.size(), before + 6);  // the prompt, four letters, the failure
}

TEST_F(FileCommandsTest, BrailleExportWritesTheLeadSheetInBrailleAndSaysItsName) {
    Press("F 4 Ctrl+Shift+E");
    EXPECT_THAT(Last(), StartsWith(Documents() + "のフォルダにファイルを保存します。"));
    Press("L E A D Enter");
    EXPECT_EQ(Last(), "LEADの点字楽譜ファイルを保存しました。");
    const std::vector<uint8_t> bytes = folder.Read("documents/LEAD.brf");
    const std::string text(bytes.begin(), bytes.end());
    // Named after the file when the song has no title; the C chord over middle C as a
    // quarter, its octave shown, then rests to the final bar.
    EXPECT_THAT(text, StartsWith(std::string(17, ' ') + ",,LEAD\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n,C\"?VU M M M<K\r\n"));
}

}  // namespace
}  // namespace tonkura::test
