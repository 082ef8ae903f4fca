#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/Random.h"
#include "engine/InstrumentCodes.h"
#include "midi/CMidiTrack.h"
#include "styles/StyleParams.h"

namespace tonkura {

class CEngineReporter;
struct EngineState;

// Writes the start of a track: bank 0 and program (channel 9: a program only when the
// code is not 0), volume, the effect controllers that differ from 64, and a pitch-bend
// range of 12 semitones; pan too when asked.
void SetUpTrack(CMidiTrack& track, int channel, int32_t code, const std::array<uint8_t, kMixerBytes>& mixer,
                CEngineReporter& reporter, bool withPan);

// Drops the silent placeholders (their time goes to the next event) and ends the track
// on the next multiple of 96 ticks at or after its last sound.
void EndTrack(CMidiTrack& track);

// The first track of the file: master volume, the seed text, GM System On, time and key
// signatures and the tempo, all at time 0, then a marker naming each chord where it starts.
[[nodiscard]] CMidiTrack BuildConductorTrack(const EngineState& state);

// Puts each syllable of the song's lyrics on the melody track as a lyric event, at the
// start of the note it is sung on (the nearest note start, should a pass have moved it).
void AddLyrics(const EngineState& state, CMidiTrack& melody);

// The capacity of the engine's tracks and song: room for the longest song.
inline constexpr int32_t kEngineTrackCapacity = 0x300000;

}  // namespace tonkura
