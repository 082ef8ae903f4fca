#pragma once

#include <span>

#include "engine/PatternContext.h"

namespace tonkura {

// The accompaniment patterns by number (AccompanimentTable.cpp).
[[nodiscard]] std::span<const PatternEntry> AccompanimentPatterns();

// One function a pattern, each in its own file; a few numbers share one.
void PlayAccompaniment1(PatternContext& context);  // broken chord on eighths through root, third, fifth and top with a passing sixth
void PlayAccompaniment2(PatternContext& context);  // two voices, fifth and third above the low root, on half beats or beats
void PlayAccompaniment3(PatternContext& context);  // broken chord on eighths or triplet eighths
void PlayAccompaniment4(PatternContext& context);  // block chords of third, fifth and top leading from chord to chord, with broken runs
void PlayAccompaniment5(PatternContext& context);  // sixteenth chord chops, or a shuffle comp with triplet feel
void PlayAccompaniment6(PatternContext& context);  // root and fifth on 32nd notes swelling through the beat, or climbing octaves
void PlayAccompaniment7(PatternContext& context);  // random chord tones in two octaves on sixteenths
void PlayAccompaniment8(PatternContext& context);  // accented chord on the first beat with soft fills, by density
void PlayAccompaniment9(PatternContext& context);  // low broken chord on eighths with varied strength
void PlayAccompaniment10(PatternContext& context);  // block chords with the bass, or drawn half-measure sub-figures
void PlayAccompaniment11(PatternContext& context);  // single tones chosen by their fit to the chord, with rests
void PlayAccompaniment12(PatternContext& context);  // block chords of fifth, third and high root; rolls or a tremolo by density
void PlayAccompaniment13(PatternContext& context);  // picked arpeggio: eighths in 4/4, a waltz line in 3/4, triplets
void PlayAccompaniment14(PatternContext& context);  // sustained pad of fifth, extension and third
void PlayAccompaniment15(PatternContext& context);  // root and fifth low with a two-note pickup
void PlayAccompaniment16(PatternContext& context);  // low stride: the root two octaves down, then third and extension
void PlayAccompaniment17(PatternContext& context);  // chord tones on a loose grid, or triplet fifth-third-root
void PlayAccompaniment18(PatternContext& context);  // silent: rests only
void PlayAccompaniment19(PatternContext& context);  // a beat-long sub-figure drawn per chord
void PlayAccompaniment20(PatternContext& context);  // chords on eighths with accented beats, or a triplet line with the ninth
void PlayAccompaniment21(PatternContext& context);  // chords reached by grace notes, or scooped chords
void PlayAccompaniment22(PatternContext& context);  // three-voice chords on the eighths with short repeats
void PlayAccompaniment23(PatternContext& context);  // chords as many as the melody's notes, or triplet chords over the root
void PlayAccompaniment24(PatternContext& context);  // the melody's shadow moved to chord tones an octave down
void PlayAccompaniment25(PatternContext& context);  // arpeggios: sixteenth runs, a harp roll or slow quarters
void PlayAccompaniment26(PatternContext& context);  // a quick upward run into the high root, held
void PlayAccompaniment27(PatternContext& context);  // root and fifth an octave down, held or shuffled
void PlayAccompaniment29(PatternContext& context);  // low third and root on eighths with a pickup on the next root
void PlayAccompaniment30(PatternContext& context);  // a drawn 64-step sixteenth rhythm on chord tones
void PlayAccompaniment31(PatternContext& context);  // octaves of the root on sixteenths or triplets
void PlayAccompaniment32(PatternContext& context);  // half-measure figures of bass and chord tones on eighths or triplets
void PlayAccompaniment33(PatternContext& context);  // heavy low chords on half measures with off-beat thirds
void PlayAccompaniment34(PatternContext& context);  // a one-measure riff with the sustain pedal
void PlayAccompaniment35(PatternContext& context);  // bass note on the beat answered on the off-beat
void PlayAccompaniment36(PatternContext& context);  // low third and fifth held after a late entry
void PlayAccompaniment37(PatternContext& context);  // off-beat chops of high root and fifth
void PlayAccompaniment38(PatternContext& context);  // high root stabs on the off-beats with neighbour graces
void PlayAccompaniment39(PatternContext& context);  // a wandering line of one fitting note a beat
void PlayAccompaniment40(PatternContext& context);  // the style's figure, newly drawn
void PlayAccompaniment42(PatternContext& context);  // low half-measure chords with a root pickup
void PlayAccompaniment43(PatternContext& context);  // rolled low chords on each beat struck again
void PlayAccompaniment44(PatternContext& context);  // drawn eighth-note figures a measure long
void PlayAccompaniment45(PatternContext& context);  // root-fifth-third-fifth sixteenths with drawn accents
void PlayAccompaniment47(PatternContext& context);  // the style's own rhythm grid
void PlayAccompaniment49(PatternContext& context);  // a climb through the best-fitting tones on eighths
void PlayAccompaniment50(PatternContext& context);  // the fifth on every off-beat
void PlayAccompaniment51(PatternContext& context);  // drawn chord tones on every eighth
void PlayAccompaniment52(PatternContext& context);  // low extension answered by the fifth after a drawn gap
void PlayAccompaniment53(PatternContext& context);  // a faint high extension held through each chord
void PlayAccompaniment55(PatternContext& context);  // bright eighth pulse of high fifth and root
void PlayAccompaniment56(PatternContext& context);  // syncopated 16-step figure with drawn tones
void PlayAccompaniment57(PatternContext& context);  // 16-step accent stabs at full strength
void PlayAccompaniment58(PatternContext& context);  // triplets rising from root or third
void PlayAccompaniment59(PatternContext& context);  // a syncopated eighth-note line
void PlayAccompaniment60(PatternContext& context);  // stride of low root and fifth with chords between
void PlayAccompaniment61(PatternContext& context);  // voiced chords from a table held one or two quarters

}  // namespace tonkura
