#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "song/CSongData.h"

namespace tonkura::test {

// Two measures of 4/4 in C, the lead-sheet writers' shared fixture: a quarter with a
// syllable, a quarter rest, a triplet of sixteenths and an eighth, then a note held over
// the bar line; C, then C/E on beat 3, then Am7.
inline CSongData SmallLeadSheetSong() {
    constexpr int32_t H = CELL_HOLD;
    constexpr int32_t R = CELL_REST;
    constexpr int32_t N = CELL_NOT_TRIPLET;
    CSongData song;
    (void)song.Reset(2, 4, 0);
    const std::vector<std::array<int32_t, 3>> cells = {
        {60, H, N}, {H, H, N}, {R, H, N}, {H, H, N}, {62, 64, 65}, {67, H, N}, {69, H, N}, {H, H, N},
        {H, H, N},  {H, H, N}, {R, H, N}, {H, H, N}, {H, H, N},    {H, H, N},  {H, H, N},  {H, H, N},
    };
    for (size_t e = 0; e < cells.size(); ++e) song.MutableEighth(static_cast<int>(e)).cell = cells[e];
    song.MutableEighth(0).lyric[0] = "さ";
    song.SetBass(2, 4, 4);
    song.SetBass(3, 4, 4);
    for (int beat = 4; beat < 8; ++beat) song.MutableChord(beat).name = "Am7";
    song.attributes().title = "小さな歌";
    song.attributes().tempo = 96;
    return song;
}

}  // namespace tonkura::test
