#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace tonkura {

// What an event is. The values are the status bytes of the channel messages.
enum class EventKind : int32_t {
    Deleted = 0,  // marked for removal by Compact
    Note = 16,    // a sounding note with a duration; only in the note-list form
    NoteOff = 128,
    NoteOn = 144,
    PolyPressure = 160,
    ControlChange = 176,
    ProgramChange = 192,
    ChannelPressure = 208,
    PitchBend = 224,
    SysEx = 240,        // raw: F0, the length as in a file, the data (normally ending in F7)
    SysExEscape = 247,  // raw: F7, the length, the data
    Meta = 255,         // subKind: the meta type; raw: the payload only
};

// Meta types the library treats specially.
enum MetaType : uint32_t {
    kMetaSequenceNumber = 0,
    kMetaText = 1,
    kMetaNotice = 2,
    kMetaTrackName = 3,
    kMetaInstrumentName = 4,
    kMetaLyric = 5,
    kMetaMarker = 6,
    kMetaCuePoint = 7,
    kMetaDeviceName = 9,  // read as an instrument name
    kMetaChannelPrefix = 32,
    kMetaEndOfTrack = 47,
    kMetaTempo = 81,
    kMetaSmpteOffset = 84,
    kMetaTimeSignature = 88,
    kMetaKeySignature = 89,
    kMetaSequencerSpecific = 127,
};

// System-exclusive classification codes kept in subKind.
enum SysExCode : uint32_t {
    kSysExOther = 0,
    kSysExMasterVolume = 1,
    kSysExGmOn = 9,
    kSysExGsRhythmPart = 18,
    kSysExGsSystemMode = 19,
    kSysExMasterBalance = 40,
    kSysExGsPartParameter = 69,
    kSysExYamahaVoiceData = 127,
};

inline constexpr int32_t kNoChannel = 255;
inline constexpr int32_t kBendCentre = 8192;

