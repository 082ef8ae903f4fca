// Whole runs of the program, as a user's script runs it: `song dump` with the number of
// shared libraries it loads, beside /bin/true (what any process costs on this machine), and
// `arrange` of a 256-measure song against mma arranging the same chords, the two timed turn
// about in the same run. Each run's processor time (user and system, from the child's usage)
// is printed beside its wall time: on a loaded machine it is the steadier figure.
// TONKURA_BENCH_PROGRAM names another build of the program to time instead of this tree's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "song/SongFile.h"
#include "song/SongText.h"

extern char** environ;

namespace tonkura {
namespace {

using Clock = std::chrono::steady_clock;

std::string Program() {
    const char* named = std::getenv("TONKURA_BENCH_PROGRAM");
    return named != nullptr && *named != '\0' ? named : TONKURA_PROGRAM;
}

// A folder for the runs' files, removed at exit.
struct CScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tonkura-loading-" + std::to_string(::getpid()));
    CScratchFolder() { std::filesystem::create_directories(path); }
    ~CScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
};

const std::filesystem::path& Scratch() {
    static const CScratchFolder folder;
    return folder.path;
}

struct RunTime {
    double wallMs = 0;
    double cpuMs = 0;
};

double Milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// Runs the command with its output thrown away (stderr into the given file, if any); its
// wall and processor times, or nothing when it did not exit with 0.
std::optional<RunTime> Run(const std::vector<std::string>& words, const std::vector<std::string>& extraEnvironment = {},
                                      const std::string& errorFile = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return RunTime{std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                   Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The shared objects the dynamic loader initialises during the run, those opened later included.
int LibrariesLoaded(const std::vector<std::string>& words) {
    const std::string trace = (Scratch() / "loader.txt").string();
    if (!Run(words, {"LD_DEBUG=libs"}, trace)) return -1;
    std::ifstream in(trace);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("calling init:") != std::string::npos) ++count;
    }
    return count;
}

// 256 measures of a four-measure round (one measure with two chords), a melody of quarter
// notes, as the song and as mma's chart.
struct Chart {
    std::string songText;
    std::string mmaText;
};

Chart ChartOf256Measures() {
    struct Measure {
        const char* songChords;
        const char* mmaChords;
        const char* notes;
    };
    const Measure round[] = {{"C", "C", "C5/2 E5/2 G5/2 E5/2"},
                             {"Am", "Am", "A4/2 C5/2 E5/2 C5/2"},
                             {"F G7", "F / G7 /", "F4/2 A4/2 G4/2 B4/2"},
                             {"C", "C", "C5/4 G4/4"}};
    std::ostringstream song, mma;
    song << "title チャート\nkey C\nbeats 4\ntempo 120\n";
    mma << "Tempo 120\nGroove 8Beat\n";
    for (int measure = 0; measure < 256; ++measure) {
        const Measure& m = round[measure % 4];
        song << "m " << m.songChords << " | " << m.notes << "\n";
        mma << measure + 1 << " " << m.mmaChords << "\n";
    }
    return {song.str(), mma.str()};
}

struct Files {
    std::string song;
    std::string chart;
};

const std::optional<Files>& ChartFiles() {
    static const std::optional<Files> files = []() -> std::optional<Files> {
        const Chart chart = ChartOf256Measures();
        Result<CSongData> parsed = ParseSongText(chart.songText);
        if (!parsed) {
            std::fprintf(stderr, "the chart does not parse: %s\n", parsed.report().Line().c_str());
            return std::nullopt;
        }
        const std::vector<uint8_t> image = BuildSongImage(parsed.value());
        Files paths{(Scratch() / "chart256.mwd").string(), (Scratch() / "chart256.mma").string()};
        std::ofstream(paths.song, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                          static_cast<std::streamsize>(image.size()));
        std::ofstream(paths.chart) << chart.mmaText;
        return paths;
    }();
    return files;
}

// The floor: a process that does nothing.
void BM_True(benchmark::State& state) {
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const std::optional<RunTime> took = Run({"/bin/true"});
        if (!took) {
            state.SkipWithError("/bin/true failed");
            return;
        }
        wall.push_back(took->wallMs);
        cpu.push_back(took->cpuMs);
        state.SetIterationTime(took->wallMs / 1000.0);
    }
    state.counters["median_ms"] = Median(wall);
    state.counters["cpu_ms"] = Median(cpu);
    std::fprintf(stderr, "/bin/true: median %.2f ms, %.2f ms processor\n", Median(wall), Median(cpu));
}
BENCHMARK(BM_True)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// Target: 5 ms.
void BM_SongDump(benchmark::State& state) {
    const std::vector<std::string> words = {Program(), "song", "dump", TONKURA_SHIPPED_SONG};
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const std::optional<RunTime> took = Run(words);
        if (!took) {
            state.SkipWithError("song dump failed");
            return;
        }
        wall.push_back(took->wallMs);
        cpu.push_back(took->cpuMs);
        state.SetIterationTime(took->wallMs / 1000.0);
    }
    const int libraries = LibrariesLoaded(words);
    state.counters["median_ms"] = Median(wall);
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["libraries"] = libraries;
    std::fprintf(stderr, "song dump: median %.2f ms (target 5 ms), %.2f ms processor, %d shared libraries\n",
                 Median(wall), Median(cpu), libraries);
}
BENCHMARK(BM_SongDump)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// Target: mma takes at least 10 times as long (times_faster).
void BM_Arrange256MeasuresAgainstMma(benchmark::State& state) {
    const std::optional<Files>& files = ChartFiles();
    if (!files) {
        state.SkipWithError("no chart");
        return;
    }
    const std::vector<std::string> ours = {Program(), "arrange", files->song, (Scratch() / "ours.mid").string(),
                                           "--seed", "1"};
    const std::vector<std::string> theirs = {"mma", files->chart, "-f", (Scratch() / "theirs.mid").string()};
    double oursTotal = 0, theirsTotal = 0, oursCpu = 0, theirsCpu = 0;
    for (auto _ : state) {
        const std::optional<RunTime> arranged = Run(ours);
        const std::optional<RunTime> peer = Run(theirs);
        if (!arranged || !peer) {
            state.SkipWithError(!arranged ? "arrange failed" : "mma failed (is it installed?)");
            return;
        }
        oursTotal += arranged->wallMs;
        theirsTotal += peer->wallMs;
        oursCpu += arranged->cpuMs;
        theirsCpu += peer->cpuMs;
        state.SetIterationTime(arranged->wallMs / 1000.0);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["mma_ms"] = theirsTotal / rounds;
    state.counters["times_faster"] = theirsTotal / oursTotal;
    state.counters["cpu_times_faster"] = theirsCpu / oursCpu;
    state.counters["libraries"] = LibrariesLoaded(ours);
    std::fprintf(stderr,
                 "arrange of 256 measures: %.1f ms, mma: %.1f ms, %.1f times faster (target 10); processor %.1f ms "
                 "against %.1f ms, %.1f times\n",
                 oursTotal / rounds, theirsTotal / rounds, theirsTotal / oursTotal, oursCpu / rounds, theirsCpu / rounds,
                 theirsCpu / oursCpu);
}
BENCHMARK(BM_Arrange256MeasuresAgainstMma)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tonkura
