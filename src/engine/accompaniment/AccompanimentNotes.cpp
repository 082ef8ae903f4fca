/*
 * Holds one-line descriptions of accompaniment patterns, keyed by pattern number. It refers to no
 * player functions: those are in the table of AccompanimentTable.cpp, and only the number links
 * the two, so a pattern renumbered or given new behaviour there needs its line changed here by
 * hand.
 */
#include "engine/PatternNotes.h"

namespace tonkura {
namespace {

// Each number here also has a player in AccompanimentTable.cpp, but not the reverse: the numbers
// entered there with knobs, such as 4, 9 and 47, have no line here. Numbers that share a player
// still get a line each: 40, 41 and 46 run PlayAccompaniment40, and 54 runs the player of 11. The
// lines are in rising order of number.
constexpr PatternNote kNotes[] = {
    {2, "two voices, fifth and third above the low root, on half beats or beats; as 1 when sparse"},
    {3, "broken chord on eighths or triplet eighths"},
    {5, "sixteenth chord chops, or a shuffle comp with triplet feel"},
    {6, "root and fifth on 32nd notes swelling through the beat, or climbing octaves"},
    {7, "random chord tones in two octaves on sixteenths"},
    {11, "single tones chosen by their fit to the chord, with rests"},
    {12, "block chords of fifth, third and high root; rolls or a tremolo by density"},
    {15, "root and fifth low with a two-note pickup"},
    {17, "chord tones on a loose grid, or triplet fifth-third-root"},
    {18, "silent: rests only"},
    {19, "a beat-long sub-figure drawn per chord"},
    {22, "three-voice chords on the eighths with short repeats"},
    {23, "chords as many as the melody's notes, or triplet chords over the root"},
    {24, "the melody's shadow moved to chord tones an octave down"},
    {25, "arpeggios: sixteenth runs, a harp roll or slow quarters"},
    {26, "a quick upward run into the high root, held"},
    {29, "low third and root on eighths with a pickup on the next root"},
    {30, "a drawn 64-step sixteenth rhythm on chord tones"},
    {32, "half-measure figures of bass and chord tones on eighths or triplets"},
    {33, "heavy low chords on half measures with off-beat thirds"},
    {34, "a one-measure riff with the sustain pedal"},
    {38, "high root stabs on the off-beats with neighbour graces"},
    {39, "a wandering line of one fitting note a beat"},
    {40, "the style's figure, newly drawn"},
    {41, "the style's stored figure"},
    {42, "low half-measure chords with a root pickup"},
    {44, "drawn eighth-note figures a measure long"},
    {45, "root-fifth-third-fifth sixteenths with drawn accents"},
    {46, "the style's figure, newly drawn"},
    {49, "a climb through the best-fitting tones on eighths"},
    {50, "the fifth on every off-beat"},
    {51, "drawn chord tones on every eighth"},
    {52, "low extension answered by the fifth after a drawn gap"},
    {53, "a faint high extension held through each chord"},
    {54, "as 11"},
    {56, "syncopated 16-step figure with drawn tones"},
    {57, "16-step accent stabs at full strength"},
    {60, "stride of low root and fifth with chords between"},
    {61, "voiced chords from a table held one or two quarters"},
    {62, "jazz comping: shells of third and seventh on a Charleston figure and its answer"},
    {63, "the after-beat chord: on two and three in three-four, on two and four in four-four"},
};

}  // namespace

// The span views the static table, so it copies nothing and does not go stale while the program
// runs.
std::span<const PatternNote> AccompanimentNotes() { return kNotes; }

}  // namespace tonkura
