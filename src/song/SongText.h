#pragma once

#include <string_view>

#include "common/Status.h"
#include "song/CSongData.h"

namespace tonkura {

// A song written as text, one line a measure, from which the song library is made:
//
//   title さくらさくら          key Am      beats 4      tempo 80      famous 100
//   lyrics さくら さくら          (lines of the lyrics text, joined with line breaks)
//   m Am - Dm E7 | A4/2=さ A4/2=く B4/4=ら
//
// A measure line gives one chord for the measure, two (4/4: half a measure each) or one
// a beat ("-" repeats the one before), then its notes: a pitch (C4 is middle C, sharps
// "#", flats "b"), "r" for a rest or "~" for the note before held on (a tie), "/" and the
// length in eighths (one of the note lengths of the song: 0.5, 1, 1.5, 2, 3, 3.5, 4, 5, 6,
// 7, 8), and "=" with the syllable sung on it. The notes must fill the measure. "#" starts a comment line.
[[nodiscard]] Result<CSongData> ParseSongText(std::string_view text);

}  // namespace tonkura
