#pragma once

#include <cstdint>
#include <string_view>

#include "common/Report.h"
#include "midi/WarningsShown.h"

namespace tonkura {

// Codes of the MIDI modules. Each tag has its own message table; see the .cpp files
// named after the module.

// "MDEV": events.
enum MidiEventErrorCode : uint32_t {
    kMdevCopyFromNothing = 0,
    kMdevInternal = 0x1D000001,
    kMdevBadValue = 0x1D000002,
    kMdevBadCommand = 0x1D000003,
};

// "MUEV": the bytes kept by an event.
enum MidiEventDataErrorCode : uint32_t {
    kMuevDataTooLarge = 0x06000001,
    kMuevBadDataAccess = 0x06000002,
};

// "MDTK": tracks. Codes 0x0D000002, 0x0D00000B, 0x0D000011 and 0x0D000017 (and the
// reserved warnings) are given once per track when reported with the track's warnings.
enum MidiTrackErrorCode : uint32_t {
    kMdtkInvalidArgument = 0,
    kMdtkInternal = 0x0D000001,
    kMdtkUndefinedEvent = 0x0D000002,
    kMdtkBadChannel = 0x0D000003,
    kMdtkBadTempo = 0x0D000005,
    kMdtkTooMuchData = 0x0D000006,
    kMdtkNotMidiChunk = 0x0D000007,
    kMdtkEventTooLarge = 0x0D00000B,
    kMdtkBadProgram = 0x0D00000C,
    kMdtkSeveralMasterVolumes = 0x0D000011,
    kMdtkBadNoteNumber = 0x0D000017,
    kMdtkBadPerformanceData = 0x0D000019,
    kMdtkAppendFailed = 0x0D00001A,
    kMdtkBadPerformanceData2 = 0x0D00001B,
    kMdtkChannelError = 0x0D000020,
    kMdtkAddError = 0x0D000022,
    kMdtkProcessError = 0x0D000023,
    kMdtkMergeNoTracks = 0x0D000026,
    kMdtkBadTimeSignature = 0x0D000027,
    kMdtkMetaTooLong = 0x0D000028,
};

// "M0DT": format-0 songs.
enum MidiFormat0ErrorCode : uint32_t {
    kM0dtNotFormat0 = 0x04000001,
    kM0dtBadTrackCount = 0x04000003,
    kM0dtNotMidiFile = 0x04000004,
    kM0dtWrongState = 0x04000005,
    kM0dtStopTimedOut = 0x0400000A,
    // A division this system cannot count in (0 or SMPTE frames): the generic message.
    kM0dtBadDivision = 0x0400000C,
};

// "M1DT": format-1 songs.
enum MidiFormat1ErrorCode : uint32_t {
    kM1dtMissingTracks = 0,
    kM1dtTrackCount = 0x03000001,
    kM1dtNotFormat1 = 0x03000002,
    kM1dtWrongState = 0x03000003,
    kM1dtNotMidiFile = 0x03000004,
    kM1dtSeveralMasterVolumes = 0x03000006,
    kM1dtMasterVolumeAdded = 0x03000016,
    kM1dtSeveralBendRanges = 0x03000017,
    kM1dtDataTooLarge = 0x03000019,
    kM1dtBadDivision = 0x03000022,
    // Format 2 (independent sequences) is a MIDI file this system does not play or import.
    kM1dtFormat2 = 0x03000023,
};

// "M1TK": format-1 tracks (the edit operations). 0x03000017 is given once per track when
// reported with the track's warnings.
enum MidiFormat1TrackErrorCode : uint32_t {
    kM1tkBendToNoteError = 0x03000014,
    kM1tkSeveralBendRanges = 0x03000017,
};

// "MDSX": system-exclusive messages.
enum MidiSysExErrorCode : uint32_t {
    kMdsxError = 0x36000001,
};

// "XFDT": karaoke data.
enum KaraokeErrorCode : uint32_t {
    kXfdtNotKaraoke = 0x2F000001,
    kXfdtInternal = 0x2F000002,
};

void ReportEvent(uint32_t code);
void ReportEventData(uint32_t code);
void ReportTrack(uint32_t code);
// The same, giving a once-only warning only the first time for these warnings.
void ReportTrack(uint32_t code, CWarningsShown& shown);
void ReportFormat0(uint32_t code);
void ReportFormat1(uint32_t code);
void ReportFormat1Track(uint32_t code);
void ReportFormat1Track(uint32_t code, CWarningsShown& shown);
void ReportSysEx(uint32_t code);
void ReportKaraoke(uint32_t code);

[[nodiscard]] Report TrackReport(uint32_t code);
[[nodiscard]] Report Format0Report(uint32_t code);
[[nodiscard]] Report Format1Report(uint32_t code);
[[nodiscard]] Report KaraokeReport(uint32_t code);

}  // namespace tonkura
