#include "engine/InstrumentRanges.h"

#include <array>
#include <cstddef>

namespace tonkura {
namespace {

// One row a program, in General MIDI order.
constexpr std::array<NoteRange, 128> kRanges{{
    // pianos
    {21, 108}, {21, 108}, {21, 108}, {28, 96}, {28, 103}, {28, 103}, {41, 89}, {36, 96},
    // chromatic percussion: celesta, glockenspiel, music box, vibraphone, marimba, xylophone, tubular bells, dulcimer
    {60, 108}, {79, 108}, {60, 96}, {53, 89}, {45, 96}, {65, 108}, {60, 77}, {48, 84},
    // organs: drawbar, percussive, rock, church, reed, accordion, harmonica, tango accordion
    {36, 96}, {36, 96}, {36, 96}, {24, 96}, {41, 89}, {41, 89}, {60, 84}, {41, 89},
    // guitars: nylon, steel, jazz, clean, muted, overdriven, distortion, harmonics
    {40, 83}, {40, 83}, {40, 86}, {40, 86}, {40, 76}, {40, 88}, {40, 88}, {52, 88},
    // basses: acoustic, finger, pick, fretless, slap 1, slap 2, synth 1, synth 2
    {28, 55}, {28, 60}, {28, 60}, {28, 60}, {28, 60}, {28, 60}, {24, 60}, {24, 60},
    // strings: violin, viola, cello, contrabass, tremolo, pizzicato, harp, timpani
    {55, 96}, {48, 84}, {36, 76}, {28, 55}, {36, 91}, {36, 84}, {24, 103}, {40, 55},
    // ensembles: strings 1, strings 2, synth strings 1, synth strings 2, choir aahs, voice oohs, synth voice, orchestra hit
    {28, 96}, {28, 96}, {36, 96}, {36, 96}, {48, 79}, {48, 79}, {48, 84}, {48, 72},
    // brass: trumpet, trombone, tuba, muted trumpet, french horn, brass section, synth brass 1, synth brass 2
    {54, 82}, {40, 72}, {28, 58}, {54, 82}, {41, 77}, {40, 82}, {36, 84}, {36, 84},
    // reeds: soprano, alto, tenor, baritone sax, oboe, english horn, bassoon, clarinet
    {56, 87}, {49, 80}, {44, 75}, {36, 68}, {58, 91}, {52, 81}, {34, 72}, {50, 91},
    // pipes: piccolo, flute, recorder, pan flute, blown bottle, shakuhachi, whistle, ocarina
    {74, 108}, {60, 96}, {60, 91}, {60, 91}, {60, 84}, {55, 84}, {72, 96}, {60, 84},
    // synth leads
    {36, 96}, {36, 96}, {48, 96}, {48, 96}, {48, 96}, {48, 96}, {48, 96}, {28, 84},
    // synth pads
    {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96},
    // synth effects
    {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96},
    // ethnic: sitar, banjo, shamisen, koto, kalimba, bagpipe, fiddle, shanai
    {48, 84}, {48, 84}, {50, 86}, {48, 91}, {48, 84}, {58, 84}, {55, 96}, {60, 88},
    // percussive: tinkle bell, agogo, steel drums, woodblock, taiko, melodic tom, synth drum, reverse cymbal
    {72, 96}, {60, 84}, {52, 84}, {48, 84}, {36, 72}, {36, 72}, {36, 72}, {36, 96},
    // sound effects
    {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96}, {36, 96},
}};

}  // namespace

NoteRange RangeOfProgram(int program) {
    if (program < 0 || program >= static_cast<int>(kRanges.size())) return {0, 127};
    return kRanges[static_cast<size_t>(program)];
}

int FoldIntoRange(int note, NoteRange range) {
    while (note < range.lowest && note + 12 <= 127) note += 12;
    while (note > range.highest && note - 12 >= 0) note -= 12;
    return note;
}

bool IsUnpitchedProgram(int program) {
    // Agogo, woodblock, taiko, synth drum, reverse cymbal and the sound effects; steel
    // drums, melodic toms and the bells keep pitches.
    return program == 113 || program == 115 || program == 116 || program == 118 || program == 119 || program >= 120;
}

}  // namespace tonkura
