#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

#include "player/CSpscRing.h"
#include "player/IMidiOut.h"

namespace tonkura {

// The messages for an audio thread that applies each at its time. Any thread may send;
// senders take turns on a mutex among themselves, but the audio thread takes no lock and
// allocates nothing: messages reach it through a fixed ring, system exclusive bytes through
// fixed slots that it hands back through a second ring.
class CTimedMessageQueue {
public:
    static constexpr size_t kRingCapacity = 4096;
    static constexpr size_t kPendingCapacity = 4096;
    static constexpr size_t kSysexSlots = 32;
    static constexpr size_t kSysexSlotBytes = 1024;
    static constexpr uint16_t kNoSlot = UINT16_MAX;

    // A message waiting for its time, as the audio thread holds it.
    struct Message {
        MidiTime when{};
        std::array<uint8_t, 3> bytes{};
        uint8_t size = 0;
        uint16_t sysexSlot = kNoSlot;
        uint16_t sysexLength = 0;
        bool clear = false;  // the marker of Clear
    };

    CTimedMessageQueue();
    CTimedMessageQueue(const CTimedMessageQueue&) = delete;
    CTimedMessageQueue& operator=(const CTimedMessageQueue&) = delete;

    // Senders. A channel message of one to three bytes; false when the queue is full.
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when);
    // A system-exclusive message (F0 .. F7); false when it is longer than a slot or every
    // slot is in use.
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when);
    // Everything sent before is dropped; the audio thread learns it from TakeSent.
    bool Clear();

    // The audio thread. Moves what was sent into the pending list in time order (a message
    // without a time, a key's sound, takes everything sent before it along to the next
    // period). True when a Clear was met: the pending messages are then gone.
    bool TakeSent();
    [[nodiscard]] bool HasPending() const { return pendingCount_ > 0; }
    [[nodiscard]] const Message& Front() const { return pending_[pendingBegin_]; }
    // The bytes of a message: its channel bytes, or its system exclusive.
    [[nodiscard]] std::span<const uint8_t> Bytes(const Message& message) const;
    void PopFront();

private:
    void InsertPending(const Message& message);
    void ReturnSlot(uint16_t slot);

    // Senders' side.
    std::mutex sendMutex_;
    std::array<uint16_t, kSysexSlots> freeSlots_{};
    size_t freeCount_ = 0;

    CSpscRing<Message, kRingCapacity> sent_;
    CSpscRing<uint16_t, kSysexSlots> returned_;
    std::array<std::array<uint8_t, kSysexSlotBytes>, kSysexSlots> sysex_{};

    // Audio thread's side: a window of a fixed array, in time order.
    std::array<Message, kPendingCapacity> pending_{};
    size_t pendingBegin_ = 0;
    size_t pendingCount_ = 0;
    bool haveHeld_ = false;  // a message is waiting in held_ for room in pending_
    Message held_{};
};

}  // namespace tonkura
