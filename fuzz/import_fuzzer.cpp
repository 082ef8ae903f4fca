// Any bytes as a file to import: refused with a reason, or made into a song that fits its room.
#include <cstddef>
#include <cstdint>
#include <span>

#include "MidiFuzzSupport.h"
#include "import/CImportSource.h"

// Parses the bytes into one source, then asks it for a song on its own proposed melody channel and
// on channels 0 and 15, checking each result down to its cells. A refusal at either stage is an
// accepted outcome; only a broken check aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    fuzz::CQuietReportSink sink;
    Result<std::shared_ptr<const CImportSource>> source = CImportSource::FromBytes(std::span(data, size), sink);
    if (!source) return 0;
    for (const int channel : {source.value()->ProposedMelodyChannel(), 0, 15}) {
        Result<CSongData> song = source.value()->MakeSong(channel, sink);
        // A channel that gives no song does not stop the remaining ones from being tried.
        if (!song) continue;
        const CSongData& s = song.value();
        fuzz::Require(s.beatsPerMeasure() == 3 || s.beatsPerMeasure() == 4);
        fuzz::Require(s.measureCount() >= 1 && s.BeatCount() <= kBeatCapacity);
        fuzz::Require(s.attributes().tempo == 120);
        for (int e = 0; e < s.EighthCount(); ++e) {
            for (int32_t value : s.Eighth(e).cell) {
                fuzz::Require(IsNote(value) || value == CELL_REST || value == CELL_HOLD || value == CELL_NOT_TRIPLET);
            }
        }
    }
    return 0;
}
