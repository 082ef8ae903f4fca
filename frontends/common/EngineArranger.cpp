#include "EngineArranger.h"

#include "common/GeneralErrors.h"

namespace tonkura::frontend {
namespace {

// Stands in until the arrangement engine is linked here: every request fails with a
// clear reason, and nothing is played.
class CEngineArranger final : public IArranger {
public:
    [[nodiscard]] Status Arrange(const ArrangeRequest&, std::stop_token) override {
        return Status::Failed(Report{"GENE", kGeneArrangementError1,
                                     std::string(GeneralMessage(kGeneArrangementError1)) +
                                         "自動編曲の機能はまだ使えません。"});
    }
};

}  // namespace

std::unique_ptr<IArranger> MakeEngineArranger() { return std::make_unique<CEngineArranger>(); }

}  // namespace tonkura::frontend
