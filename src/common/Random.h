#pragma once

#include <cstdint>

namespace tonkura {

// A linear congruential generator with a fixed algorithm, so that one seed gives the
// same draws on every C library: x = x * 214013 + 2531011, draw = (x >> 16) & 0x7FFF.
class CRandom {
public:
    static constexpr int kMaxDraw = 0x7FFF;

    explicit CRandom(uint32_t seed = 1) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    [[nodiscard]] int Next();
    // A uniform integer between the bounds inclusive, in either order; equal bounds
    // return that bound without drawing.
    [[nodiscard]] int Between(int a, int b);

private:
    uint32_t state_;
};

// A seed from the clock in seconds, for a generator of the program (tests use fixed seeds).
// Each job owns its generator; there is no shared one.
[[nodiscard]] uint32_t SeedFromClock();

}  // namespace tonkura
