#pragma once

#include <cstdint>
#include <string>

#include "common/Report.h"
#include "common/Status.h"
#include "song/CSongData.h"

namespace tonkura {

// Score files in and out: the MusicXML reader (ImportMusicXmlFile) and writer (WriteMusicXml)
// as a table. The program keeps them in a module of their own, loaded the first time a score
// is read or written, since the XML and zip libraries behind them cost every run their
// loading time; the tests link them. A table of another layout is refused by this number.
inline constexpr uint32_t kMusicXmlFilesVersion = 1;

struct MusicXmlFiles {
    uint32_t version = kMusicXmlFilesVersion;
    Result<CSongData> (*importFile)(const std::string& path, IReportSink& reports) = nullptr;
    Status (*writeFile)(const CSongData& song, const std::string& fallbackTitle, const std::string& path) = nullptr;
};

}  // namespace tonkura
