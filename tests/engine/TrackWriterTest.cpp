/*
 * Checks that two ways of writing a note-list track give the same bytes, over forty random tracks.
 * RandomTrack builds each track from its seed, and the trace names the seed when a comparison
 * fails. One path writes the note list directly with AppendNoteTrackChunk; the other turns a copy
 * into events, reorders it and serializes it.
 */
#include <gtest/gtest.h>

#include "common/Random.h"
#include "engine/TrackWriter.h"
#include "midi/TrackEdits.h"

namespace tonkura {
namespace {

// Random note-list tracks: overlapping notes, repeated pitches, controllers and bends,
// silent notes, and an end-of-track that may come before the last note ends.
CMidiTrack RandomTrack(uint32_t seed) {
    CRandom random(seed);
    CMidiTrack track;
    track.SetForm(TrackForm::Notes);
    AppendBankMsbProgram(track, 3, 0, 24);
    AppendControl(track, 3, 7, 100);
    for (int i = 0; i < 300; ++i) {
        // A delta of 0 puts the event on the same tick as the one before it, where the order of
        // the written bytes matters.
        const int delta = random.Between(0, 3) == 0 ? 0 : random.Between(1, 60);
        switch (random.Between(0, 9)) {
            case 0: {
                CMidiEvent bend(delta);
                bend.kind = EventKind::PitchBend;
                bend.channel = 3;
                bend.value = random.Between(0, 127);
                track.Append(std::move(bend));
                break;
            }
            case 1: {
                CMidiEvent control(delta);
                control.SetControl(3, 64, random.Between(0, 127));
                track.Append(std::move(control));
                break;
            }
            default:
                // The narrow band of pitches and lengths beyond the next deltas make a pitch start
                // again while it still sounds.
                AppendNote(track, 3, delta, random.Between(40, 50), random.Between(0, 4) == 0 ? 0 : random.Between(1, 127),
                           random.Between(0, 3) == 0 ? random.Between(0, 5) : random.Between(1, 200));
        }
    }
    CMidiEvent end(random.Between(0, 100));
    end.kind = EventKind::Meta;
    end.subKind = kMetaEndOfTrack;
    track.Append(std::move(end));
    return track;
}

TEST(TrackWriterTest, WritesTheBytesOfTheEventListForm) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const CMidiTrack track = RandomTrack(seed);
        std::vector<uint8_t> lean;
        AppendNoteTrackChunk(track, lean);
        // The conversion works in place, so it gets a copy.
        CMidiTrack events = track;
        events.ToEvents();
        events.SysExFirst();
        std::vector<uint8_t> library;
        ASSERT_TRUE(static_cast<bool>(events.SerializeTo(library)));
        ASSERT_EQ(lean, library);
    }
}

}  // namespace
}  // namespace tonkura
