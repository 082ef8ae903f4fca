#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "common/Report.h"
#include "engine/Arrangement.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura {
namespace {

class CQuietSink : public IReportSink {
public:
    void Deliver(const Report&) override {}
};

struct BenchStyle {
    int category;
    int slot;
};
constexpr BenchStyle kStyles[] = {{0, 1}, {1, 1}, {2, 17}, {8, 1}};  // Acoustic, Enka, Jazz Waltz, Techno Dance

// I-vi-IV-V7 a measure each, an eighth-note melody, optionally a first beat "Skip".
ArrangementJob Job(int styleIndex, int measures, bool firstBeatSkip) {
    const BenchStyle style = kStyles[styleIndex];
    const int beats = style.category == 2 ? 3 : 4;
    ArrangementJob job;
    (void)job.song.Reset(measures, beats, 0);
    const char* chords[] = {"C ", "Am", "F ", "G7"};
    for (int m = 0; m < measures; ++m) {
        for (int b = 0; b < beats; ++b) job.song.MutableChord(m * beats + b).name = chords[m % 4];
        for (int e = 0; e < beats * 2; ++e) {
            SongEighth& eighth = job.song.MutableEighth(m * beats * 2 + e);
            eighth.cell = {60 + (m + e) % 12, CELL_HOLD, CELL_NOT_TRIPLET};
            eighth.lyric[0] = e % 2 == 0 ? "ら" : "";
        }
    }
    if (firstBeatSkip) job.song.MutableChord(0).name = "Skip";
    CRandom random(1);
    const StyleParams record = CStyleCatalogue::BuildSlot(style.category, style.slot, random);
    job.category = style.category;
    job.style = style.slot;
    job.melodyInstrument = record.instrument[1];
    job.soloInstrument = record.instrument[1];
    job.accompanimentInstrument = record.instrument[3];
    job.subAccompanimentInstrument = record.instrument[7];
    return job;
}

// Page faults of this thread so far: a job that hands its memory back to the system faults
// it in again the next time.
long MinorFaults() {
    rusage usage{};
    return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_minflt : 0;
}

// Arguments: style index, measures, first-beat skip. Ten seeds in turn. The C library's
// allocator runs with its default settings; the CPU time is the figure to watch.
void BM_Arrange(benchmark::State& state) {
    const ArrangementJob job = Job(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    const CKnowledgeBase knowledge;
    CQuietSink sink;
    CScopedReportSink quiet(sink);
    uint32_t seed = 0;
    size_t bytes = 0;
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        Result<Arrangement> arranged = Arrange(job, knowledge, 1 + seed++ % 10, sink);
        bytes = arranged ? arranged.value().fileBytes.size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["fileBytes"] = static_cast<double>(bytes);
    state.counters["pageFaults"] =
        benchmark::Counter(static_cast<double>(MinorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Arrange)
    ->ArgsProduct({{0, 1, 2, 3}, {4, 64, 256}, {0, 1}})
    ->ArgNames({"style", "measures", "skip"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tonkura
