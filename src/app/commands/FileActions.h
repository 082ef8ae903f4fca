#pragma once

#include <string>

namespace tonkura {

class CGuideDlg;

// What the choosers and the name entry do when the user presses Enter.

// Makes a song of one channel (0..15) of the MIDI file, with the instruments of the
// current song's style; the current song stays as it was when the file cannot be used.
bool ImportMidiChannel(CGuideDlg& guide, const std::string& path, int channel);
// Writes the current song to the path and makes it the current song file path; a failure
// is spoken and the path stays.
bool SaveSongTo(CGuideDlg& guide, const std::string& path, const std::string& spokenName);
// Arranges the whole song into the MIDI file on a worker thread.
void ExportSongTo(CGuideDlg& guide, const std::string& path);

}  // namespace tonkura
