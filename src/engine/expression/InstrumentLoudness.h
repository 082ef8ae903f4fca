#pragma once

#include <cstddef>

namespace tonkura {

// How loud a sound is at one velocity and volume, in dB against the grand piano's strike,
// as measured through the General MIDI soundfonts the program is played with: the strike
// is a note's first quarter second, the hold its level half a second to a second in and
// the late hold from 1.5 to 2 seconds, while the key is still down (a struck or plucked
// tone fades through them, a bowed one does not).
struct Loudness {
    double strikeDb = 0.0;
    double holdDb = 0.0;
    double lateDb = 0.0;
};

// The soundfonts measured (FluidR3 and TimGM6mb, Debian's two): they disagree by up to
// 15 dB on a program, so a file is balanced for each of them.
inline constexpr size_t kLoudnessSoundfonts = 2;

// The strike's span, over which a note sounds at its strike level.
inline constexpr double kStrikeSeconds = 0.25;

// Where a program plays: the middle of its range (as the band plays it) or where a melody
// sings (a plucked or struck tone fades much sooner high than in the middle).
enum class SoundRegister { Middle, Melody };

// A General MIDI program (0..127); a program out of range sounds as the piano.
[[nodiscard]] Loudness ProgramLoudness(int program, size_t soundfont, SoundRegister where = SoundRegister::Middle);
// A note of the standard drum kit; a note the kits do not have sounds as a snare.
[[nodiscard]] double DrumNoteLoudness(int note, size_t soundfont);
// The piano's strike at velocity 100 and volume 100 through the embedded synth, in dB of
// full scale: where the model's levels sit in the mix.
[[nodiscard]] double PianoStrikeDbfs(size_t soundfont);

}  // namespace tonkura
