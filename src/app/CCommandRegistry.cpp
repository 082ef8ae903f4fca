/*
 * Keeps handlers in a hash map keyed by command id; registration fills it, and Run looks an id up
 * and calls its handler.
 */
#include "app/CCommandRegistry.h"

namespace tonkura {

void CCommandRegistry::Add(uint32_t commandId, Handler handler) {
    if (commandId == 0) return;
    handlers_[commandId] = std::move(handler);
}

void CCommandRegistry::AddRange(uint32_t firstId, uint32_t lastId, const Handler& handler) {
    // Both ends count: 5 to 7 registers three ids, each with its own copy of the handler.
    for (uint32_t id = firstId; id <= lastId; ++id) Add(id, handler);
}

bool CCommandRegistry::Run(uint32_t commandId) const {
    const auto found = handlers_.find(commandId);
    if (found == handlers_.end()) return false;
    // A copy: the handler may replace registrations while it runs.
    const Handler handler = found->second;
    handler(commandId);
    return true;
}

}  // namespace tonkura
