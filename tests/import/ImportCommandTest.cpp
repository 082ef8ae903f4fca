// `tonkura import` on small files made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmfBuilder.h"
#include "common/Files.h"
#include "song/SongFile.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

// Runs the built program's import command as a separate process on small MIDI files in a temporary
// folder. TonkuraImport hands back the printed text with the exit code, and the tests compare
// both, then look at the song file itself: reopened after a success, absent after a failure.
struct Outcome {
    std::string output;
    int exitCode = -1;
};

Outcome TonkuraImport(const std::string& arguments) {
    // Standard error is joined to standard output, so one string holds results and error messages
    // alike.
    const test::CommandRun run = test::RunCommand(std::string(TONKURA_BINARY) + " import " + arguments + " 2>&1");
    return {run.out, run.exitCode};
}

TEST(ImportCommand, WritesTheSongAndTellsWhatItFound) {
    test::CTemporaryFolder folder;
    test::CSmfBuilder file;
    // Eight quarters last 768 ticks; at 288 ticks for a 3/4 measure that is 2.67, so three
    // measures are expected. Notes 67 and 43 are both G, which makes G the key.
    for (int q = 0; q < 8; ++q) file.Note(q * 96, 2, 67, 96).Note(q * 96, 5, 43, 96);
    file.TimeSignature(3, 2);
    folder.Write("in.mid", file.Format0());
    // The command line counts channels from 1: --channel 3 picks the notes the builder put on
    // channel 2.
    const Outcome outcome = TonkuraImport(folder.File("in.mid") + " --channel 3 " + folder.File("out.mwd"));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    for (const char* field : {"\"channel\": 3", "\"key\": \"G\"", "\"measureCount\": 3", "\"beatsPerMeasure\": 3",
                              "\"chords\": ["}) {
        EXPECT_NE(outcome.output.find(field), std::string::npos) << field << " in " << outcome.output;
    }
    Result<CSongData> song = OpenSongFile(folder.File("out.mwd"), 1, 4, 0);
    ASSERT_TRUE(song);
    // 67 is the note of the chosen channel; 43 here would mean the other one was taken.
    EXPECT_EQ(song.value().Eighth(0).cell[0], 67);
}

TEST(ImportCommand, FailsWithTheReasonAndWritesNothing) {
    test::CTemporaryFolder folder;
    folder.Write("text.mid", {'n', 'o', 't', ' ', 'M', 'I', 'D', 'I'});
    folder.Write("good.mid", test::CSmfBuilder().Note(0, 0, 60, 96).Format0());
    std::vector<uint8_t> format2 = test::CSmfBuilder().Note(0, 0, 60, 96).Format0();
    // Bytes 8 and 9 of a MIDI file hold its format, high byte first, so this turns a good file
    // into format 2.
    format2[9] = 2;
    folder.Write("format2.mid", format2);
    struct Case {
        const char* name;
        std::string arguments;
        int exitCode;
        const char* says;
    };
    // Exit code 2 stands for arguments that cannot be used, 1 for a file or import that fails.
    // good.mid has notes on the first channel alone, so channel 4 is a valid number with nothing
    // on it.
    const Case cases[] = {
        {"not MIDI", folder.File("text.mid") + " " + folder.File("out.mwd"), 1, "CTKI00000002"},
        {"missing file", folder.File("none.mid") + " " + folder.File("out.mwd"), 1, "GENE"},
        {"channel 17", folder.File("good.mid") + " --channel 17 " + folder.File("out.mwd"), 2, "17"},
        {"channel 0", folder.File("good.mid") + " --channel 0 " + folder.File("out.mwd"), 2, "0"},
        {"channel without notes", folder.File("good.mid") + " --channel 4 " + folder.File("out.mwd"), 1,
         "CTKI0000000A 選んだチャンネルには音符がない"},
        {"format 2", folder.File("format2.mid") + " " + folder.File("out.mwd"), 1,
         "CTKI00000009 フォーマット2のMIDIファイルには対応していない"},
        {"no output named", folder.File("good.mid"), 2, "OUT.mwd"},
        {"folder gone", folder.File("good.mid") + " " + folder.File("gone/out.mwd"), 1, "GENE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = TonkuraImport(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
        // The cases share one folder, so a file left behind by one case would also fail those
        // after it.
        EXPECT_FALSE(FileExists(folder.File("out.mwd")));
    }
}

}  // namespace
}  // namespace tonkura
