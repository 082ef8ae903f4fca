/*
 * Opens MIDI data for import and makes songs from it. The raw bytes pass checks of size, header
 * and chunks before the reader parses them; the result is then brought to the melody division,
 * searched for a note and analysed for channel roles. What comes out is shared and const, so songs
 * with different melody channels can be made from one source. A refusal both reaches the sink and
 * comes back as the status.
 */
#include "import/CImportSource.h"

#include "common/ByteCursor.h"
#include "common/Files.h"
#include "import/CTkImport.h"
#include "import/ImportErrors.h"
#include "import/MelodyPlacement.h"
#include "midi/MidiErrors.h"
#include "midi/MidiFileReader.h"

namespace tonkura {
namespace {

Status Refuse(IReportSink& reports, uint32_t code) {
    const Report report = ImportReport(code);
    reports.Deliver(report);
    return Status::Failed(report);
}

// The caller must make sure that four bytes are there from at. Bytes 00 00 01 02 give 258.
uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

// Every chunk must be there whole, and every track the header announces.
bool ChunksComplete(std::span<const uint8_t> bytes, const MidiFileHeader& header) {
    // chunksAt must not lie beyond the end, or the unsigned subtraction below would wrap;
    // FromBytes tests that first.
    size_t position = header.chunksAt;
    int32_t tracks = 0;
    while (bytes.size() - position >= 8) {
        const uint32_t length = BigEndian32(bytes, position + 4);
        // Compared with what is left instead of adding to position, so a huge length cannot
        // overflow. With 20 bytes left, 8 are tag and length, and a length up to 12 passes.
        if (length > bytes.size() - position - 8) return false;
        if (IsTrackChunkTag(bytes.subspan(position, 4)) && bytes[position] == 'M') ++tracks;
        position += 8 + length;
    }
    // More tracks than announced are accepted, fewer are not; other chunks were stepped over
    // uncounted.
    return tracks >= header.trackCount;
}

// The reader's reports go to the import's sink, but for the master volume the reader adds
// to a file without one: the user cannot change that, so it is not said.
class CReaderSink final : public IReportSink {
public:
    explicit CReaderSink(IReportSink& reports) : reports_(reports) {}
    void Deliver(const Report& report) override {
        if (report.tag == "M1DT" && report.code == kM1dtMasterVolumeAdded) return;
        reports_.Deliver(report);
    }

private:
    IReportSink& reports_;
};

}  // namespace

Result<std::shared_ptr<const CImportSource>> CImportSource::Open(const std::string& path, IReportSink& reports) {
    // One byte more than a song object holds tells a file that is too large.
    Result<FileBytes> file = ReadFileUpTo(path, static_cast<size_t>(kStandardCapacity) + 1);
    if (!file) {
        reports.Deliver(file.report());
        return file.status();
    }
    if (file.value().Truncated()) return Refuse(reports, kImportTooLarge);
    return FromBytes(file.value().bytes, reports);
}

Result<std::shared_ptr<const CImportSource>> CImportSource::FromBytes(std::span<const uint8_t> bytes,
                                                                     IReportSink& reports) {
    if (bytes.size() > static_cast<size_t>(kStandardCapacity)) return Refuse(reports, kImportTooLarge);
    const std::optional<MidiFileHeader> header = ParseMidiHeader(bytes);
    if (!header || header->chunksAt > bytes.size()) return Refuse(reports, kImportNotMidi);
    if (!IsTicksDivision(header->division)) return Refuse(reports, kImportBadDivision);
    // Format 2 holds independent sequences that do not share one timeline, so it gets a report of
    // its own.
    if (header->format == 2) return Refuse(reports, kImportFormat2);
    if (header->format > 2) return Refuse(reports, kImportNotMidi);
    if (!ChunksComplete(bytes, *header)) return Refuse(reports, kImportTruncated);

    // The constructor is private, out of reach of make_shared.
    std::shared_ptr<CImportSource> source(new CImportSource());
    bool isKaraoke = false;
    {
        CReaderSink readerReports(reports);
        const CThreadReportSink scope(readerReports);
        (void)source->midi_.LoadBytes(bytes, &isKaraoke);
    }
    // The result of LoadBytes is dropped, so the state and division it leaves behind tell whether
    // the reading worked.
    if (source->midi_.state() != SongState::Notes || !IsTicksDivision(source->midi_.division())) {
        return Refuse(reports, kImportNotMidi);
    }
    // Must come before the analysis and any import, which count in kMelodyDivision ticks.
    source->midi_.ChangeDivision(kMelodyDivision);
    bool anyNote = false;
    for (const CMidiEvent& event : source->midi_.track().Events()) {
        // A note of velocity 0 does not sound, so a file with nothing else counts as empty.
        if (event.Is(EventKind::Note) && event.velocity > 0) {
            anyNote = true;
            break;
        }
    }
    if (!anyNote) return Refuse(reports, kImportNoNotes);
    source->roles_.Analyse(source->midi_, kMelodyDivision);
    return std::shared_ptr<const CImportSource>(std::move(source));
}

int CImportSource::ProposedMelodyChannel() const { return CTkImport::ProposedMelodyChannel(roles_); }

std::array<int32_t, CChannelAnalysis::kChannels> CImportSource::NotesPerChannel() const {
    std::array<int32_t, CChannelAnalysis::kChannels> count{};
    for (const CMidiEvent& event : midi_.track().Events()) {
        if (event.Is(EventKind::Note) && event.velocity > 0 && event.HasChannel()) ++count[static_cast<size_t>(event.channel)];
    }
    return count;
}

Result<CSongData> CImportSource::MakeSong(std::optional<int> channel, IReportSink& reports) const {
    CSongData song;
    CTkImport::ChooseChannel choose;
    // Without a channel, choose stays empty and the import takes the proposed one. A number out of
    // range skips the count here, which would index past the array, and is refused by the import.
    if (channel) {
        // A channel without notes would make a song of rests.
        if (*channel >= 0 && *channel < CChannelAnalysis::kChannels &&
            NotesPerChannel()[static_cast<size_t>(*channel)] == 0) {
            return Refuse(reports, kImportEmptyChannel);
        }
        choose = [wanted = *channel](int) { return wanted; };
    }
    const Status status = CTkImport::Import(midi_, roles_, song, choose, reports);
    if (!status) return status;
    return song;
}

}  // namespace tonkura
