#pragma once

#include <span>

#include "engine/PatternContext.h"

namespace tonkura {

// The accompaniment patterns played in code, by number (AccompanimentTable.cpp); the
// written stroke figures are pattern files (data/patterns), played by FileAccompaniment.h.
[[nodiscard]] std::span<const PatternEntry> AccompanimentPatterns();

// One function a pattern, each in its own file (PatternNN.cpp) with a note on what it
// plays; a few numbers share one. The one-line listing is in AccompanimentNotes.cpp.
void PlayAccompaniment2(PatternContext& context);
void PlayAccompaniment3(PatternContext& context);
// The knobs of the patterns whose settings a file may tune.
[[nodiscard]] std::span<const KnobDeclaration> Accompaniment4Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Accompaniment9Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Accompaniment10Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Accompaniment13Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Accompaniment16Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Accompaniment21Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Accompaniment47Knobs();

void PlayAccompaniment4(PatternContext& context);
void PlayAccompaniment5(PatternContext& context);
void PlayAccompaniment6(PatternContext& context);
void PlayAccompaniment7(PatternContext& context);
void PlayAccompaniment9(PatternContext& context);
void PlayAccompaniment10(PatternContext& context);
void PlayAccompaniment11(PatternContext& context);
void PlayAccompaniment12(PatternContext& context);
void PlayAccompaniment13(PatternContext& context);
void PlayAccompaniment15(PatternContext& context);
void PlayAccompaniment16(PatternContext& context);
void PlayAccompaniment17(PatternContext& context);
void PlayAccompaniment18(PatternContext& context);
void PlayAccompaniment19(PatternContext& context);
void PlayAccompaniment21(PatternContext& context);
void PlayAccompaniment22(PatternContext& context);
void PlayAccompaniment23(PatternContext& context);
void PlayAccompaniment24(PatternContext& context);
void PlayAccompaniment25(PatternContext& context);
void PlayAccompaniment26(PatternContext& context);
void PlayAccompaniment29(PatternContext& context);
void PlayAccompaniment30(PatternContext& context);
void PlayAccompaniment32(PatternContext& context);
void PlayAccompaniment33(PatternContext& context);
void PlayAccompaniment34(PatternContext& context);
void PlayAccompaniment38(PatternContext& context);
void PlayAccompaniment39(PatternContext& context);
void PlayAccompaniment40(PatternContext& context);
void PlayAccompaniment42(PatternContext& context);
void PlayAccompaniment44(PatternContext& context);
void PlayAccompaniment45(PatternContext& context);
void PlayAccompaniment47(PatternContext& context);
void PlayAccompaniment49(PatternContext& context);
void PlayAccompaniment50(PatternContext& context);
void PlayAccompaniment51(PatternContext& context);
void PlayAccompaniment52(PatternContext& context);
void PlayAccompaniment53(PatternContext& context);
void PlayAccompaniment56(PatternContext& context);
void PlayAccompaniment57(PatternContext& context);
void PlayAccompaniment60(PatternContext& context);
void PlayAccompaniment61(PatternContext& context);
void PlayAccompaniment62(PatternContext& context);
void PlayAccompaniment63(PatternContext& context);

}  // namespace tonkura
