#include <gtest/gtest.h>

#include <cmath>

#include "Backends.h"
#include "fluidsynth/FluidSynthBackend.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

constexpr uint32_t kRate = 44100;

// One note of the program at the tick, a quarter note long, at 120 beats per minute.
PlaySong OneNote(uint8_t program, uint32_t tick) {
    PlaySong song;
    song.AddTempo(0, 500000);
    song.AddShort(0, 0xC0, program);
    song.AddShort(tick, 0x90, 60, 110);
    song.AddShort(tick + 96, 0x80, 60, 0);
    return song;
}

// The synth dithers its 16-bit output, so silence is a sample or two of noise.
constexpr int kDither = 2;

size_t FirstSound(const std::vector<int16_t>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > kDither) return i;
    }
    return samples.size();
}

double Energy(const std::vector<int16_t>& samples, size_t first, size_t end) {
    double sum = 0;
    for (size_t i = first; i < end && i < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return sum;
}

TEST(SynthRenderTest, ANoteStartsAtExactlyItsSample) {
    // Tick 192 at 96 a quarter and 120 beats per minute is exactly 1 s.
    const auto rendered = RenderOffline(OneNote(0, 192), kDefaultSoundfont, kRate, 0.5);
    ASSERT_TRUE(rendered);
    const auto& samples = rendered.value().samples;
    const size_t onset = kRate * 2;  // stereo
    ASSERT_GT(samples.size(), onset + kRate);
    // Nothing before the onset. The synth starts voices at its 64-frame block boundaries,
    // so the attack rises within the block after the onset.
    const size_t first = FirstSound(samples);
    EXPECT_GE(first, onset);
    EXPECT_LT(first, onset + 2 * 128);
    EXPECT_GT(Energy(samples, onset, onset + kRate) / kRate, 1e4);
    // 1.5 s of song and 0.5 s of release.
    EXPECT_EQ(samples.size(), static_cast<size_t>(2.0 * kRate) * 2);
}

TEST(SynthRenderTest, AProgramChangeChangesTheSound) {
    const auto piano = RenderOffline(OneNote(0, 0), kDefaultSoundfont, kRate, 0.2);
    const auto trumpet = RenderOffline(OneNote(56, 0), kDefaultSoundfont, kRate, 0.2);
    ASSERT_TRUE(piano);
    ASSERT_TRUE(trumpet);
    const auto& a = piano.value().samples;
    const auto& b = trumpet.value().samples;
    ASSERT_EQ(a.size(), b.size());
    double difference = 0;
    for (size_t i = 0; i < a.size(); ++i) difference += std::pow(static_cast<double>(a[i]) - b[i], 2);
    EXPECT_GT(difference, 0.1 * std::min(Energy(a, 0, a.size()), Energy(b, 0, b.size())));
}

TEST(SynthRenderTest, AMissingSoundfontIsReportedNotCrashed) {
    test::CRecordingReportSink reports;
    EXPECT_FALSE(RenderOffline(OneNote(0, 0), "/nonexistent/none.sf2"));
    EXPECT_TRUE(reports.Has("MDCT", kMdctOpenFailed));

    CFluidSynthProvider missing("/nonexistent/none.sf2");
    EXPECT_TRUE(missing.OutputNames().empty());
}

TEST(SynthRenderTest, WithoutASoundDeviceTheOutputIsTheNullOneAfterOneReport) {
    CMidiOutputs outputs;
    if (auto real = outputs.Open({})) GTEST_SKIP() << "this machine has a sound device";
    test::CRecordingReportSink reports;
    CMidiOut::ResetRunWideReport();
    CMidiOutputs fresh;
    CMidiOut first(fresh);
    CMidiOut second(fresh);
    EXPECT_FALSE(first.HasHandle());
    EXPECT_FALSE(second.HasHandle());
    EXPECT_EQ(reports.Reports().size(), 1u);
}

}  // namespace
}  // namespace tonkura
