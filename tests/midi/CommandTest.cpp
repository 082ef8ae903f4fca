// The `tonkura midi` commands on small files made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MidiFileBuilder.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

struct Outcome {
    std::string output;
    int exitCode = -1;
};

// The arguments go to the shell as they are, so paths given here must not contain blanks. Standard
// error is joined in, which lets the tests look for reports in the output.
Outcome Tonkura(const std::string& arguments) {
    const test::CommandRun run = test::RunCommand(std::string(TONKURA_BINARY) + " midi " + arguments + " 2>&1");
    return Outcome{run.out, run.exitCode};
}

TEST(CommandTest, DumpStatAndCopy) {
    test::CTemporaryFolder folder;
    // The second note event has no status byte of its own and reuses 90 from the one before; the
    // dump below must show it in full, as 90 3C 00.
    folder.Write("song.mid", test::Format0File({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C, 0x64, 0x60,
                                                0x3C, 0x00}));
    const Outcome dump = Tonkura("dump " + folder.File("song.mid"));
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.output,
              "{\"format\":0,\"division\":96,\"tracks\":1}\n"
              "{\"track\":0,\"tick\":0,\"bytes\":\"FF 51 07 A1 20\"}\n"
              "{\"track\":0,\"tick\":0,\"bytes\":\"90 3C 64\"}\n"
              "{\"track\":0,\"tick\":96,\"bytes\":\"90 3C 00\"}\n"
              "{\"track\":0,\"tick\":96,\"bytes\":\"FF 2F\"}\n");
    const Outcome stat = Tonkura("stat " + folder.File("song.mid"));
    EXPECT_EQ(stat.exitCode, 0);
    // The tempo 07 A1 20 is 500000 microseconds a quarter, and 96 ticks are one quarter: 0.5
    // seconds. The four events are tempo, note-on, note end and end of track.
    EXPECT_EQ(stat.output,
              "{\"format\":0,\"division\":96,\"tracks\":1,\"events\":4,\"notes\":1,\"ticks\":96,\"seconds\":0.5}\n");
    const Outcome copy = Tonkura("copy " + folder.File("song.mid") + " " + folder.File("copy.mid"));
    EXPECT_EQ(copy.exitCode, 0);
    EXPECT_EQ(copy.output, "");
    // A copy is not byte for byte: the note-on with velocity 0 comes out as a real note-off.
    EXPECT_NE(Tonkura("dump " + folder.File("copy.mid")).output.find("\"bytes\":\"80 3C 40\""), std::string::npos);
}

TEST(CommandTest, FaultyInputIsReportedWithAFailingExit) {
    test::CTemporaryFolder folder;
    folder.Write("text.mid", {'n', 'o', 't', ' ', 'M', 'I', 'D', 'I'});
    // The track ends inside a note-on, before its velocity byte.
    folder.Write("cut.mid", test::Concat({test::Header(0, 1, 96), test::Track({0x00, 0x90, 0x3C})}));
    for (const char* command : {"dump", "stat", "copy"}) {
        SCOPED_TRACE(command);
        // Only copy takes a second path; the other two commands get none.
        const std::string out = std::string(command) == "copy" ? " " + folder.File("out.mid") : "";
        const Outcome notMidi = Tonkura(std::string(command) + " " + folder.File("text.mid") + out);
        EXPECT_NE(notMidi.exitCode, 0);
        EXPECT_NE(notMidi.output.find("M1DT03000004 "), std::string::npos);
        const Outcome cut = Tonkura(std::string(command) + " " + folder.File("cut.mid") + out);
        EXPECT_NE(cut.exitCode, 0);
        EXPECT_NE(cut.output.find("MDTK0D000001 "), std::string::npos);
        const Outcome missing = Tonkura(std::string(command) + " " + folder.File("missing.mid") + out);
        EXPECT_NE(missing.exitCode, 0);
        EXPECT_NE(missing.output.find("GENE01000005 ファイルが見つかりませんでした。"), std::string::npos);
    }
    // An unknown command has an exit code of its own, while for faulty files the test asks only
    // for one that is not 0.
    EXPECT_EQ(Tonkura("frobnicate").exitCode, 2);
}

}  // namespace
}  // namespace tonkura
