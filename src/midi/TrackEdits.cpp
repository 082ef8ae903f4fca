/*
 * Builds and reshapes the event list of a MIDI track: one group of functions appends or inserts
 * finished events, the other rewrites pitches, velocities, channels, timing and bends in place.
 * Events store deltas, so several edits work on absolute times and turn them back into deltas at
 * the end, often through CTimedList. Many edits need the Notes form, where a note carries its
 * duration, and otherwise report and leave the track alone; FixOverlaps and ThinBends convert
 * between the forms themselves. Events to be removed are first marked Deleted, which keeps indexes
 * valid, and then taken out by Compact.
 */
#include "midi/TrackEdits.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "common/MidiBytes.h"
#include "common/TextEncoding.h"
#include "midi/MidiErrors.h"

namespace tonkura {
namespace {

constexpr uint32_t kModulation = 1;
constexpr uint32_t kDataEntry = 6;
constexpr uint32_t kExpression = 11;
// Controllers 101 and 100 select a registered parameter and controller 6 then writes its value;
// 0/0 is the bend range. Selecting through 99 and 98 replaces that choice, so a later data entry
// no longer means the bend range.
constexpr uint32_t kRpnLsb = 100;
constexpr uint32_t kRpnMsb = 101;
constexpr uint32_t kNrpnLsb = 98;
constexpr uint32_t kNrpnMsb = 99;
constexpr int32_t kDisplayTextLimit = 32;

// Guard for edits that work on one form only: a mismatch is reported here, so callers just return.
bool InForm(const CMidiTrack& track, TrackForm form) {
    if (track.form() == form) return true;
    ReportTrack(kMdtkInternal);
    return false;
}

CMidiEvent ChannelEvent(EventKind kind, int32_t channel, int32_t delta) {
    CMidiEvent event(delta);
    event.kind = kind;
    event.channel = channel;
    return event;
}

// Stores the control change twice, as fields and as raw bytes, which must agree. Only the raw
// bytes are masked: channel 3, controller 7, value 100 gives B3 07 64, while a value of 200 would
// become 72 in the bytes and be passed on as 200 to SetControl. Callers should keep to 0..127.
CMidiEvent ControlEvent(int32_t channel, uint32_t controller, int32_t value, int32_t delta) {
    CMidiEvent event(delta);
    event.SetControl(channel, static_cast<int32_t>(controller), value);
    const uint8_t raw[3] = {static_cast<uint8_t>(0xB0 | (channel & 0x0F)), static_cast<uint8_t>(controller & 0x7F),
                            static_cast<uint8_t>(value & 0x7F)};
    event.SetData(raw, sizeof raw);
    return event;
}

CMidiEvent BendEvent(int32_t channel, int32_t bend, int32_t delta) {
    CMidiEvent event = ChannelEvent(EventKind::PitchBend, channel, delta);
    event.SetBend14(bend);
    return event;
}

CMidiEvent SysExEvent(std::span<const uint8_t> bytes) {
    CMidiEvent event;
    event.kind = EventKind::SysEx;
    event.SetData(bytes);
    // Classification comes after SetData, because it has to find the message bytes in the event.
    ClassifySysExEvent(event);
    return event;
}

void AppendSysEx(CMidiTrack& track, std::span<const uint8_t> bytes, int32_t delta = 0) {
    CMidiEvent event = SysExEvent(bytes);
    event.delta = delta;
    track.Append(std::move(event));
}

// Rebuilds the deltas of a list whose events carry absolute times (non-decreasing).
void SetDeltasFromTimes(EventList& events, const std::vector<int64_t>& times) {
    // Each delta is the distance to the event before, the first one counted from tick 0: times 0,
    // 480, 480 give deltas 0, 480, 0. Both containers must have the same length.
    int64_t previous = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        events[i].delta = DeltaOf(times[i] - previous);
        previous = times[i];
    }
}

// Builds a new event list: events are added with their absolute times, which must not
// go back; the deltas are worked out at the end.
class CTimedList {
public:
    explicit CTimedList(size_t expected) {
        events_.reserve(expected);
        times_.reserve(expected);
    }
    void Add(CMidiEvent event, int64_t time) {
        // A time earlier than the last one is raised to it, so that no delta can come out
        // negative; adding 100 after 120 places the event at 120.
        if (!times_.empty()) time = std::max(time, times_.back());
        events_.push_back(std::move(event));
        times_.push_back(time);
    }
    // Gives the events away to the track and replaces everything it held, so the list is used up
    // after this call.
    void MoveInto(CMidiTrack& track) {
        SetDeltasFromTimes(events_, times_);
        track.ReplaceEvents(std::move(events_));
    }

private:
    EventList events_;
    std::vector<int64_t> times_;
};

// Texts arrive as UTF-8 and are stored in the track as code page 932. Length limits and length
// fields must therefore be taken from the converted string, where a Japanese character usually
// takes two bytes instead of three.
std::string StoredText(std::string_view utf8) { return Utf8ToCp932(utf8); }

}  // namespace

void AppendNote(CMidiTrack& track, int32_t channel, int32_t delta, int32_t note, int32_t velocity, int32_t duration) {
    // A track already above the event limit takes no more notes; the call returns without a
    // report, so a caller sees this only by the unchanged count.
    if (track.count() > kMaxTrackEvents) return;
    CMidiEvent event = ChannelEvent(EventKind::Note, channel, delta);
    event.data1 = note;
    event.velocity = velocity;
    event.duration = duration;
    const uint8_t raw = 0x10;
    event.SetData(&raw, 1);
    track.Append(std::move(event));
}

