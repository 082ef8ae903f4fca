#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Status.h"

namespace tonkura {

enum class FileAccess { Read, Write };
// The report of a file operation that failed with this errno: a missing file is GENE
// 0x1000005, a path past the file system's limits GENE 0x1000015, anything else GENE
// 0x1000007; the message says what went wrong, and the caller names the file.
[[nodiscard]] Report FileReport(int error, FileAccess access);
[[nodiscard]] Report PathTooLongReport();
// Fails with PathTooLongReport when the path or one of its names is longer than the file
// system allows (PATH_MAX, NAME_MAX). Paths are never cut to fit.
[[nodiscard]] Status CheckPathLength(std::string_view path);

// Paths are UTF-8 and joined with "/"; a root is "/".
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);
// The part after the last "/" (the whole path when there is none).
[[nodiscard]] std::string FileNameOfPath(std::string_view path);

// True when the path names a file that can be opened for reading.
[[nodiscard]] bool FileExists(const std::string& path);
// Size in bytes; 0 for a folder or a missing file. Sizes of 4 GB or more report
// GENE 0x100000D and give the low 32 bits.
[[nodiscard]] uint32_t FileSize(const std::string& path);

struct FileBytes {
    std::vector<uint8_t> bytes;
    uint64_t fileSize = 0;  // the size on disk, which may exceed bytes.size()
    [[nodiscard]] bool Truncated() const { return fileSize > bytes.size(); }
};

// Reads at most maxBytes from the start of the file. A file that cannot be opened or read
// fails with its FileReport, said by the caller. Whether a larger file is an error is the
// caller's call.
[[nodiscard]] Result<FileBytes> ReadFileUpTo(const std::string& path, size_t maxBytes);

// Replaces the file with these bytes atomically: written beside it, flushed, renamed over
// it. On any failure the old file stays as it was and the FileReport is returned, not said.
[[nodiscard]] Status WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Names (without the folder) of the regular files in the folder that match the shell
// pattern (for example "*.mwd"), sorted by name; at most maxNames of them.
[[nodiscard]] std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern,
                                                 size_t maxNames = 29000);

// Cuts the pattern at its first "*" and tells whether the rest occurs in the text
// (an empty text gives false).
[[nodiscard]] bool ContainsText(std::string_view text, std::string_view pattern);

}  // namespace tonkura
