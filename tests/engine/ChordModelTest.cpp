#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/ChordModel.h"
#include "engine/EngineState.h"

namespace tonkura::test {
namespace {

class ChordModelTest : public ::testing::Test {
protected:
    ChordSpan Span(const char (&code)[5], uint32_t seed = 1) {
        state.random.Seed(seed);
        return MakeChordSpan(state, 384, MakeChordCode(code), {'0', '0'});
    }
    CListSink sink;
    CEngineReporter reporter{sink};
    EngineState state{reporter, 1};
};

TEST_F(ChordModelTest, VoicingsDrawOctavesIntoTheirRange) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
        const ChordSpan cmaj7 = Span("CMPS", seed);
        EXPECT_EQ(cmaj7.root, 60);
        EXPECT_EQ(cmaj7.bass, 36);
        EXPECT_TRUE(cmaj7.third == 64 || cmaj7.third == 76) << cmaj7.third;
        EXPECT_EQ(cmaj7.fifth, 67);
        EXPECT_EQ(cmaj7.extension, 71);
        EXPECT_EQ(Span("bMP9", seed).extension, 72);
    }
    state.style.accompanimentPattern = 47;  // the grid keeps thirds where the chord puts them
    for (uint32_t seed = 1; seed < 20; ++seed) EXPECT_EQ(Span("CMPS", seed).third, 64);
    EXPECT_TRUE(sink.reports.empty());
}

TEST_F(ChordModelTest, UnknownCharactersAreReportedAndNeverHang) {
    const ChordSpan noRoot = Span("XMPS");
    EXPECT_TRUE(sink.Has(0xff010022));
    EXPECT_EQ(noRoot.root + noRoot.third + noRoot.fifth + noRoot.extension + noRoot.bass, 0);
    const ChordSpan badExtension = Span("CMPx");
    EXPECT_TRUE(sink.Has(0xff010025));
    EXPECT_EQ(badExtension.extension, 60);  // interval 0: the root itself
    (void)Span("CxPS");
    EXPECT_TRUE(sink.Has(0xff010023));
    EXPECT_EQ(Span("NoCd").root, 0);
}

TEST_F(ChordModelTest, WeightsFitTheChordIntoTheKey) {
    const Weights cMajor = ScaleWeights(1, 0);
    EXPECT_EQ(CombinedWeights(kNoChord, 1, 0), cMajor);
    // D7 has F#, which C major lacks and F major too: it is weighed against G major.
    const Weights d7 = CombinedWeights(MakeChordCode("DMPs"), 1, 0);
    EXPECT_GE(d7[6], 5);   // F# fits
    EXPECT_EQ(d7[5], 0);   // F, weak in G major and no chord tone, is excluded
    // A minor: F, F#, G and G# are equally allowed.
    const Weights aMinor = ScaleWeights(2, 0);
    EXPECT_EQ(aMinor[5], 5);
    EXPECT_EQ(aMinor[6], 5);
    EXPECT_EQ(aMinor[7], 5);
    EXPECT_EQ(aMinor[8], 5);
    // Rotated to the key: D major's F# is fully in.
    EXPECT_EQ(ScaleWeights(1, 2)[6], 9);
}

TEST_F(ChordModelTest, PitchQueries) {
    const ChordSpan c = Span("CMPo");
    EXPECT_TRUE(IsTriadTone(c, 64 + 24));
    EXPECT_FALSE(IsTriadTone(c, 62));
    EXPECT_EQ(NearestTriadTone(c, 61, 1), 64);
    EXPECT_EQ(NearestTriadTone(c, 61, -1), 60);
    EXPECT_EQ(SnapToTriad(c, 62, 0), 60);  // a tie takes the lower
    EXPECT_EQ(SnapToTriad(c, 62, 1), 64);
    EXPECT_EQ(NearestTriadTone(Span("NoCd"), 61, 1), 0);
    EXPECT_TRUE(IsDominantSeventh(Span("GMPs")));
}

}  // namespace
}  // namespace tonkura::test
