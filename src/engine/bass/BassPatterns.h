#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "engine/PatternContext.h"

namespace tonkura {

// The bass patterns by number (BassTable.cpp).
[[nodiscard]] std::span<const PatternEntry> BassPatterns();
// One line on what each pattern plays, by number.
[[nodiscard]] std::span<const std::pair<int, std::string_view>> BassPatternLines();

// Pattern 19's riff could not be fitted to a chord.
inline constexpr uint32_t kBassRiffDoesNotFit = 0xff0101cf;

// The knobs of the patterns whose settings a file may tune.
[[nodiscard]] std::span<const KnobDeclaration> Bass1Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass2Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass5Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass12Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass13Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass14Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass15Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass16Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass17Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass20Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Bass24Knobs();

void PlayBass1(PatternContext& context);   // pulses on the bass note, odd pulses doubled an octave up
void PlayBass2(PatternContext& context);   // pedal on the first chord's bass note
void PlayBass3(PatternContext& context);   // bass note and fifth alternating
void PlayBass4(PatternContext& context);   // beat and half-measure figures over the weights
void PlayBass5(PatternContext& context);   // fast pulses with the octave
void PlayBass6(PatternContext& context);   // four-note arpeggio figures a beat
void PlayBass7(PatternContext& context);   // a melodic line through the chord tones
void PlayBass8(PatternContext& context);   // a walking line, one note a beat, scooped
void PlayBass9(PatternContext& context);   // sixteenth and eighth figures drawn per step
void PlayBass10(PatternContext& context);  // figures on eighth steps with scoops
void PlayBass11(PatternContext& context);  // boogie, two-beat or octave eighths
void PlayBass12(PatternContext& context);  // bass, third, fifth and a pickup a measure
void PlayBass13(PatternContext& context);  // long bass note with a short repeat
void PlayBass14(PatternContext& context);  // syncopated root, bass, fifth and extension
void PlayBass15(PatternContext& context);  // two notes a beat, fifth on even beats
void PlayBass16(PatternContext& context);  // root-fifth figure with octave jumps
void PlayBass17(PatternContext& context);  // sixteenth arpeggio of bass, third and fifth
void PlayBass18(PatternContext& context);  // short repeated bass notes
void PlayBass19(PatternContext& context);  // a one-measure riff from a table, fitted to the chord
void PlayBass20(PatternContext& context);  // the style's own bass grid
void PlayBass21(PatternContext& context);  // two-note ostinato on A and G
void PlayBass22(PatternContext& context);  // syncopated riff drawn over the weights
void PlayBass23(PatternContext& context);  // eighths alternating bass, fifth and octave
void PlayBass24(PatternContext& context);  // walking quarters with approach notes
void PlayBass25(PatternContext& context);  // two-beat and waltz bass, root and fifth

// The chord's tones in the bass register (two octaves down); 0 when the chord lacks one.
[[nodiscard]] inline int BassRoot(const ChordSpan& span) { return span.root == 0 ? 0 : span.root - 24; }
[[nodiscard]] inline int BassThird(const ChordSpan& span) { return span.third == 0 ? 0 : span.third - 24; }
[[nodiscard]] inline int BassFifth(const ChordSpan& span) { return span.fifth == 0 ? 0 : span.fifth - 24; }
[[nodiscard]] inline int BassExtension(const ChordSpan& span) {
    return span.extension == 0 ? 0 : span.extension - 24;
}
// A tone, or the bass note when the chord lacks it.
[[nodiscard]] inline int OrBass(int tone, const ChordSpan& span) { return tone == 0 ? span.bass : tone; }
[[nodiscard]] inline int Octave(int note) { return note == 0 ? 0 : note + 12; }

// Writes a note at an absolute tick, cut so that it ends `gap` ticks before `end` (the
// chord's end); nothing when no room is left.
inline void BassNoteBefore(PatternContext& context, int64_t tick, int note, int velocity, int duration, int64_t end,
                           int gap = 3) {
    const int64_t room = end - tick - gap;
    if (room <= 0 || note <= 0) return;
    context.out.NoteAt(tick, note, velocity, static_cast<int32_t>(std::min<int64_t>(duration, room)));
}

}  // namespace tonkura
