#pragma once

namespace tonkura {

class CCommandRegistry;
class CGuideDlg;
class CPlayback;

// Each group of commands registers its handlers; one file per group.
void RegisterGuideCommands(CCommandRegistry& registry, CGuideDlg& guide);       // guides, exit
void RegisterFileCommands(CCommandRegistry& registry, CGuideDlg& guide);        // new song, files
void RegisterNavigationCommands(CCommandRegistry& registry, CGuideDlg& guide);  // the input position
void RegisterEditingCommands(CCommandRegistry& registry, CGuideDlg& guide);     // notes, rests, lengths
void RegisterChordCommands(CCommandRegistry& registry, CGuideDlg& guide);       // roots, qualities, delay
void RegisterMeasureCommands(CCommandRegistry& registry, CGuideDlg& guide);     // insert, delete, ranges
void RegisterSongCommands(CCommandRegistry& registry, CGuideDlg& guide);        // tempo, information, lyrics
void RegisterSpeechCommands(CCommandRegistry& registry, CGuideDlg& guide);      // voice, guide sounds
void RegisterStyleCommands(CCommandRegistry& registry, CGuideDlg& guide);       // categories, instruments
// Without a playback (no arranger or player) the keys say they cannot be used yet.
void RegisterPlaybackCommands(CCommandRegistry& registry, CGuideDlg& guide, CPlayback* playback);

// The answer of commands that are not there yet.
void SpeakNotYet(CGuideDlg& guide);

}  // namespace tonkura
