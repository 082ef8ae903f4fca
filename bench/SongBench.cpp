/*
 * Times three operations on a 256-measure song with a note and a lyric at the start of each
 * measure: parsing its file image, building that image, and inserting and deleting a measure. No
 * disk is involved.
 */
#include <benchmark/benchmark.h>

#include "song/SongFile.h"

namespace tonkura {
namespace {

CSongData FullSong() {
    CSongData song;
    (void)song.Reset(256, 4, 0, 1);
    for (int m = 0; m < 256; ++m) {
        (void)song.SetNoteLength(m, 0, 60 + m % 12, 3, 0);
        (void)song.SetLyric(m, 0, "さく", 0);
    }
    return song;
}

void BM_ParseSongFile(benchmark::State& state) {
    CSongData song = FullSong();
    // Built once, outside the timing, so that parsing alone is measured.
    const std::vector<uint8_t> image = BuildSongImage(song);
    for (auto _ : state) benchmark::DoNotOptimize(ParseSongImage(image, image.size()));
}
BENCHMARK(BM_ParseSongFile)->Unit(benchmark::kMicrosecond);

void BM_BuildSongImage(benchmark::State& state) {
    CSongData song = FullSong();
    for (auto _ : state) benchmark::DoNotOptimize(BuildSongImage(song));
}
BENCHMARK(BM_BuildSongImage)->Unit(benchmark::kMicrosecond);

void BM_InsertAndDeleteMeasure(benchmark::State& state) {
    CSongData song = FullSong();
    (void)song.DeleteMeasures(255, 255);
    // The song has 255 measures here. Each pass adds one at the front and takes it away again, so
    // every pass starts from the same length.
    for (auto _ : state) {
        (void)song.InsertMeasures(0, 0);
        (void)song.DeleteMeasures(0, 0);
    }
}
BENCHMARK(BM_InsertAndDeleteMeasure)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tonkura
