/*
 * Checks the queue that carries timed MIDI messages from sending threads to the audio thread.
 * Senders call SendShort, SendLong and Clear, which report a full queue by returning false. The
 * receiving side calls TakeSent to move what has arrived into a pending list, then reads Front and
 * removes it with PopFront until nothing is pending. A message that was sent but not yet taken is
 * therefore invisible to HasPending.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "player/CTimedMessageQueue.h"

namespace tonkura {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Well away from MidiTime{}, which the queue treats as no time at all.
const MidiTime kBase = MidiTime(std::chrono::hours(1));

// Everything the audio thread would apply now, in its order.
std::vector<Bytes> TakeAll(CTimedMessageQueue& queue) {
    std::vector<Bytes> taken;
    queue.TakeSent();
    while (queue.HasPending()) {
        const auto bytes = queue.Bytes(queue.Front());
        // Copied before PopFront, after which a system exclusive slot can be filled again.
        taken.emplace_back(bytes.begin(), bytes.end());
        queue.PopFront();
    }
    return taken;
}

bool Short(CTimedMessageQueue& queue, uint8_t status, uint8_t data, MidiTime when) {
    // The third byte is the same for every message, so tests recognise a message by its data byte.
    const uint8_t bytes[3] = {status, data, 100};
    return queue.SendShort(bytes, when);
}

TEST(CTimedMessageQueueTest, MessagesComeInTimeOrderThenInTheOrderSent) {
    auto queue = std::make_unique<CTimedMessageQueue>();
    ASSERT_TRUE(Short(*queue, 0x90, 3, kBase + 30ms));
    ASSERT_TRUE(Short(*queue, 0x90, 1, kBase + 10ms));
    ASSERT_TRUE(Short(*queue, 0x90, 2, kBase + 10ms));
    const Bytes sysex = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    ASSERT_TRUE(queue->SendLong(sysex, kBase + 20ms));
    EXPECT_EQ(TakeAll(*queue), (std::vector<Bytes>{{0x90, 1, 100}, {0x90, 2, 100}, sysex, {0x90, 3, 100}}));

    // A message without a time takes everything sent before it along, ahead of it and in
    // their own time order.
    ASSERT_TRUE(Short(*queue, 0x90, 5, kBase + 50ms));
    ASSERT_TRUE(Short(*queue, 0x80, 4, kBase + 40ms));
    // Sent after 5 (50 ms) and 4 (40 ms), this one pulls both forward: they come out as 4, 5, 6,
    // all without a time. Message 7 is sent later and keeps its 1 ms.
    ASSERT_TRUE(Short(*queue, 0x90, 6, MidiTime{}));
    ASSERT_TRUE(Short(*queue, 0x90, 7, kBase + 1ms));
    queue->TakeSent();
    std::vector<MidiTime> times;
    std::vector<uint8_t> order;
    while (queue->HasPending()) {
        times.push_back(queue->Front().when);
        order.push_back(queue->Front().bytes[1]);
        queue->PopFront();
    }
    EXPECT_EQ(order, (std::vector<uint8_t>{4, 5, 6, 7}));
    EXPECT_EQ(times, (std::vector<MidiTime>{MidiTime{}, MidiTime{}, MidiTime{}, kBase + 1ms}));
}

TEST(CTimedMessageQueueTest, ClearDropsWhatWasSentBeforeItOnly) {
    auto queue = std::make_unique<CTimedMessageQueue>();
    ASSERT_TRUE(Short(*queue, 0x90, 1, kBase));
    queue->TakeSent();
    ASSERT_TRUE(Short(*queue, 0x90, 2, kBase));
    // Message 1 is already pending and 2 is still waiting to be taken. Clear has to drop both,
    // while 3, sent after it, survives.
    ASSERT_TRUE(queue->Clear());
    ASSERT_TRUE(Short(*queue, 0x90, 3, kBase));
    // True for the take that meets the Clear; the take at the end finds nothing and gives false.
    EXPECT_TRUE(queue->TakeSent());
    ASSERT_TRUE(queue->HasPending());
    EXPECT_EQ(queue->Front().bytes[1], 3);
    queue->PopFront();
    EXPECT_FALSE(queue->HasPending());
    EXPECT_FALSE(queue->TakeSent());
}

TEST(CTimedMessageQueueTest, FullQueuesRefuseOrHoldBackWithoutLosingAMessage) {
    auto queue = std::make_unique<CTimedMessageQueue>();
    // System exclusive slots: refused when all are waiting, usable again once applied.
    const Bytes sysex(CTimedMessageQueue::kSysexSlotBytes, 0xF0);
    for (size_t i = 0; i < CTimedMessageQueue::kSysexSlots; ++i) ASSERT_TRUE(queue->SendLong(sysex, kBase));
    EXPECT_FALSE(queue->SendLong(sysex, kBase));
    EXPECT_FALSE(queue->SendLong(Bytes(CTimedMessageQueue::kSysexSlotBytes + 1, 0xF0), kBase));
    EXPECT_EQ(TakeAll(*queue).size(), CTimedMessageQueue::kSysexSlots);
    EXPECT_TRUE(queue->SendLong(sysex, kBase));
    // Empties the queue again, so the counts that follow start from zero.
    TakeAll(*queue);

    // More than the pending list holds: the rest waits in the ring, and all arrive in order.
    const size_t total = CTimedMessageQueue::kPendingCapacity + CTimedMessageQueue::kRingCapacity;
    size_t sent = 0;
    for (; sent < CTimedMessageQueue::kRingCapacity; ++sent) {
        // The time carries the message's number in microseconds, because the data byte repeats
        // after 128 messages. The receiving loop checks order by it.
        ASSERT_TRUE(Short(*queue, 0x90, static_cast<uint8_t>(sent & 0x7F), kBase + std::chrono::microseconds(sent)));
    }
    EXPECT_FALSE(Short(*queue, 0x90, 0, kBase));
    // Moves messages into the pending list and so frees that many places in the ring, room for the
    // kPendingCapacity messages still to send.
    queue->TakeSent();
    for (; sent < total; ++sent) {
        ASSERT_TRUE(Short(*queue, 0x90, static_cast<uint8_t>(sent & 0x7F), kBase + std::chrono::microseconds(sent)));
    }
    size_t received = 0;
    while (received < total) {
        queue->TakeSent();
        ASSERT_TRUE(queue->HasPending());
        while (queue->HasPending()) {
            ASSERT_EQ(queue->Front().when, kBase + std::chrono::microseconds(received));
            queue->PopFront();
            ++received;
        }
    }
}

TEST(CTimedMessageQueueTest, SendersOnManyThreadsReachTheAudioThreadWhole) {
    auto queue = std::make_unique<CTimedMessageQueue>();
    constexpr int kPerSender = 20000;
    std::atomic<bool> sendersDone{false};
    // These plain variables are written by the audio thread alone and read by the test only after
    // joining it, so they need no lock.
    std::vector<int> lastSeen(2, -1);
    int received = 0;
    bool inOrder = true;
    bool whole = true;
    std::thread audio([&] {
        for (;;) {
            // Read before TakeSent: when it is true, all sends are over and the take below sees
            // the last of them. Read after the take, it could end the loop with messages still
            // unsent at that take.
            const bool finished = sendersDone.load();
            queue->TakeSent();
            while (queue->HasPending()) {
                const auto bytes = queue->Bytes(queue->Front());
                const int sender = bytes[0] == 0xF0 ? bytes[1] : bytes[0] & 0x0F;
                // Undoes the senders' split into 7 low bits and the rest: 300 is sent as 2 and 44,
                // and 2 << 7 | 44 is 300 again.
                const int count = bytes[0] == 0xF0 ? bytes[2] << 7 | bytes[3] : bytes[1] << 7 | bytes[2];
                whole = whole && (bytes[0] != 0xF0 || (bytes.size() == 5 && bytes[4] == 0xF7));
                // Each sender's numbers must rise by exactly one from 0, hence the start at -1. A
                // lost, doubled or swapped message breaks the chain.
                inOrder = inOrder && count == lastSeen[static_cast<size_t>(sender)] + 1;
                lastSeen[static_cast<size_t>(sender)] = count;
                ++received;
                queue->PopFront();
            }
            if (finished && !queue->HasPending()) break;
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> senders;
    for (uint8_t sender = 0; sender < 2; ++sender) {
        senders.emplace_back([&queue, sender] {
            for (int i = 0; i < kPerSender; ++i) {
                const auto high = static_cast<uint8_t>(i >> 7), low = static_cast<uint8_t>(i & 0x7F);
                bool sent = false;
                while (!sent) {
                    // Every tenth message is a system exclusive one, so both kinds mix in one
                    // numbered sequence.
                    if (i % 10 == 0) {
                        const uint8_t sysex[5] = {0xF0, sender, high, low, 0xF7};
                        sent = queue->SendLong(sysex, MidiTime{});
                    } else {
                        const uint8_t bytes[3] = {static_cast<uint8_t>(0x90 | sender), high, low};
                        sent = queue->SendShort(bytes, MidiTime{});
                    }
                    // A refused message is tried again with the same number, so a full queue
                    // delays a sender but leaves no gap.
                    if (!sent) std::this_thread::yield();
                }
            }
        });
    }
    for (std::thread& sender : senders) sender.join();
    // Set only after all senders have joined; earlier, the audio thread could leave before the
    // last message.
    sendersDone = true;
    audio.join();
    EXPECT_EQ(received, 2 * kPerSender);
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace tonkura
