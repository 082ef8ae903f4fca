// Any bytes through the reader into both song objects, written and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "MidiFuzzSupport.h"
#include "midi/CMidiFormat0.h"
#include "midi/CMidiFormat1.h"
#include "midi/MidiErrors.h"

namespace {

using namespace tonkura;

// The count taken before and after a conversion or a reread is what shows whether a note was lost;
// other events do not enter into it.
size_t CountNotes(const CMidiTrack& track) {
    size_t notes = 0;
    for (const CMidiEvent& event : track.Events()) notes += event.Is(EventKind::Note) ? 1 : 0;
    return notes;
}

// A negative delta would place an event before the one it follows, so the track is checked after
// reading and again once the song has been edited.
void RequireSane(const CMidiTrack& track) {
    for (const CMidiEvent& event : track.Events()) fuzz::Require(event.delta >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CQuietReportSink sink;
    const std::span<const uint8_t> bytes(data, size);

    CMidiFormat0 song;
    if (song.ReadFromBytes(bytes)) {
        RequireSane(song.track());
        // Taken before anything edits the song: both later comparisons, after the merge and after
        // the reread, are made against this number.
        const size_t notes = CountNotes(song.track());
        CMidiFormat1 split(song);
        CMidiFormat0 merged;
        split.MergeInto(merged);
        // Going from one track to split tracks and back must keep the number of notes. A smaller
        // or larger count passes only when the sink holds the report of too much data.
        fuzz::Require(CountNotes(merged.track()) == notes || sink.Has("MDTK", kMdtkTooMuchData));
        song.SkipLeadingRests();
        song.ToEvents();
        RequireSane(song.track());
        // A song that will not serialize ends this half without a failure, but bytes that were
        // produced must be readable.
        if (song.Serialize()) {
            CMidiFormat0 again;
            fuzz::Require(static_cast<bool>(again.ReadFromBytes(song.Data())));
            // Every note written comes back as a note, unless a table was full on the way.
            fuzz::Require(CountNotes(again.track()) == notes || sink.Has("MDTK", kMdtkTooMuchData));
        }
    }

    CMidiFormat1 song1;
    if (song1.ReadFromBytes(bytes, true)) {
        song1.CheckAllNotes();
        song1.GmOnFirstInSong();
        song1.ToEvents();
        if (song1.Serialize()) {
            CMidiFormat1 again;
            fuzz::Require(static_cast<bool>(again.ReadFromBytes(song1.Data(), false)));
            // A song without tracks is exempt from keeping its track count through the round trip.
            fuzz::Require(again.trackCount() == song1.trackCount() || song1.trackCount() == 0);
        }
    }
    return 0;
}
