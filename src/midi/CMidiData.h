#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/Status.h"

namespace tonkura {

// The system's standard buffer size for a song or a track.
inline constexpr int32_t kStandardCapacity = 0x60000;

// A byte buffer with a fixed capacity: a loaded file, a serialized track or song. It never
// holds more than its capacity; writers check the room they have.
class CMidiData {
public:
    explicit CMidiData(int32_t capacity = kStandardCapacity);

    [[nodiscard]] int32_t capacity() const { return capacity_; }
    [[nodiscard]] int32_t length() const { return static_cast<int32_t>(data_.size()); }
    [[nodiscard]] std::span<const uint8_t> Data() const { return data_; }

    // Reads the whole file. A file larger than the capacity is refused with GENE 0x100000A
    // rather than cut; a file that cannot be opened reports GENE 0x1000007. Either way the
    // buffer is left empty.
    [[nodiscard]] Status LoadFile(const std::string& path);
    // Replaces the file with the buffer's bytes atomically.
    [[nodiscard]] Status SaveFile(const std::string& path) const;
    // Replaces the buffer with these bytes; more than the capacity is refused (GENE 0x100000A).
    [[nodiscard]] Status SetData(std::span<const uint8_t> bytes);
    void ClearData() { data_.clear(); }

protected:
    std::vector<uint8_t> data_;
    int32_t capacity_;
};

}  // namespace tonkura