void AppendProgram(CMidiTrack& track, int32_t channel, int32_t program) {
    CMidiEvent event = ChannelEvent(EventKind::ProgramChange, channel, 0);
    event.value = program;
    const uint8_t raw[2] = {static_cast<uint8_t>(0xC0 | (channel & 0x0F)), static_cast<uint8_t>(program & 0x7F)};
    event.SetData(raw, sizeof raw);
    track.Append(std::move(event));
}

// The delta is 0, so the controller lands on the tick of the last event already in the track.
void AppendControl(CMidiTrack& track, int32_t channel, int32_t controller, int32_t value) {
    track.Append(ControlEvent(channel, static_cast<uint32_t>(controller), value, 0));
}

// The order matters: a receiver keeps the bank bytes from controllers 0 and 32 and applies them
// with the next program change, so the program has to come last.
void AppendBankProgram(CMidiTrack& track, int32_t channel, int32_t msb, int32_t lsb, int32_t program) {
    AppendControl(track, channel, 0, msb);
    AppendControl(track, channel, 32, lsb);
    AppendProgram(track, channel, program);
}

// Sends no controller 32, so the low bank byte stays whatever the channel was last given.
void AppendBankMsbProgram(CMidiTrack& track, int32_t channel, int32_t msb, int32_t program) {
    AppendControl(track, channel, 0, msb);
    AppendProgram(track, channel, program);
}

void AppendMeta(CMidiTrack& track, int32_t delta, uint32_t type, std::span<const uint8_t> payload) {
    // From 128 bytes on, the length of a meta no longer fits in one variable-length byte. This is
    // only reported; the event is appended in full all the same.
    if (payload.size() >= 128) ReportTrack(kMdtkMetaTooLong);
    CMidiEvent event(delta);
    event.kind = EventKind::Meta;
    event.subKind = type;
    event.SetData(payload);
    track.Append(std::move(event));
}

void AppendMarker(CMidiTrack& track, int32_t delta, std::string_view text) {
    const std::string stored = StoredText(text);
    AppendMeta(track, delta, kMetaMarker,
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()));
}

