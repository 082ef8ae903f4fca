// Feeds the song-file reader damaged files of every layout, then edits and rewrites what
// it accepts. The first byte picks the layout: the raw input as a whole file, or a valid
// file of one of the known sizes patched by the rest of the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/Report.h"
#include "song/SongFile.h"

namespace tonkura {
namespace {

class CIgnoreReports : public IReportSink {
public:
    void Deliver(const Report&) override {}
};

const std::vector<uint8_t>& BaseImage() {
    static const std::vector<uint8_t> image = [] {
        CSongData song;
        (void)song.Reset(8, 4, 3, 1);
        (void)song.SetNoteLength(0, 1, 64, 3, 1);
        (void)song.SetLyric(0, 0, "あい", 0);
        song.extraTexts()[2] = "メモ";
        return BuildSongImage(song);
    }();
    return image;
}

constexpr size_t kLayoutSizes[] = {kOldestSongFileSize, kEightByteChordFileSize, kNoLyricsSongFileSize,
                                   kNoBassSongFileSize, kSongFileSize,           kPaddedSongFileSize};

std::vector<uint8_t> MakeFile(const uint8_t* data, size_t size) {
    const uint8_t mode = data[0] % 8;
    ++data;
    --size;
    if (mode == 0) return {data, data + size};
    std::vector<uint8_t> file = BaseImage();
    file.resize(mode <= 6 ? kLayoutSizes[mode - 1] : 90000 + (size > 0 ? data[0] * 17u : 0u), 0);
    // Patches: three bytes of offset, one of length, then the bytes.
    while (size >= 4) {
        const size_t offset = (size_t{data[0]} << 16 | size_t{data[1]} << 8 | data[2]) % file.size();
        size_t length = data[3];
        data += 4;
        size -= 4;
        length = std::min<size_t>({length, size, file.size() - offset});
        std::copy(data, data + length, file.begin() + static_cast<std::ptrdiff_t>(offset));
        data += length;
        size -= length;
    }
    return file;
}

}  // namespace
}  // namespace tonkura

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    static CIgnoreReports ignore;
    SetReportSink(&ignore);
    if (size == 0) return 0;
    const std::vector<uint8_t> file = MakeFile(data, size);
    Result<CSongData> parsed = ParseSongImage(file, file.size());
    if (!parsed) return 0;
    CSongData& song = parsed.value();

    for (int e = 0; e < kEighthCapacity; ++e) {
        for (int c = 0; c < kCellsPerEighth; ++c) (void)song.CellText(e, c);
    }
    CSongData edited = song;
    const int count = edited.measureCount();
    (void)edited.CopyMeasures(data[0] % (count + 1), count - 1, count / 2);
    (void)edited.InsertMeasures(count / 3, count / 3 + data[size - 1] % 4);
    (void)edited.DeleteMeasures(static_cast<int>(size % static_cast<size_t>(count + 1)), count);
    (void)edited.SetNoteLength(count - 1, edited.beatsPerMeasure() * 2 - 1, 60, data[size / 2] % 11, data[0] & 1);
    edited.Normalize();
    edited.AbsorbShortRests();

    // What was accepted is written tidied, and reads back as the tidied song; the song in
    // memory is left as it was.
    const CSongData before = song;
    const std::vector<uint8_t> rewritten = BuildSongImage(song);
    for (int e = 0; e < kEighthCapacity; ++e) {
        if (before.Eighth(e).cell != song.Eighth(e).cell) std::abort();
    }
    const CSongData tidied = TidiedForSaving(song);
    if (rewritten.size() != kSongFileSize) std::abort();
    Result<CSongData> again = ParseSongImage(rewritten, rewritten.size());
    if (!again) std::abort();
    const CSongData& reread = again.value();
    if (reread.measureCount() != song.measureCount() || reread.beatsPerMeasure() != song.beatsPerMeasure() ||
        reread.key() != song.key()) {
        std::abort();
    }
    for (int e = 0; e < kEighthCapacity; ++e) {
        if (reread.Eighth(e).cell != tidied.Eighth(e).cell) std::abort();
    }
    return 0;
}
