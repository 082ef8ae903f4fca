/*
 * Writes a track of notes with durations straight to MIDI file bytes. Each sounding note becomes
 * two items, an on and an off, and each other kept event one; the items are sorted by time and
 * written with the gap since the last written event in front. The chunk's length is filled in once
 * its size is known.
 */
#include "engine/TrackWriter.h"

#include <algorithm>

#include "common/MidiBytes.h"
#include "midi/MidiFileWriter.h"

namespace tonkura {
namespace {

struct Item {
    int64_t time;
    int32_t rank;   // 0 note-off, 1 anything else
    int64_t order;  // offs: later notes first; others: track order
    int32_t index;
};

uint8_t DataByte(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 127)); }

}  // namespace

void AppendNoteTrackChunk(const CMidiTrack& track, std::vector<uint8_t>& out) {
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(track.count()) * 2);
    int64_t time = 0;
    int64_t endOfTrack = -1;
    int32_t endIndex = -1;
    for (int32_t i = 0; i < track.count(); ++i) {
        const CMidiEvent& event = track[i];
        time += event.delta;
        if (event.Is(EventKind::Deleted)) continue;
        if (event.IsEndOfTrack()) {
            // Only the first end-of-track counts, and it is held back so that it can be written
            // after the last note-off.
            if (endIndex < 0) {
                endOfTrack = time;
                endIndex = i;
            }
            continue;
        }
        if (event.Is(EventKind::Note)) {
            if (event.velocity <= 0 || event.duration <= 0) continue;
            items.push_back({time, 1, i, i});
            // Negating the index reverses the order among offs at one tick: notes 3 and 5 get -3
            // and -5, so the off of 5 goes first.
            items.push_back({time + event.duration, 0, -int64_t{i}, i});
            continue;
        }
        items.push_back({time, 1, i, i});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.time != b.time) return a.time < b.time;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });

    const size_t start = out.size();
    out.reserve(start + items.size() * 4 + 16);
    out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    int64_t previous = 0;
    for (const Item& item : items) {
        const CMidiEvent& event = track[item.index];
        const size_t before = out.size();
        AppendVariableLength(out, static_cast<uint32_t>(std::clamp<int64_t>(item.time - previous, 0, kMaxVariableLength)));
        if (event.Is(EventKind::Note)) {
            const auto channel = static_cast<uint8_t>(event.channel & 0x0F);
            const uint8_t note = event.data1 < 0 || event.data1 > 127 ? 0 : static_cast<uint8_t>(event.data1);
            if (item.rank == 0) {
                out.insert(out.end(), {static_cast<uint8_t>(0x80 | channel), note, uint8_t{64}});
            } else {
                out.insert(out.end(), {static_cast<uint8_t>(0x90 | channel), note, DataByte(event.velocity)});
            }
        } else {
            CMidiEvent copy(event);
            if (!AppendEventBytes(copy, out)) {
                out.resize(before);  // no file form: left out, its time goes to the next event
                continue;
            }
        }
        previous = item.time;
    }
    // A note may ring past the stored end, and without one endOfTrack stays -1; either way the end
    // is not before the last event written.
    const int64_t end = std::max(endOfTrack, previous);
    AppendVariableLength(out, static_cast<uint32_t>(std::clamp<int64_t>(end - previous, 0, kMaxVariableLength)));
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
    // The 8 bytes of chunk name and length field are not counted; the length is stored high byte
    // first, as the format asks.
    const auto length = static_cast<uint32_t>(out.size() - start - 8);
    for (size_t i = 0; i < 4; ++i) out[start + 4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
}

}  // namespace tonkura
