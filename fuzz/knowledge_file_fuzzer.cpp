// Any bytes as one of the knowledge files read at start-up (the first byte picks which):
// the base holds what a reader may see of it, its records are whole, and an arrangement's
// check of its files takes it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "MidiFuzzSupport.h"
#include "engine/EngineErrors.h"
#include "engine/EngineState.h"
#include "engine/KnowledgeBase.h"

namespace {

// One folder for the whole run; each input overwrites the file it is.
const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/tonkura-knowledge-fuzz-XXXXXX";
        if (::mkdtemp(name) == nullptr) std::abort();
        return std::string(name);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    if (size == 0) return 0;
    fuzz::CQuietReportSink sink;
    const std::vector<std::string>& names = CKnowledgeBase::FileNames();
    const std::string& name = names[data[0] % names.size()];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        std::ofstream file(Folder() + "/" + name, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        fuzz::Require(static_cast<bool>(file));
    }
    const CKnowledgeBase knowledge({Folder()});
    const std::optional<std::string> contents = knowledge.Contents(name);
    fuzz::Require(contents.has_value());
    fuzz::Require(*contents == text.substr(0, CKnowledgeBase::kMaxFileBytes));
    for (const std::string& record : KnowledgeRecords(*contents)) {
        fuzz::Require(record.size() >= 9);
        fuzz::Require(record.find_first_of(" \r\n|", 0) == std::string::npos);
        fuzz::Require(record.find('\0') == std::string::npos);
    }
    CEngineReporter reporter(sink);
    EngineState state(reporter, 1);
    state.style.patternFile = name;
    state.style.cadenceFile = name;
    state.timeChartFile = name;
    state.cadenceTimeChartFile = name;
    fuzz::Require(LoadKnowledgeFiles(state, knowledge));
    fuzz::Require(reporter.count() == 0);
    return 0;
}
