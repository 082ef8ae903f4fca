#pragma once

#include <cstdint>

#include "common/Report.h"
#include "common/Status.h"

namespace tonkura {

// Codes of the import ("CTKI"): the room message, the reasons a file is refused and what
// an import changed on the way.
enum ImportErrorCode : uint32_t {
    kImportRoomExhausted = 1,
    kImportNotMidi = 2,
    kImportTruncated = 3,
    kImportNoNotes = 4,
    kImportNoTime = 5,
    kImportBadChannel = 6,
    kImportBadDivision = 7,
    kImportTooLarge = 8,
    kImportFormat2 = 9,
    kImportEmptyChannel = 10,
    // A MusicXML score.
    kImportNotMusicXml = 11,
    kImportNoPart = 12,
    kImportUnsupportedMeter = 13,
    kImportTooManyMeasures = 14,
    kImportScoreTooLarge = 15,
    kImportNoScoreInArchive = 16,
    kImportChordsReplaced = 17,
};

// Codes of the harmony analysis ("CDST").
enum HarmonyErrorCode : uint32_t {
    kHarmonyNegativeCarry = 0x31000001,
};

// Codes the melody list shares with the arrangement engine ("ZMQC").
enum MelodyListErrorCode : uint32_t {
    kMelodyListFull = 0xff010134,
    kMelodyBadValue = 0xff0101b7,
    kMelodyBadOctave = 0xff0101b8,
};

[[nodiscard]] Report ImportReport(uint32_t code);
// A score refused: the import's report, handed to the job's sink and returned as the failure.
[[nodiscard]] Status RefuseImport(IReportSink& reports, uint32_t code);
[[nodiscard]] Report HarmonyReport(uint32_t code);
[[nodiscard]] Report MelodyListReport(uint32_t code);

}  // namespace tonkura
