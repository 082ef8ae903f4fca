#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace tonkura {

// Command ids and what runs them. Each group of commands registers its own handlers, so
// the controller never grows a switch on ids.
class CCommandRegistry {
public:
    // The handler is given the id it runs for (ranges share one handler).
    using Handler = std::function<void(uint32_t commandId)>;

    // A later registration of the same id replaces the earlier one.
    void Add(uint32_t commandId, Handler handler);
    void AddRange(uint32_t firstId, uint32_t lastId, const Handler& handler);
    // Runs the id's handler; false (and nothing done) for ids without one, 0 included.
    bool Run(uint32_t commandId) const;
    [[nodiscard]] bool Has(uint32_t commandId) const { return handlers_.contains(commandId); }

private:
    std::unordered_map<uint32_t, Handler> handlers_;
};

}  // namespace tonkura
