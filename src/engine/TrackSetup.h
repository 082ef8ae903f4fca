#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/Random.h"
#include "midi/CMidiTrack.h"
#include "styles/StyleParams.h"

namespace tonkura {

class CEngineReporter;
struct EngineState;

// A random instrument group: codes 136..144.
struct InstrumentGroup {
    int32_t code;
    std::string_view name;
    std::span<const int32_t> programs;
};
[[nodiscard]] std::span<const InstrumentGroup> InstrumentGroups();

// A group code draws one of its programs; any other code is returned as it is.
[[nodiscard]] int32_t ResolveInstrument(int32_t code, CRandom& random);
// The General MIDI program of a resolved code: variation tones map to their programs;
// -1 for the codes that have none (129, 134, 135 and anything unresolved).
[[nodiscard]] int32_t ProgramOfCode(int32_t code);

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
