/*
 * Produces repeatable draws by stepping a 32-bit state that wraps around.
 */
#include "common/Random.h"

#include <ctime>

namespace tonkura {

int CRandom::Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

int CRandom::Between(int a, int b) {
    if (a == b) return a;
    // Wider than int, so that high - low + 1 cannot overflow.
    const long long low = a < b ? a : b;
    const long long high = a < b ? b : a;
    return static_cast<int>(low + Next() % (high - low + 1));
}

uint32_t SeedFromClock() { return static_cast<uint32_t>(std::time(nullptr)); }

}  // namespace tonkura
