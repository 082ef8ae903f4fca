/*
 * Manages the bytes an event owns and classifies system-exclusive messages. Payloads of up to 8
 * bytes can sit in a 16-byte array inside the event, longer ones in a heap block whose pointer
 * shares that array's memory; onHeap_ tells which is in use. Allocate hands out zeroed room, and
 * operations that still need the old bytes fill a second event and adopt its room through
 * TakeStorage. ClassifySysExEvent reads the stored bytes and writes numeric fields, so the bytes
 * must be set before it is called.
 */
#include "midi/CMidiEvent.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "midi/MidiErrors.h"

namespace tonkura {

CMidiEvent::CMidiEvent(const CMidiEvent& other)
    : kind(other.kind),
      delta(other.delta),
      data1(other.data1),
      duration(other.duration),
      velocity(other.velocity),
      subKind(other.subKind),
      value(other.value),
      channel(other.channel) {
    if (other.hasData_) {
        Allocate(other.length_);
        std::memcpy(Bytes(), other.Bytes(), other.length_);
    }
}

CMidiEvent& CMidiEvent::operator=(const CMidiEvent& other) {
    if (this != &other) {
        // Copying first means that a failed allocation leaves this event as it was; the move then
        // only hands over the pointer or the inline bytes.
        CMidiEvent copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void CMidiEvent::Release() {
    // The block must be deleted before the memset below, which overwrites heap_ because both share
    // memory. Clearing the array also gives later inline payloads their zero bytes.
    if (onHeap_) delete[] heap_;
    onHeap_ = false;
    hasData_ = false;
    length_ = 0;
    std::memset(inline_, 0, kInlineBytes);
}

void CMidiEvent::Allocate(size_t count) {
    Release();
    // 8 bytes need 16 and stay inline; 9 need 17 and go to the heap, where the trailing () zeroes
    // the block.
    if (count + kZeroTail > kInlineBytes) {
        heap_ = new uint8_t[count + kZeroTail]();
        onHeap_ = true;
    }
    length_ = static_cast<uint32_t>(count);
    hasData_ = true;
}

void CMidiEvent::CopyFrom(const CMidiEvent* other) {
    if (other == nullptr) {
        ReportEvent(kMdevCopyFromNothing);
        return;
    }
    *this = *other;
}

void CMidiEvent::SetData(const uint8_t* bytes, size_t count) {
    if (count == 0 || bytes == nullptr) return;
    if (count > 256) ReportEventData(kMuevDataTooLarge);
    StoreData(bytes, count);
}

void CMidiEvent::StoreData(const uint8_t* bytes, size_t count) {
    if (count == 0 || bytes == nullptr) return;
    // The source may be this event's own bytes.
    if (hasData_ && bytes >= Bytes() && bytes < Bytes() + Allocation()) {
        // Allocate would release the source before it was copied, so the bytes go into a second
        // event while the old ones still exist.
        CMidiEvent copy;
        copy.Allocate(count);
        std::memcpy(copy.Bytes(), bytes, count);
        TakeStorage(copy);
        return;
    }
    Allocate(count);
    std::memcpy(Bytes(), bytes, count);
}

void CMidiEvent::ResizeData(size_t count) {
    CMidiEvent copy;
    copy.Allocate(count);
    // Going from 5 bytes to 3 keeps the first three; going from 3 to 5 leaves two zeros at the
    // end.
    if (hasData_) std::memcpy(copy.Bytes(), Bytes(), std::min<size_t>(count, length_));
    TakeStorage(copy);
}

void CMidiEvent::TakeStorage(CMidiEvent& fresh) {
    Release();
    length_ = fresh.length_;
    hasData_ = true;
    onHeap_ = fresh.onHeap_;
    if (onHeap_) {
        heap_ = fresh.heap_;
        // Without this, the destructor of fresh would delete the block that now belongs here.
        fresh.onHeap_ = false;
    } else {
        std::memcpy(inline_, fresh.inline_, kInlineBytes);
    }
}

uint8_t CMidiEvent::GetByte(size_t index) const {
    if (!hasData_ || index >= length_ + kZeroTail) {
        ReportEventData(kMuevBadDataAccess);
        return 0;
    }
    return Bytes()[index];
}

void CMidiEvent::SetByte(size_t index, uint8_t byte) {
    if (!hasData_ || index >= length_ + kZeroTail) {
        if (index > 0x0FFFFFFF) {
            ReportEventData(kMuevBadDataAccess);
            return;
        }
        const size_t keep = length_;
        ResizeData(index + 1);
        if (keep > index + 1) length_ = static_cast<uint32_t>(keep);
    }
    Bytes()[index] = byte;
    if (index >= length_) length_ = static_cast<uint32_t>(index + 1);
}

size_t CMidiEvent::CopyData(uint8_t* destination) const {
    if (hasData_ && length_ > 0) std::memcpy(destination, Bytes(), length_);
    return length_;
}

// The view points into this event's storage, so it must not outlive the event or a change of its
// bytes. Bytes 61 62 00 63 give a view of length 2.
std::string_view CMidiEvent::Text() const {
    const auto* text = reinterpret_cast<const char*>(Bytes());
    return std::string_view(text, strnlen(text, length_));
}

void CMidiEvent::ClearData() { Release(); }

bool CMidiEvent::SetBend14(int32_t bend) {
    // 8192 gives value 64 and data1 0, which GetBend14 joins again as 0 + 128 * 64. 20000 is
    // stored as 16383, 127 in both fields, and returns false.
    const int32_t clamped = std::clamp(bend, 0, 16383);
    value = clamped / 128;
    data1 = clamped % 128;
    return clamped == bend;
}

void CMidiEvent::SetControl(int32_t channelNumber, int32_t controller, int32_t controlValue) {
    kind = EventKind::ControlChange;
    channel = channelNumber;
    subKind = static_cast<uint32_t>(controller);
    value = controlValue;
}

int32_t ChannelOfGsPartBlock(int32_t block) {
    if (block == 0) return 9;
    if (block <= 9) return block - 1;
    return block;
}

SysExClass ClassifySysEx(std::span<const uint8_t> raw) {
    SysExClass result;
    // -1 equals no byte, so a message that is too short simply fails the comparisons.
    auto at = [&](size_t i) -> int { return i < raw.size() ? raw[i] : -1; };
    auto matches = [&](size_t from, std::initializer_list<int> bytes) {
        size_t i = from;
        for (int b : bytes) {
            if (at(i++) != b) return false;
        }
        return true;
    };
    auto takeValue = [&](size_t i) {
        if (at(i) >= 0) {
            result.value = at(i);
            result.hasValue = true;
        }
    };
    if (at(0) != 0xF0) return result;
    // Index 1 holds the length and is not compared. F0 07 7F 7F 04 01 00 7F F7 matches here and
    // takes 127 from index 7.
    if (matches(2, {0x7F, 0x7F, 0x04, 0x01}) && at(8) == 0xF7) {
        result.code = kSysExMasterVolume;
        takeValue(7);
    } else if (matches(2, {0x7E, 0x7F, 0x09, 0x01, 0xF7})) {
        result.code = kSysExGmOn;
    } else if (matches(2, {0x7F, 0x7F, 0x04, 0x02}) && at(8) == 0xF7) {
        result.code = kSysExMasterBalance;
        takeValue(7);
    } else if (matches(2, {0x43, 0x79, 0x06, 0x7F}) && at(8) == 0xF7) {
        result.code = kSysExYamahaVoiceData;
    } else if (matches(2, {0x41, 0x10, 0x42, 0x12})) {
        // The address follows the 41 10 42 12 prefix, and the value comes after it at index 9.
        // Address 40 11 15 means block 0x11 - 0x10 = 1, so channel 0 with kSysExGsRhythmPart.
        const int address1 = at(6);
        const int address2 = at(7);
        const int address3 = at(8);
        if (address1 == 0x40 && address2 == 0x00 && address3 == 0x04) {
            result.code = kSysExMasterVolume;
            takeValue(9);
        } else if (address1 == 0x00 && address2 == 0x00 && address3 == 0x7F) {
            result.code = kSysExGsSystemMode;
        } else if (address1 == 0x40 && address2 >= 0x10 && address2 <= 0x1F) {
            if (address3 == 0x15) {
                result.code = kSysExGsRhythmPart;
                result.channel = ChannelOfGsPartBlock(address2 - 0x10);
            }
            takeValue(9);
        } else if (address1 == 0x40 && address2 >= 0x40 && address2 <= 0x4F) {
            if (address3 == 0x20) {
                result.code = kSysExGsPartParameter;
                result.channel = ChannelOfGsPartBlock(address2 - 0x40);
            }
            takeValue(9);
        } else if (address1 == 0x40 && address2 == 0x01) {
            if (address3 >= 0x30 && address3 <= 0x35) {
                result.code = static_cast<uint32_t>(20 + address3 - 0x30);
            } else if (address3 >= 0x37 && address3 <= 0x40) {
                result.code = static_cast<uint32_t>(32 + address3 - 0x37);
            } else if (address3 >= 0x50 && address3 <= 0x59) {
                result.code = static_cast<uint32_t>(48 + address3 - 0x50);
            } else if (address3 == 0x5A) {
                result.code = 64;
            }
            if (result.code != kSysExOther) takeValue(9);
        } else if (address1 == 0x40 && address2 == 0x02 && address3 >= 0x00 && address3 <= 0x03) {
            result.code = static_cast<uint32_t>(65 + address3);
            takeValue(9);
        }
    }
    return result;
}

void ClassifySysExEvent(CMidiEvent& event) {
    const SysExClass found = ClassifySysEx(event.Raw());
    // subKind is overwritten each time, while channel and value keep their earlier contents when
    // the message carries none.
    event.subKind = found.code;
    if (found.channel != kNoChannel) event.channel = found.channel;
    if (found.hasValue) event.value = found.value;
}

}  // namespace tonkura
