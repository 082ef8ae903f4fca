/*
 * Flattens a CMidiFormat0 song into the PlaySong that CPlayerCore steps through, summing deltas
 * into absolute ticks, and measures such a list in seconds. MakePlayCopy edits a copy, so the
 * caller's song stays as it was. ReadPlaySongFile takes the same path with rests kept and the
 * file's own division.
 */
#include "player/PlayFormat0.h"

#include <algorithm>
#include <array>

#include "midi/CMidiFormat0.h"
#include "midi/ChannelMessage.h"
#include "player/CPlayerCore.h"

namespace tonkura {
namespace {

// Steps over the variable-length number at the start of bytes; returns its size.
size_t LengthFieldSize(std::span<const uint8_t> bytes) {
    size_t size = 0;
    // Ends after the first byte with its top bit clear, at most four: 81 00 gives 2, empty input
    // 0.
    while (size < bytes.size() && size < 4) {
        if ((bytes[size++] & 0x80) == 0) break;
    }
    return size;
}

}  // namespace

Result<PlaySong> MakePlayCopy(const CMidiFormat0& song, bool skipLeadingRests, uint32_t& skippedTicks,
                              int32_t division) {
    CMidiFormat0 copy(song);
    // Rescaling happens only in the Notes form, so it comes before ToEvents; a song already in the
    // Events form keeps its own division.
    if (copy.state() == SongState::Notes && division > 0 && copy.division() != division) copy.ChangeDivision(division);
    if (copy.state() == SongState::Notes) copy.ToEvents();
    if (copy.state() != SongState::Events) return ReportAndFail(PlayerReport(kMdplInternal));
    skippedTicks = 0;
    if (skipLeadingRests) skippedTicks = static_cast<uint32_t>(std::max<int64_t>(copy.SkipLeadingRests(), 0));

    PlaySong play;
    play.division = static_cast<uint32_t>(copy.division());
    uint64_t tick = 0;
    for (const CMidiEvent& event : copy.track().Events()) {
        // A negative delta counts as 0, so ticks never run backwards; the 64-bit sum lets the
        // clamp below hold at UINT32_MAX instead of wrapping.
        tick += static_cast<uint64_t>(std::max(event.delta, 0));
        const auto at = static_cast<uint32_t>(std::min<uint64_t>(tick, UINT32_MAX));
        std::array<uint8_t, 3> bytes{};
        if (const size_t size = ChannelMessageBytes(event, bytes); size > 0) {
            play.AddShort(at, bytes[0], bytes[1], size > 2 ? bytes[2] : uint8_t{0});
            continue;
        }
        switch (event.kind) {
            case EventKind::SysEx:
            case EventKind::SysExEscape: {
                // Stored as in a file: status, length, data. The wire wants F0 and the data.
                const auto raw = event.Raw();
                if (raw.empty()) break;
                // F0 05 7E 7F 09 01 F7 loses its status and length byte here and gets F0 back
                // below: the six bytes IsGmSystemOn compares.
                const auto data = raw.subspan(1 + LengthFieldSize(raw.subspan(1)));
                std::vector<uint8_t> wire;
                if (event.kind == EventKind::SysEx) wire.push_back(0xF0);
                wire.insert(wire.end(), data.begin(), data.end());
                play.AddLong(at, static_cast<uint8_t>(event.kind), 0, wire);
                break;
            }
            case EventKind::Meta:
                if (event.subKind == kMetaTempo) {
                    // The tempo lives in value, as the writer takes it; edits change only that.
                    play.AddTempo(at, static_cast<uint32_t>(std::clamp(event.value, 1, 0xFFFFFF)));
                } else if (event.subKind != kMetaEndOfTrack) {
                    // Kept for the event callback; CPlayerCore::Send puts no FF event on the wire.
                    play.AddLong(at, 0xFF, static_cast<uint8_t>(event.subKind), event.Raw());
                }
                break;
            default: break;  // notes do not occur in this form
        }
    }
    return play;
}

Result<PlaySong> ReadPlaySongFile(const std::string& path) {
    CMidiFormat0 song;
    if (Status read = song.ReadFromFile(path); !read) return read;
    uint32_t skipped = 0;
    return MakePlayCopy(song, false, skipped, song.division());
}

double PlaySongSeconds(const PlaySong& song) {
    if (song.events.empty() || song.division == 0) return 0.0;
    double seconds = 0.0;
    uint32_t tick = 0;
    double secondsPerTick = 0.5 / song.division;
    for (const PlayEvent& event : song.events) {
        // Ticks must not decrease, as the difference is unsigned. Time up to a tempo event counts
        // at the old tempo: at division 96, 192 ticks before the first one last 1.0 s.
        seconds += (event.tick - tick) * secondsPerTick;
        tick = event.tick;
        if (event.IsMeta(kPlayMetaTempo) && event.dataLength >= 3) {
            const auto b = song.Bytes(event);
            const uint32_t tempo = static_cast<uint32_t>(b[0]) << 16 | static_cast<uint32_t>(b[1]) << 8 | b[2];
            if (tempo > 0) secondsPerTick = tempo / 1e6 / song.division;
        }
    }
    return seconds;
}

}  // namespace tonkura
