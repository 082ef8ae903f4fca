#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/Status.h"
#include "song/CSongData.h"

namespace tonkura {

// The largest MusicXML file read, plain or compressed, and the most a compressed score may
// unpack to; a lead sheet of 256 measures is a small part of either.
inline constexpr size_t kLargestMusicXmlFileSize = size_t{32} << 20;
inline constexpr size_t kLargestUnpackedScore = size_t{32} << 20;
// The most measures a score may have (a song's room holds 256 measures of 4/4).
inline constexpr int kLargestScoreMeasureCount = 256;

// Makes a song of a MusicXML score (partwise or timewise; an .mxl archive is recognised by
// its bytes): the first part's melody quantised to sixteenths and sixteenth triplets (ties
// joined, the top note of a chord), the <harmony> elements as the chords from the beat
// they start on, the first lyric line's syllables, the key, the time, the tempo and the
// title. Refuses, with a report to the sink, bytes that are not such a score, a score
// without a part, a meter other than 3/4 or 4/4, more than 256 measures and files or
// archive entries too large to read. Chord kinds the song has no quality for are replaced
// by the nearest one, reported once.
[[nodiscard]] Result<CSongData> ImportMusicXml(std::span<const uint8_t> bytes, IReportSink& reports);
[[nodiscard]] Result<CSongData> ImportMusicXmlFile(const std::string& path, IReportSink& reports);

// The score document of an .mxl archive: the rootfile the archive's META-INF/container.xml
// names (looked up only as an entry of the archive), else its first .musicxml or .xml
// entry outside META-INF. An entry declaring or unpacking to more than maxBytes is refused
// as too large; what is not a readable archive, or holds no score, is refused too.
[[nodiscard]] Result<std::string> ReadScoreFromArchive(std::span<const uint8_t> bytes, size_t maxBytes,
                                                       IReportSink& reports);

}  // namespace tonkura
