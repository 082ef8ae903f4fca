#include "EngineArranger.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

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
        ArrangementJob job;
        job.song = request.song;
        job.category = request.category;
        job.style = request.style;
        job.melodyInstrument = request.melodyInstrument;
        job.soloInstrument = request.soloInstrument;
        job.accompanimentInstrument = request.accompanimentInstrument;
        job.subAccompanimentInstrument = request.subAccompanimentInstrument;
        job.tempo = request.tempo;
        job.expression.expression = request.expression;

        ArrangementHooks hooks;
        // A pause after each warning lets the voice say it before the next one; a cancelled
        // request does not wait.
        hooks.pauseAfterReport = [stop] {
            for (int step = 0; step < 10 && !stop.stop_requested(); ++step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        };
        CProgramReportSink sink;
        return ComposeSong(job, Knowledge(), SeedFromClock(), sink, request.outputPath, hooks);
    }

private:
    // Read once, at the first arrangement: the files are small and never change in a run.
    const CKnowledgeBase& Knowledge() {
        std::call_once(loaded_, [this] { knowledge_.emplace(KnowledgeFolders(programFolder_)); });
        return *knowledge_;
    }

    std::string programFolder_;
    std::once_flag loaded_;
    std::optional<CKnowledgeBase> knowledge_;
};

}  // namespace

std::unique_ptr<IArranger> MakeEngineArranger(const std::string& programFolder) {
    return std::make_unique<CEngineArranger>(programFolder);
}

}  // namespace tonkura::frontend
