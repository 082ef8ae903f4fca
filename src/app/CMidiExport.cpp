#include "app/CMidiExport.h"

#include <algorithm>

#include "app/CGuideDlg.h"
#include "common/Files.h"

namespace tonkura {

CMidiExport::~CMidiExport() {
    arranger_.EndPauses();
    jobs_.clear();  // joins: the files asked for are finished
}

void CMidiExport::ReapFinished() {
    std::vector<uint32_t> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    // A finished thread has only its return left to make.
    std::erase_if(jobs_, [&](const Job& job) { return std::find(finished.begin(), finished.end(), job.id) != finished.end(); });
}

void CMidiExport::Start(const std::string& path) {
    ReapFinished();
    const CSongData& song = guide_.Song();
    Job job;
    job.id = ++nextId_;
    job.thread = std::jthread([this, id = job.id, request = SongArrangeRequest(song, 0, song.measureCount(), path, guide_.Settings().expression)](
                                  std::stop_token stop) {
        // The event queue and the report channel may be used from this thread.
        const Status arranged = arranger_.Arrange(request, stop);
        if (arranged) {
            guide_.PostEvent({ControllerEventKind::MidiSaved, 0, 0});
        } else if (!stop.stop_requested()) {
            // Said once, naming the file.
            Report failure = arranged.report();
            failure.message = FileNameOfPath(request.outputPath) + "を作成できませんでした。" + failure.message;
            ReportError(failure);
        }
        std::lock_guard lock(mutex_);
        finished_.push_back(id);
    });
    jobs_.push_back(std::move(job));
}

void CMidiExport::Stop() {
    for (Job& job : jobs_) job.thread.request_stop();
}

void CMidiExport::EndPauses() { arranger_.EndPauses(); }

bool CMidiExport::Running() {
    ReapFinished();
    return !jobs_.empty();
}

}  // namespace tonkura
