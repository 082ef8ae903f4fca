// The MusicXML module: the score reader and writer with the XML and zip libraries they use.
#include "BackEndTables.h"

extern "C" __attribute__((visibility("default"))) const tonkura::MusicXmlFiles* tonkura_musicxml_files() {
    return &tonkura::LinkedMusicXmlFiles();
}
