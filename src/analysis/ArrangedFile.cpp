/*
 * Reads a Standard MIDI File in two stages. ReadTrack decodes each track chunk into raw events on
 * absolute ticks, with running status resolved; ReadArrangedFile merges the tracks by time and
 * walks the events once to fill the player's events, the tempo map, the first programs and the
 * paired notes. A read that runs past its data fails the whole file. OnlyChannels and SecondsAt
 * then work on the finished result.
 */
#include "analysis/ArrangedFile.h"

#include <algorithm>
#include <map>

#include "analysis/AnalysisErrors.h"

namespace tonkura {
namespace {

struct RawEvent {
    uint32_t tick;
    uint32_t order;  // file order breaks ties, so note-offs stay before re-strikes
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    std::vector<uint8_t> bytes;
};

// Reads big-endian values and returns false instead of running past the end. A failed U16, U32 or
// Variable may already have consumed bytes, so callers give up on the file rather than try again.
class CCursor {
public:
    explicit CCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    [[nodiscard]] bool AtEnd() const { return at_ >= bytes_.size(); }
    bool Byte(uint8_t& value) {
        if (at_ >= bytes_.size()) return false;
        value = bytes_[at_++];
        return true;
    }
    bool Peek(uint8_t& value) const {
        if (at_ >= bytes_.size()) return false;
        value = bytes_[at_];
        return true;
    }
    bool U32(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            value = value << 8 | b;
        }
        return true;
    }
    bool U16(uint32_t& value) {
        uint8_t high = 0, low = 0;
        if (!Byte(high) || !Byte(low)) return false;
        value = static_cast<uint32_t>(high) << 8 | low;
        return true;
    }
    // Seven bits a byte, the high bit meaning that more follow: 0x81 0x48 gives 1 * 128 + 72 =
    // 200. A fourth byte that still asks for more fails.
    bool Variable(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            value = value << 7 | (b & 0x7Fu);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Take(size_t length, std::span<const uint8_t>& out) {
        // Comparing with what is left avoids a sum that could wrap; at_ never passes the size, so
        // the subtraction cannot wrap either.
        if (length > bytes_.size() - at_) return false;
        out = bytes_.subspan(at_, length);
        at_ += length;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

Status Unreadable() { return Status::Failed(AnalysisReport(kAnalysisUnreadableFile)); }

bool ReadTrack(std::span<const uint8_t> chunk, uint32_t& order, std::vector<RawEvent>& events) {
    CCursor cursor(chunk);
    uint32_t tick = 0;
    uint8_t running = 0;
    while (!cursor.AtEnd()) {
        uint32_t delta = 0;
        if (!cursor.Variable(delta)) return false;
        tick += delta;
        uint8_t status = 0;
        if (!cursor.Peek(status)) return false;
        if (status & 0x80) {
            (void)cursor.Byte(status);
        } else {
            if (running == 0) return false;
            // Running status: the byte was only peeked at, so it is still there to be read as the
            // first data byte.
            status = running;
        }
        RawEvent event{tick, order++, status, 0, 0, {}};
        if (status == 0xFF) {
            uint32_t length = 0;
            std::span<const uint8_t> data;
            if (!cursor.Byte(event.data1) || !cursor.Variable(length) || !cursor.Take(length, data)) return false;
            event.bytes.assign(data.begin(), data.end());
            // Leaves before the push, so the end-of-track event is not stored and bytes after it
            // in the chunk are ignored.
            if (event.data1 == kPlayMetaEndOfTrack) break;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            std::span<const uint8_t> data;
            if (!cursor.Variable(length) || !cursor.Take(length, data)) return false;
            // The start byte was consumed as the status and goes back in front of the data; an F7
            // event keeps its data as it is.
            if (status == 0xF0) event.bytes.push_back(0xF0);
            event.bytes.insert(event.bytes.end(), data.begin(), data.end());
        } else {
            running = status;
            const uint8_t kind = status & 0xF0;
            if (!cursor.Byte(event.data1)) return false;
            // Program change and channel pressure carry one data byte; data2 stays 0 for them.
            if (kind != 0xC0 && kind != 0xD0 && !cursor.Byte(event.data2)) return false;
        }
        events.push_back(std::move(event));
    }
    return true;
}

}  // namespace

Result<ArrangedFile> ReadArrangedFile(std::span<const uint8_t> bytes) {
    CCursor cursor(bytes);
    std::span<const uint8_t> tag;
    uint32_t length = 0, format = 0, tracks = 0, division = 0;
    // A division above 0x7FFF has its top bit set and counts SMPTE frames instead of ticks a
    // quarter, so it is refused. A header longer than 6 bytes is accepted and its extra bytes
    // skipped.
    if (!cursor.Take(4, tag) || !std::equal(tag.begin(), tag.end(), "MThd") || !cursor.U32(length) || length < 6 ||
        !cursor.U16(format) || !cursor.U16(tracks) || !cursor.U16(division) || format > 1 || division == 0 ||
        division > 0x7FFF) {
        return Unreadable();
    }
    std::span<const uint8_t> skipped;
    if (!cursor.Take(length - 6, skipped)) return Unreadable();
    std::vector<RawEvent> events;
    uint32_t order = 0;
    for (uint32_t t = 0; t < tracks; ++t) {
        std::span<const uint8_t> chunk;
        if (!cursor.Take(4, tag) || !cursor.U32(length) || !cursor.Take(length, chunk)) return Unreadable();
        if (!std::equal(tag.begin(), tag.end(), "MTrk")) continue;
        if (!ReadTrack(chunk, order, events)) return Unreadable();
    }
    // Compares ticks alone; the stable sort keeps events of one tick in the order read, earlier
    // tracks first.
    std::stable_sort(events.begin(), events.end(), [](const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });

    ArrangedFile file;
    file.division = static_cast<int>(division);
    file.program.fill(-1);
    file.events.division = division;
    std::map<std::pair<int, int>, std::vector<size_t>> open;  // channel and pitch: started notes
    for (const RawEvent& event : events) {
        if (event.status == 0xFF) {
            file.events.AddLong(event.tick, event.status, event.data1, event.bytes);
            // Bytes 07 A1 20 make 500000 microseconds a quarter, or 120 quarters a minute. Both
            // tempo lists grow together, as SecondsAt reads them by one index.
            if (event.data1 == kPlayMetaTempo && event.bytes.size() >= 3) {
                file.tempoTicks.push_back(event.tick);
                file.tempoMicroseconds.push_back(static_cast<uint32_t>(event.bytes[0]) << 16 |
                                                 static_cast<uint32_t>(event.bytes[1]) << 8 | event.bytes[2]);
            }
            continue;
        }
        if (event.status == 0xF0 || event.status == 0xF7) {
            file.events.AddLong(event.tick, event.status, 0, event.bytes);
            continue;
        }
        file.events.AddShort(event.tick, event.status, event.data1, event.data2);
        const int channel = event.status & 0x0F;
        const int kind = event.status & 0xF0;
        if (kind == 0xC0 && file.program[static_cast<size_t>(channel)] < 0) {
            file.program[static_cast<size_t>(channel)] = event.data1;
        } else if (kind == 0x90 && event.data2 > 0) {
            // Holds an index, not a pointer, because notes moves its elements as it grows.
            open[{channel, event.data1}].push_back(file.notes.size());
            file.notes.push_back({channel, event.data1, event.data2, event.tick, event.tick});
        } else if (kind == 0x80 || kind == 0x90) {
            // A note-on with velocity 0 arrives here too and counts as a release.
            std::vector<size_t>& started = open[{channel, event.data1}];
            if (started.empty()) continue;
            // The oldest note of the pitch ends first, as a synth releases them.
            file.notes[started.front()].end = event.tick;
            started.erase(started.begin());
        }
    }
    // A note never released lasts to the end of the file.
    const int64_t last = events.empty() ? 0 : events.back().tick;
    for (auto& [key, started] : open) {
        for (const size_t index : started) file.notes[index].end = last;
    }
    // Sorting has to wait until the ends are set, since the indexes in open refer to the unsorted
    // list.
    std::stable_sort(file.notes.begin(), file.notes.end(), [](const FileNote& a, const FileNote& b) {
        if (a.start != b.start) return a.start < b.start;
        if (a.channel != b.channel) return a.channel < b.channel;
        return a.pitch < b.pitch;
    });
    return file;
}

PlaySong ArrangedFile::OnlyChannels(const std::function<bool(int channel)>& keep) const {
    PlaySong song;
    song.division = events.division;
    song.data = events.data;
    song.events.reserve(events.events.size());
    for (const PlayEvent& event : events.events) {
        const int kind = event.status & 0xF0;
        // Note-offs go with their note-ons, so a dropped channel leaves no stray releases.
        if ((kind == 0x80 || kind == 0x90) && !keep(event.status & 0x0F)) continue;
        song.events.push_back(event);
    }
    return song;
}

// Adds up the stretches between tempo changes, starting at 120 quarters a minute. With division 96
// and a change to 1000000 microseconds at tick 96, tick 192 is at 0.5 + 1.0 = 1.5 seconds. A
// change at the asked tick itself adds nothing yet.
double ArrangedFile::SecondsAt(int64_t tick) const {
    double seconds = 0.0;
    int64_t from = 0;
    double perTick = 0.5 / division;
    for (size_t i = 0; i < tempoTicks.size() && tempoTicks[i] < tick; ++i) {
        seconds += static_cast<double>(tempoTicks[i] - from) * perTick;
        from = tempoTicks[i];
        perTick = tempoMicroseconds[i] / 1e6 / division;
    }
    return seconds + static_cast<double>(tick - from) * perTick;
}

}  // namespace tonkura
