#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/Status.h"
#include "midi/CChannelAnalysis.h"
#include "midi/CKaraokeMidi.h"
#include "song/CSongData.h"

namespace tonkura {

// A MIDI file opened for import: checked, read into one track at 96 ticks a quarter, its
// channel roles found. The import chooser lists its channels; the song is made from it.
class CImportSource {
public:
    // Refuses, with a report to the sink, a file that cannot be read, is not a MIDI file,
    // is cut short, counts time in frames, is larger than a song object holds, or has no
    // note at all.
    [[nodiscard]] static Result<std::shared_ptr<const CImportSource>> Open(const std::string& path,
                                                                          IReportSink& reports);
    [[nodiscard]] static Result<std::shared_ptr<const CImportSource>> FromBytes(std::span<const uint8_t> bytes,
                                                                               IReportSink& reports);

    [[nodiscard]] const CKaraokeMidi& midi() const { return midi_; }
    [[nodiscard]] const CChannelAnalysis& roles() const { return roles_; }
    [[nodiscard]] int ProposedMelodyChannel() const;
    // How many notes each channel plays.
    [[nodiscard]] std::array<int32_t, CChannelAnalysis::kChannels> NotesPerChannel() const;

    // A new song with this channel (0..15; none: the proposed one) as its melody. On
    // failure the song is not made and the report has gone to the sink.
    [[nodiscard]] Result<CSongData> MakeSong(std::optional<int> channel, IReportSink& reports) const;

private:
    CImportSource() = default;
    CKaraokeMidi midi_;
    CChannelAnalysis roles_;
};

}  // namespace tonkura
