#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tonkura {

// Reads outside bytes through a window that checks every length before trusting it.
// A read that does not fit returns false and leaves the position unchanged.
class CByteCursor {
public:
    explicit CByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] size_t Position() const { return position_; }
    [[nodiscard]] size_t Remaining() const { return bytes_.size() - position_; }
    [[nodiscard]] bool AtEnd() const { return position_ == bytes_.size(); }

    [[nodiscard]] bool Seek(size_t position);
    [[nodiscard]] bool Skip(size_t count);
    [[nodiscard]] bool ReadU8(uint8_t& value);
    [[nodiscard]] bool ReadU16BigEndian(uint16_t& value);
    [[nodiscard]] bool ReadU32BigEndian(uint32_t& value);
    // A view of the next count bytes, which the cursor then steps over.
    [[nodiscard]] bool ReadBytes(size_t count, std::span<const uint8_t>& view);

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Little helpers for building byte images field by field.
void PutU16LittleEndian(uint8_t* at, uint16_t value);
void PutU32LittleEndian(uint8_t* at, uint32_t value);
[[nodiscard]] uint16_t GetU16LittleEndian(const uint8_t* at);
[[nodiscard]] uint32_t GetU32LittleEndian(const uint8_t* at);

}  // namespace tonkura
