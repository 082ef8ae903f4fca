#pragma once

#include <string>

#include "app/playback/CArrangementWorker.h"

namespace tonkura {

class CGuideDlg;

// Arranges the whole song into a MIDI file the user named, on a worker thread. The saved
// sentence comes only once the file is written; a failure's report is spoken instead.
class CMidiExport {
public:
    CMidiExport(CGuideDlg& guide, IArranger& arranger);
    ~CMidiExport();
    CMidiExport(const CMidiExport&) = delete;
    CMidiExport& operator=(const CMidiExport&) = delete;

    void Start(const std::string& path);
    // Stops a running arrangement and waits for it (shutdown).
    void Cancel() { worker_.Cancel(); }

private:
    CGuideDlg& guide_;
    CArrangementWorker worker_;
};

}  // namespace tonkura
