/*
 * Times arranging and measuring every style in the catalogue on one chart, with the work spread
 * over all cores. The chart, the knowledge base and the list of styles are prepared before the
 * timing and then only read. Each worker thread has its own synth renderer and takes styles from a
 * shared atomic counter until none are left. A style that fails is passed over, so the "styles"
 * counter tells how many were really measured.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "analysis/ArrangementReport.h"
#include "common/Files.h"
#include "engine/Arrangement.h"
#include "fluidsynth/CSynthRenderer.h"
#include "song/SongText.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura {
namespace {

class CQuietSink : public IReportSink {
public:
    void Deliver(const Report&) override {}
};

// The benchmark's argument is the index here, so the order must stay as BM_AllStylesReport
// describes it.
constexpr const char* kSoundfonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};

// Gives an empty song when the chart cannot be read or parsed; the caller notices by the measure
// count and skips the benchmark. At most 64 KiB are asked for.
CSongData PopChart() {
    Result<FileBytes> text = ReadFileUpTo(std::string(TONKURA_CHARTS) + "/pop-4-4.txt", 1 << 16);
    if (!text) return {};
    Result<CSongData> song =
        ParseSongText(std::string_view(reinterpret_cast<const char*>(text.value().bytes.data()), text.value().bytes.size()));
    return song ? song.value() : CSongData();
}

// What `tonkura arrange SONG DIR --all-styles --report` does, on the 32-measure pop chart:
// every style arranged and measured with each part's level, on all cores, at the report's
// rate. Argument: the soundfont (0 the large General MIDI one, 1 the small one).
void BM_AllStylesReport(benchmark::State& bench) {
    const char* soundfont = kSoundfonts[bench.range(0)];
    if (!FileExists(soundfont)) {
        bench.SkipWithError("no soundfont");
        return;
    }
    const CSongData song = PopChart();
    if (song.measureCount() != 32) {
        bench.SkipWithError("no 32-measure chart");
        return;
    }
    const CKnowledgeBase knowledge({TONKURA_KNOWLEDGE_DIR}, PatternFolders{{TONKURA_PATTERN_DIR}, {}});
    std::vector<std::pair<int, int>> styles;
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            CRandom quiet(1);
            // ValidSlot comes first, so BuildSlot is not called for a slot that fails it. Slots
            // without a name are left out.
            if (CStyleCatalogue::ValidSlot(category, slot) &&
                !CStyleCatalogue::BuildSlot(category, slot, quiet).japaneseName.empty()) {
                styles.emplace_back(category, slot);
            }
        }
    }
    for (auto _ : bench) {
        std::atomic<size_t> next{0};
        std::atomic<int> measured{0};
        const auto work = [&] {
            // One renderer for each thread, so none is shared. Making it is part of the measured
            // time.
            CSynthRenderer renderer(soundfont, kReportSampleRate);
            // Each fetch of `next` gives an index to one thread alone. At the end every thread
            // takes one index too many: 10 styles and 4 threads leave the counter at 14.
            for (size_t index = next++; index < styles.size(); index = next++) {
                // Seeded as in the listing above, so the record is built from the same random
                // numbers.
                CRandom quiet(1);
                const StyleParams record = CStyleCatalogue::BuildSlot(styles[index].first, styles[index].second, quiet);
                ArrangementJob job;
                job.song = song;
                job.category = styles[index].first;
                job.style = styles[index].second;
                job.melodyInstrument = record.instrument[1];
                job.soloInstrument = record.instrument[1];
                job.accompanimentInstrument = record.instrument[3];
                job.subAccompanimentInstrument = record.instrument[7];
                job.tempo = song.attributes().tempo;
                CQuietSink sink;
                Result<Arrangement> arranged = Arrange(job, knowledge, 7, sink);
                if (!arranged) continue;
                Result<ArrangementFileReport> report =
                    MeasureArrangement(song, arranged.value().fileBytes, {.renderer = &renderer, .partLevels = true});
                if (report) ++measured;
            }
        };
        {
            // The block ends by joining the threads. The count is complete only after that, and
            // the threads use `next` and `measured` by reference, so they must be gone before
            // these are.
            std::vector<std::jthread> workers;
            // hardware_concurrency may return 0 when the number is unknown; one worker still runs
            // then.
            for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) workers.emplace_back(work);
        }
        bench.counters["styles"] = measured.load();
    }
}
// Wall-clock time, because the work is done in other threads than the one that waits.
BENCHMARK(BM_AllStylesReport)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tonkura
