/*
 * Fills the caller's record in layers, zeros first, then the defaults, then the file's bytes, so
 * whatever a later layer lacks keeps the earlier value. The record must outlive this object,
 * because the destructor still writes it out.
 */
#include "common/CPersistentBlock.h"

#include <algorithm>

#include "common/Files.h"
#include "common/GeneralErrors.h"

namespace tonkura {

CPersistentBlock::CPersistentBlock(std::string path, std::span<uint8_t> record, std::span<const uint8_t> defaults)
    : path_(std::move(path)), record_(record) {
    std::fill(record_.begin(), record_.end(), uint8_t{0});
    std::copy_n(defaults.begin(), std::min(defaults.size(), record_.size()), record_.begin());
    if (!FileExists(path_)) return;
    Result<FileBytes> file = ReadFileUpTo(path_, record_.size());
    if (!file) return;
    // A short file keeps the defaults for the part it lacks.
    const std::vector<uint8_t>& bytes = file.value().bytes;
    std::copy(bytes.begin(), bytes.end(), record_.begin());
    if (bytes.size() < record_.size()) ReportGeneral(kGeneDataTooLarge);
}

// A destructor cannot return a status; call Save first when the outcome matters.
CPersistentBlock::~CPersistentBlock() { (void)Save(); }

Status CPersistentBlock::Save() const { return WriteFileAtomically(path_, record_); }

}  // namespace tonkura
