/*
 * Runs the built program's song subcommands as separate processes and checks the exit code, the
 * file left behind and what came out on each stream. Calls go through Tonkura, which builds a
 * shell line and returns the two streams apart. Tests use a temporary folder each, so the files of
 * one can't affect another.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/Files.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

struct CommandRun {
    int exitCode;
    std::string out;
    std::string err;
};

CommandRun Tonkura(const test::CTemporaryFolder& folder, const std::string& arguments) {
    // The error text goes through a file in the folder, which the next run overwrites, so it is
    // read back before returning. Paths and arguments are not quoted, so they must hold no spaces
    // or shell characters.
    const std::string errPath = folder.File("stderr.txt");
    const std::string command = std::string(TONKURA_BINARY) + " " + arguments + " 2>" + errPath;
    const test::CommandRun done = test::RunCommand(command);
    CommandRun run{done.exitCode, done.out, {}};
    const std::vector<uint8_t> err = folder.Read("stderr.txt");
    run.err.assign(err.begin(), err.end());
    return run;
}

TEST(SongCommandTest, NewAndDump) {
    test::CTemporaryFolder folder;
    const std::string path = folder.File("x.mwd");
    ASSERT_EQ(Tonkura(folder, "song new --beats 4 " + path).exitCode, 0);
    EXPECT_EQ(FileSize(path), 94540u);

    const CommandRun dump = Tonkura(folder, "song dump " + path);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("\"measureCount\":4"), std::string::npos);
    EXPECT_NE(dump.out.find("\"chords\":[\"C \",\"C \""), std::string::npos);
    EXPECT_NE(dump.out.find("{\"cells\":[-1,-2,-3],\"lyrics\":[\"\",\"\",\"\"]}"), std::string::npos);
    EXPECT_NE(dump.out.find("\"tempo\":120"), std::string::npos);

    // 341 measures of 3 beats make 1023 beats, the most whole measures that fit in 1024; the 342
    // tried in the next test would need 1026.
    ASSERT_EQ(Tonkura(folder, "song new --beats 3 --measures 341 " + folder.File("long.mwd")).exitCode, 0);
}

TEST(SongCommandTest, ErrorsExitNonZeroWithTheReasonAndWriteNothing) {
    test::CTemporaryFolder folder;
    const CommandRun tooLong = Tonkura(folder, "song new --beats 3 --measures 342 " + folder.File("y.mwd"));
    EXPECT_NE(tooLong.exitCode, 0);
    EXPECT_NE(tooLong.err.find("SGDT00000017"), std::string::npos);
    EXPECT_FALSE(FileExists(folder.File("y.mwd")));

    EXPECT_NE(Tonkura(folder, "song new --beats 5 " + folder.File("y.mwd")).exitCode, 0);
    EXPECT_NE(Tonkura(folder, "song new").exitCode, 0);

    folder.Write("bad.mwd", std::vector<uint8_t>(100, 0));
    const CommandRun bad = Tonkura(folder, "song dump " + folder.File("bad.mwd"));
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("SGDT00000011"), std::string::npos);
    EXPECT_TRUE(bad.out.empty());

    const CommandRun missing = Tonkura(folder, "song dump " + folder.File("missing.mwd"));
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("missing.mwd: GENE01000005 ファイルが見つかりませんでした。"), std::string::npos);
}

}  // namespace
}  // namespace tonkura
