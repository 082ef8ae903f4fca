/*
 * Records MIDI output in memory for tests to inspect. The provider makes a log for each successful
 * open and shares it with the output it returns, and the output writes each message it accepts
 * into that log. Because the provider keeps its own reference, the log stays readable once the
 * output is gone. Log and provider guard their lists with a mutex and hand out copies.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "player/IMidiOut.h"

namespace tonkura::test {

// What a recording output was sent; it outlives the output, so a test can read it after
// the owner has closed and freed the output.
class CMidiLog {
public:
    struct Message {
        std::vector<uint8_t> bytes;
        MidiTime when;
        MidiTime sentAt;
        bool isLong = false;
    };

    void Add(std::span<const uint8_t> bytes, MidiTime when, bool isLong) {
        // The time is taken before the lock, so waiting for another thread does not make a message
        // look later than it was sent.
        const MidiTime now = MidiTime::clock::now();
        std::lock_guard lock(mutex_);
        messages_.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), when, now, isLong});
    }
    // Only counts; messages recorded before the reset stay in the log.
    void MarkReset() {
        std::lock_guard lock(mutex_);
        ++resets_;
    }
    void MarkClosed() {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    // Returns a copy, so the caller can walk it while other threads go on adding messages.
    [[nodiscard]] std::vector<Message> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    [[nodiscard]] std::vector<std::vector<uint8_t>> Bytes() const {
        std::lock_guard lock(mutex_);
        std::vector<std::vector<uint8_t>> out;
        for (const auto& message : messages_) out.push_back(message.bytes);
        return out;
    }
    [[nodiscard]] bool Closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    [[nodiscard]] int Resets() const {
        std::lock_guard lock(mutex_);
        return resets_;
    }
    // Drops the messages only. The reset count and the closed mark carry on, so a test that clears
    // midway must compare resets with the earlier count.
    void Clear() {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    int resets_ = 0;
    bool closed_ = false;
};

// A MIDI output that keeps every message with its time, for any thread.
class CRecordingMidiOut final : public IMidiOut {
public:
    explicit CRecordingMidiOut(std::shared_ptr<CMidiLog> log = std::make_shared<CMidiLog>()) : log_(std::move(log)) {}

    [[nodiscard]] bool IsOpen() const override { return true; }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override { return Keep(bytes, when, false); }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override { return Keep(bytes, when, true); }
    bool Reset() override {
        log_->MarkReset();
        return true;
    }
    // The output's own flag makes later sends fail, while the log's flag lets a test see the
    // closing after the output is freed. Destroying an output without calling Close leaves
    // Closed() false.
    bool Close() override {
        closed_ = true;
        log_->MarkClosed();
        return true;
    }
    [[nodiscard]] std::string Name() const override { return "recording"; }
    [[nodiscard]] const std::shared_ptr<CMidiLog>& Log() const { return log_; }

private:
    bool Keep(std::span<const uint8_t> bytes, MidiTime when, bool isLong) {
        // A send after Close returns false and leaves no trace in the log.
        if (closed_) return false;
        log_->Add(bytes, when, isLong);
        return true;
    }
    std::shared_ptr<CMidiLog> log_;
    bool closed_ = false;
};

// Hands out recording outputs (keeping each one's log) or fails to open, as told.
class CRecordingMidiProvider final : public IMidiOutProvider {
public:
    std::vector<std::string> names{"recording"};
    bool openFails = false;

    [[nodiscard]] std::vector<std::string> OutputNames() override { return names; }
    // The requested name is ignored, so a name missing from names opens too.
    [[nodiscard]] std::unique_ptr<IMidiOut> Open(const std::string&) override {
        std::lock_guard lock(mutex_);
        // Returning before a log is added keeps Logs() in step with the successful opens: after
        // two opens and one failure it holds two entries.
        if (openFails) return nullptr;
        logs_.push_back(std::make_shared<CMidiLog>());
        return std::make_unique<CRecordingMidiOut>(logs_.back());
    }
    [[nodiscard]] std::vector<std::shared_ptr<CMidiLog>> Logs() const {
        std::lock_guard lock(mutex_);
        return logs_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<CMidiLog>> logs_;
};

}  // namespace tonkura::test
