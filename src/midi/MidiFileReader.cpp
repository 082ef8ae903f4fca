/*
 * Decodes a Standard MIDI File from memory into tracks of events. ParseMidiHeader finds where the
 * chunks start, ReadTrackChunks walks them from there, and ReadTrackChunk decodes one track chunk
 * into a local list that replaces the track's events at the end. Damage inside a chunk is reported
 * and either ends that chunk's decoding or costs a single event, while what was decoded before it
 * is kept. The time of an event dropped during decoding is carried into the next kept one, so
 * later events stay in place.
 */
#include "midi/MidiFileReader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/ByteCursor.h"
#include "common/MidiBytes.h"
#include "midi/MidiErrors.h"

namespace tonkura {
namespace {

constexpr uint8_t kMThd[4] = {'M', 'T', 'h', 'd'};
constexpr int32_t kDefaultTempo = 500000;
// A time signature code is the numerator times 256 plus the denominator, so 4/4 is 1028.
constexpr int32_t kFourFour = 4 * 256 + 4;

// A bounded reader over one chunk's events, inline for the hot loop: every read checks
// the end first.
class CChunkCursor {
public:
    CChunkCursor(const uint8_t* begin, const uint8_t* end) : at_(begin), end_(end) {}
    [[nodiscard]] bool AtEnd() const { return at_ >= end_; }
    [[nodiscard]] size_t Remaining() const { return static_cast<size_t>(end_ - at_); }
    [[nodiscard]] const uint8_t* Here() const { return at_; }
    // Not checked: the caller must know that a byte is left, as the event loop does by testing
    // AtEnd just before.
    [[nodiscard]] uint8_t Peek() const { return *at_; }
    void Advance(size_t count) { at_ += count; }
    [[nodiscard]] bool ReadU8(uint8_t& value) {
        if (at_ >= end_) return false;
        value = *at_++;
        return true;
    }
    // A variable-length number of at most four bytes.
    [[nodiscard]] bool ReadVariableLength(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (at_ >= end_) return false;
            const uint8_t byte = *at_++;
            // Each byte adds seven bits, high ones first: 0x81 0x48 gives 1 * 128 + 72 = 200. A
            // fourth byte that still has its high bit set makes the read fail, with the bytes
            // already consumed.
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

bool IsKeptMetaType(uint32_t type) {
    switch (type) {
        case kMetaSequenceNumber:
        case kMetaText:
        case kMetaNotice:
        case kMetaTrackName:
        case kMetaInstrumentName:
        case kMetaLyric:
        case kMetaMarker:
        case kMetaCuePoint:
        case kMetaDeviceName:
        case kMetaChannelPrefix:
        case kMetaEndOfTrack:
        case kMetaTempo:
        case kMetaSmpteOffset:
        case kMetaTimeSignature:
        case kMetaKeySignature:
        case kMetaSequencerSpecific: return true;
        default: return false;
    }
}

// Fills a meta event from its type and payload; false when the type is not kept.
bool MakeMeta(CMidiEvent& event, uint32_t type, std::span<const uint8_t> payload) {
    if (!IsKeptMetaType(type)) return false;
    event.kind = EventKind::Meta;
    // A device name is filed as an instrument name, so the writer puts it out under that type.
    event.subKind = type == kMetaDeviceName ? kMetaInstrumentName : type;
    switch (type) {
        case kMetaEndOfTrack: break;
        case kMetaTempo: {
            int32_t tempo = 0;
            // Three bytes, high one first: 07 A1 20 is 500000. A shorter payload leaves 0, which
            // is replaced by the default below.
            if (payload.size() >= 3) tempo = (payload[0] << 16) | (payload[1] << 8) | payload[2];
            if (tempo == 0) {
                ReportTrack(kMdtkBadTempo);
                tempo = kDefaultTempo;
            }
            event.value = tempo;
            // Rebuilt from the value, not copied from the payload, so the kept bytes agree with it
            // after a replacement.
            const std::array<uint8_t, 3> bytes = {static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
                                                  static_cast<uint8_t>(tempo)};
            event.StoreData(bytes.data(), bytes.size());
            break;
        }
        case kMetaTimeSignature: {
            std::array<uint8_t, 4> bytes = {};
            std::copy_n(payload.begin(), std::min<size_t>(payload.size(), 4), bytes.begin());
            // The denominator's exponent must leave the code's low byte to the denominator.
            if (bytes[0] == 0 || bytes[1] == 0 || bytes[1] > 7) {
                ReportTrack(kMdtkBadTimeSignature);
                bytes = TimeSignatureBytes(kFourFour);
            }
            // 6/8 arrives as 6 and 3 and becomes 6 * 256 + 8 = 1544. An exponent of 7 gives 128,
            // the largest power of two that fits the low byte.
            event.value = bytes[0] * 256 + (1 << bytes[1]);
            event.StoreData(bytes.data(), bytes.size());
            break;
        }
        default: event.StoreData(payload.data(), payload.size()); break;
    }
    return true;
}

}  // namespace

bool IsTrackChunkTag(std::span<const uint8_t> tag) {
    if (tag.size() < 4) return false;
    return std::memcmp(tag.data(), "MTrk", 4) == 0 || std::memcmp(tag.data(), "XFIH", 4) == 0 ||
           std::memcmp(tag.data(), "XFKM", 4) == 0;
}

std::optional<MidiFileHeader> ParseMidiHeader(std::span<const uint8_t> bytes) {
    MidiFileHeader header;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kMThd, 4) == 0) {
        header.headerAt = 0;
    } else if (bytes.size() >= 132 && std::memcmp(bytes.data() + 128, kMThd, 4) == 0) {
        header.headerAt = 128;
    } else {
        return std::nullopt;
    }
    CByteCursor cursor(bytes);
    uint32_t headerLength = 0;
    uint16_t format = 0;
    uint16_t trackCount = 0;
    uint16_t division = 0;
    // Once these reads succeed, at least 14 bytes are there from headerAt on, so the size
    // subtraction below cannot wrap.
    if (!cursor.Seek(header.headerAt + 4) || !cursor.ReadU32BigEndian(headerLength) || !cursor.ReadU16BigEndian(format) ||
        !cursor.ReadU16BigEndian(trackCount) || !cursor.ReadU16BigEndian(division)) {
        return std::nullopt;
    }
    header.format = format;
    header.trackCount = trackCount;
    header.division = division;
    // A longer header (a later revision of the format) is stepped over as a whole.
    const size_t afterLength = header.headerAt + 8;
    header.chunksAt = header.headerAt + 14;
    // A length of 10 with headerAt 0 puts the chunks at 18. A length running past the bytes is
    // disregarded and the usual 14 stands.
    if (headerLength > 6 && headerLength <= bytes.size() - afterLength) header.chunksAt = afterLength + headerLength;
    return header;
}

ChunkRead ReadTrackChunk(std::span<const uint8_t> bytes, size_t position, CMidiTrack& track) {
    track.Clear();
    track.SetForm(TrackForm::Events);
    ChunkRead result;
    CByteCursor framing(bytes);
    std::span<const uint8_t> tag;
    uint32_t length = 0;
    if (!framing.Seek(position) || !framing.ReadBytes(4, tag) || !framing.ReadU32BigEndian(length)) {
        ReportTrack(kMdtkInternal);
        return result;
    }
    if (!IsTrackChunkTag(tag)) {
        ReportTrack(kMdtkNotMidiChunk);
        return result;
    }
    size_t bodyLength = length;
    result.complete = true;
    if (bodyLength > framing.Remaining()) {
        ReportTrack(kMdtkInternal);
        bodyLength = framing.Remaining();
        result.complete = false;
    }
    // Fixed before any event is decoded, so the next chunk is found even when decoding stops
    // halfway.
    result.consumed = 8 + bodyLength;
    const uint8_t* body = bytes.data() + framing.Position();
    // Events are made in place in the table; most take three bytes or more of the file.
    const auto room = static_cast<size_t>(track.Room());
    EventList events;
    // A body of 300 bytes reserves 102 places, or room if that is less; the list can still grow
    // past the estimate.
    events.reserve(std::min(bodyLength / 3 + 2, room));

    CChunkCursor cursor(body, body + bodyLength);
    uint8_t runningStatus = 0;
    int64_t carry = 0;  // time of dropped events, kept for the next one
    bool ended = false;
    while (!cursor.AtEnd()) {
        uint32_t delta = 0;
        if (!cursor.ReadVariableLength(delta) || cursor.AtEnd()) {
            ReportTrack(kMdtkInternal);
            break;
        }
        // Grows with each delta and goes back to 0 only when an event is kept: a dropped event
        // with delta 10 followed by one with 20 gives the latter 30.
        carry = std::min<int64_t>(carry + delta, kMaxVariableLength);
        uint8_t status = cursor.Peek();
        // A byte below 0x80 is already the first data byte, so it is left unread and the last
        // channel status is used again. Without one, the byte is discarded and reading resumes at
        // a delta.
        if (status < 0x80) {
            if (runningStatus == 0) {
                ReportTrack(kMdtkUndefinedEvent, track.Warnings());
                cursor.Advance(1);
                continue;
            }
            status = runningStatus;
        } else {
            cursor.Advance(1);
        }
        if (events.size() >= room) {
            ReportTrack(kMdtkTooMuchData);
            break;
        }
        // The reference dies with pop_back, so each path that drops the event leaves this turn of
        // the loop without touching it again.
        CMidiEvent& event = events.emplace_back();
        if (status < 0xF0) {
            const size_t dataCount = (status >= 0xC0 && status < 0xE0) ? 1 : 2;
            if (cursor.Remaining() < dataCount) {
                events.pop_back();
                ReportTrack(kMdtkInternal);
                break;
            }
            const uint8_t* data = cursor.Here();
            cursor.Advance(dataCount);
            runningStatus = status;
            event.channel = status & 0x0F;
            // The kinds of channel messages have the status's high half as their value: 0x93 is a
            // NoteOn on channel 3.
            event.kind = static_cast<EventKind>(status & 0xF0);
            const int32_t first = data[0];
            const int32_t second = dataCount == 2 ? data[1] : 0;
            switch (event.kind) {
                case EventKind::NoteOff:
                case EventKind::NoteOn:
                    event.data1 = first;
                    event.velocity = second;
                    // By MIDI convention a NoteOn of velocity 0 releases the note, so it is kept
                    // as a NoteOff.
                    if (event.kind == EventKind::NoteOn && second == 0) event.kind = EventKind::NoteOff;
                    if (first >= 128) {
                        ReportTrack(kMdtkBadNoteNumber, track.Warnings());
                        event.data1 = 0;
                        event.velocity = 0;
                    }
                    break;
                case EventKind::PolyPressure:
                    event.data1 = first;
                    event.value = second;
                    break;
                case EventKind::ControlChange:
                    event.subKind = static_cast<uint32_t>(first);
                    event.value = second;
                    break;
                case EventKind::ProgramChange:
                    event.value = first;
                    if (first >= 128) {
                        ReportTrack(kMdtkBadProgram);
                        event.value = 0;
                    }
                    break;
                case EventKind::ChannelPressure: event.value = first; break;
                default:  // pitch bend
                    event.data1 = first;
                    event.value = second;
                    break;
            }
            // Takes the bytes as read, so they can differ from the fields corrected above.
            event.StoreShortData(status, data[0], dataCount == 2 ? data[1] : uint8_t{0}, 1 + dataCount);
        } else if (status == 0xF0 || status == 0xF7) {
            // System exclusive (and its escape) are read by their declared length; neither
            // may be followed by running status.
            runningStatus = 0;
            // Steps back to the lead byte, so the stored data runs from it through the length to
            // the payload; the writer relies on this when it copies the data whole.
            const uint8_t* start = cursor.Here() - 1;
            uint32_t dataLength = 0;
            if (!cursor.ReadVariableLength(dataLength) || dataLength > cursor.Remaining()) {
                events.pop_back();
                ReportTrack(kMdtkInternal);
                break;
            }
            cursor.Advance(dataLength);
            event.kind = status == 0xF0 ? EventKind::SysEx : EventKind::SysExEscape;
            event.StoreData(start, static_cast<size_t>(cursor.Here() - start));
            if (event.kind == EventKind::SysEx) ClassifySysExEvent(event);
        } else if (status == 0xFF) {
            runningStatus = 0;
            uint8_t type = 0;
            uint32_t dataLength = 0;
            if (!cursor.ReadU8(type) || !cursor.ReadVariableLength(dataLength) || dataLength > cursor.Remaining()) {
                events.pop_back();
                ReportTrack(kMdtkInternal);
                break;
            }
            const std::span<const uint8_t> payload(cursor.Here(), dataLength);
            cursor.Advance(dataLength);
            if (!MakeMeta(event, type, payload)) {
                // carry is left as it is, which hands the delta to the next event.
                events.pop_back();  // other types are read over
                continue;
            }
        } else {
            // System common and real-time messages have no place in a file.
            events.pop_back();
            // 0xF1 to 0xF6 cancel running status; 0xF8 to 0xFE leave it in force.
            if (status < 0xF8) runningStatus = 0;
            ReportTrack(kMdtkUndefinedEvent, track.Warnings());
            continue;
        }
        if (event.length() >= 256 && event.subKind != kSysExYamahaVoiceData) ReportTrack(kMdtkEventTooLarge, track.Warnings());
        event.delta = static_cast<int32_t>(carry);
        carry = 0;
        // Bytes after the end-of-track are not decoded, though consumed still covers them.
        if (event.IsEndOfTrack()) {
            ended = true;
            break;
        }
    }
    // A track always ends with an end-of-track, carrying the time of anything dropped.
    if (!ended) {
        // A full list gives up its last event to make place for the end-of-track. With a room of 0
        // the track gets no events at all.
        if (events.size() >= room && !events.empty()) events.pop_back();
        if (events.size() < room) {
            CMidiEvent& end = events.emplace_back(static_cast<int32_t>(carry));
            end.kind = EventKind::Meta;
            end.subKind = kMetaEndOfTrack;
        }
    }
    track.ReplaceEvents(std::move(events));
    track.SetForm(TrackForm::Events);
    return result;
}

size_t ReadTrackChunks(std::span<const uint8_t> bytes, size_t position, int32_t maxTracks, int32_t trackCapacity,
                       std::vector<CMidiTrack>& tracks) {
    // maxTracks counts the tracks already in the vector. The size test has to precede the
    // subtraction, which would wrap for fewer than 8 bytes.
    while (static_cast<int32_t>(tracks.size()) < maxTracks && bytes.size() >= 8 && position <= bytes.size() - 8) {
        if (!IsTrackChunkTag(bytes.subspan(position, 4))) {
            // Chunks of other kinds are stepped over.
            CByteCursor cursor(bytes);
            uint32_t length = 0;
            // With the length read, Remaining counts from the chunk's body; a body that runs past
            // the end finishes the walk.
            if (!cursor.Seek(position + 4) || !cursor.ReadU32BigEndian(length) || length > cursor.Remaining()) {
                return bytes.size();
            }
            position += 8 + size_t{length};
            continue;
        }
        CMidiTrack track(trackCapacity);
        const ChunkRead read = ReadTrackChunk(bytes, position, track);
        tracks.push_back(std::move(track));
        if (read.consumed == 0) return bytes.size();
        position += read.consumed;
    }
    return position;
}

}  // namespace tonkura
