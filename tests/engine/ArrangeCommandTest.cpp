#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "common/Files.h"
#include "song/SongFile.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

ToolRun Tonkura(const CTemporaryFolder& folder, const std::string& arguments) {
    const CommandRun run =
        RunCommand(std::string(TONKURA_BINARY) + " " + arguments + " 2>" + ShellQuoted(folder.File("stderr.txt")));
    const std::vector<uint8_t> err = folder.Read("stderr.txt");
    return {run.exitCode, run.out, std::string(err.begin(), err.end())};
}

std::string WriteSong(const CTemporaryFolder& folder, CSongData song) {
    folder.Write("song.mwd", BuildSongImage(song));
    return folder.File("song.mwd");
}

TEST(ArrangeCommandTest, ArrangesInTheSongsStyleOrTheOneGivenAndTheSeedRepeatsIt) {
    CTemporaryFolder folder;
    const std::string song = WriteSong(folder, MakeSong({.measures = 8}));
    const ToolRun first = Tonkura(folder, "arrange " + song + " " + folder.File("a.mid") + " --seed 77");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "seed 77\n");
    ASSERT_EQ(Tonkura(folder, "arrange " + song + " " + folder.File("b.mid") + " --seed 77").exitCode, 0);
    EXPECT_EQ(folder.Read("a.mid"), folder.Read("b.mid"));
    // A song without instruments takes its style's: the new-song style's guitar and bass.
    const ReadBack own = ReadArrangement(folder.Read("a.mid"));
    ASSERT_EQ(own.tracks.size(), 6u);
    EXPECT_EQ(own.Channel(3)->programs, std::vector<int>{24});

    const ToolRun techno = Tonkura(folder, "arrange " + song + " " + folder.File("t.mid") +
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
        const ToolRun run = Tonkura(folder, arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
        EXPECT_FALSE(FileExists(out)) << arguments;
    }
}

TEST(ArrangeCommandTest, RendersTheArrangementWithTheEmbeddedSynth) {
    if (!FileExists("/usr/share/sounds/sf2/default-GM.sf2")) GTEST_SKIP() << "no General MIDI soundfont";
    CTemporaryFolder folder;
    const std::string song = WriteSong(folder, MakeSong({.measures = 2}));
    const ToolRun run =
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
