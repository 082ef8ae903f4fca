// The score inside a compressed MusicXML file (.mxl): a zip archive read from memory.
#include <pugixml.hpp>
#include <zip.h>

#include <memory>
#include <optional>
#include <string>

#include "import/ImportErrors.h"
#include "import/MusicXmlImport.h"

namespace tonkura {
namespace {

// The container file names the score; it is a few hundred bytes.
constexpr size_t kLargestContainer = 64 * 1024;
// Entries looked at when the container names none; a score archive holds a handful.
constexpr zip_int64_t kLargestEntryScan = 4096;

struct CArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CEntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ArchivePtr = std::unique_ptr<zip_t, CArchiveCloser>;
using EntryPtr = std::unique_ptr<zip_file_t, CEntryCloser>;

enum class EntryRead { Ok, TooLarge, Unreadable };

// Reads one entry, never more than maxBytes of it: the size it declares is checked first,
// and the reading stops at the cap whatever it declared.
EntryRead ReadEntry(zip_t* archive, zip_uint64_t index, size_t maxBytes, std::string& out) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) return EntryRead::Unreadable;
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > maxBytes) return EntryRead::TooLarge;
    const EntryPtr file(zip_fopen_index(archive, index, 0));
    if (!file) return EntryRead::Unreadable;
    out.clear();
    std::string chunk(64 * 1024, '\0');
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), chunk.data(), chunk.size());
        if (got < 0) return EntryRead::Unreadable;
        if (got == 0) return EntryRead::Ok;
        if (out.size() + static_cast<size_t>(got) > maxBytes) return EntryRead::TooLarge;
        out.append(chunk.data(), static_cast<size_t>(got));
    }
}

bool EndsWithName(const std::string& name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    for (size_t i = 0; i < ending.size(); ++i) {
        const char c = name[name.size() - ending.size() + i];
        if (static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != ending[i]) return false;
    }
    return true;
}

// The entry the container names as the score; the name is only ever looked up among the
// archive's own entries.
std::optional<zip_uint64_t> RootfileEntry(zip_t* archive) {
    const zip_int64_t container = zip_name_locate(archive, "META-INF/container.xml", 0);
    if (container < 0) return std::nullopt;
    std::string text;
    if (ReadEntry(archive, static_cast<zip_uint64_t>(container), kLargestContainer, text) != EntryRead::Ok) {
        return std::nullopt;
    }
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_escapes | pugi::parse_eol, pugi::encoding_auto)) {
        return std::nullopt;
    }
    for (pugi::xml_node rootfile : document.child("container").child("rootfiles").children("rootfile")) {
        const std::string path = rootfile.attribute("full-path").value();
        if (path.empty()) continue;
        const zip_int64_t index = zip_name_locate(archive, path.c_str(), 0);
        if (index >= 0) return static_cast<zip_uint64_t>(index);
    }
    return std::nullopt;
}

// Without a usable container: the first score-like entry outside META-INF.
std::optional<zip_uint64_t> FirstScoreEntry(zip_t* archive) {
    const zip_int64_t count = std::min(zip_get_num_entries(archive, 0), kLargestEntryScan);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (entry == nullptr) continue;
        const std::string name(entry);
        if (name.rfind("META-INF/", 0) == 0) continue;
        if (EndsWithName(name, ".musicxml") || EndsWithName(name, ".xml")) return static_cast<zip_uint64_t>(i);
    }
    return std::nullopt;
}

}  // namespace

Result<std::string> ReadScoreFromArchive(std::span<const uint8_t> bytes, size_t maxBytes, IReportSink& reports) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return RefuseImport(reports, kImportNotMusicXml);
    }
    const ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return RefuseImport(reports, kImportNotMusicXml);
    }
    std::optional<zip_uint64_t> entry = RootfileEntry(archive.get());
    if (!entry) entry = FirstScoreEntry(archive.get());
    if (!entry) return RefuseImport(reports, kImportNoScoreInArchive);
    std::string text;
    switch (ReadEntry(archive.get(), *entry, maxBytes, text)) {
        case EntryRead::Ok: return text;
        case EntryRead::TooLarge: return RefuseImport(reports, kImportScoreTooLarge);
        case EntryRead::Unreadable: break;
    }
    return RefuseImport(reports, kImportNotMusicXml);
}

}  // namespace tonkura
