#pragma once

#include <cstdint>
#include <vector>

#include "midi/CMidiTrack.h"

namespace tonkura {

// Appends an "MTrk" chunk for a track in the note-list form without building the
// event-list form first: the same bytes as converting the track to events and writing
// it (note-offs ahead of everything else at their tick, later notes' offs first, the
// end-of-track last), for tracks that carry no system-exclusive messages.
void AppendNoteTrackChunk(const CMidiTrack& track, std::vector<uint8_t>& out);

}  // namespace tonkura