void AppendXgOn(CMidiTrack& track) {
    // The second byte is the length of what follows it, including the closing F7, here 8. It has
    // to change with the array if bytes are added or removed.
    constexpr std::array<uint8_t, 10> kBytes = {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    AppendSysEx(track, kBytes);
}

void AppendGsReset(CMidiTrack& track) {
    // The byte before F7 is a checksum that brings the address and data bytes to a multiple of
    // 128: 0x40 + 0x00 + 0x7F + 0x00 is 191, 191 % 128 is 63, and 128 - 63 is 65, or 0x41.
    // Changing one of those four bytes means working it out again.
    constexpr std::array<uint8_t, 12> kBytes = {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    AppendSysEx(track, kBytes);
}

void AppendGmOn(CMidiTrack& track) {
    constexpr std::array<uint8_t, 7> kBytes = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    AppendSysEx(track, kBytes);
}

void AppendTimeSignature(CMidiTrack& track, int32_t numerator, int32_t exponent) {
    // The denominator is given as a power of two. Limiting the power to 7 keeps 1 << power at 128
    // or less, so it stays inside the low byte of the combined value below.
    const int32_t power = std::clamp(exponent, 0, 7);
    const std::array<uint8_t, 4> payload = {static_cast<uint8_t>(numerator), static_cast<uint8_t>(power), 18, 8};
    CMidiEvent event;
    event.kind = EventKind::Meta;
    event.subKind = kMetaTimeSignature;
    // Packs both parts into one number, numerator in the high byte and real denominator in the low
    // one: 6/8 comes in as 6 and 3 and gives 6 * 256 + 8 = 1544. The payload keeps the exponent
    // instead of the denominator.
    event.value = (numerator & 0xFF) * 256 + (1 << power);
    event.SetData(payload);
    track.Append(std::move(event));
}

void AppendTempo(CMidiTrack& track, int32_t microsecondsPerQuarter) {
    // The file form has three bytes for the tempo, so larger values are held at 0xFFFFFF instead
    // of losing their top byte. 500000 is 0x07A120 and is stored as 07 A1 20, highest byte first.
    const auto tempo = static_cast<uint32_t>(std::clamp(microsecondsPerQuarter, 0, 0xFFFFFF));
    const std::array<uint8_t, 3> payload = {static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
                                            static_cast<uint8_t>(tempo)};
    CMidiEvent event;
    event.kind = EventKind::Meta;
    event.subKind = kMetaTempo;
    event.value = static_cast<int32_t>(tempo);
    event.SetData(payload);
    track.Append(std::move(event));
}

void AppendKeySignature(CMidiTrack& track, int32_t delta, int32_t key, int32_t minor) {
    // Indexed by semitone above C; positive entries count sharps, negative ones flats. Key 3 gives
    // -3, three flats, stored as the byte 0xFD.
    static constexpr std::array<int8_t, 12> kAccidentals = {0, 7, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    // The double remainder also brings negative keys into 0..11: -9 % 12 is -9 in C++, plus 12
    // makes 3. A single % would index before the table.
    const int8_t accidentals = kAccidentals[static_cast<size_t>(((key % 12) + 12) % 12)];
    const std::array<uint8_t, 2> payload = {static_cast<uint8_t>(accidentals), static_cast<uint8_t>(minor)};
    AppendMeta(track, delta, kMetaKeySignature, payload);
}

void AppendXgText(CMidiTrack& track, int32_t delta, std::string_view text) {
    const std::string stored = StoredText(text);
    // The limit counts converted bytes, not characters, and exceeding it is only reported: the
    // whole text still goes into the message.
    if (stored.size() > kDisplayTextLimit) ReportTrack(kMdtkMetaTooLong);
    std::vector<uint8_t> bytes = {0xF0};
    // The length is a variable-length number, so a long text still makes a sound message.
    AppendVariableLength(bytes, static_cast<uint32_t>(stored.size() + 7));
    // These six bytes and the closing F7 are the 7 added to the text size above; a five-byte text
    // is announced with length 12.
    bytes.insert(bytes.end(), {0x43, 0x10, 0x4C, 0x06, 0x00, 0x00});
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    bytes.push_back(0xF7);
    AppendSysEx(track, bytes, delta);
}

void AppendGsText(CMidiTrack& track, int32_t delta, std::string_view text) {
    const std::string stored = StoredText(text);
    if (stored.size() > kDisplayTextLimit) ReportTrack(kMdtkMetaTooLong);
    std::vector<uint8_t> bytes = {0xF0};
    // The 9 stands for the seven header bytes below, the checksum and the closing F7.
    AppendVariableLength(bytes, static_cast<uint32_t>(stored.size() + 9));
    bytes.insert(bytes.end(), {0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00});
    // Starts with the sum of the address bytes 10 00 00, which the checksum covers together with
    // the text; the header bytes before them are not counted.
    uint32_t sum = 0x10;
    for (char c : stored) {
        bytes.push_back(static_cast<uint8_t>(c));
        sum += static_cast<uint8_t>(c);
    }
    // For the text "A" the sum is 16 + 65 = 81 and the checksum 47. The outer remainder handles a
    // sum that is already a multiple of 128, which would otherwise give 128, a value not allowed
    // as a data byte.
    bytes.push_back(static_cast<uint8_t>((128 - sum % 128) % 128));
    bytes.push_back(0xF7);
    AppendSysEx(track, bytes, delta);
}

void InsertMasterVolume(CMidiTrack& track, int32_t value, int32_t index) {
    // The value becomes a single data byte inside the message, where a set top bit would be read
    // as a status byte, so anything outside 0..127 is refused and nothing is inserted.
    if (value < 0 || value >= 128) {
        ReportTrack(kMdtkInternal);
        return;
    }
    const std::array<uint8_t, 9> bytes = {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, static_cast<uint8_t>(value), 0xF7};
    track.InsertAt(index, SysExEvent(bytes), InsertMode::Before);
}

void InsertMetaText(CMidiTrack& track, uint32_t type, std::string_view text) {
    const std::string stored = StoredText(text);
    CMidiEvent event;
    event.kind = EventKind::Meta;
    event.subKind = type;
    // An empty text is stored as a single zero byte, so the event still has a payload.
    if (stored.empty()) {
        const uint8_t zero = 0;
        event.SetData(&zero, 1);
    } else {
        event.SetData(reinterpret_cast<const uint8_t*>(stored.data()), stored.size());
    }
    track.InsertAtTime(0, std::move(event), InsertMode::After);
}

// Shifts the notes of one channel, or of all channels for -1. A pitch that leaves 0..127 is
// brought back by whole octaves, so it keeps its note name instead of sticking at the border.
void Transpose(CMidiTrack& track, int32_t channel, int32_t semitones) {
    if (!InForm(track, TrackForm::Notes)) return;
    for (CMidiEvent& event : track.Events()) {
        if (!event.Is(EventKind::Note) || event.velocity <= 0) continue;
        if (channel != -1 && event.channel != channel) continue;
        int64_t note = int64_t{event.data1} + semitones;
        // Rounds the distance up to full octaves: -5 gives (5 + 11) / 12 = 1 octave and ends at 7,
        // -12 ends at 0. On the other side 130 lies 3 above 127 and comes down to 118.
        if (note < 0) note += (-note + 11) / 12 * 12;
        if (note > 127) note -= (note - 127 + 11) / 12 * 12;
        event.data1 = static_cast<int32_t>(note);
    }
}

void ShiftVelocity(CMidiTrack& track, int32_t amount) {
    if (!InForm(track, TrackForm::Notes)) return;
    for (CMidiEvent& event : track.Events()) {
        // The sum is formed in 64 bits so that an extreme amount cannot overflow before the clamp.
        // A note can end at velocity 0; it stays in the track, but Transpose then passes over it.
        if (event.Is(EventKind::Note)) event.velocity = static_cast<int32_t>(std::clamp<int64_t>(int64_t{event.velocity} + amount, 0, 127));
    }
}

// Changes the channel of matching channel events and rewrites the part messages that name the
// channel inside their bytes. For channel events, from counts across two ports: 0..15 before a
// port B name has been met, 16..31 after it, so 18 means channel 2 on port B.
void RemapChannel(CMidiTrack& track, int32_t from, int32_t to) {
    int32_t port = 0;
    for (CMidiEvent& event : track.Events()) {
        // The name works from its place in the list onwards and is never taken back during the
        // walk, so the events have to be visited in order.
        if (event.IsMeta(kMetaInstrumentName) && IsPortBName(event.Text())) port = 1;
        if (event.Is(EventKind::SysEx)) {
            if (!event.HasData()) {
                ReportSysEx(kMdsxError);
                continue;
            }
            const bool partMessage = event.subKind == kSysExGsRhythmPart || event.subKind == kSysExGsPartParameter;
            // The length test makes sure that byte 10, the last one written below, exists.
            if (partMessage && event.channel == from && to >= 0 && to <= 15 && event.length() >= 11) {
                const int32_t base = event.subKind == kSysExGsRhythmPart ? 0x10 : 0x40;
                // Part blocks are not numbered like channels: channel index 9 has block 0, indexes
                // 0..8 have blocks 1..9, and 10..15 keep their own number. With base 0x10, target
                // 3 gives 0x14, target 9 gives 0x10 and target 12 gives 0x1C.
                const int32_t block = to <= 8 ? base + to + 1 : (to == 9 ? base : base + to);
                event.SetByte(7, static_cast<uint8_t>(block));
                // Byte 7 is part of the checksummed range 6..9, so the checksum has to be renewed.
                // For 40 14 15 01 the sum is 106 and the new checksum 22.
                uint32_t sum = 0;
                for (size_t i = 6; i <= 9; ++i) sum += event.GetByte(i);
                event.SetByte(10, static_cast<uint8_t>((128 - sum % 128) % 128));
                event.channel = to;
            }
            continue;
        }
        if (event.HasChannel() && port * 16 + event.channel == from) event.channel = to;
    }
}

// Moves the events between start and end to a grid of d1 or d2 steps per division; an end of 0
// means no upper border. Deltas are rewritten in one pass while time keeps following the original
// positions, and carry holds how far the original position of the last event lies after its new
// one. Durations stay as they are, which is why overlaps are repaired at the end.
void Quantize(CMidiTrack& track, int32_t d1, int32_t d2, int32_t division, int64_t start, int64_t end) {
    if (!InForm(track, TrackForm::Notes)) return;
    if (d1 <= 0 || d2 <= 0 || division < d1 || division < d2) {
        ReportTrack(kMdtkInvalidArgument);
        return;
    }
    const int64_t gridA = division / d1;
    const int64_t gridB = division / d2;
    // Distances are measured from start, so it must lie on both grids; otherwise every result
    // would be shifted off them.
    if (start < 0 || start % gridA != 0 || start % gridB != 0) {
        ReportTrack(kMdtkInvalidArgument);
        return;
    }
    // Puts an event exactly at start, so that the first one inside the range is measured from
    // there and not from some event before it that may lie off the grid.
    if (start != 0) {
        CMidiEvent placeholder;
        track.InsertAtTime(start, std::move(placeholder), InsertMode::Before);
    }
    const int64_t half = std::max<int64_t>(division / 2, 1);
    int64_t carry = 0;
    int64_t time = 0;
    for (CMidiEvent& event : track.Events()) {
        time += event.delta;
        if (time < start || (end != 0 && time >= end)) {
            // The first event after the range takes up the remaining carry, which puts it and all
            // that follow back on their original ticks.
            event.delta = DeltaOf(int64_t{event.delta} + carry);
            carry = 0;
            continue;
        }
        if (time == start) continue;
        // This is the distance from the new place of the event before to the original place of
        // this one. If the former was moved from 200 to 240, carry is -40, and an event 100 ticks
        // after it originally is now 60 away.
        const int64_t delta = carry + event.delta;
        carry = 0;
        if (delta < 0) {
            // The event lies before the one moved later ahead of it: the rest of that move is
            // carried on, or every later event would drift.
            event.delta = 0;
            carry = delta;
            continue;
        }
        event.delta = DeltaOf(delta);
        const int64_t u = delta % gridA;
        if (u == 0) continue;
        const int64_t w = delta % gridB;
        if (w == 0) continue;
        const bool onB = w > u;
        const int64_t grid = onB ? gridB : gridA;
        const int64_t rest = onB ? w : u;
        const int64_t threshold = division / (2 * (onB ? d2 : d1));
        // Decides ties by the half of the division the event lies in. With division 480 and d1 =
        // d2 = 4 the grid is 120 and the threshold 60: tick 60 is in an even half and goes up to
        // 120, tick 300 is in an odd half and goes down to 240.
        const bool even = (time / half) % 2 == 0;
        const bool down = even ? rest < threshold : rest <= threshold;
        if (down) {
            // Moved earlier by rest, so the next distance grows by the same amount. With a grid of
            // 120, a delta of 130 becomes 120 with carry 10, and 200 becomes 240 in the other
            // branch with carry -40.
            event.delta = DeltaOf(delta - rest);
            carry = rest;
        } else {
            event.delta = DeltaOf(delta - rest + grid);
            carry = rest - grid;
        }
    }
    FixOverlaps(track, true);
}

namespace {

// The overlap repair on an Events track; true when something changed.
bool FixOverlapsInEvents(CMidiTrack& track, bool insertOffs) {
    std::vector<bool> sounding(16 * 128, false);
    // Taken before the loop, since events are moved out of the track one by one while it runs.
    const std::vector<int64_t> times = track.AbsoluteTimes();
    CTimedList list(static_cast<size_t>(track.count()) + 16);
    bool changed = false;
    for (size_t i = 0; i < times.size(); ++i) {
        CMidiEvent& event = track.Events()[i];
        const bool on = event.Is(EventKind::NoteOn) && event.velocity > 0;
        const bool off = event.Is(EventKind::NoteOff) || (event.Is(EventKind::NoteOn) && event.velocity == 0);
        if ((on || off) && event.HasChannel() && event.data1 >= 0 && event.data1 <= 127) {
            const auto key = static_cast<size_t>(event.channel * 128 + event.data1);
            // The same key starts again while it still sounds. With insertOffs a note-off goes in
            // on the same tick just before the new start; without it the new start is dropped and
            // the first note goes on. In both cases the first later note-off ends the sounding
            // note, and a second one is removed as a stray.
            if (on && sounding[key]) {
                changed = true;
                if (!insertOffs) continue;
                CMidiEvent noteOff = ChannelEvent(EventKind::NoteOff, event.channel, 0);
                noteOff.data1 = event.data1;
                noteOff.velocity = 64;
                list.Add(std::move(noteOff), times[i]);
            } else if (off && !sounding[key]) {
                changed = true;
                continue;
            }
            sounding[key] = on;
        }
        list.Add(std::move(event), times[i]);
    }
    list.MoveInto(track);
    return changed;
}

}  // namespace

// Accepts both forms and leaves the track in the form it came in; the repair itself needs separate
// note-on and note-off events. For an Events track the result tells only about the repair, not
// about changes made by the trip through the Notes form.
bool FixOverlaps(CMidiTrack& track, bool insertOffs) {
    if (track.form() == TrackForm::Notes) {
        track.ToEvents();
        const bool changed = FixOverlapsInEvents(track, insertOffs);
        track.ToNotes();
        return changed;
    }
    if (track.form() == TrackForm::Events) {
        track.ToNotes();
        track.ToEvents();
        const bool changed = FixOverlapsInEvents(track, insertOffs);
        return changed;
    }
    ReportTrack(kMdtkInternal);
    return false;
}

// Divides time into windows counted from tick 0 and places the first two notes of each at thirds
// of the window. With a window of 480, notes at 0 and 240 end at 0 and 320, the long-short
// pattern. Later notes in the same window move only when they are passed. Durations are not
// touched.
void Swing(CMidiTrack& track, int32_t window) {
    if (!InForm(track, TrackForm::Notes) || window <= 0) return;
    std::vector<int64_t> times = track.AbsoluteTimes();
    const auto count = static_cast<size_t>(track.count());
    const int64_t third = window / 3;
    // Moves note i to a new time; the events it passes are taken along, so their order stays.
    auto move = [&](size_t i, int64_t target) {
        if (target > times[i]) {
            for (size_t j = i + 1; j < count && times[j] < target; ++j) times[j] = target;
        } else {
            for (size_t j = i; j-- > 0 && times[j] > target;) times[j] = target;
        }
        times[i] = target;
    };
    size_t i = 0;
    while (i < count) {
        if (!track[static_cast<int32_t>(i)].Is(EventKind::Note)) {
            ++i;
            continue;
        }
        const int64_t windowStart = times[i] / window * window;
        std::vector<size_t> notes;
        size_t j = i;
        for (; j < count && times[j] < windowStart + window; ++j) {
            if (track[static_cast<int32_t>(j)].Is(EventKind::Note)) notes.push_back(j);
        }
        auto offset = [&](size_t k) { return times[k] - windowStart; };
        const bool firstEarly = offset(notes.front()) < window / 2;
        if (notes.size() == 1) {
            move(notes[0], windowStart + (firstEarly ? 0 : 2 * third));
        } else {
            // Read before the moves below, because they may change the times it depends on. When
            // even the last note lies in the first half, the second note goes to the first third
            // instead of the second.
            const bool lastEarly = offset(notes.back()) < window / 2;
            if (firstEarly) {
                move(notes[0], windowStart);
                move(notes[1], windowStart + (lastEarly ? third : 2 * third));
            } else {
                move(notes[0], windowStart + third);
                move(notes[1], windowStart + 2 * third);
            }
        }
        // The next window starts behind all events of this one; taking at least i + 1 guarantees
        // that the loop ends.
        i = std::max(j, i + 1);
    }
    int64_t previous = 0;
    for (size_t k = 0; k < count; ++k) {
        track[static_cast<int32_t>(k)].delta = DeltaOf(times[k] - previous);
        previous = times[k];
    }
}

// Reduces the chosen notes, or all notes for kNoChannel, to one voice in two passes: first the
// lower notes of each chord go, then each remaining note is cut where the next one starts.
void TopNotesOnly(CMidiTrack& track, int32_t channel) {
    if (!InForm(track, TrackForm::Notes)) return;
    auto selected = [&](const CMidiEvent& e) {
        return e.Is(EventKind::Note) && (channel == kNoChannel || e.channel == channel);
    };
    const int32_t count = track.count();
    for (int32_t start = 0; start < count;) {
        // A chord is an event plus those directly after it with delta 0, whatever their kind.
        int32_t end = start + 1;
        while (end < count && track[end].delta == 0) ++end;
        int32_t highest = -1;
        for (int32_t k = start; k < end; ++k) {
            if (selected(track[k])) highest = std::max(highest, track[k].data1);
        }
        for (int32_t k = start; k < end; ++k) {
            if (selected(track[k]) && track[k].data1 < highest) track[k].kind = EventKind::Deleted;
        }
        start = end;
    }
    track.Compact();
    // Times are read only now, since Compact has shifted the indexes. The second pass again just
    // marks events, so they stay valid to its end.
    const std::vector<int64_t> times = track.AbsoluteTimes();
    int32_t previous = -1;
    for (int32_t k = 0; k < track.count(); ++k) {
        if (!selected(track[k])) continue;
        if (previous >= 0) {
            CMidiEvent& before = track[previous];
            const int64_t gap = times[static_cast<size_t>(k)] - times[static_cast<size_t>(previous)];
            // Two notes still on one tick share the highest pitch; the later one is kept.
            // Otherwise a note at 0 lasting 480 with the next at 240 is cut to 240.
            if (gap == 0) {
                before.kind = EventKind::Deleted;
            } else if (gap < before.duration) {
                before.duration = static_cast<int32_t>(gap);
            }
        }
        previous = k;
    }
    track.Compact();
}

void Legato(CMidiTrack& track, int32_t maximum) {
    if (track.form() != TrackForm::Notes) {
        ReportFormat1Track(kMdtkInternal);
        return;
    }
    const std::vector<int64_t> times = track.AbsoluteTimes();
    // Walking backwards keeps the time of the next Note or end-of-track at hand.
    int64_t nextTime = -1;
    for (int32_t k = track.count(); k-- > 0;) {
        CMidiEvent& event = track[k];
        const int64_t time = times[static_cast<size_t>(k)];
        if (event.Is(EventKind::Note) && nextTime >= 0) {
            // Lengthens or shortens the note to reach the next one, up to the maximum: a gap of
            // 240 with a maximum of 480 gives 240, a gap of 960 gives 480. Notes on the same tick
            // get length 0 except the last, so this is meant for one voice. A note with nothing
            // after it keeps its duration.
            event.duration = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(nextTime - time, maximum)));
        }
        if (event.Is(EventKind::Note) || event.IsEndOfTrack()) nextTime = time;
    }
}

// Reads the range in semitones from the sequence 101 = 0, 100 = 0, 6 = range, which must stand in
// three neighbouring events. Without one the result is 12; with several the last counts and a
// warning is reported.
int32_t BendRange(const CMidiTrack& track) {
    int32_t range = 12;
    int found = 0;
    const auto events = track.Events();
    auto isControl = [](const CMidiEvent& e, uint32_t controller) {
        return e.Is(EventKind::ControlChange) && e.subKind == controller;
    };
    for (size_t i = 0; i + 2 < events.size(); ++i) {
        if (isControl(events[i], kRpnMsb) && events[i].value == 0 && isControl(events[i + 1], kRpnLsb) &&
            events[i + 1].value == 0 && isControl(events[i + 2], kDataEntry)) {
            range = events[i + 2].value;
            ++found;
        }
    }
    if (found > 1) ReportFormat1Track(kM1tkSeveralBendRanges, track.Warnings());
    return range;
}

// Follows which parameter is selected at each point and removes only the data entries that would
// set the bend range. The selecting controllers themselves stay, and so do data entries for other
// parameters.
void ClearBendRangeData(CMidiTrack& track) {
    int32_t msb = -1;
    int32_t lsb = -1;
    bool removed = false;
    for (CMidiEvent& event : track.Events()) {
        if (!event.Is(EventKind::ControlChange)) continue;
        switch (event.subKind) {
            case kRpnMsb: msb = event.value; break;
            case kRpnLsb: lsb = event.value; break;
            case kNrpnMsb:
            case kNrpnLsb:
                msb = -1;
                lsb = -1;
                break;
            case kDataEntry:
                if (msb == 0 && lsb == 0) {
                    event.kind = EventKind::Deleted;
                    removed = true;
                }
                break;
            default: break;
        }
    }
    if (removed) track.Compact();
}

void InsertBendRange(CMidiTrack& track, int32_t semitones) {
    const int32_t channel = track.FirstChannel();
    if (channel == kNoChannel) {
        ReportFormat1Track(kMdtkChannelError);
        return;
    }
    // The selection has to come before the value, and BendRange finds the setting only if the
    // three follow each other directly in this order.
    track.InsertAtTime(0, ControlEvent(channel, kRpnMsb, 0, 0), InsertMode::After);
    track.InsertAtTime(0, ControlEvent(channel, kRpnLsb, 0, 0), InsertMode::After);
    track.InsertAtTime(0, ControlEvent(channel, kDataEntry, semitones, 0), InsertMode::After);
}

// Removes bends that add nothing to a movement while no note sounds, then repeated equal bends.
// The first pass looks at three bends at a time, p0, p1 and the current one, and drops the middle
// one unless it is a turning point. A track in Notes form is converted for this, because note ends
// must be visible as events.
void ThinBends(CMidiTrack& track) {
    const bool fromNotes = track.form() == TrackForm::Notes;
    if (fromNotes) track.ToEvents();
    if (!InForm(track, TrackForm::Events)) return;
    std::array<bool, 128> sounding = {};
    int soundingCount = 0;
    bool noteStarted = false;
    int32_t p0 = -1;
    int32_t p1 = -1;
    for (int32_t k = 0; k < track.count(); ++k) {
        CMidiEvent& event = track[k];
        const bool keyed = event.data1 >= 0 && event.data1 <= 127;
        if (event.Is(EventKind::NoteOn) && event.velocity > 0 && keyed) {
            noteStarted = true;
            // Counted only once per pitch; otherwise a repeated note-on would leave the count
            // above zero after the note-off.
            if (!sounding[static_cast<size_t>(event.data1)]) ++soundingCount;
            sounding[static_cast<size_t>(event.data1)] = true;
        } else if ((event.Is(EventKind::NoteOff) || event.Is(EventKind::NoteOn)) && keyed) {
            if (sounding[static_cast<size_t>(event.data1)]) --soundingCount;
            sounding[static_cast<size_t>(event.data1)] = false;
        } else if (event.Is(EventKind::PitchBend)) {
            // A note begun since p1 started under that bend, so p1 has to stay then.
            if (!noteStarted && soundingCount == 0 && p0 >= 0 && p1 >= 0) {
                const int32_t h = track[p0].GetBend14();
                const int32_t g = track[p1].GetBend14();
                const int32_t l = event.GetBend14();
                const bool peak = h < g && g > l;
                const bool valley = h > g && g < l;
                if (!peak && !valley) {
                    track[p1].kind = EventKind::Deleted;
                    // After a removal the search starts afresh, so the next comparison needs three
                    // further bends: a ramp of 0, 10, 20, 30, 40, 50 loses 10 and 40.
                    p0 = -1;
                    p1 = -1;
                    noteStarted = false;
                    continue;
                }
            }
            p0 = p1;
            p1 = k;
            noteStarted = false;
        }
    }
    int32_t previous = -1;
    for (int32_t k = 0; k < track.count(); ++k) {
        CMidiEvent& event = track[k];
        if (!event.Is(EventKind::PitchBend)) continue;
        // Compares with the last bend that was kept, since those marked Deleted are no longer of
        // this kind.
        if (previous >= 0 && track[previous].data1 == event.data1 && track[previous].value == event.value) {
            event.kind = EventKind::Deleted;
            continue;
        }
        previous = k;
    }
    track.Compact();
    if (fromNotes) track.ToNotes();
}

// Lowers a velocity by a tenth per step, rounding down: 100 becomes 90, 81, 72, 64, 57, 51. The
// seventh step would give 45, less than half, and then the full 100 is returned instead.
int32_t Decay(int32_t velocity, int32_t times) {
    int64_t result = velocity;
    for (int32_t i = 0; i < times; ++i) {
        result = result * 9 / 10;
        if (result * 2 < velocity) return velocity;
    }
    return static_cast<int32_t>(result);
}

void BendsToNotes(CMidiTrack& track, int32_t range) {
    if (range == 0) return;
    if (!InForm(track, TrackForm::Notes)) return;
    // Bend units per semitone, 682 for a range of 12. Dividing 8191, the largest upward bend,
    // makes a full bend reach the whole range. A negative range or one above 8191 leaves no usable
    // step and is reported.
    const int32_t step = range > 0 ? 8191 / range : 0;
    if (step <= 0) {
        ReportFormat1Track(kMdtkBadPerformanceData2);
        return;
    }
    auto offsetOf = [&](const CMidiEvent& bend) { return (bend.GetBend14() - kBendCentre) / step; };
    // 1. Modulation goes, and so does every bend that does not change the semitone.
    int32_t seen = 0;
    for (CMidiEvent& event : track.Events()) {
        if (event.Is(EventKind::ControlChange) && event.subKind == kModulation) {
            event.kind = EventKind::Deleted;
        } else if (event.Is(EventKind::PitchBend)) {
            const int32_t offset = offsetOf(event);
            // The division cuts towards the centre, so small bends count as offset 0. With step
            // 682, bends of +300 and then +700 leave only the second, which starts offset 1.
            if (offset == seen) event.kind = EventKind::Deleted;
            seen = offset;
        }
    }
    track.Compact();

    // 2. Notes take the bend they start under; bends inside a note start new notes.
    auto pitchOf = [](int64_t pitch) {
        if (pitch > 127) {
            ReportFormat1Track(kM1tkBendToNoteError);
            return 127;
        }
        if (pitch < 0) {
            ReportFormat1Track(kM1tkBendToNoteError);
            return 0;
        }
        return static_cast<int32_t>(pitch);
    };
    const std::vector<int64_t> times = track.AbsoluteTimes();
    // Holds indexes in list order, so a bend counts for a note on the same tick only if it stands
    // before it.
    std::vector<size_t> bends;
    for (size_t k = 0; k < times.size(); ++k) {
        if (track.Events()[k].Is(EventKind::PitchBend)) bends.push_back(k);
    }
    // One list per original event, sized in advance: the notes started by a bend wait at that
    // bend's index, and the track keeps its indexes until it is rebuilt.
    std::vector<EventList> added(times.size());
    int32_t current = kBendCentre;
    for (size_t k = 0; k < times.size(); ++k) {
        CMidiEvent& event = track.Events()[k];
        if (event.Is(EventKind::PitchBend)) {
            current = event.GetBend14();
            continue;
        }
        if (!event.Is(EventKind::Note) || event.duration <= 0) continue;
        const int32_t base = event.data1;
        const int32_t velocity = event.velocity;
        const int32_t offset = (current - kBendCentre) / step;
        if (offset != 0) {
            event.data1 = pitchOf(int64_t{base} + offset);
            event.velocity = Decay(velocity, std::abs(offset));
        }
        const int64_t start = times[k];
        const int64_t end = start + event.duration;
        CMidiEvent* sounding = &event;
        int64_t soundingStart = start;
        // Goes through the bends behind the note. With range 12, a note 60 of velocity 100 from 0
        // to 480 and a bend of one semitone at 240 becomes 60 for 240 ticks, then 61 with velocity
        // 90 for another 240. Pitch and velocity are always taken from the original note, so the
        // offsets do not add up.
        auto from = std::upper_bound(bends.begin(), bends.end(), k);
        for (; from != bends.end() && times[*from] < end; ++from) {
            const int64_t at = times[*from];
            if (at <= start) continue;
            const int32_t bendOffset = offsetOf(track.Events()[*from]);
            sounding->duration = static_cast<int32_t>(at - soundingStart);
            if (sounding->duration <= 0) ReportFormat1Track(kMdtkBadPerformanceData2);
            CMidiEvent note = ChannelEvent(EventKind::Note, event.channel, 0);
            note.data1 = pitchOf(int64_t{base} + bendOffset);
            note.velocity = Decay(velocity, std::abs(bendOffset));
            note.duration = static_cast<int32_t>(end - at);
            EventList& list = added[*from];
            list.push_back(std::move(note));
            sounding = &list.back();
            soundingStart = at;
        }
    }
    // 3. The new notes go behind their bends; empty notes and the bends themselves go.
    CTimedList list(times.size());
    for (size_t k = 0; k < times.size(); ++k) {
        CMidiEvent& event = track.Events()[k];
        const bool drop = event.Is(EventKind::PitchBend) || (event.Is(EventKind::Note) && event.duration <= 0);
        if (!drop) list.Add(std::move(event), times[k]);
        for (CMidiEvent& note : added[k]) {
            if (note.duration > 0) list.Add(std::move(note), times[k]);
        }
    }
    list.MoveInto(track);
}

namespace {

// For each Note that lasts longer than `length` and whose next event lies more than
// `length` ticks later, calls add(list, note, noteTime, nextTime) after adding the note; the
// events it adds must lie between the note and the next event.
template <class BeforeNote, class AfterNote>
void RebuildAroundNotes(CMidiTrack& track, int64_t length, BeforeNote before, AfterNote after) {
    const std::vector<int64_t> times = track.AbsoluteTimes();
    CTimedList list(times.size() * 2 + 4);
    for (size_t k = 0; k < times.size(); ++k) {
        CMidiEvent& event = track.Events()[k];
        if (!event.Is(EventKind::Note)) {
            list.Add(std::move(event), times[k]);
            continue;
        }
        before(list, event, times[k]);
        // A copy, because the event is moved into the list before the after callback needs it.
        const CMidiEvent note = event;
        list.Add(std::move(event), times[k]);
        if (k + 1 < times.size() && note.duration > length && times[k + 1] - times[k] > length) {
            after(list, note, times[k], times[k + 1], k);
        }
    }
    list.MoveInto(track);
}

}  // namespace

void DelayedModulation(CMidiTrack& track, int32_t delay) {
    if (!InForm(track, TrackForm::Notes)) return;
    RebuildAroundNotes(
        track, delay,
        [](CTimedList& list, const CMidiEvent& note, int64_t time) {
            // Switches modulation off before each note, so that the 127 set during an earlier note
            // does not reach into this one.
            list.Add(ControlEvent(note.channel, kModulation, 0, 0), time);
        },
        [&](CTimedList& list, const CMidiEvent& note, int64_t time, int64_t, size_t) {
            // With a delay of 240, a note of 480 ticks at 960 gets its modulation at 1200; if the
            // next event follows within 240 ticks it gets none.
            list.Add(ControlEvent(note.channel, kModulation, 127, 0), time + delay);
        });
}

void ExpressionSwell(CMidiTrack& track, int32_t length, int32_t steps) {
    if (!InForm(track, TrackForm::Notes)) return;
    if (steps <= 0) {
        ReportFormat1Track(kMdtkAddError);
        return;
    }
    // Only reported: the work goes on with the step rounded down, and the swell then ends a little
    // early.
    if (length % steps != 0) ReportFormat1Track(kMdtkAddError);
    const int64_t step = length / steps;
    RebuildAroundNotes(
        track, length, [](CTimedList&, const CMidiEvent&, int64_t) {},
        [&](CTimedList& list, const CMidiEvent& note, int64_t time, int64_t, size_t) {
            for (int32_t k = 0; k < steps; ++k) {
                // Climbs by 8 per step and ends at 127: four steps give 103, 111, 119, 127. From
                // 17 steps on the first values would be negative and are held at 0.
                const int64_t value = 127 - 8 * int64_t{steps - 1} + 8 * int64_t{k};
                list.Add(ControlEvent(note.channel, kExpression, static_cast<int32_t>(std::clamp<int64_t>(value, 0, 127)), 0),
                         time + step * k);
            }
        });
}

void Glides(CMidiTrack& track, int32_t length, int32_t steps, int32_t range) {
    if (track.form() != TrackForm::Notes) {
        ReportFormat1Track(kMdtkInternal);
        return;
    }
    if (steps <= 0 || length % steps != 0) {
        ReportFormat1Track(kMdtkProcessError);
        return;
    }
    const int64_t step = length / steps;
    const int32_t firstChannel = track.FirstChannel();
    // The pitch each note glides to: the next note's, or a fall of `range` before the end.
    std::vector<int32_t> targets(static_cast<size_t>(track.count()), -1);
    int32_t nextPitch = -1;
    for (int32_t k = track.count(); k-- > 0;) {
        const CMidiEvent& event = track[k];
        if (event.Is(EventKind::Note)) {
            targets[static_cast<size_t>(k)] = nextPitch;
            nextPitch = event.data1;
        } else if (event.IsEndOfTrack()) {
            nextPitch = -2;  // an end comes first
        }
    }
    RebuildAroundNotes(
        track, length,
        [](CTimedList& list, const CMidiEvent& note, int64_t time) {
            // Each note starts unbent, which also takes back the glide of the one before.
            list.Add(BendEvent(note.channel, kBendCentre, 0), time);
        },
        [&](CTimedList& list, const CMidiEvent& note, int64_t time, int64_t next, size_t k) {
            int32_t target = targets[k];
            if (target == -1 || range <= 0) return;
            if (target == -2) target = note.data1 - range;
            if (target == note.data1) return;
            const int32_t interval = std::clamp(target - note.data1, -range, range);
            const int64_t first = next - length;
            if (first < time) {
                ReportFormat1Track(kMdtkBadPerformanceData);
                return;
            }
            // With range 12, a rise of 2 semitones and 4 steps, the unit is 682 * 2 / 4 = 341. The
            // bends are 0, 341, 682 and 1023 above the centre; the glide stops one step short and
            // the next note supplies the target pitch.
            const int64_t unit = int64_t{8191 / range} * interval / steps;
            for (int32_t s = 0; s < steps; ++s) {
                const int64_t bend = std::clamp<int64_t>(kBendCentre + s * unit, 0, 16383);
                list.Add(BendEvent(note.channel, static_cast<int32_t>(bend), 0), first + step * s);
            }
        });
    // A glide on the last note would leave the channel bent, so a centre bend goes in before the
    // last event.
    if (firstChannel != kNoChannel && !track.empty()) {
        track.InsertAt(track.count() - 1, BendEvent(firstChannel, kBendCentre, 0), InsertMode::Before);
        // It stands at the last event's tick: it takes that event's delta.
        const int32_t last = track.count() - 1;
        track[last - 1].delta = track[last].delta;
        track[last].delta = 0;
    }
}

}  // namespace tonkura
