#pragma once

#include <stop_token>
#include <string>

#include "common/Status.h"
#include "engine/ArrangementJob.h"
#include "song/CSongData.h"

namespace tonkura {

// What the arrangement is asked to make: the engine's job (a copy of the song or of one
// measure, its style, instruments and expression) and the file to write.
struct ArrangeRequest {
    ArrangementJob job;
    std::string outputPath;
};

// The request for measures [firstMeasure, endMeasure) of the song with the song's own
// settings; one measure is played without an ending.
[[nodiscard]] ArrangeRequest SongArrangeRequest(const CSongData& song, int firstMeasure, int endMeasure,
                                                std::string outputPath, bool expression);

// Arranges a song into a Standard MIDI File. Runs on a worker thread, so it must keep no
// state shared with other calls; warnings on the way go to the report sink (which is
// thread-safe). The file is written atomically: on failure an existing file stays as it
// was, and once stop is requested nothing is written. A failure's report is returned, not
// reported: the caller says it once.
class IArranger {
public:
    virtual ~IArranger() = default;
    [[nodiscard]] virtual Status Arrange(const ArrangeRequest& request, std::stop_token stop) = 0;
    // No one listens any more (the program is closing): pauses left for a listener to hear
    // each warning end at once, while the arrangements themselves go on.
    virtual void EndPauses() {}
};

}  // namespace tonkura
