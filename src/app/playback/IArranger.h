#pragma once

#include <stop_token>
#include <string>

#include "common/Status.h"
#include "song/CSongData.h"

namespace tonkura {

// What the arrangement is asked to make: a copy of the song (the whole song or one
// measure), its style and instruments, and the file to write.
struct ArrangeRequest {
    CSongData song;
    int category = 0;
    int style = 1;
    int melodyInstrument = 0;
    int soloInstrument = 0;
    int accompanimentInstrument = 0;
    int subAccompanimentInstrument = 0;
    int tempo = 120;
    bool expression = true;  // the "表情" setting
    std::string outputPath;
};

// Arranges a song into a Standard MIDI File. Runs on a worker thread, so it must keep no
// state shared with other calls; warnings on the way go to the report sink (which is
// thread-safe). The file is written atomically: on failure an existing file stays as it
// was. A failure's report is returned, not reported: the caller says it once.
class IArranger {
public:
    virtual ~IArranger() = default;
    [[nodiscard]] virtual Status Arrange(const ArrangeRequest& request, std::stop_token stop) = 0;
};

}  // namespace tonkura
