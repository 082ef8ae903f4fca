#pragma once

#include <string>
#include <string_view>

namespace tonkura {

class CGuideDlg;
class CSongData;
struct Report;

// What a load sentence calls a song: its title, or the file name for a song without one.
[[nodiscard]] std::string SpokenSongName(const CSongData& song, const std::string& path);
// One sentence for a failure: what could not be done to which file, then why.
[[nodiscard]] std::string FailureSentence(std::string_view headline, const Report& reason);

// What the choosers and the name entry do when the user presses Enter.

// Makes a song of one channel (0..15) of the MIDI file, with the instruments of the
// current song's style; the current song stays as it was when the file cannot be used.
bool ImportMidiChannel(CGuideDlg& guide, const std::string& path, int channel);
// Makes a song of the MusicXML score's first part in the same way.
bool ImportMusicXmlScore(CGuideDlg& guide, const std::string& path);
// True for a file in the program folder's song library.
[[nodiscard]] bool IsSongLibraryPath(const CGuideDlg& guide, const std::string& path);
// Writes the current song to the path and makes it the current song file path; a failure
// is spoken, with its reason, and the path stays. A file of the song library is never
// written over.
bool SaveSongTo(CGuideDlg& guide, const std::string& path, const std::string& spokenName);
// Arranges the whole song into the MIDI file on a worker thread.
void ExportSongTo(CGuideDlg& guide, const std::string& path);
// Writes the song's lead sheet to the MusicXML file and says so with the name; a failure
// is said with the file's name and its reason.
bool ExportMusicXmlTo(CGuideDlg& guide, const std::string& path, const std::string& spokenName);
// The same lead sheet as a braille music file, answered the same way.
bool ExportBrailleTo(CGuideDlg& guide, const std::string& path, const std::string& spokenName);

}  // namespace tonkura
