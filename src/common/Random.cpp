#include "common/Random.h"

#include <ctime>
#include <mutex>

namespace tonkura {

int CRandom::Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

int CRandom::Between(int a, int b) {
    if (a == b) return a;
    const long long low = a < b ? a : b;
    const long long high = a < b ? b : a;
    return static_cast<int>(low + Next() % (high - low + 1));
}

namespace {
struct ProcessRandom {
    std::mutex mutex;
    CRandom generator;
    uint32_t seed = 1;
};
ProcessRandom& Process() {
    static ProcessRandom process;
    return process;
}
}  // namespace

uint32_t SeedRandom() {
    const auto seed = static_cast<uint32_t>(std::time(nullptr));
    SeedRandom(seed);
    return seed;
}

void SeedRandom(uint32_t seed) {
    ProcessRandom& process = Process();
    std::lock_guard lock(process.mutex);
    process.seed = seed;
    process.generator.Seed(seed);
}

uint32_t RandomSeed() {
    ProcessRandom& process = Process();
    std::lock_guard lock(process.mutex);
    return process.seed;
}

int RandomBetween(int a, int b) {
    ProcessRandom& process = Process();
    std::lock_guard lock(process.mutex);
    return process.generator.Between(a, b);
}

}  // namespace tonkura
