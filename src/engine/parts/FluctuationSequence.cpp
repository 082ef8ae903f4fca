#include "engine/parts/FluctuationSequence.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tonkura {
namespace {

constexpr int kPhaseSteps = 10000;
constexpr size_t kTerms = static_cast<size_t>(CFluctuationSequence::kLength);

// The cosines the sequence is made of, computed once a process. The phases are whole
// ten-thousandths of a turn and every angle 2 pi k t / 500 a whole 500th, so two tables
// serve every sequence.
struct Cosines {
    std::vector<double> turn;           // cos(2 pi m / 10000), m = 0..9999
    std::array<double, kTerms> step{};  // cos(2 pi m / 500), m = 0..499
    std::array<double, kTerms> stepSin{};
    std::array<double, kTerms> inverseRoot{};  // 1 / sqrt(k), k = 1..500 at k - 1
};

const Cosines& Tables() {
    static const Cosines tables = [] {
        Cosines c;
        c.turn.resize(kPhaseSteps);
        for (int m = 0; m < kPhaseSteps; ++m) {
            c.turn[static_cast<size_t>(m)] = std::cos(2.0 * std::numbers::pi * m / kPhaseSteps);
        }
        for (size_t m = 0; m < kTerms; ++m) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(m) / static_cast<double>(kTerms);
            c.step[m] = std::cos(angle);
            c.stepSin[m] = std::sin(angle);
            c.inverseRoot[m] = 1.0 / std::sqrt(static_cast<double>(m + 1));
        }
        return c;
    }();
    return tables;
}

}  // namespace

void CFluctuationSequence::Restart(CRandom& random) {
    const Cosines& c = Tables();
    for (size_t k = 0; k < kTerms; ++k) {
        // Draws of 10000 and 0 are the same angle; sin(x) = cos(x - a quarter turn).
        const int phase = random.Between(0, kPhaseSteps) % kPhaseSteps;
        const int quarterBack = (phase + kPhaseSteps - kPhaseSteps / 4) % kPhaseSteps;
        cosPhase_[k] = c.turn[static_cast<size_t>(phase)] * c.inverseRoot[k];
        sinPhase_[k] = c.turn[static_cast<size_t>(quarterBack)] * c.inverseRoot[k];
    }
    known_.fill(false);
    started_ = true;
}

int CFluctuationSequence::Value(int index) {
    if (!started_ || index < 0 || index >= kLength) return kOutside;
    const size_t at = static_cast<size_t>(index);
    if (known_[at]) return values_[at];
    const Cosines& c = Tables();
    const size_t t = at + 1;
    // cos(a - phase) = cos a cos phase + sin a sin phase, with a = 2 pi k t / 500.
    double sum = 0.0;
    size_t turn = 0;  // k t mod 500
    for (size_t k = 0; k < kTerms; ++k) {
        turn += t;
        if (turn >= kTerms) turn -= kTerms;
        sum += c.step[turn] * cosPhase_[k] + c.stepSin[turn] * sinPhase_[k];
    }
    const long rounded = std::lround(sum);
    const int value = rounded < -10 || rounded > 10 ? kOutside : static_cast<int>(rounded);
    values_[at] = static_cast<int8_t>(value);
    known_[at] = true;
    return value;
}

}  // namespace tonkura
