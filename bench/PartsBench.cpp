/*
 * Times the arrangement engine on one long song and one busy style: all stages together, each
 * stage alone, the whole Arrange call, and channel 4 by pitch method. The song and the knowledge
 * base are built once and shared by every benchmark. The stage benchmarks make a new EngineState
 * for each pass, give it the dense style and hand it to RunStage, which changes it in place.
 * Stages build on what earlier ones left in that state, so they have to run in the order of the
 * Stage enum.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/Arrangement.h"
#include "engine/EngineState.h"
#include "engine/KnowledgeBase.h"
#include "engine/Melody.h"
#include "engine/SongInput.h"
#include "engine/accompaniment/Accompaniment.h"
#include "engine/bass/Bass.h"
#include "engine/drums/Drums.h"
#include "engine/parts/GeneratedParts.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura {
namespace {

constexpr int kMeasures = 256;
constexpr int kDenseCategory = 8;  // a style with channels 3, 4, 5, 7, bass and drums on
constexpr int kDenseSlot = 1;

// Drops every report, so that no output is mixed into the timings.
class CQuietSink : public IReportSink {
public:
    void Deliver(const Report&) override {}
};

// Built at the first call and kept to the end of the process, so an EngineState may hold a pointer
// to its patterns.
const CKnowledgeBase& Knowledge() {
    static const CKnowledgeBase knowledge({TONKURA_KNOWLEDGE_DIR}, PatternFolders{{TONKURA_PATTERN_DIR}, {}});
    return knowledge;
}

// 256 measures of I-vi-IV-V7 under a melody of eighths, every other one sung.
CSongData LongSong() {
    CSongData song;
    (void)song.Reset(kMeasures, 4, 0);
    static constexpr std::array<const char*, 4> kChords = {"C ", "Am", "F ", "G7"};
    static constexpr std::array<int, 8> kTones = {0, 4, 7, 12, 7, 4, 2, 4};
    for (int m = 0; m < kMeasures; ++m) {
        // The same chord is written on all four beats, and the four chords come round every four
        // measures: measure 5 takes kChords[1], "Am".
        for (int b = 0; b < 4; ++b) song.MutableChord(m * 4 + b).name = kChords[static_cast<size_t>(m % 4)];
        for (int e = 0; e < 8; ++e) {
            SongEighth& cells = song.MutableEighth(m * 8 + e);
            // The figure starts one eighth later in each measure, so neighbouring measures differ:
            // in measure 1 the third eighth takes kTones[3] and sounds 60 + 12 = 72.
            cells.cell = {60 + kTones[static_cast<size_t>((m + e) % 8)], CELL_HOLD, CELL_NOT_TRIPLET};
            cells.lyric = {e % 2 == 0 ? "ら" : "", "", ""};
        }
    }
    return song;
}

const CSongData& Song() {
    static const CSongData song = LongSong();
    return song;
}

// The dense style with every busy setting: the 1/f method on channel 4 and the highest
// density on every channel.
StyleParams DenseStyle() {
    // A fixed seed gives the same record each time, so the benchmarks differ just by the engine's
    // own seed. The settings below must come after BuildRecord, which makes the whole record.
    CRandom random(1);
    StyleParams style = CStyleCatalogue::BuildRecord(kDenseCategory, kDenseSlot, random);
    style.part[4][kPitchAlgorithm] = 4;
    for (const int channel : {2, 3, 4, 5, 7, 9}) style.density[static_cast<size_t>(channel)] = 160;
    style.timeClass = 0;
    style.keyMode = 1;
    style.keyPitchClass = 0;
    style.scaleType = 1;
    style.patternVariant = 1;
    style.arrangementMode = 8;
    style.instrument[8] = kPartOff;
    style.instrument[15] = kPartOff;
    return style;
}

// Adds one marker for each entry of each section, with the entry's length. The tag is the
// section's letter, then E on its last entry or X on the others: a second section of two entries
// gives BXXX and BEXX. Letters start again at A after 26 sections, and a section with no entries
// gets no marker.
void AppendMarkers(EngineState& state) {
    for (size_t s = 0; s < state.sections.size(); ++s) {
        for (size_t j = 0; j < state.sections[s].size(); ++j) {
            ScoreEvent marker;
            marker.kind = ScoreKind::Section;
            marker.duration = state.sections[s][j].duration;
            marker.tag = {static_cast<char>('A' + static_cast<int>(s % 26)),
                          j + 1 == state.sections[s].size() ? 'E' : 'X', 'X', 'X'};
            state.markers.Append(marker);
        }
    }
}

// The engine's stages in the order the pipeline runs them.
enum Stage : int {
    kConvert,
    kKnowledge,
    kPrepare,
    kMelody,
    kAccompaniment,
    kSecondAccompaniment,
    kPart,
    kSecondPart,
    kBass,
    kDrums,
    kStageCount
};
// Indexed by Stage, so the order must follow the enum. A stage added there without a name here
// leaves a null pointer at the end of the array, which would then be used as a label.
constexpr std::array<const char*, kStageCount> kStageNames = {
    "convert", "knowledge",           "sections+spans",      "melody", "ch3",
    "ch7",     "ch4 generate+render", "ch5 generate+render", "bass",   "drums"};

// Runs one stage on the shared state. Results that come back as values go through DoNotOptimize,
// so the compiler cannot drop the work behind them.
void RunStage(EngineState& state, int stage) {
    switch (stage) {
        case kConvert: ConvertSongInput(state, Song()); break;
        case kKnowledge:
            SelectKeyFiles(state, false);
            state.patterns = &Knowledge().patterns();
            (void)LoadKnowledgeFiles(state, Knowledge());
            break;
        case kPrepare:
            // The markers are made from state.sections, so AppendMarkers has to follow
            // BuildSections. The melody part set here is what kMelody renders.
            BuildSections(state);
            BuildChordSpans(state);
            state.melodyPart = state.melodyCopy;
            AppendMarkers(state);
            break;
        case kMelody: benchmark::DoNotOptimize(RenderPart(state, state.melodyPart, 1)); break;
        case kAccompaniment:
            benchmark::DoNotOptimize(BuildAccompaniment(state, 3, state.melodyLine, state.style.accompanimentPattern));
            break;
        case kSecondAccompaniment:
            benchmark::DoNotOptimize(
                BuildAccompaniment(state, 7, state.melodyLine, state.style.secondAccompanimentPattern));
            break;
        case kPart:
            GeneratePart(state);
            benchmark::DoNotOptimize(RenderPart(state, state.partA, 4));
            break;
        case kSecondPart:
            GenerateSecondPart(state);
            benchmark::DoNotOptimize(RenderPart(state, state.partB, 5));
            break;
        case kBass: benchmark::DoNotOptimize(BuildBass(state, state.style.bassPattern)); break;
        case kDrums: benchmark::DoNotOptimize(BuildDrums(state, state.style.drumPattern)); break;
        default: break;
    }
}

// Every stage on the dense style (the file is not written): the engine's own time.
void BM_EngineDense1f(benchmark::State& bench) {
    CQuietSink sink;
    uint32_t seed = 1;
    for (auto _ : bench) {
        CEngineReporter reporter(sink);
        // The seed goes up by one each pass and starts from 1 in each repetition, so the timing
        // covers varied songs and still repeats from run to run.
        EngineState state(reporter, seed++);
        state.style = DenseStyle();
        for (int stage = 0; stage < kStageCount; ++stage) RunStage(state, stage);
    }
}
BENCHMARK(BM_EngineDense1f)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One stage at a time, the stages before it prepared outside the timing.
void BM_EngineStage(benchmark::State& bench) {
    const int stage = static_cast<int>(bench.range(0));
    bench.SetLabel(kStageNames[static_cast<size_t>(stage)]);
    CQuietSink sink;
    uint32_t seed = 1;
    for (auto _ : bench) {
        bench.PauseTiming();
        CEngineReporter reporter(sink);
        EngineState state(reporter, seed++);
        state.style = DenseStyle();
        // The earlier stages run on the very state that the timed stage will use. For stage 0 the
        // loop does nothing.
        for (int before = 0; before < stage; ++before) RunStage(state, before);
        bench.ResumeTiming();
        RunStage(state, stage);
    }
}
// A fixed count: the untimed preparation would otherwise run for ever behind the quick stages.
BENCHMARK(BM_EngineStage)->DenseRange(0, kStageCount - 1)->Iterations(30)->Unit(benchmark::kMicrosecond);

// The whole arrangement of the dense style as the program asks for it, file bytes included.
void BM_ArrangeDenseStyle(benchmark::State& bench) {
    ArrangementJob job;
    // The style is named by category and slot, so Arrange does not get the settings DenseStyle
    // puts on top of the record. Its time is therefore not simply that of BM_EngineDense1f plus
    // the file.
    job.song = Song();
    job.category = kDenseCategory;
    job.style = kDenseSlot;
    job.melodyInstrument = 0;
    CQuietSink sink;
    uint32_t seed = 1;
    for (auto _ : bench) benchmark::DoNotOptimize(Arrange(job, Knowledge(), seed++, sink));
}
BENCHMARK(BM_ArrangeDenseStyle)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Channel 4 alone, by pitch method.
void BM_GeneratePart(benchmark::State& bench) {
    CQuietSink sink;
    uint32_t seed = 1;
    for (auto _ : bench) {
        bench.PauseTiming();
        CEngineReporter reporter(sink);
        EngineState state(reporter, seed++);
        state.style = DenseStyle();
        // Replaces the method set by DenseStyle, before any stage can read it.
        state.style.part[4][kPitchAlgorithm] = static_cast<int32_t>(bench.range(0));
        for (int before = 0; before < kPart; ++before) {
            // Of the stages before kPart just convert, knowledge and sections+spans are run; the
            // melody and the channel 3 and 7 accompaniments are left out.
            if (before != kMelody && before != kAccompaniment && before != kSecondAccompaniment) {
                RunStage(state, before);
            }
        }
        bench.ResumeTiming();
        // Generation alone is timed. The "ch4 generate+render" stage also includes RenderPart.
        GeneratePart(state);
    }
}
BENCHMARK(BM_GeneratePart)->DenseRange(1, 7)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tonkura
