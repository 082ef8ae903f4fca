// The back ends as modules of our own, loaded with the dynamic loader the first time the
// program asks for one, so a subcommand that needs no sound loads none of the libraries
// behind it. Each module's code reaches the core through this executable's own symbols.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BackEndModules.h"

namespace tonkura {
namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// TONKURA_MODULE_DIR when set, alone; else beside the executable (the build tree), then the
// installed folder, found relative to the executable so an unpacked tree works anywhere.
std::vector<std::filesystem::path> ModuleFolders() {
    if (const char* named = std::getenv("TONKURA_MODULE_DIR"); named != nullptr && *named != '\0') return {named};
    const std::filesystem::path folder = ExecutableFolder();
    if (folder.empty()) return {};
    return {folder, (folder / TONKURA_MODULES_FROM_BINARY).lexically_normal()};
}

struct Module {
    const char* fileName;
    const char* entryName;
    const char* what;
};

// The module's table, or nothing with the reason it could not be loaded.
template <typename Table>
const Table* TryLoad(const Module& module, std::string& reason) {
    const std::vector<std::filesystem::path> folders = ModuleFolders();
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path path = folder / module.fileName;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        // Every symbol bound now, so a broken module fails here and not in the middle of a song.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            reason = std::string(module.what) + ": " + (why != nullptr ? why : path.string());
            return nullptr;
        }
        using Entry = const Table* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, module.entryName));
        const Table* table = entry != nullptr ? entry() : nullptr;
        if (table != nullptr && table->version == Table{}.version) return table;  // loaded until the end
        ::dlclose(handle);
        reason = std::string(module.what) + ": " + path.string() + ": built for another version of the program";
        return nullptr;
    }
    reason = std::string(module.what) + ": " + module.fileName + " is in none of";
    for (const std::filesystem::path& folder : folders) reason.append(" ").append(folder.string());
    return nullptr;
}

// A back end's table, or the null one after saying why the module is missing.
template <typename Table>
const Table& Load(const Module& module, const Table& missing) {
    std::string reason;
    if (const Table* table = TryLoad<Table>(module, reason)) return *table;
    ReportError(ModuleReport(kModlCannotLoad, reason));
    return missing;
}

struct LoadedMusicXml {
    const MusicXmlFiles* files = nullptr;
    Report missing;
};

const LoadedMusicXml& MusicXmlModule() {
    static const LoadedMusicXml loaded = [] {
        LoadedMusicXml made;
        std::string reason;
        made.files = TryLoad<MusicXmlFiles>(Module{"tonkura-musicxml.so", "tonkura_musicxml_files", "MusicXML"}, reason);
        if (made.files == nullptr) made.missing = ModuleReport(kModlCannotLoad, reason);
        return made;
    }();
    return loaded;
}

}  // namespace

Report ModuleReport(uint32_t code, const std::string& detail) {
    return Report{"MODL", code, "機能の一部が読み込めないため、それなしで動きます。(" + detail + ")"};
}

const SynthBackEnds& ProgramSynthBackEnds() {
    static const SynthBackEnds& table =
        Load(Module{"tonkura-synth.so", "tonkura_synth_backends", "synth"}, NullSynthBackEnds());
    return table;
}

const VoiceBackEnds& ProgramVoiceBackEnds() {
    static const VoiceBackEnds& table =
        Load(Module{"tonkura-voice.so", "tonkura_voice_backends", "voice"}, NullVoiceBackEnds());
    return table;
}

const WindowBackEnd& ProgramWindowBackEnd() {
    static const WindowBackEnd& table =
        Load(Module{"tonkura-window.so", "tonkura_window_backend", "window"}, NullWindowBackEnd());
    return table;
}

const MusicXmlFiles& ProgramMusicXmlFiles() {
    // Each call fails with the reason rather than the reason being said once at loading:
    // the caller then says it as the failure of what the user asked for.
    static const MusicXmlFiles table{
        kMusicXmlFilesVersion,
        [](const std::string& path, IReportSink& reports) -> Result<CSongData> {
            const LoadedMusicXml& module = MusicXmlModule();
            if (module.files != nullptr) return module.files->importFile(path, reports);
            reports.Deliver(module.missing);
            return Status::Failed(module.missing);
        },
        [](const CSongData& song, const std::string& fallbackTitle, const std::string& path) -> Status {
            const LoadedMusicXml& module = MusicXmlModule();
            if (module.files != nullptr) return module.files->writeFile(song, fallbackTitle, path);
            return Status::Failed(module.missing);
        },
    };
    return table;
}

}  // namespace tonkura
