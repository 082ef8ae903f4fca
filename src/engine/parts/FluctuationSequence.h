#pragma once

#include <array>
#include <cstdint>

#include "common/Random.h"

namespace tonkura {

// A 1/f ("pink") sequence of 500 values in -10..10: x(t) = sum over k of
// cos(2 pi k t / 500 - phase k) / sqrt(k) with random phases, rounded; a value outside
// -10..10 is kOutside. Drawing the phases is cheap; each value is computed when first
// asked for, from tables of cosines computed once per process.
class CFluctuationSequence {
public:
    static constexpr int kLength = 500;
    static constexpr int kOutside = -20;

    // New phases: 500 draws of 0..10000, each a ten-thousandth of a turn.
    void Restart(CRandom& random);
    // The value at index 0..499 (index i is t = i + 1); kOutside before the first Restart.
    [[nodiscard]] int Value(int index);

private:
    std::array<double, kLength> cosPhase_{};  // cos(phase k) / sqrt(k), k = 1..500 at k - 1
    std::array<double, kLength> sinPhase_{};
    std::array<int8_t, kLength> values_{};
    std::array<bool, kLength> known_{};
    bool started_ = false;
};

}  // namespace tonkura
