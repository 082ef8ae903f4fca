/*
 * Turns events back into the bytes of a Standard MIDI File. AppendEventBytes encodes one event
 * without its time; SerializeTo puts the delta before it and wraps the whole in a tagged chunk,
 * and Serialize then swaps the track's events for that chunk. AppendMidiHeader writes the file
 * header on its own, from the numbers it is given.
 */
#include "midi/MidiFileWriter.h"

#include <algorithm>
#include <array>

#include "common/MidiBytes.h"
#include "midi/ChannelMessage.h"
#include "midi/CMidiTrack.h"
#include "midi/MidiErrors.h"

namespace tonkura {
namespace {

bool IsChannelKind(EventKind kind) {
    const auto value = static_cast<int32_t>(kind);
    return value >= 0x80 && value <= 0xE0;
}

void AppendMeta(std::vector<uint8_t>& out, uint32_t type, std::span<const uint8_t> payload) {
    out.push_back(0xFF);
    out.push_back(static_cast<uint8_t>(type));
    AppendVariableLength(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

bool AppendEventBytes(CMidiEvent& event, std::vector<uint8_t>& out, CWarningsShown* shown) {
    if (IsChannelKind(event.kind)) {
        if ((event.kind == EventKind::NoteOn || event.kind == EventKind::NoteOff) &&
            (event.data1 < 0 || event.data1 > 127)) {
            // Changes the event itself. Note 130 becomes 0 here, where the clamp in
            // ChannelMessageBytes would make it 127.
            event.data1 = 0;
        }
        std::array<uint8_t, 3> bytes{};
        const size_t size = ChannelMessageBytes(event, bytes);
        if (size == 0) return false;
        // A NoteOff is written with the middle release velocity, whatever was read.
        if (event.kind == EventKind::NoteOff) bytes[2] = 64;
        out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        return true;
    }
    switch (event.kind) {
        case EventKind::SysEx:
        case EventKind::SysExEscape: {
            const auto raw = event.Raw();
            const uint8_t lead = event.kind == EventKind::SysEx ? 0xF0 : 0xF7;
            // The kept data already holds the lead byte and the length, so it is copied as it
            // stands.
            if (raw.size() < 2 || raw[0] != lead) return false;
            out.insert(out.end(), raw.begin(), raw.end());
            return true;
        }
        case EventKind::Meta: {
            const uint32_t type = event.subKind & 0x7F;
            if (type == kMetaEndOfTrack) {
                out.insert(out.end(), {0xFF, 0x2F, 0x00});
            } else if (type == kMetaTempo) {
                // Written from value, not from the kept bytes, and limited to the 24 bits the
                // payload holds.
                const auto tempo = static_cast<uint32_t>(std::clamp(event.value, 0, 0xFFFFFF));
                out.insert(out.end(), {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16),
                                       static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo)});
            } else if (type == kMetaTimeSignature) {
                out.insert(out.end(), {0xFF, 0x58, 0x04});
                // The declared length is 4, so short data is filled up with zeros and longer data
                // cut.
                for (size_t i = 0; i < 4; ++i) out.push_back(i < event.Raw().size() ? event.Raw()[i] : uint8_t{0});
            } else {
                // Only a warning; the payload is still written whole.
                if (event.Raw().size() > 128 && type != kMetaSequencerSpecific) {
                    if (shown != nullptr) {
                        ReportTrack(kMdtkEventTooLarge, *shown);
                    } else {
                        ReportTrack(kMdtkEventTooLarge);
                    }
                }
                AppendMeta(out, type, event.Raw());
            }
            return true;
        }
        default: return false;
    }
}

void AppendMidiHeader(std::vector<uint8_t>& out, int32_t format, int32_t trackCount, int32_t division) {
    out.insert(out.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6});
    // Each field takes 16 bits, high byte first: 480 becomes 01 E0.
    for (int32_t field : {format, trackCount, division}) {
        out.push_back(static_cast<uint8_t>(field >> 8));
        out.push_back(static_cast<uint8_t>(field));
    }
}

Status CMidiTrack::SerializeTo(std::vector<uint8_t>& out, std::string_view tag) {
    if (form_ != TrackForm::Events || events_.empty() || !events_.back().IsEndOfTrack()) {
        return Status::Failed(TrackReport(kMdtkInternal));
    }
    const size_t start = out.size();
    // capacity_ covers the whole chunk, its 8 bytes of tag and length included.
    const size_t limit = start + static_cast<size_t>(capacity_);
    out.reserve(start + std::min(static_cast<size_t>(capacity_), events_.size() * 4 + 8));
    for (size_t i = 0; i < 4; ++i) out.push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : uint8_t{' '});
    // Holds the place of the length, filled in once the events are written.
    out.insert(out.end(), 4, uint8_t{0});
    int64_t carry = 0;
    for (CMidiEvent& event : events_) {
        carry += event.delta;
        const size_t before = out.size();
        AppendVariableLength(out, static_cast<uint32_t>(std::clamp<int64_t>(carry, 0, kMaxVariableLength)));
        if (!AppendEventBytes(event, out, &warnings_)) {
            // Takes back the delta just written; carry keeps it, so a dropped event with delta 10
            // before one with 20 yields 30.
            out.resize(before);
            ReportTrack(IsChannelKind(event.kind) ? kMdtkBadChannel : kMdtkUndefinedEvent, warnings_);
            continue;
        }
        carry = 0;
        if (out.size() > limit) {
            // On overflow out gets back the size it had on entry.
            out.resize(start);
            return Status::Failed(TrackReport(kMdtkAppendFailed));
        }
    }
    const auto chunkLength = static_cast<uint32_t>(out.size() - start - 8);
    // High byte first: a length of 300 is stored as 00 00 01 2C.
    for (size_t i = 0; i < 4; ++i) out[start + 4 + i] = static_cast<uint8_t>(chunkLength >> (24 - 8 * i));
    return Status::Ok();
}

Status CMidiTrack::Serialize(std::string_view tag) {
    std::vector<uint8_t> out;
    // Built in a separate buffer, so a failure leaves the track's form and event list in place.
    // After success SerializeTo refuses the track, since its form is Bytes.
    Status written = SerializeTo(out, tag);
    if (!written) return written;
    data_ = std::move(out);
    events_.clear();
    form_ = TrackForm::Bytes;
    return Status::Ok();
}

}  // namespace tonkura
