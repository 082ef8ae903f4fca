// Key to spoken answer for the editing commands on a 256-measure song.
#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuietPorts.h"
#include "app/CGuideDlg.h"
#include "app/KeyNames.h"

namespace tonkura {
namespace {

using bench::CQuietSounds;
using bench::CQuietSpeech;

// The guide is declared last because it is built on references to the ports above it: members are
// destroyed in reverse order, so the ports are there for as long as the guide is.
struct Program {
    std::string folder;
    CNullWindow window;
    CQuietSpeech speech;
    CQuietSounds sounds;
    std::unique_ptr<CGuideDlg> guide;

    Program() {
        // The process number keeps two bench processes apart. Within one process every Program
        // gets the same path, so one must be gone before the next is made, or its destructor would
        // remove a folder still in use.
        folder = (std::filesystem::temp_directory_path() / ("tonkura-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        guide = std::make_unique<CGuideDlg>(GuideDlgSetup{window, speech, sounds, folder, folder, {}});
        guide->Initialize();
    }
    ~Program() {
        // The guide goes first, so that nothing it does on its way out meets a missing folder. The
        // error_code form of remove_all keeps a failed removal from throwing out of the
        // destructor.
        guide.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    // Hands over all the keys and drains the events once at the end, so a timed round holds a
    // single drain however many keys it has.
    void Press(const std::vector<KeyStroke>& keys) {
        for (const KeyStroke& key : keys) guide->HandleKey(key.virtualKey, key.ctrl, key.shift, key.alt);
        guide->DrainEvents();
    }
};

// Splits at single spaces. A name that ParseKeyStroke does not take is left out without a word,
// and perKey then divides by the shorter list.
std::vector<KeyStroke> Keys(const std::string& names) {
    std::vector<KeyStroke> keys;
    size_t at = 0;
    while (at < names.size()) {
        // The last name has no space after it: find gives npos and min turns that into the
        // string's end. For "F 4" the ends are 1 and 3, and at becomes 4, which stops the loop.
        const size_t end = std::min(names.find(' ', at), names.size());
        if (auto key = ParseKeyStroke(names.substr(at, end - at))) keys.push_back(*key);
        at = end + 1;
    }
    return keys;
}

// A song of 256 measures (254 for the commands that add measures, since 256 fill the room)
// with the position in measure 128; the keys leave the song as it was, or only move the
// position, which is put back between rounds.
void EditingKeys(benchmark::State& state, int measures, const std::string& keys) {
    Program program;
    program.Press(Keys("Ctrl+N"));
    // Counting from 4 relies on Ctrl+N giving four measures: 252 presses then make 256, and 250
    // make 254. The measure count checked at the end would show any other start.
    for (int i = 4; i < measures; ++i) program.Press(Keys("Insert"));
    const std::vector<KeyStroke> toMiddle = Keys("Home");
    for (int i = 0; i < 127; ++i) program.Press(Keys("Right"));
    const std::vector<KeyStroke> timed = Keys(keys);
    int rounds = 0;
    for (auto _ : state) {
        program.Press(timed);
        // Every 64th round the position is put back with the clock stopped, since 128 key presses
        // would otherwise swamp the few being timed.
        if (++rounds % 64 == 0) {
            state.PauseTiming();
            program.Press(toMiddle);
            for (int i = 0; i < 127; ++i) program.Press(Keys("Right"));
            state.ResumeTiming();
        }
    }
    // Judged once, after the timed loop, so it speaks for the state the song ends in and not for
    // each round.
    if (program.guide->Song().measureCount() != measures || program.guide->LastText().starts_with("SGDT")) {
        state.SkipWithError("the song refused the keys");
    }
    // The rate is keys times rounds over time, and kInvert turns it over into time per key. With
    // the ten keys of BM_Moves, a round of 20 microseconds shows as 2.
    state.counters["perKey"] = benchmark::Counter(static_cast<double>(timed.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_Pitch(benchmark::State& state) { EditingKeys(state, 256, "F"); }
void BM_Rest(benchmark::State& state) { EditingKeys(state, 256, "0"); }
void BM_PitchAndLength(benchmark::State& state) { EditingKeys(state, 256, "F 4"); }
void BM_ReadPosition(benchmark::State& state) { EditingKeys(state, 256, "Ctrl+L"); }
void BM_Moves(benchmark::State& state) {
    EditingKeys(state, 256, "Down Up Shift+Down Shift+Up Shift+Right Shift+Left Right Left Ctrl+Down Ctrl+Up");
}
// Each round ends at Home, so only the first round and the one after each reset start from the
// middle.
void BM_SongEnds(benchmark::State& state) { EditingKeys(state, 256, "End Home"); }
void BM_ChordRootAndQuality(benchmark::State& state) { EditingKeys(state, 256, "Alt+K Alt+F Alt+C Alt+Shift+C"); }
void BM_InsertDelete(benchmark::State& state) { EditingKeys(state, 254, "Insert Delete"); }
// The keys have to take out as many measures as they put in, or the count check in EditingKeys
// rejects the run.
void BM_CopyAndDeleteRange(benchmark::State& state) {
    EditingKeys(state, 254, "Ctrl+H Ctrl+Shift+H Ctrl+C Home Right Ctrl+H Ctrl+Shift+H Ctrl+D");
}
void BM_MoveRange(benchmark::State& state) { EditingKeys(state, 254, "Home Ctrl+H Right Ctrl+Shift+H Ctrl+Shift+V"); }

BENCHMARK(BM_Pitch)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Rest)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PitchAndLength)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadPosition)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Moves)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SongEnds)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChordRootAndQuality)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_InsertDelete)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyAndDeleteRange)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MoveRange)->Repetitions(5)->ReportAggregatesOnly(true);

// Construction to the greeting, with the program folder already holding its files.
void BM_StartUpToGreeting(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        CGuideDlg guide(GuideDlgSetup{program.window, program.speech, program.sounds, program.folder, program.folder, {}});
        guide.Initialize();
        state.PauseTiming();
        // Shutdown is kept off the clock. The guide's destructor runs at the end of the round,
        // after ResumeTiming, and so is counted.
        guide.Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToGreeting)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tonkura
