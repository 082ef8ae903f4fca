#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/Status.h"

namespace tonkura {

// A fixed-size record kept in a file: read at construction (the defaults when there is no
// file), written back by Save and at destruction. The caller owns the record's bytes.
class CPersistentBlock {
public:
    CPersistentBlock(std::string path, std::span<uint8_t> record, std::span<const uint8_t> defaults);
    ~CPersistentBlock();
    CPersistentBlock(const CPersistentBlock&) = delete;
    CPersistentBlock& operator=(const CPersistentBlock&) = delete;

    // Replaces the file atomically with the record.
    Status Save() const;

private:
    std::string path_;
    std::span<uint8_t> record_;
};

}  // namespace tonkura
