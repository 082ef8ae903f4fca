#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "EngineTestSupport.h"
#include "common/Files.h"
#include "song/SongFile.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

struct CommandRun {
    int exitCode;
    std::string out;
    std::string err;
};

CommandRun Tonkura(const CTemporaryFolder& folder, const std::string& arguments) {
    const std::string command = std::string(TONKURA_BINARY) + " " + arguments + " 2>" + folder.File("stderr.txt");
    CommandRun run{};
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<uint8_t> err = folder.Read("stderr.txt");
    run.err.assign(err.begin(), err.end());
    return run;
}

std::string WriteSong(const CTemporaryFolder& folder, CSongData song) {
    folder.Write("song.mwd", BuildSongImage(song));
    return folder.File("song.mwd");
}

TEST(ArrangeCommandTest, ArrangesInTheSongsStyleOrTheOneGivenAndTheSeedRepeatsIt) {
    CTemporaryFolder folder;
    const std::string song = WriteSong(folder, MakeSong({.measures = 8}));
    const CommandRun first = Tonkura(folder, "arrange " + song + " " + folder.File("a.mid") + " --seed 77");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "seed 77\n");
    ASSERT_EQ(Tonkura(folder, "arrange " + song + " " + folder.File("b.mid") + " --seed 77").exitCode, 0);
    EXPECT_EQ(folder.Read("a.mid"), folder.Read("b.mid"));
    // A song without instruments takes its style's: the new-song style's guitar and bass.
    const ReadBack own = ReadArrangement(folder.Read("a.mid"));
    ASSERT_EQ(own.tracks.size(), 6u);
    EXPECT_EQ(own.Channel(3)->programs, std::vector<int>{24});

    const CommandRun techno = Tonkura(folder, "arrange " + song + " " + folder.File("t.mid") +
                                                  " --category 8 --style 1 --tempo 150 --measure 2 --seed 5");
    ASSERT_EQ(techno.exitCode, 0) << techno.err;
    const ReadBack read = ReadArrangement(folder.Read("t.mid"));
    EXPECT_EQ(read.tracks.size(), 9u);
    EXPECT_EQ(read.tempo, 400000);
    for (const ReadTrack& track : read.tracks) {
        for (const PlayedNote& note : track.notes) EXPECT_LT(note.tick, 384);
    }
    EXPECT_EQ(read.Channel(1)->programs, std::vector<int>{31});
}

TEST(ArrangeCommandTest, BadRequestsExitNonZeroWithTheReasonAndWriteNothing) {
    CTemporaryFolder folder;
    const std::string song = WriteSong(folder, MakeSong({.measures = 2}));
    const std::string out = folder.File("out.mid");
    const std::string cases[] = {
        "arrange " + folder.File("missing.mwd") + " " + out,
        "arrange " + song + " " + out + " --category 1 --style 15",
        "arrange " + song + " " + out + " --category 9",
        "arrange " + song + " " + out + " --measure 3",
        "arrange " + song + " " + out + " --tempo 7",
        "arrange " + song + " " + out + " --seed minus",
        "arrange " + song + " " + out + " --drums 56",
        "arrange " + song + " " + out + " --unknown",
        "arrange " + song,
        "arrange " + song + " " + folder.File("no/such/folder/out.mid"),
    };
    for (const std::string& arguments : cases) {
        const CommandRun run = Tonkura(folder, arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
        EXPECT_FALSE(FileExists(out)) << arguments;
    }
}

TEST(ArrangeCommandTest, RendersTheArrangementWithTheEmbeddedSynth) {
    if (!FileExists("/usr/share/sounds/sf2/default-GM.sf2")) GTEST_SKIP() << "no General MIDI soundfont";
    CTemporaryFolder folder;
    const std::string song = WriteSong(folder, MakeSong({.measures = 2}));
    const CommandRun run =
        Tonkura(folder, "arrange " + song + " " + folder.File("r.mid") + " --seed 3 --wav " + folder.File("r.wav"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> wav = folder.Read("r.wav");
    ASSERT_GT(wav.size(), 44u);
    size_t loud = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        const auto sample = static_cast<int16_t>(wav[i] | (wav[i + 1] << 8));
        if (sample > 1000 || sample < -1000) ++loud;
    }
    EXPECT_GT(loud, 1000u);
}

}  // namespace
}  // namespace tonkura::test
