#pragma once

#include <cstdint>
#include <mutex>
#include <set>

namespace tonkura {

// Remembers which warnings of a module were shown, so that each is shown once until
// the module resets its flags. Reports may come from any thread.
class COnceOnlyFlags {
public:
    // True the first time the code is raised since the last reset.
    bool FirstTime(uint32_t code) {
        std::lock_guard lock(mutex_);
        return shown_.insert(code).second;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        shown_.clear();
    }

private:
    std::mutex mutex_;
    std::set<uint32_t> shown_;
};

}  // namespace tonkura
