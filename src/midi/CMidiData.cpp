/*
 * Fills, replaces and writes out a byte buffer, checking the size against capacity_ before bytes
 * are stored; a refused load or set leaves the buffer empty.
 */
#include "midi/CMidiData.h"

#include <algorithm>

#include "common/Files.h"
#include "common/GeneralErrors.h"

namespace tonkura {

// A negative capacity becomes 0, since the casts to size_t below would turn it into a huge limit.
CMidiData::CMidiData(int32_t capacity) : capacity_(std::max(capacity, 0)) {}

Status CMidiData::LoadFile(const std::string& path) {
    data_.clear();
    Result<FileBytes> file = ReadFileUpTo(path, static_cast<size_t>(capacity_));
    if (!file) return file.status();
    if (file.value().Truncated()) return Status::Failed(GeneralReport(kGeneDataTooLarge));
    data_ = std::move(file.value().bytes);
    return Status::Ok();
}

Status CMidiData::SaveFile(const std::string& path) const { return WriteFileAtomically(path, data_); }

Status CMidiData::SetData(std::span<const uint8_t> bytes) {
    if (bytes.size() > static_cast<size_t>(capacity_)) {
        data_.clear();
        return Status::Failed(GeneralReport(kGeneDataTooLarge));
    }
    data_.assign(bytes.begin(), bytes.end());
    return Status::Ok();
}

}  // namespace tonkura
