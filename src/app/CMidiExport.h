#pragma once

#include <string>
#include <thread>

#include "app/playback/IArranger.h"

namespace tonkura {

class CGuideDlg;

// Arranges the whole song into a MIDI file the user named, on a worker thread. The saved
// sentence comes only once the file is written; a failure's report is spoken instead.
class CMidiExport {
public:
    CMidiExport(CGuideDlg& guide, IArranger& arranger) : guide_(guide), arranger_(arranger) {}
    ~CMidiExport() { Finish(true); }
    CMidiExport(const CMidiExport&) = delete;
    CMidiExport& operator=(const CMidiExport&) = delete;

    // An export still running is finished first.
    void Start(const std::string& path);
    // Waits for a running export; with stop, asks it to stop first (the session ending).
    void Finish(bool stop);

private:
    CGuideDlg& guide_;
    IArranger& arranger_;
    std::jthread thread_;
};

}  // namespace tonkura
