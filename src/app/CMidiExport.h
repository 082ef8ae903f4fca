#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/playback/IArranger.h"

namespace tonkura {

class CGuideDlg;

// Arranges the whole song into a MIDI file the user named, on a worker thread of its own;
// the window never waits for one. The saved sentence comes, as a posted event, only once
// the file is written; a failure's report is spoken instead. A second export runs beside
// the first: each file asked for is made.
class CMidiExport {
public:
    CMidiExport(CGuideDlg& guide, IArranger& arranger) : guide_(guide), arranger_(arranger) {}
    // Waits for the exports still running (see EndPauses), so a file asked for is finished.
    ~CMidiExport();
    CMidiExport(const CMidiExport&) = delete;
    CMidiExport& operator=(const CMidiExport&) = delete;

    void Start(const std::string& path);
    // Asks every running export to stop, without waiting (the session is ending).
    void Stop();
    // The program is closing: the exports go on without the pauses that let each warning
    // be heard, and are waited for by the destructor, after the window has gone.
    void EndPauses();
    [[nodiscard]] bool Running();

private:
    struct Job {
        std::jthread thread;
        uint32_t id = 0;
    };
    void ReapFinished();

    CGuideDlg& guide_;
    IArranger& arranger_;
    std::mutex mutex_;
    std::vector<uint32_t> finished_;
    std::vector<Job> jobs_;
    uint32_t nextId_ = 0;
};

}  // namespace tonkura
