#include "engine/parts/FluctuationSequence.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tonkura {
namespace {

constexpr int kPhaseSteps = 10000;

// cos(2 pi m / 10000) for m = 0..9999: the phases are whole ten-thousandths of a turn and
// every angle 2 pi k t / 500 is a multiple of 20 of them, so one table serves both.
const std::vector<double>& UnitCircle() {
    static const std::vector<double> table = [] {
        std::vector<double> values(kPhaseSteps);
        for (int m = 0; m < kPhaseSteps; ++m) {
            values[static_cast<size_t>(m)] = std::cos(2.0 * std::numbers::pi * m / kPhaseSteps);
        }
        return values;
    }();
    return table;
}

const std::vector<double>& InverseRoots() {
    static const std::vector<double> table = [] {
        std::vector<double> values(CFluctuationSequence::kLength);
        for (int k = 1; k <= CFluctuationSequence::kLength; ++k) values[static_cast<size_t>(k - 1)] = 1.0 / std::sqrt(k);
        return values;
    }();
    return table;
}

double CosTurn(const std::vector<double>& circle, int m) { return circle[static_cast<size_t>(m % kPhaseSteps)]; }
// sin(x) = cos(x - a quarter turn).
double SinTurn(const std::vector<double>& circle, int m) {
    return circle[static_cast<size_t>((m + kPhaseSteps - kPhaseSteps / 4) % kPhaseSteps)];
}

}  // namespace

void CFluctuationSequence::Restart(CRandom& random) {
    const std::vector<double>& circle = UnitCircle();
    const std::vector<double>& roots = InverseRoots();
    for (size_t k = 0; k < static_cast<size_t>(kLength); ++k) {
        // Draws of 10000 and 0 are the same angle.
        const int phase = random.Between(0, kPhaseSteps);
        cosPhase_[k] = CosTurn(circle, phase) * roots[k];
        sinPhase_[k] = SinTurn(circle, phase) * roots[k];
    }
    known_.fill(false);
    started_ = true;
}

int CFluctuationSequence::Value(int index) {
    if (!started_ || index < 0 || index >= kLength) return kOutside;
    const size_t at = static_cast<size_t>(index);
    if (known_[at]) return values_[at];
    const std::vector<double>& circle = UnitCircle();
    const int t = index + 1;
    // cos(a - phase) = cos a cos phase + sin a sin phase, with a = 2 pi k t / 500.
    double sum = 0.0;
    int turn = 0;  // k t mod 500, in steps of 1/500 turn
    for (size_t k = 0; k < static_cast<size_t>(kLength); ++k) {
        turn += t;
        if (turn >= kLength) turn %= kLength;
        const int m = turn * (kPhaseSteps / kLength);
        sum += CosTurn(circle, m) * cosPhase_[k] + SinTurn(circle, m) * sinPhase_[k];
    }
    const long rounded = std::lround(sum);
    const int value = rounded < -10 || rounded > 10 ? kOutside : static_cast<int>(rounded);
    values_[at] = static_cast<int8_t>(value);
    known_[at] = true;
    return value;
}

}  // namespace tonkura
