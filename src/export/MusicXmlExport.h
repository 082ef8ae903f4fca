#pragma once

#include <string>

#include "common/Status.h"
#include "export/LeadSheet.h"
#include "song/CSongData.h"

namespace tonkura {

// The lead sheet as a MusicXML 4.0 partwise score: title, an empty composer, key, time,
// tempo, the melody with its ties, triplets and rests, a <harmony> for each chord where it
// starts, and the lyrics.
[[nodiscard]] std::string MusicXmlOf(const LeadSheet& sheet);

// Writes the song's lead sheet to the path (replacing the file atomically). The title is
// the song's, or the one given when the song has none.
[[nodiscard]] Status WriteMusicXml(const CSongData& song, const std::string& fallbackTitle, const std::string& path);

}  // namespace tonkura
