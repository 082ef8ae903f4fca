/*
 * Reads big-endian numbers and byte runs from a bounded window, and stores or loads little-endian
 * fields at raw pointers. The cursor's methods keep position_ at or below the window's size, so
 * Remaining() cannot wrap below zero. The little-endian helpers check nothing: the caller must
 * provide two or four bytes.
 */
#include "common/ByteCursor.h"

namespace tonkura {

// The position just past the last byte is allowed and means the end.
bool CByteCursor::Seek(size_t position) {
    if (position > bytes_.size()) return false;
    position_ = position;
    return true;
}

bool CByteCursor::Skip(size_t count) {
    // Compared with what remains, since position_ + count could overflow.
    if (count > Remaining()) return false;
    position_ += count;
    return true;
}

bool CByteCursor::ReadU8(uint8_t& value) {
    if (Remaining() < 1) return false;
    value = bytes_[position_++];
    return true;
}

bool CByteCursor::ReadU16BigEndian(uint16_t& value) {
    if (Remaining() < 2) return false;
    const uint8_t* at = bytes_.data() + position_;
    value = static_cast<uint16_t>((at[0] << 8) | at[1]);
    position_ += 2;
    return true;
}

bool CByteCursor::ReadU32BigEndian(uint32_t& value) {
    if (Remaining() < 4) return false;
    const uint8_t* at = bytes_.data() + position_;
    // Widened before shifting, as a byte of 0x80 or more would reach the sign bit of an int.
    value = (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
    position_ += 4;
    return true;
}

bool CByteCursor::ReadBytes(size_t count, std::span<const uint8_t>& view) {
    if (count > Remaining()) return false;
    view = bytes_.subspan(position_, count);
    position_ += count;
    return true;
}

void PutU16LittleEndian(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32LittleEndian(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t GetU16LittleEndian(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint32_t GetU32LittleEndian(const uint8_t* at) {
    return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
}

}  // namespace tonkura
