/*
 * Times two costs of the style code: building the whole catalogue, and arranging one fixed song in
 * each style that can be chosen. For the second, the song and the list of category and slot pairs
 * are made before the clock starts. Worker threads then take styles from that list through one
 * shared counter, all reading the same constant song and knowledge base.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/Arrangement.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura {
namespace {

// Sixteen measures of eighth notes on chord tones over I-vi-IV-V7.
CSongData SixteenMeasures() {
    CSongData song;
    (void)song.Reset(16, 4, 0);
    constexpr const char* kChords[] = {"C ", "Am", "F ", "G7"};
    constexpr int kTones[] = {0, 4, 7, 12, 7, 4, 2, 4};
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 4; ++b) song.MutableChord(m * 4 + b).name = kChords[m % 4];
        for (int e = 0; e < 8; ++e) {
            SongEighth& cells = song.MutableEighth(m * 8 + e);
            // The tone pattern starts one step later in each measure: measure 0 opens on 60,
            // measure 1 on 64. It comes round again after eight measures, and the notes stay
            // within 60 to 72.
            cells.cell = {60 + kTones[(m + e) % 8], CELL_HOLD, CELL_NOT_TRIPLET};
        }
    }
    return song;
}

struct StyleSlot {
    int category;
    int slot;
};

// A slot counts as selectable when its record has a Japanese name. Slot 0 is passed over in every
// category.
std::vector<StyleSlot> SelectableStyles() {
    CRandom random(1);
    CStyleCatalogue catalogue;
    catalogue.Build(random);
    std::vector<StyleSlot> slots;
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            if (!catalogue.Record(category, slot).japaneseName.empty()) slots.push_back({category, slot});
        }
    }
    return slots;
}

class CQuietSink : public IReportSink {
public:
    void Deliver(const Report&) override {}
};

// Building the whole catalogue, as every start and every arrangement does.
void BM_BuildCatalogue(benchmark::State& state) {
    CRandom random(3);
    CStyleCatalogue catalogue;
    for (auto _ : state) {
        catalogue.Build(random);
        benchmark::DoNotOptimize(catalogue.Record(0, 1).patternData);
    }
}
BENCHMARK(BM_BuildCatalogue);

// One 16-measure song in every selectable style on all cores, as the listening sheet does
// (without writing the files).
void BM_ArrangeInEveryStyle(benchmark::State& state) {
    const CSongData song = SixteenMeasures();
    const std::vector<StyleSlot> slots = SelectableStyles();
    const CKnowledgeBase knowledge({TONKURA_KNOWLEDGE_DIR}, PatternFolders{{TONKURA_PATTERN_DIR}, {}});
    // hardware_concurrency may return 0 when the number is not known, and without the max no
    // worker would start.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        // Declared before the workers, so it outlives them: the jthreads join as the vector is
        // destroyed at the end of the round, which also puts all their work inside the timed
        // round.
        std::atomic<size_t> next{0};
        std::vector<std::jthread> workers;
        for (unsigned i = 0; i < cores; ++i) {
            workers.emplace_back([&] {
                CQuietSink sink;
                // The atomic increment gives each index to one worker only. With three styles and
                // two workers, 0, 1 and 2 are arranged, and 3 and 4 send the workers home.
                for (size_t index = next++; index < slots.size(); index = next++) {
                    ArrangementJob job;
                    job.song = song;
                    job.category = slots[index].category;
                    job.style = slots[index].slot;
                    Result<Arrangement> arranged = Arrange(job, knowledge, 5, sink);
                    benchmark::DoNotOptimize(arranged);
                }
            });
        }
    }
    state.counters["styles"] = static_cast<double>(slots.size());
}
// The benchmark's own thread mostly waits for the joins, so its processor time would say little;
// wall time is used instead.
BENCHMARK(BM_ArrangeInEveryStyle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tonkura
