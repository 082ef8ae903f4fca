#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "midi/CMidiTrack.h"

namespace tonkura {

// Makers and edits over tracks, for the arrangement engine and the MIDI import. Texts are
// UTF-8 and are stored in the events as Shift-JIS, as files hold them. Each edit keeps
// every other event's time unless it says otherwise; a track in the wrong form is reported
// and left as it was.

// Makers that append at the end of the track (delta 0 unless given).
void AppendNote(CMidiTrack& track, int32_t channel, int32_t delta, int32_t note, int32_t velocity, int32_t duration);
void AppendProgram(CMidiTrack& track, int32_t channel, int32_t program);
void AppendControl(CMidiTrack& track, int32_t channel, int32_t controller, int32_t value);
void AppendBankProgram(CMidiTrack& track, int32_t channel, int32_t msb, int32_t lsb, int32_t program);
void AppendBankMsbProgram(CMidiTrack& track, int32_t channel, int32_t msb, int32_t program);
// A payload of 128 bytes or more reports MDTK 0x0D000028; the event is still added.
void AppendMeta(CMidiTrack& track, int32_t delta, uint32_t type, std::span<const uint8_t> payload);
void AppendMarker(CMidiTrack& track, int32_t delta, std::string_view text);
void AppendXgOn(CMidiTrack& track);
void AppendGsReset(CMidiTrack& track);
void AppendGmOn(CMidiTrack& track);
// Time signature numerator / 2^exponent, with 18 MIDI clocks a click and 8 thirty-seconds a quarter.
void AppendTimeSignature(CMidiTrack& track, int32_t numerator, int32_t exponent);
void AppendTempo(CMidiTrack& track, int32_t microsecondsPerQuarter);
// Key 0..11 is the tonic's pitch class; minor is 0 or 1.
void AppendKeySignature(CMidiTrack& track, int32_t delta, int32_t key, int32_t minor);
// Display texts; more than 32 bytes reports MDTK 0x0D000028 (the text is still used).
void AppendXgText(CMidiTrack& track, int32_t delta, std::string_view text);
void AppendGsText(CMidiTrack& track, int32_t delta, std::string_view text);

// Makers that insert.
void InsertMasterVolume(CMidiTrack& track, int32_t value, int32_t index);
void InsertMetaText(CMidiTrack& track, uint32_t type, std::string_view text);

// Edits.
void Transpose(CMidiTrack& track, int32_t channel, int32_t semitones);  // channel -1: all
void ShiftVelocity(CMidiTrack& track, int32_t amount);
void RemapChannel(CMidiTrack& track, int32_t from, int32_t to);
void Quantize(CMidiTrack& track, int32_t d1, int32_t d2, int32_t division, int64_t start, int64_t end);
bool FixOverlaps(CMidiTrack& track, bool insertOffs);
void Swing(CMidiTrack& track, int32_t window);
void TopNotesOnly(CMidiTrack& track, int32_t channel);  // channel 255: all
void Legato(CMidiTrack& track, int32_t maximum);
[[nodiscard]] int32_t BendRange(const CMidiTrack& track);
void ClearBendRangeData(CMidiTrack& track);
void InsertBendRange(CMidiTrack& track, int32_t semitones);
void ThinBends(CMidiTrack& track);
void BendsToNotes(CMidiTrack& track, int32_t range);
void DelayedModulation(CMidiTrack& track, int32_t delay);
void ExpressionSwell(CMidiTrack& track, int32_t length, int32_t steps);
void Glides(CMidiTrack& track, int32_t length, int32_t steps, int32_t range);

// v reduced n times by a tenth (integer); v itself when that falls below half of v.
[[nodiscard]] int32_t Decay(int32_t velocity, int32_t times);

}  // namespace tonkura
