#pragma once

#include "engine/EngineState.h"
#include "midi/CMidiTrack.h"
#include "song/CSongData.h"

namespace tonkura {

// Reads the song once into the state's chord list, melody line (notes with a lyric),
// solo line (notes without one) and the melody copy; every rest goes to both lines.
// Beats named "Skip" are left out; no note or rest is longer than 384 ticks: a longer note
// becomes its first 384 ticks and rests, and is kept whole in the state's held notes.
void ConvertSongInput(EngineState& state, const CSongData& song);

// Lengthens the rendered notes of the held notes of one line (the melody's, or the solo's)
// to the held note's whole length, one tick short, so a tie never turns into silence.
void SoundHeldNotes(const EngineState& state, CMidiTrack& track, bool solo);

// Groups the chord list into sections of four entries.
void BuildSections(EngineState& state);

// The engine's code of a chord name: "NoCd"-like codes keep a root of 'N'; an empty or
// damaged name gives a code whose root character is 0 (no chord).
[[nodiscard]] ChordCode ConvertChordName(std::string_view name);

}  // namespace tonkura
