/*
 * Pins the exact draws of the generator, since a seed must give the same sequence again.
 */
#include <gtest/gtest.h>

#include "common/Random.h"

namespace tonkura {
namespace {

TEST(RandomTest, FollowsTheFixedAlgorithm) {
    // x = x * 214013 + 2531011 from seed 1: the first draws are 41, 18467, 6334.
    CRandom random(1);
    // 1 * 214013 + 2531011 is 2745024, and its bits from 16 up give 41.
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Next(), 18467);
    EXPECT_EQ(random.Next(), 6334);
}

TEST(RandomTest, BetweenTakesBoundsInEitherOrderAndEqualBoundsDrawNothing) {
    CRandom random(7);
    // A twin with the same seed shows whether a draw was spent.
    CRandom untouched(7);
    EXPECT_EQ(random.Between(5, 5), 5);
    EXPECT_EQ(random.Next(), untouched.Next());  // no draw was spent on (5, 5)
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Between(7, 3);
        ASSERT_GE(value, 3);
        ASSERT_LE(value, 7);
    }
}

TEST(RandomTest, OneSeedGivesTheSameDrawsAndReseedingStartsAgain) {
    CRandom random(SeedFromClock());
    CRandom fixed(1234);
    const int first = fixed.Between(0, 1000);
    const int second = fixed.Between(0, 1000);
    // Reseeding wipes out the clock's seed.
    random.Seed(1234);
    EXPECT_EQ(random.Between(0, 1000), first);
    EXPECT_EQ(random.Between(0, 1000), second);
}

}  // namespace
}  // namespace tonkura
