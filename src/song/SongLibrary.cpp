/*
 * Finds song files in a folder, reads the title and famous flag of one, and fills the program's
 * library folder from the shipped songs. Installing relies on the same listing twice: first to see
 * whether the library already has songs, then to choose what to copy.
 */
#include "song/SongLibrary.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/Files.h"
#include "common/GeneralErrors.h"
#include "song/SongFile.h"

namespace tonkura {
namespace {

bool HasSongExtension(std::string_view name) {
    // A name that is only the extension is not a song. Letters are lowered by hand, for ASCII
    // alone, so "A.MWD" matches whatever the locale.
    if (name.size() <= 4) return false;
    std::string extension(name.substr(name.size() - 4));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return extension == ".mwd";
}

bool IsRegularFile(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    // Some file systems do not give the type, and a link has to be followed to its target. Both go
    // on to stat, which fails for a broken link and so leaves it out.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat info {};
    return ::stat(JoinPath(folder, entry.d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The library's failure names the file it stopped at, for the one sentence that says it.
Status Failed(const std::string& path, Report reason) {
    reason.message = FileNameOfPath(path) + "をライブラリに入れられませんでした。" + reason.message;
    return Status::Failed(std::move(reason));
}

}  // namespace

std::vector<std::string> ListSongFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    // A folder that cannot be opened looks the same as one without songs.
    if (directory == nullptr) return names;
    while (const dirent* entry = ::readdir(directory)) {
        if (HasSongExtension(entry->d_name) && IsRegularFile(folder, *entry)) names.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    // readdir promises no order; sorting by bytes gives the same list on each call.
    std::sort(names.begin(), names.end());
    return names;
}

Result<SongSummary> ReadSongSummary(const std::string& path) {
    Result<FileBytes> file = ReadFileUpTo(path, kLargestSongFileSize);
    if (!file) return file.status();
    // The whole song is parsed for two values, so repairs are reported here just as on opening.
    Result<CSongData> song = ParseSongImage(file.value().bytes, file.value().fileSize);
    if (!song) return song.status();
    return SongSummary{song.value().attributes().title, song.value().attributes().famousFlag >= kFamousSongFlag};
}

Result<int> InstallSongLibrary(const std::string& shippedFolder, const std::string& programFolder) {
    const std::string library = JoinPath(programFolder, kSongLibraryFolder);
    // A single song is enough for the library to count as installed, and nothing is copied.
    if (!ListSongFiles(library).empty()) return 0;
    if (::mkdir(library.c_str(), 0755) != 0 && errno != EEXIST) return Failed(library, FileReport(errno, FileAccess::Write));
    int copied = 0;
    for (const std::string& name : ListSongFiles(shippedFolder)) {
        const std::string target = JoinPath(library, name);
        struct stat info {};
        // lstat does not follow links, so even a link with no target counts as present and is not
        // replaced.
        if (::lstat(target.c_str(), &info) == 0) continue;
        Result<FileBytes> file = ReadFileUpTo(JoinPath(shippedFolder, name), kLargestSongFileSize);
        if (!file) return Failed(name, file.report());
        if (Status written = WriteFileAtomically(target, file.value().bytes); !written) {
            // The first failure ends the installation; songs copied before it stay in place.
            return Failed(name, written.report());
        }
        ++copied;
    }
    return copied;
}

}  // namespace tonkura
