/*
 * Wraps POSIX file calls so that failures come back as a Status or Result carrying a report built
 * from errno. Reading and writing check the path's length first, then work through a descriptor
 * that closes itself on every return. Writing goes to a temporary file in the target's folder,
 * which is renamed over the target only once its contents are flushed. The remaining functions
 * take paths apart, join them, and list or match names.
 */
#include "common/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/GeneralErrors.h"

namespace tonkura {
namespace {

// Owns one descriptor and closes it when the scope ends; a negative one, from a failed open, is
// left alone. Copying is barred because two owners would close the same number twice.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : fd_(fd) {}
    ~CFileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    [[nodiscard]] int Get() const { return fd_; }
    // Gives up the descriptor before closing, so the destructor does not close it again. The
    // result matters after writing, since close can report a late write error.
    [[nodiscard]] bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Saying the failure is the caller's: the report carries the code and what went wrong.
Status FileFailure(int error, FileAccess access) { return Status::Failed(FileReport(error, access)); }

// write may take fewer bytes than offered, so the loop goes on with the rest, and a call
// interrupted by a signal is repeated. On false, errno still holds the cause.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

// "a.mwd" gives ".", "/a.mwd" gives "/" and "/x/a.mwd" gives "/x", so the result can always be
// opened as a folder name.
std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

Report FileReport(int error, FileAccess access) {
    const bool writing = access == FileAccess::Write;
    std::string message;
    // Holds for the cases below that set no code of their own.
    uint32_t code = kGeneCannotOpenFile;
    switch (error) {
        case ENOENT:
            code = kGeneFileNotFound;
            // When writing, the target itself need not exist, so a missing path means its folder.
            message = writing ? "保存先のフォルダが見つかりませんでした。" : std::string(GeneralMessage(kGeneFileNotFound));
            break;
        case ENOTDIR: code = kGeneFileNotFound; message = "フォルダが見つかりませんでした。"; break;
        case EACCES:
        case EPERM: message = writing ? "書き込みが許可されていません。" : "読み込みが許可されていません。"; break;
        case EROFS: message = "書き込みのできない場所です。"; break;
        case ENOSPC:
        case EDQUOT: message = "ディスクの空きが足りません。"; break;
        case EISDIR: message = "同じ名前のフォルダがあります。"; break;
        case ENAMETOOLONG: return PathTooLongReport();
        case EIO: message = "読み書きの途中でエラーが発生しました。"; break;
        default: message = "ファイルを扱えませんでした。エラー番号は" + std::to_string(error) + "です。"; break;
    }
    return Report{"GENE", code, std::move(message)};
}

Report PathTooLongReport() {
    return Report{"GENE", kGenePathTooLong,
                  "パスが長すぎます。パスは" + std::to_string(PATH_MAX - 1) + "バイト、ファイルやフォルダの名前は" +
                      std::to_string(NAME_MAX) + "バイトまでです。"};
}

Status CheckPathLength(std::string_view path) {
    if (path.size() >= PATH_MAX) return Status::Failed(PathTooLongReport());
    size_t start = 0;
    // The last name ends at path.size(), which puts start one past it and ends the loop. An empty
    // path makes one pass with a name of length 0.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash - start > NAME_MAX) return Status::Failed(PathTooLongReport());
        start = slash + 1;
    }
    return Status::Ok();
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string FileNameOfPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool FileExists(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Opening a folder read-only succeeds, so folders have to be ruled out separately.
    const bool regular = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    ::close(fd);
    return regular;
}

uint32_t FileSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return 0;
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size >= (uint64_t{1} << 32)) ReportGeneral(kGeneFileSizeError);
    // Keeps the low 32 bits: a size of 2^32 + 5 comes back as 5.
    return static_cast<uint32_t>(size);
}

Result<FileBytes> ReadFileUpTo(const std::string& path, size_t maxBytes) {
    if (Status length = CheckPathLength(path); !length) return length;
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // errno is read while the returned value is built, before the descriptor's destructor can call
    // close and change it.
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) return FileFailure(errno, FileAccess::Read);
    if (S_ISDIR(info.st_mode)) return FileFailure(EISDIR, FileAccess::Read);
    FileBytes result;
    result.fileSize = static_cast<uint64_t>(info.st_size);
    // Sized by the smaller of the two: a 100-byte file with maxBytes 64 gives 64 bytes and a
    // fileSize of 100, so Truncated() is true.
    result.bytes.resize(static_cast<size_t>(std::min<uint64_t>(result.fileSize, maxBytes)));
    size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t got = ::read(file.Get(), result.bytes.data() + done, result.bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileFailure(errno, FileAccess::Read);
        if (got == 0) break;  // the file shrank while we read it
        done += static_cast<size_t>(got);
    }
    // Drops the zero-filled tail when the file ended earlier than its size promised.
    result.bytes.resize(done);
    if (result.fileSize < done) result.fileSize = done;
    return result;
}

Status WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    if (Status length = CheckPathLength(path); !length) return length;
    // A path that is empty or ends in "/" names no file to replace.
    if (FileNameOfPath(path).empty()) return FileFailure(EISDIR, FileAccess::Write);
    // A short name of its own, so that a target name near the limit still gets its temporary.
    std::string temporary = JoinPath(FolderOfPath(path), ".tonkura-XXXXXX");
    // mkstemp fills in the X's within the string itself, so temporary then holds the real name. It
    // lies in the target's folder because rename cannot cross file systems.
    CFileDescriptor file(::mkstemp(temporary.data()));
    if (file.Get() < 0) return FileFailure(errno, FileAccess::Write);
    // Keep the permissions of the file being replaced, or the usual ones for a new file.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // mkstemp creates a file only its owner can use, so the mode is set explicitly. The fsync must
    // precede the rename, or a crash could leave the new name on incomplete data.
    bool ok = ::fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    // Saved at once, because the close and unlink below may overwrite errno.
    int error = ok ? 0 : errno;
    // The close runs in either case, but its error counts only if nothing failed earlier, so the
    // first cause is the one reported.
    if (!file.Close() && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return FileFailure(error, FileAccess::Write);
    }
    // Make the rename itself durable; a failure here no longer risks the data.
    const int folder = ::open(FolderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return Status::Ok();
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern, size_t maxNames) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is listed too.
        if (::stat(JoinPath(folder, name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    // Cut only after sorting, so the names kept are the first in order and not whichever the
    // folder returned first.
    if (names.size() > maxNames) names.resize(maxNames);
    return names;
}

// "abc*x" searches for "abc" anywhere in the text. A pattern that starts with "*" is cut to
// nothing and matches every text that is not empty.
bool ContainsText(std::string_view text, std::string_view pattern) {
    if (text.empty()) return false;
    const size_t star = pattern.find('*');
    if (star != std::string_view::npos) pattern = pattern.substr(0, star);
    return text.find(pattern) != std::string_view::npos;
}

}  // namespace tonkura
