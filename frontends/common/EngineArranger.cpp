#include "EngineArranger.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>

#include "KnowledgeFolders.h"
#include "common/Random.h"
#include "common/Report.h"
#include "engine/Arrangement.h"
#include "engine/KnowledgeBase.h"

namespace tonkura::frontend {
namespace {

// The engine's warnings go to the program's spoken error channel, one at a time.
class CProgramReportSink final : public IReportSink {
public:
    void Deliver(const Report& report) override { ReportError(report); }
};

class CEngineArranger final : public IArranger {
public:
    explicit CEngineArranger(std::string programFolder) : programFolder_(std::move(programFolder)) {}

    [[nodiscard]] Status Arrange(const ArrangeRequest& request, std::stop_token stop) override {
        ArrangementHooks hooks;
        // A pause after each warning lets the voice say it before the next one; it ends at
        // once when the request is cancelled or no one listens any more.
        hooks.pauseAfterReport = [this, stop] { Pause(stop); };
        CProgramReportSink sink;
        return ComposeSong(request.job, Knowledge(), SeedFromClock(), sink, request.outputPath, hooks, stop);
    }

    void EndPauses() override {
        {
            std::lock_guard lock(pauseMutex_);
            pausesEnded_ = true;
        }
        pauseEnded_.notify_all();
    }

private:
    // Read once, at the first arrangement: the files are small and never change in a run.
    const CKnowledgeBase& Knowledge() {
        std::call_once(loaded_, [this] {
            knowledge_.emplace(LoadKnowledge(programFolder_));
            // A bad pattern file is said once, and the others are played.
            for (const Report& problem : knowledge_->patternProblems()) ReportError(problem);
        });
        return *knowledge_;
    }

    void Pause(const std::stop_token& stop) {
        // Registered before the lock is taken: a stop already requested runs it at once.
        std::stop_callback wake(stop, [this] {
            { std::lock_guard lock(pauseMutex_); }
            pauseEnded_.notify_all();
        });
        std::unique_lock lock(pauseMutex_);
        pauseEnded_.wait_for(lock, kPauseAfterReport, [&] { return pausesEnded_ || stop.stop_requested(); });
    }

    static constexpr std::chrono::milliseconds kPauseAfterReport{500};
    std::string programFolder_;
    std::mutex pauseMutex_;
    std::condition_variable pauseEnded_;
    bool pausesEnded_ = false;
    std::once_flag loaded_;
    std::optional<CKnowledgeBase> knowledge_;
};

}  // namespace

std::unique_ptr<IArranger> MakeEngineArranger(const std::string& programFolder) {
    return std::make_unique<CEngineArranger>(programFolder);
}

}  // namespace tonkura::frontend
