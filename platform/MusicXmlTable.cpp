/*
 * Puts the linked MusicXML reader and writer into one table, built on the first call.
 */
#include "MusicXmlTable.h"

#include "export/MusicXmlExport.h"
#include "import/MusicXmlImport.h"

namespace tonkura {

const MusicXmlFiles& LinkedMusicXmlFiles() {
    static const MusicXmlFiles table{kMusicXmlFilesVersion, ImportMusicXmlFile, WriteMusicXml};
    return table;
}

}  // namespace tonkura
