// The program's render of a real multi-instrument file against the synth's own command-line
// renderer: the same instruments and controllers give the same spectrum.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

constexpr const char* kMultiInstrumentFile = "/usr/share/games/openttd/baseset/openmsx/chemistry_lab.mid";
constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// BandLevels turns FFT bins into hertz with this rate, so both renders must be made at it. The
// fluidsynth commands below spell out the same 44100, and they must change together.
constexpr uint32_t kRate = 44100;

// The samples of a 16-bit PCM WAV file, mixed to mono; empty when it is not one.
std::vector<float> ReadMonoWav(const std::vector<uint8_t>& bytes) {
    // WAV numbers are little-endian: the bytes 44 AC read as 0xAC44, which is 44100. Neither
    // helper checks bounds, so the bytes must be known to exist before a call.
    const auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return {};
    }
    uint32_t channels = 0, bits = 0;
    // Chunks are walked, not read at fixed offsets, because others may stand before or between the
    // two that matter. The fmt chunk has to come before data: until it has set channels and bits,
    // a data chunk is skipped like an unknown one.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        // body is at most bytes.size() here, so the subtraction cannot wrap. A chunk that claims
        // more than is left ends the walk with an empty result.
        if (size > bytes.size() - body) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            channels = u16(body + 2);
            bits = u16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && channels > 0 && bits == 16) {
            std::vector<float> mono;
            const size_t frames = size / (2 * channels);
            mono.reserve(frames);
            for (size_t frame = 0; frame < frames; ++frame) {
                float sum = 0;
                for (uint32_t c = 0; c < channels; ++c) {
                    // The cast to int16_t restores the sign: 0xFFFF is -1, not 65535.
                    sum += static_cast<float>(static_cast<int16_t>(u16(body + (frame * channels + c) * 2)));
                }
                mono.push_back(sum / static_cast<float>(channels));
            }
            return mono;
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte body is
        // followed by one spare byte.
        at = body + size + (size & 1);
    }
    return {};
}

// An in-place radix-2 transform without scaling. The size must be a power of two, since each pass
// joins halves of equal length; BandLevels passes 4096.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // j counts in bit-reversed order beside i: for n = 8 it is 4, 2, 6, 1 as i goes from 1 to 4.
    // Swapping only when i < j exchanges a pair once; a second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of length / 2 into one of the full length, which
    // works only on the order made above.
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Half-octave bands from 62.5 Hz to 16 kHz.
constexpr size_t kBands = 16;

// The share of each band in the whole power, in decibels.
std::array<double, kBands> BandLevels(const std::vector<float>& samples) {
    // A frame lasts about 93 ms, so bins are about 10.8 Hz apart and the narrowest band, 62.5 to
    // 88.4 Hz, still gets three of them.
    constexpr size_t kSize = 4096;
    std::array<double, kBands> power{};
    std::vector<std::complex<double>> frame(kSize);
    // Only whole frames count: up to 4095 samples at the end are left out.
    for (size_t start = 0; start + kSize <= samples.size(); start += kSize) {
        for (size_t i = 0; i < kSize; ++i) {
            // The Hann window fades each frame out at its edges, so that a tone cut in mid-cycle
            // does not spill into distant bands.
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kSize);
            frame[i] = samples[start + i] * window;
        }
        Fft(frame);
        // Bin 0 is left out because the logarithm of 0 Hz is not finite, and the upper half only
        // mirrors the lower for real input.
        for (size_t bin = 1; bin < kSize / 2; ++bin) {
            const double hz = static_cast<double>(bin) * kRate / kSize;
            // Two bands to the octave: 440 Hz gives 2 * log2(7.04) = 5.63, so band 5.
            const double band = std::floor(2 * std::log2(hz / 62.5));
            if (band < 0 || band >= kBands) continue;
            power[static_cast<size_t>(band)] += std::norm(frame[bin]);
        }
    }
    double total = 0;
    for (const double p : power) total += p;
    std::array<double, kBands> levels{};
    // Dividing by the total cancels a difference in overall gain between two renders. The floor
    // keeps the logarithm finite for an empty band; complete silence gives 0 dB in every band.
    for (size_t b = 0; b < kBands; ++b) levels[b] = 10 * std::log10(std::max(power[b], 1e-9) / std::max(total, 1e-9));
    return levels;
}

