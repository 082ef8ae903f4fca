/*
 * Binds the file commands to the guide. Opening and importing list the matching files of a folder
 * and, if there are some, push a chooser mode; an empty list is answered with a sentence and no
 * mode is entered. Saving under a new name and exporting push a name entry whose kind says what is
 * to be written. Saving a song that already has a path needs no mode and goes straight to
 * SaveSongTo.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"
#include "app/commands/FileActions.h"
#include "app/modes/CMidiChooserMode.h"
#include "app/modes/CNameEntryMode.h"
#include "app/modes/CScoreChooserMode.h"
#include "app/modes/CSongChooserMode.h"
#include "common/Files.h"
#include "song/SongLibrary.h"

namespace tonkura {
namespace {

// The flag picks the program's song library or the user's data folder, and is passed on to the
// chooser.
void OpenSong(CGuideDlg& guide, bool library) {
    const std::string folder =
        library ? JoinPath(guide.ProgramFolder(), kSongLibraryFolder) : guide.Settings().dataFolder;
    std::vector<std::string> names = ListSongFiles(folder);
    if (names.empty()) {
        guide.SpeakText(folder + "のフォルダの中にMWDファイルがありません。");
        return;
    }
    auto chooser = std::make_unique<CSongChooserMode>(guide, folder, std::move(names), library);
    // The reference is taken before the move, which empties the pointer. The mode is pushed first
    // and opened afterwards, and the other choosers and the name entry keep the same order.
    CSongChooserMode& opened = *chooser;
    guide.Modes().Push(std::move(chooser));
    opened.Open();
}

// The preface is handed to the mode's Open; it lets SaveSong say why a name is being asked for.
void EnterName(CGuideDlg& guide, CNameEntryMode::Kind kind, std::string_view preface = {}) {
    auto entry = std::make_unique<CNameEntryMode>(guide, guide.Settings().dataFolder, kind);
    CNameEntryMode& opened = *entry;
    guide.Modes().Push(std::move(entry));
    opened.Open(preface);
}

void SaveSong(CGuideDlg& guide) {
    const std::string path = guide.CurrentSongPath();
    // A song without a file of its own gets a new one: never the file of the song it replaced,
    // never a song of the library.
    if (path.empty()) {
        EnterName(guide, CNameEntryMode::Kind::Song,
                  guide.SongFromLibrary() ? "ライブラリの曲は上書きできません。" : "この曲はまだ保存されていません。");
        return;
    }
    // The path serves as both the target and the spoken name. SaveSongTo has already spoken any
    // failure, so only success is said here.
    if (SaveSongTo(guide, path, path)) guide.SpeakText(path + "にファイルを保存しました。");
}

void ImportMidi(CGuideDlg& guide) {
    const std::string folder = guide.Settings().dataFolder;
    // The extension in any case, as files from other systems come.
    std::vector<std::string> names = ListFiles(folder, "*.[mM][iI][dD]");
    if (names.empty()) {
        guide.SpeakText(folder + "のフォルダの中にミディファイルがありません。");
        return;
    }
    auto chooser = std::make_unique<CMidiChooserMode>(guide, folder, std::move(names));
    CMidiChooserMode& opened = *chooser;
    guide.Modes().Push(std::move(chooser));
    opened.Open();
}

void ImportScore(CGuideDlg& guide) {
    const std::string folder = guide.Settings().dataFolder;
    std::vector<std::string> names;
    // No file matches two of these patterns: "a.musicxml" does not end in ".xml" with its dot, so
    // the list needs no check for duplicates.
    for (const char* pattern : {"*.[mM][uU][sS][iI][cC][xX][mM][lL]", "*.[mM][xX][lL]", "*.[xX][mM][lL]"}) {
        std::vector<std::string> found = ListFiles(folder, pattern);
        names.insert(names.end(), found.begin(), found.end());
    }
    // Merges the three lists into one order. The comparison is by bytes, so "B.xml" comes before
    // "a.xml".
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        guide.SpeakText(folder + "のフォルダの中にMusicXMLファイルがありません。");
        return;
    }
    auto chooser = std::make_unique<CScoreChooserMode>(guide, folder, std::move(names));
    CScoreChooserMode& opened = *chooser;
    guide.Modes().Push(std::move(chooser));
    opened.Open();
}

}  // namespace

void RegisterFileCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.Add(257, [&guide](uint32_t) { guide.NewSong(4); });
    registry.Add(338, [&guide](uint32_t) { guide.NewSong(3); });
    registry.Add(258, [&guide](uint32_t) { OpenSong(guide, false); });
    registry.Add(259, [&guide](uint32_t) { OpenSong(guide, true); });
    // This asks for a name even if the song has a file; 261 asks only when there is no path.
    registry.Add(260, [&guide](uint32_t) { EnterName(guide, CNameEntryMode::Kind::Song); });
    registry.Add(261, [&guide](uint32_t) { SaveSong(guide); });
    registry.Add(266, [&guide](uint32_t) { ImportMidi(guide); });
    registry.Add(340, [&guide](uint32_t) { ImportScore(guide); });
    registry.Add(337, [&guide](uint32_t) { EnterName(guide, CNameEntryMode::Kind::Midi); });
    registry.Add(339, [&guide](uint32_t) { EnterName(guide, CNameEntryMode::Kind::MusicXml); });
    registry.Add(341, [&guide](uint32_t) { EnterName(guide, CNameEntryMode::Kind::Braille); });
}

}  // namespace tonkura
