#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace tonkura {

// What reaches the window thread from elsewhere: the numbers are the window messages.
enum class ControllerEventKind : uint32_t {
    SharedText = 500,         // an error text waits in the error channel
    HotKey = 0x312,           // wParam: hot-key id
    MidiSaved = 33068,
    ComposeDone = 33069,
    PlayEnded = 33070,
    ChordAudition = 33071,    // wParam: packed chord tones, lParam: 1 = soft
    SynthReady = 33072,       // the MIDI port opened (its sound library loaded) after start-up
    SynthAnswered = 33073,    // the start-up opening of the MIDI port failed, opened, or opened its device
};

struct ControllerEvent {
    ControllerEventKind kind = ControllerEventKind::SharedText;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

// Events posted from any thread and taken, in order, by the window thread.
class CEventQueue {
public:
    // notify runs on the posting thread after each post (the window wakes its thread with it).
    void SetNotifier(std::function<void()> notify) {
        std::lock_guard lock(mutex_);
        notify_ = std::move(notify);
    }
    void Post(const ControllerEvent& event) {
        std::function<void()> notify;
        {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            notify = notify_;
        }
        if (notify) notify();
    }
    [[nodiscard]] std::optional<ControllerEvent> Take() {
        std::lock_guard lock(mutex_);
        if (events_.empty()) return std::nullopt;
        ControllerEvent event = events_.front();
        events_.pop_front();
        return event;
    }

private:
    std::mutex mutex_;
    std::deque<ControllerEvent> events_;
    std::function<void()> notify_;
};

}  // namespace tonkura
