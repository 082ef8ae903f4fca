#include "player/CTimedMessageQueue.h"

#include <algorithm>

namespace tonkura {

CTimedMessageQueue::CTimedMessageQueue() {
    for (size_t i = 0; i < kSysexSlots; ++i) freeSlots_[i] = static_cast<uint16_t>(i);
    freeCount_ = kSysexSlots;
}

bool CTimedMessageQueue::SendShort(std::span<const uint8_t> bytes, MidiTime when) {
    if (bytes.empty() || bytes.size() > 3) return false;
    Message message;
    message.when = when;
    message.size = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), message.bytes.begin());
    std::lock_guard lock(sendMutex_);
    return sent_.TryPush(message);
}

bool CTimedMessageQueue::SendLong(std::span<const uint8_t> bytes, MidiTime when) {
    if (bytes.size() < 2 || bytes.size() > kSysexSlotBytes) return false;
    std::lock_guard lock(sendMutex_);
    uint16_t slot = kNoSlot;
    while (returned_.TryPop(slot)) freeSlots_[freeCount_++] = slot;
    if (freeCount_ == 0) return false;
    slot = freeSlots_[--freeCount_];
    std::copy(bytes.begin(), bytes.end(), sysex_[slot].begin());
    Message message;
    message.when = when;
    message.sysexSlot = slot;
    message.sysexLength = static_cast<uint16_t>(bytes.size());
    if (sent_.TryPush(message)) return true;
    freeSlots_[freeCount_++] = slot;
    return false;
}

bool CTimedMessageQueue::Clear() {
    Message marker;
    marker.clear = true;
    std::lock_guard lock(sendMutex_);
    return sent_.TryPush(marker);
}

void CTimedMessageQueue::ReturnSlot(uint16_t slot) {
    // The ring holds every slot, so handing one back always fits.
    if (slot != kNoSlot) (void)returned_.TryPush(slot);
}

void CTimedMessageQueue::InsertPending(const Message& message) {
    if (message.when == MidiTime{}) {
        // A key's sound goes into the very next period; whatever was sent before it goes
        // there too, before it, so that a note-off sent at once never overtakes its note-on.
        for (size_t i = 0; i < pendingCount_; ++i) pending_[pendingBegin_ + i].when = MidiTime{};
    }
    if (pendingBegin_ + pendingCount_ == kPendingCapacity) {
        std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(pendingBegin_),
                  pending_.begin() + static_cast<std::ptrdiff_t>(pendingBegin_ + pendingCount_), pending_.begin());
        pendingBegin_ = 0;
    }
    // After every message of the same time or earlier: time order, then the order sent.
    size_t at = pendingBegin_ + pendingCount_;
    while (at > pendingBegin_ && message.when < pending_[at - 1].when) {
        pending_[at] = pending_[at - 1];
        --at;
    }
    pending_[at] = message;
    ++pendingCount_;
}

bool CTimedMessageQueue::TakeSent() {
    bool cleared = false;
    Message message;
    for (;;) {
        if (haveHeld_) {
            message = held_;
        } else if (!sent_.TryPop(message)) {
            break;
        }
        if (message.clear) {
            while (HasPending()) PopFront();
            cleared = true;
            haveHeld_ = false;
            continue;
        }
        if (pendingCount_ == kPendingCapacity) {
            // Full: the message waits here, and the ring behind it, until there is room.
            held_ = message;
            haveHeld_ = true;
            break;
        }
        haveHeld_ = false;
        InsertPending(message);
    }
    return cleared;
}

std::span<const uint8_t> CTimedMessageQueue::Bytes(const Message& message) const {
    if (message.sysexSlot != kNoSlot) return {sysex_[message.sysexSlot].data(), message.sysexLength};
    return {message.bytes.data(), message.size};
}

void CTimedMessageQueue::PopFront() {
    if (pendingCount_ == 0) return;
    ReturnSlot(pending_[pendingBegin_].sysexSlot);
    ++pendingBegin_;
    --pendingCount_;
    if (pendingCount_ == 0) pendingBegin_ = 0;
}

}  // namespace tonkura