TEST(RenderComparisonTest, APlayedFileSoundsAsTheSynthsOwnRenderOfIt) {
    if (!test::HaveProgram("fluidsynth")) GTEST_SKIP() << "the fluidsynth program is not installed";
    if (!std::filesystem::exists(kMultiInstrumentFile) || !std::filesystem::exists(kSoundfont)) {
        GTEST_SKIP() << "the openttd-openmsx or timgm6mb-soundfont package is not installed";
    }
    test::CTemporaryFolder folder;
    const std::string ours = folder.File("ours.wav");
    const std::string theirs = folder.File("theirs.wav");
    const auto played = test::RunCommand(std::string(TONKURA_BINARY) + " play " + test::ShellQuoted(kMultiInstrumentFile) +
                                         " --soundfont " + kSoundfont + " --wav " + ours + " >/dev/null 2>&1");
    ASSERT_EQ(played.exitCode, 0);
    const auto rendered = test::RunCommand("fluidsynth -ni -r 44100 -F " + theirs + " " + kSoundfont + " " +
                                           test::ShellQuoted(kMultiInstrumentFile) + " >/dev/null 2>&1");
    ASSERT_EQ(rendered.exitCode, 0);
    const std::vector<float> a = ReadMonoWav(folder.Read("ours.wav"));
    const std::vector<float> b = ReadMonoWav(folder.Read("theirs.wav"));
    // Two unreadable files would both give no samples, hence equal levels and a passing test;
    // asking for more than 60 s of frames rules that out.
    ASSERT_GT(a.size(), kRate * 60);
    ASSERT_GT(b.size(), kRate * 60);
    const auto ourLevels = BandLevels(a);
    const auto theirLevels = BandLevels(b);
    double worst = 0;
    for (size_t band = 0; band < kBands; ++band) {
        SCOPED_TRACE(62.5 * std::pow(2.0, static_cast<double>(band) / 2));
        const double difference = std::abs(ourLevels[band] - theirLevels[band]);
        worst = std::max(worst, difference);
        // Bands that hold a real share of the sound agree within a decibel and a half.
        if (theirLevels[band] > -40) {
            EXPECT_LT(difference, 1.5) << ourLevels[band] << " against " << theirLevels[band];
        }
    }
    // The largest difference over all bands, quiet ones included, goes into the test report
    // without being judged.
    RecordProperty("worstBandDifferenceDb", std::to_string(worst));
}

// A format-0 file at 96 ticks a quarter whose first tempo event (100 beats a minute) comes
// after eight quarters of notes: those play at the Standard MIDI File's 120 until then.
std::vector<uint8_t> LateTempoFile() {
    std::vector<uint8_t> events = {0x00, 0xC0, 0x00};
    const auto note = [&](uint8_t key) {
        // The note ends 0x60 = 96 ticks after it starts, one quarter, and the next starts at once,
        // so there are no rests.
        events.insert(events.end(), {0x00, 0x90, key, 0x60, 0x60, 0x80, key, 0x40});
    };
    for (uint8_t i = 0; i < 8; ++i) note(static_cast<uint8_t>(60 + i % 5));
    // 0x0927C0 is 600,000 microseconds a quarter.
    events.insert(events.end(), {0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0});
    for (uint8_t i = 0; i < 8; ++i) note(static_cast<uint8_t>(67 - i % 5));
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    // Only the last byte of the track length is filled in, so the events must stay under 256
    // bytes; they are 3 + 64 + 7 + 64 + 4 = 142.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                                 static_cast<uint8_t>(events.size())};
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

TEST(RenderComparisonTest, NotesBeforeTheFirstTempoLastAsLongAsInTheSynthsOwnRender) {
    if (!test::HaveProgram("fluidsynth")) GTEST_SKIP() << "the fluidsynth program is not installed";
    if (!std::filesystem::exists(kSoundfont)) GTEST_SKIP() << "the timgm6mb-soundfont package is not installed";
    test::CTemporaryFolder folder;
    folder.Write("late-tempo.mid", LateTempoFile());
    const std::string file = folder.File("late-tempo.mid");
    ASSERT_EQ(test::RunCommand(std::string(TONKURA_BINARY) + " play " + file + " --soundfont " + kSoundfont +
                               " --wav " + folder.File("ours.wav") + " >/dev/null 2>&1")
                  .exitCode,
              0);
    ASSERT_EQ(test::RunCommand("fluidsynth -ni -r 44100 -F " + folder.File("theirs.wav") + " " + kSoundfont + " " +
                               file + " >/dev/null 2>&1")
                  .exitCode,
              0);
    // The notes take 4 s and 4.8 s; played twice as fast before the tempo, ours lost 2 s.
    // Each render adds its own silence after the last note, so the sound's end is compared:
    // the last sample above a hundredth of the loudest.
    const auto soundEnd = [&](const char* name) {
        const std::vector<float> samples = ReadMonoWav(folder.Read(name));
        float peak = 0;
        for (const float sample : samples) peak = std::max(peak, std::abs(sample));
        size_t last = samples.size();
        while (last > 0 && std::abs(samples[last - 1]) < peak / 100) --last;
        return static_cast<double>(last) / kRate;
    };
    const double ours = soundEnd("ours.wav");
    const double theirs = soundEnd("theirs.wav");
    // A bound of its own, so that two renders which both end early still fail; the last note ends
    // at 8.8 s.
    EXPECT_GT(ours, 8.5);
    EXPECT_NEAR(ours, theirs, 0.5);
}

}  // namespace
}  // namespace tonkura
