/*
 * Builds a small single-track MIDI file in memory for tests. Events may be added in any order:
 * each call stores its bytes with an absolute tick and a rank, and Format0 sorts them, turns ticks
 * into delta times and closes the track. It sorts a copy, so the builder can take more events
 * afterwards and be written again.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "midi/MidiFileBuilder.h"

namespace tonkura::test {

// A format-0 file from events placed at absolute ticks; at one tick note-offs come first.
class CSmfBuilder {
public:
    explicit CSmfBuilder(uint16_t division = 96) : division_(division) {}

    CSmfBuilder& Note(int64_t tick, int channel, int note, int64_t duration, int velocity = 100) {
        // Ranks at one tick are 0 for a note-off, 1 for programs and meta events, 2 for a note-on.
        // A note of no length has its end at its own start, so that note-off gets rank 3;
        // otherwise it would come before its note-on.
        Add(tick + duration, duration > 0 ? 0 : 3, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(note), 64});
        Add(tick, 2, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)});
        return *this;
    }
    CSmfBuilder& Program(int64_t tick, int channel, int program) {
        Add(tick, 1, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
        return *this;
    }
    CSmfBuilder& Meta(int64_t tick, uint8_t type, const Bytes& payload) {
        // The length is written as a single byte, so a payload must not exceed 127 bytes.
        Bytes bytes = {0xFF, type, static_cast<uint8_t>(payload.size())};
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        Add(tick, 1, bytes);
        return *this;
    }
    // The second argument is a power of two: 6/8 is TimeSignature(6, 3).
    CSmfBuilder& TimeSignature(int numerator, int exponent) {
        return Meta(0, 0x58, {static_cast<uint8_t>(numerator), static_cast<uint8_t>(exponent), 24, 8});
    }
    CSmfBuilder& Lyric(int64_t tick, const std::string& cp932) { return Meta(tick, 0x05, Bytes(cp932.begin(), cp932.end())); }
    CSmfBuilder& KaraokeChord(int64_t tick, uint8_t root, uint8_t type) {
        return Meta(tick, 0x7F, {0x43, 0x7B, 0x01, root, type, root, type});
    }
    // The end-of-track's tick (otherwise the last event's).
    CSmfBuilder& End(int64_t tick) {
        end_ = tick;
        return *this;
    }

    [[nodiscard]] Bytes Format0() const {
        auto events = events_;
        // The sort is stable, so events with the same tick and rank keep the order of the calls.
        std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
        });
        Bytes body;
        int64_t previous = 0;
        auto delta = [&](int64_t tick) {
            const int64_t value = std::max<int64_t>(tick - previous, 0);
            previous = std::max(previous, tick);
            // Seven bits to a byte, highest first, with the top bit set on all but the last: 200
            // becomes 81 48.
            Bytes encoded = {static_cast<uint8_t>(value & 0x7F)};
            for (int64_t rest = value >> 7; rest > 0; rest >>= 7) {
                encoded.insert(encoded.begin(), static_cast<uint8_t>(0x80 | (rest & 0x7F)));
            }
            body.insert(body.end(), encoded.begin(), encoded.end());
        };
        for (const auto& [tick, order, bytes] : events) {
            delta(tick);
            body.insert(body.end(), bytes.begin(), bytes.end());
        }
        // An end set before the last event is moved to that event's tick, which gives a delta of
        // 0.
        delta(std::max(end_, previous));
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        return Concat({Header(0, 1, division_), Track(body)});
    }

private:
    void Add(int64_t tick, int order, Bytes bytes) { events_.emplace_back(tick, order, std::move(bytes)); }

    uint16_t division_;
    int64_t end_ = 0;
    std::vector<std::tuple<int64_t, int, Bytes>> events_;
};

}  // namespace tonkura::test
