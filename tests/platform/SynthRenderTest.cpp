#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

TEST(SynthRenderTest, ANoteStartsOnTheSynthBlockNearestItsSample) {
    // Tick 192 at 96 a quarter and 120 beats per minute is exactly 1 s.
    const auto rendered = RenderOffline(OneNote(0, 192), kDefaultSoundfont, kRate, 0.5);
    ASSERT_TRUE(rendered);
    const auto& samples = rendered.value().samples;
    const size_t onset = kRate * 2;  // stereo
    ASSERT_GT(samples.size(), onset + kRate);
    // The synth starts voices at its 64-frame block boundaries: the one nearest the onset
    // is at most 32 frames away, and the attack rises within that block.
    const size_t first = FirstSound(samples);
    EXPECT_GE(first, onset - 2 * 32);
    EXPECT_LT(first, onset + 2 * (32 + 64));
    EXPECT_GT(Energy(samples, onset, onset + kRate) / kRate, 1e4);
    // 1.5 s of song and 0.5 s of release.
    EXPECT_EQ(samples.size(), static_cast<size_t>(2.0 * kRate) * 2);
}

// The stream as an audio driver pulls it, in periods of 256 frames on a steady pace.
TEST(SynthRenderTest, TheStreamPlacesMessagesByTheirTimeNotByThePeriod) {
    auto stream = CSynthStream::Create(kDefaultSoundfont, kRate);
    ASSERT_TRUE(stream);
    constexpr int kPeriod = 256;
    std::vector<float> left, right;
    const MidiTime start = MidiTime(std::chrono::hours(1));
    const auto periodTime = std::chrono::nanoseconds(1'000'000'000LL * kPeriod / kRate);
    // Two notes 100 ms and 100 ms + 1,128 frames after the start, both sent long before
    // their periods are rendered. Placed at period starts they would be 1,024 or 1,280
    // frames apart.
    const auto second = std::chrono::nanoseconds(1'000'000'000LL * 1128 / kRate);
    const uint8_t first[] = {0x90, 60, 120};
    const uint8_t later[] = {0x91, 72, 120};
    ASSERT_TRUE(stream->SendShort(first, start + std::chrono::milliseconds(100)));
    ASSERT_TRUE(stream->SendShort(later, start + std::chrono::milliseconds(100) + second));
    for (int period = 0; period < 100; ++period) {
        std::vector<float> l(kPeriod), r(kPeriod);
        float* out[] = {l.data(), r.data()};
        stream->Render(start + period * periodTime, kPeriod, 0, nullptr, 2, out);
        left.insert(left.end(), l.begin(), l.end());
        right.insert(right.end(), r.begin(), r.end());
    }
    const auto firstAbove = [&](size_t from, float level) {
        for (size_t i = from; i < left.size(); ++i) {
            if (std::abs(left[i]) > level) return i;
        }
        return left.size();
    };
    const size_t onset = firstAbove(0, 1e-4f);
    ASSERT_LT(onset, left.size());
    // The second note starts where the sound differs from the first note alone.
    auto alone = CSynthStream::Create(kDefaultSoundfont, kRate);
    ASSERT_TRUE(alone);
    ASSERT_TRUE(alone->SendShort(first, start + std::chrono::milliseconds(100)));
    size_t differs = left.size();
    for (int period = 0; period < 100 && differs == left.size(); ++period) {
        std::vector<float> l(kPeriod), r(kPeriod);
        float* out[] = {l.data(), r.data()};
        alone->Render(start + period * periodTime, kPeriod, 0, nullptr, 2, out);
        for (size_t i = 0; i < l.size(); ++i) {
            const size_t at = static_cast<size_t>(period * kPeriod) + i;
            if (std::abs(l[i] - left[at]) > 1e-4f) {
                differs = at;
                break;
            }
        }
    }
    // 1,128 frames apart, give or take the synth's blocks.
    const double apart = static_cast<double>(differs) - static_cast<double>(onset);
    EXPECT_NEAR(apart, 1128.0, 64.0 + 32.0);
}

// A message sent "at once" (no time) goes after everything sent before it.
TEST(SynthRenderTest, AMessageSentAtOnceDoesNotOvertakeOneSentBefore) {
    auto stream = CSynthStream::Create(kDefaultSoundfont, kRate);
    ASSERT_TRUE(stream);
    constexpr int kPeriod = 256;
    const MidiTime start = MidiTime::clock::now();
    const uint8_t noteOn[] = {0x90, 60, 120};
    const uint8_t soundOff[] = {0xB0, 120, 0};
    ASSERT_TRUE(stream->SendShort(noteOn, start - std::chrono::milliseconds(5)));  // a little late
    ASSERT_TRUE(stream->SendShort(soundOff, MidiTime{}));
    float loudestAtEnd = 0;
    for (int period = 0; period < 60; ++period) {
        std::vector<float> l(kPeriod), r(kPeriod);
        float* out[] = {l.data(), r.data()};
        stream->Render(start + period * std::chrono::nanoseconds(1'000'000'000LL * kPeriod / kRate), kPeriod, 0,
                       nullptr, 2, out);
        if (period >= 40) {
            for (float sample : l) loudestAtEnd = std::max(loudestAtEnd, std::abs(sample));
        }
    }
    EXPECT_LT(loudestAtEnd, 2e-3f);  // the reverb may still ring softly
}

// Samples read on demand: the instruments a song selects are read before its clock starts,
// and the first note of each then reaches the stream in its own period.
TEST(SynthRenderTest, APreparedInstrumentsFirstNoteIsOnTime) {
    auto stream = CSynthStream::Create(kDefaultSoundfont, kRate, SampleLoading::OnDemand);
    ASSERT_TRUE(stream);
    const std::array<uint8_t, 3> selections[] = {{0xB1, 0, 0}, {0xC1, 56, 0}, {0xC9, 25, 0}};
    ASSERT_TRUE(stream->PrepareInstruments(selections, {}));
    constexpr int kPeriod = 64;
    const auto periodTime = std::chrono::nanoseconds(1'000'000'000LL * kPeriod / kRate);
    const MidiTime start = MidiTime::clock::now();
    const uint8_t trumpet[] = {0xC1, 56};
    const uint8_t drums[] = {0xC9, 25};
    const uint8_t note[] = {0x91, 72, 120};
    const uint8_t drum[] = {0x99, 38, 120};
    ASSERT_TRUE(stream->SendShort(trumpet, start));
    ASSERT_TRUE(stream->SendShort(drums, start));
    ASSERT_TRUE(stream->SendShort(note, start + std::chrono::milliseconds(10)));
    ASSERT_TRUE(stream->SendShort(drum, start + std::chrono::milliseconds(20)));
    float loudest = 0;
    for (int period = 0; period < 40; ++period) {
        std::vector<float> l(kPeriod), r(kPeriod);
        float* out[] = {l.data(), r.data()};
        stream->Render(start + period * periodTime, kPeriod, 0, nullptr, 2, out);
        for (float sample : l) loudest = std::max(loudest, std::abs(sample));
    }
    EXPECT_GT(loudest, 1e-3f);
    const CSynthStream::NoteLateness lateness = stream->TakeNoteLateness();
    EXPECT_LT(lateness.firstNote, periodTime);
    EXPECT_LT(lateness.anyNote, periodTime);
    EXPECT_EQ(stream->TakeNoteLateness().anyNote.count(), 0);  // taken: the next call starts afresh
}

TEST(SynthRenderTest, AnOfflineRenderIsTheSameWhateverWasRenderedBefore) {
    // Strings through full chorus and reverb: the effects keep the most state.
    PlaySong song;
    song.AddTempo(0, 500000);
    song.AddShort(0, 0xC0, 48);
    song.AddShort(0, 0xB0, 91, 127);
    song.AddShort(0, 0xB0, 93, 127);
    for (uint32_t i = 0; i < 8; ++i) {
        song.AddShort(i * 48, 0x90, static_cast<uint8_t>(60 + i), 100);
        song.AddShort(i * 48 + 45, 0x80, static_cast<uint8_t>(60 + i), 0);
    }
    auto synth = COfflineSynth::Create(kDefaultSoundfont, 11025);
    ASSERT_TRUE(synth);
    const RenderedAudio first = synth->Render(song, 0.5);
    // Another song, whose length leaves the synth inside one of its blocks.
    (void)synth->Render(OneNote(0, 7), 0.313);
    const RenderedAudio again = synth->Render(song, 0.5);
    ASSERT_GT(Energy(first.samples, 0, first.samples.size()), 0.0);
    EXPECT_TRUE(first.samples == again.samples);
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
    CMidiOutputs fresh;
    NoDeviceNotice notice;
    CMidiOut first(fresh, {}, &notice);
    CMidiOut second(fresh, {}, &notice);
    EXPECT_FALSE(first.HasHandle());
    EXPECT_FALSE(second.HasHandle());
    EXPECT_EQ(reports.Reports().size(), 1u);
}

}  // namespace
}  // namespace tonkura
