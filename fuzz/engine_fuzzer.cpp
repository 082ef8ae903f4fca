// Arranges random songs in random styles with random seeds and pattern numbers; every
// arrangement must give a file that the MIDI reader takes back as format 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chords/ChordTables.h"
#include "common/Report.h"
#include "engine/Arrangement.h"
#include "midi/CMidiFormat1.h"
#include "styles/StyleLibrary.h"

namespace tonkura {
namespace {

// Each input is decoded byte by byte through CBytes into an ArrangementJob: metre, length, key,
// instruments, optional overrides and seed first, then chords and melody cells beat by beat.
// Arrange turns the job into file bytes, which a CMidiFormat1 parses again, and a failure of
// either step aborts. LLVMFuzzerInitialize has to install the style library before the first
// input, and one sink that drops reports stays installed during a run.
class CIgnoreReports : public IReportSink {
public:
    void Deliver(const Report&) override {}
};

class CBytes {
public:
    CBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Past the end it yields 0 rather than failing, so an empty input still decodes to 4 beats, 1
    // measure and key 0.
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t Next32() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | Next();
        return value;
    }
    [[nodiscard]] bool Done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

const char* const kChordNames[] = {"C ", "Am", "F ", "G7", "Dm7", "Bbm", "F#7sus4", "Skip", "----", "", "X ", "H9",
                                   "Ebaug", "C#dim7", "Gm7b5", "Aadd9", "\xCD\xCD"};

// Byte 12 has remainder 4 and passes through as 12; byte 125 has remainder 5 and becomes 36 + 5 =
// 41, so the default branch stays within 36..95.
int32_t CellValue(uint8_t byte) {
    switch (byte % 8) {
        case 0: return CELL_REST;
        case 1:
        case 2: return CELL_HOLD;
        case 3: return CELL_NOT_TRIPLET;
        case 4: return static_cast<int32_t>(byte);  // 0..255: notes and damaged values
        default: return 36 + byte % 60;
    }
}

}  // namespace
}  // namespace tonkura

// The styles come from the shipped files, as in the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto library = std::make_shared<tonkura::CStyleLibrary>();
    (void)library->LoadShipped({TONKURA_SHIPPED_STYLES});
    tonkura::InstallStyleLibrary(std::move(library));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    CBytes in(data, size);
    const int beats = in.Next() % 2 == 0 ? 4 : 3;
    const int measures = 1 + in.Next() % 24;
    ArrangementJob job;
    if (!job.song.Reset(measures, beats, in.Next() % kKeyCount)) return 0;
    job.category = in.Next() % 10;  // 9: out of range on purpose
    job.style = in.Next() % 25;
    job.melodyInstrument = in.Next() % 146;
    job.soloInstrument = in.Next() % 146;
    job.accompanimentInstrument = static_cast<int>(in.Next()) - 128;
    job.subAccompanimentInstrument = in.Next() % 2 == 0 ? 256 : in.Next() % 146;
    job.tempo = in.Next();
    const uint8_t overrides = in.Next();
    if (overrides & 1) job.overrides.accompaniment = in.Next() % 64;
    if (overrides & 2) job.overrides.bass = in.Next() % 25;
    if (overrides & 4) job.overrides.drums = in.Next() % 41;
    if (overrides & 8) job.overrides.drumSet = in.Next() % 5;
    const uint32_t seed = in.Next32();
    // Beats left when the input runs out keep what Reset gave them, but a beat already begun is
    // filled out with zeros.
    for (int beat = 0; beat < job.song.BeatCount() && !in.Done(); ++beat) {
        const uint8_t chord = in.Next();
        // One byte serves three choices: 0xC1 is 193, and 193 % 17 = 6 picks "F#7sus4", while its
        // two top bits add a second chord and a bass.
        job.song.MutableChord(beat).name = kChordNames[chord % std::size(kChordNames)];
        if (chord & 0x80) job.song.MutableChord(beat).secondName = kChordNames[in.Next() % std::size(kChordNames)];
        if (chord & 0x40) job.song.SetBass(beat, in.Next(), in.Next());
        for (int e = 0; e < 2; ++e) {
            SongEighth& eighth = job.song.MutableEighth(beat * 2 + e);
            for (int c = 0; c < 3; ++c) eighth.cell[static_cast<size_t>(c)] = CellValue(in.Next());
            if (in.Next() % 3 == 0) eighth.lyric[0] = "ら";
        }
    }
    CIgnoreReports sink;
    SetReportSink(&sink);
    static const CKnowledgeBase knowledge(std::vector<std::string>{}, PatternFolders{{TONKURA_PATTERN_DIR}, {}});
    Result<Arrangement> arranged = Arrange(job, knowledge, seed, sink);
    if (!arranged) std::abort();
    CMidiFormat1 song(0x600000);
    if (!song.ReadFromBytes(arranged.value().fileBytes, false) || song.trackCount() < 3 || song.division() != 96) {
        std::abort();
    }
    // The sink is a local, so the global pointer must be cleared before it goes out of scope.
    SetReportSink(nullptr);
    return 0;
}
