/*
 * Checks that arranging keeps no state that leaks between threads: two jobs are arranged one after
 * the other, then at the same time, and the bytes must match.
 */
#include <gtest/gtest.h>

#include <thread>

#include "EngineTestSupport.h"

namespace tonkura::test {
namespace {

TEST(EngineThreadTest, TwoArrangementsOnTwoThreadsGiveTheBytesOfOneAlone) {
    const ArrangementJob acoustic = JobFor(MakeSong({.measures = 32}), 0, 1);
    const ArrangementJob techno = JobFor(MakeSong({.measures = 32}), 8, 1);
    CListSink aloneSink;
    const std::vector<uint8_t> acousticAlone = ArrangeBytes(acoustic, 5, aloneSink);
    const std::vector<uint8_t> technoAlone = ArrangeBytes(techno, 6, aloneSink);
    std::vector<uint8_t> acousticThreaded;
    std::vector<uint8_t> technoThreaded;
    // One sink a thread, because Deliver appends to a plain vector without a lock.
    CListSink firstSink;
    CListSink secondSink;
    std::thread first([&] {
        // Uses the same seed as the run alone, since the bytes are compared; each pass overwrites
        // the last, so only the third result is checked.
        for (int i = 0; i < 3; ++i) acousticThreaded = ArrangeBytes(acoustic, 5, firstSink);
    });
    std::thread second([&] {
        for (int i = 0; i < 3; ++i) technoThreaded = ArrangeBytes(techno, 6, secondSink);
    });
    // Both joins come before the comparisons, as the threads write these locals by reference.
    first.join();
    second.join();
    EXPECT_EQ(acousticThreaded, acousticAlone);
    EXPECT_EQ(technoThreaded, technoAlone);
}

}  // namespace
}  // namespace tonkura::test