// One MIDI event. The numeric fields are plain values; the variable bytes (`raw`) belong
// to the event and are always followed by at least eight zero bytes, so a text payload
// is also a terminated string. Small payloads live inside the event, so reading a file
// does not allocate per channel event.
class CMidiEvent {
public:
    explicit CMidiEvent(int32_t initialDelta = 0) : delta(initialDelta) {}
    CMidiEvent(const CMidiEvent& other);
    CMidiEvent& operator=(const CMidiEvent& other);
    CMidiEvent(CMidiEvent&& other) noexcept { TakeFrom(other); }
    CMidiEvent& operator=(CMidiEvent&& other) noexcept {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    ~CMidiEvent() {
        if (onHeap_) Release();
    }

    // Copies every field and the bytes; copying from no event reports MDEV 0.
    void CopyFrom(const CMidiEvent* other);

    // Replaces the bytes with a copy of these (none leaves the event unchanged). More than
    // 256 bytes reports MUEV 0x06000001; the copy is still made.
    void SetData(const uint8_t* bytes, size_t count);
    void SetData(std::span<const uint8_t> bytes) { SetData(bytes.data(), bytes.size()); }
    // The same without the size report, for the file reader, which has its own warning.
    void StoreData(const uint8_t* bytes, size_t count);
    // Up to three bytes into a newly made event (the reader's channel events).
    void StoreShortData(uint8_t first, uint8_t second, uint8_t third, size_t count) {
        inline_[0] = first;
        inline_[1] = second;
        inline_[2] = third;
        length_ = static_cast<uint32_t>(count);
        hasData_ = true;
    }
    // Sets the byte count to n, keeping the bytes that fit and zeroing the rest.
    void ResizeData(size_t count);
    // Byte access within the allocation (length + 8 bytes); outside it, or without bytes,
    // MUEV 0x06000002 is reported and 0 read. SetByte grows the bytes when needed.
    [[nodiscard]] uint8_t GetByte(size_t index) const;
    void SetByte(size_t index, uint8_t value);
    [[nodiscard]] uint8_t DataAt(size_t index) const { return GetByte(index); }
    // Copies the bytes out; returns how many.
    size_t CopyData(uint8_t* destination) const;

    [[nodiscard]] int32_t length() const { return static_cast<int32_t>(length_); }
    [[nodiscard]] bool HasData() const { return hasData_; }
    [[nodiscard]] std::span<const uint8_t> Raw() const { return {Bytes(), length_}; }
    // The bytes as text, up to the first zero byte.
    [[nodiscard]] std::string_view Text() const;
    void ClearData();

    [[nodiscard]] int32_t GetBend14() const { return data1 + 128 * value; }
    // Clamps to 0..16383; true when the value was in range.
    bool SetBend14(int32_t bend);
    void SetControl(int32_t channelNumber, int32_t controller, int32_t controlValue);

    [[nodiscard]] bool Is(EventKind k) const { return kind == k; }
    [[nodiscard]] bool IsMeta(uint32_t type) const { return kind == EventKind::Meta && subKind == type; }
    [[nodiscard]] bool IsEndOfTrack() const { return IsMeta(kMetaEndOfTrack); }
    [[nodiscard]] bool HasChannel() const { return channel >= 0 && channel <= 15; }

    EventKind kind = EventKind::Deleted;
    int32_t delta = 0;
    int32_t data1 = 0;
    int32_t duration = 0;
    int32_t velocity = 0;
    uint32_t subKind = 0;
    int32_t value = 0;
    int32_t channel = kNoChannel;

private:
    static constexpr size_t kInlineBytes = 16;  // payloads up to 8 bytes stay inside
    static constexpr size_t kZeroTail = 8;

    [[nodiscard]] const uint8_t* Bytes() const { return onHeap_ ? heap_ : inline_; }
    [[nodiscard]] uint8_t* Bytes() { return onHeap_ ? heap_ : inline_; }
    [[nodiscard]] size_t Allocation() const { return onHeap_ ? length_ + kZeroTail : kInlineBytes; }
    void Release();
    // Takes over the data of a freshly allocated event, which is left without it.
    void TakeStorage(CMidiEvent& fresh);
    void Allocate(size_t count);
    // Takes the other event's fields and bytes, leaving it without bytes.
    void TakeFrom(CMidiEvent& other) noexcept {
        kind = other.kind;
        delta = other.delta;
        data1 = other.data1;
        duration = other.duration;
        velocity = other.velocity;
        subKind = other.subKind;
        value = other.value;
        channel = other.channel;
        length_ = other.length_;
        hasData_ = other.hasData_;
        onHeap_ = other.onHeap_;
        std::memcpy(inline_, other.inline_, kInlineBytes);  // the pointer or the bytes
        // The other event keeps no bytes; its room is zeroed again before any later use.
        other.onHeap_ = false;
        other.hasData_ = false;
        other.length_ = 0;
    }  // zeroed room for count bytes and the zero tail

    uint32_t length_ = 0;
    bool hasData_ = false;
    bool onHeap_ = false;
    union {
        uint8_t inline_[kInlineBytes] = {};
        uint8_t* heap_;
    };
};

// The classification code of a system-exclusive message (raw from the F0) and, where the
// message carries one, its channel and value.
struct SysExClass {
    uint32_t code = kSysExOther;
    int32_t channel = kNoChannel;
    int32_t value = 0;
    bool hasValue = false;
};
[[nodiscard]] SysExClass ClassifySysEx(std::span<const uint8_t> raw);
// Sets subKind, channel and value of a SysEx event from its bytes.
void ClassifySysExEvent(CMidiEvent& event);

// The channel of GS part block p (0 is channel 9, 1..9 are channels 0..8, 10..15 stay).
[[nodiscard]] int32_t ChannelOfGsPartBlock(int32_t block);

}  // namespace tonkura
