// Any bytes as a MusicXML score to import: refused with a reason, or made into a song that
// fits its room. An input starting with 'Z' has the rest packed as the score of an .mxl
// archive first, so the archive path reaches the score reader with mutated scores too.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "MidiFuzzSupport.h"
#include "chords/ChordText.h"
#include "import/MusicXmlImport.h"

namespace {

// The full-path here must stay the same as the entry name Packed gives the score, or a reader
// following the container finds no score.
constexpr char kContainer[] =
    "<container><rootfiles><rootfile full-path=\"score.xml\"/></rootfiles></container>";

// Builds the archive in memory: libzip writes into a growable buffer source, which is then read
// back as bytes. An empty vector means that some step failed, and the importer is then given no
// bytes at all.
std::vector<uint8_t> Packed(std::span<const uint8_t> score) {
    std::vector<uint8_t> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (buffer == nullptr) return out;
    // The opened archive takes over one reference and drops it when closed. This second one keeps
    // the buffer alive so that the finished archive can be read from it.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    if (archive == nullptr) {
        // A failed open takes no ownership, so both references, the created one and the kept one,
        // are released here.
        zip_source_free(buffer);
        zip_source_free(buffer);
        return out;
    }
    zip_file_add(archive, "META-INF/container.xml", zip_source_buffer(archive, kContainer, std::strlen(kContainer), 0), 0);
    // The 0 after the size leaves the memory with the caller. libzip reads it only in zip_close,
    // so the score must stay valid until then.
    zip_file_add(archive, "score.xml", zip_source_buffer(archive, score.data(), score.size(), 0), 0);
    // A failed close leaves the archive open, and zip_discard is what frees it.
    if (zip_close(archive) != 0) zip_discard(archive);
    if (zip_source_open(buffer) == 0) {
        // The end position gives the size; reading must start from the beginning again.
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            out.resize(static_cast<size_t>(size));
            // A short read gives nothing rather than an archive with a tail of zeros.
            if (zip_source_read(buffer, out.data(), out.size()) != size) out.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    fuzz::CQuietReportSink sink;
    std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> archive;
    // The size is tested first because an empty input has no first byte. For example, the five
    // bytes Z<a/> pack the four bytes <a/> as the score.
    if (size > 0 && data[0] == 'Z') {
        archive = Packed(bytes.subspan(1));
        // The span only points into the vector, which is declared outside this block so that it
        // outlives the import.
        bytes = archive;
    }
    Result<CSongData> song = ImportMusicXml(bytes, sink);
    if (!song) return 0;
    const CSongData& s = song.value();
    fuzz::Require(s.beatsPerMeasure() == 3 || s.beatsPerMeasure() == 4);
    fuzz::Require(s.measureCount() >= 1 && s.measureCount() <= kLargestScoreMeasureCount);
    fuzz::Require(s.attributes().tempo >= kMinTempo && s.attributes().tempo <= kMaxTempo);
    for (int e = 0; e < s.EighthCount(); ++e) {
        for (int32_t value : s.Eighth(e).cell) {
            // A cell holds either a note or one of the three marks; other values must not come out
            // of an import.
            fuzz::Require(IsNote(value) || value == CELL_REST || value == CELL_HOLD || value == CELL_NOT_TRIPLET);
        }
    }
    for (int b = 0; b < s.BeatCount(); ++b) {
        // Each beat needs a chord name that parses, while the second name may also be empty.
        fuzz::Require(ParseChordName(s.Chord(b).name).has_value());
        fuzz::Require(s.Chord(b).secondName.empty() || ParseChordName(s.Chord(b).secondName).has_value());
    }
    return 0;
}
