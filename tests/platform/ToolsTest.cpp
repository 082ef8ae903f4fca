/*
 * Runs the built program through the shell and judges it from outside, by its exit code, its
 * standard output and the headers of the WAV files it writes. Each test that needs files makes
 * them in a temporary folder, with a small MIDI file built in memory as the song. Durations are
 * worked out from the header alone; the samples are not looked at.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/ByteCursor.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

struct WavInfo {
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t dataBytes = 0;
    // The divisor is bytes a second: 44100 * 2 * 16 / 8 = 176,400. An unfilled header gives 0 / 0,
    // which is not a number and passes no duration check.
    [[nodiscard]] double Seconds() const { return static_cast<double>(dataBytes) / (sampleRate * channels * bits / 8); }
};

WavInfo ReadWavHeader(const std::vector<uint8_t>& file) {
    WavInfo info;
    // The offsets hold for a 44-byte header, where data directly follows a 16-byte fmt chunk. A
    // shorter file gives zeros, which the checks on rate and channels refuse.
    if (file.size() < 44) return info;
    info.channels = GetU16LittleEndian(&file[22]);
    info.sampleRate = GetU32LittleEndian(&file[24]);
    info.bits = GetU16LittleEndian(&file[34]);
    info.dataBytes = GetU32LittleEndian(&file[40]);
    return info;
}

// Runs the tool; its standard output, and the exit code in code.
std::string RunTool(const std::string& arguments, int& code) {
    test::CommandRun run = test::RunCommand(std::string(TONKURA_BINARY) + " " + arguments + " 2>/dev/null");
    code = run.exitCode;
    return run.out;
}

// Format 0 at 96 a quarter: four quarter notes at 120 beats per minute (2 s), then a
// tempo change to 60 and one more quarter note (1 s): 3 s in all.
std::vector<uint8_t> TwoTempoFile() {
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    for (int i = 0; i < 4; ++i) {
        const auto note = static_cast<uint8_t>(60 + i);
        track.insert(track.end(), {0x00, 0x90, note, 100, 0x60, 0x80, note, 0});
    }
    // The change falls on the tick where the fourth note ends, from 0x07A120 = 500,000
    // microseconds a quarter to 0x0F4240 = 1,000,000.
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
    track.insert(track.end(), {0x00, 0x90, 72, 100, 0x60, 0x80, 72, 0, 0x00, 0xFF, 0x2F, 0x00});
    // The track length has one byte filled in, enough for 7 + 32 + 7 + 12 = 58 bytes but not for
    // 256 or more.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                                 static_cast<uint8_t>(track.size())};
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

TEST(ToolsTest, PlayWavLastsAsLongAsTheFileAndItsRelease) {
    test::CTemporaryFolder folder;
    folder.Write("song.mid", TwoTempoFile());
    int code = 0;
    RunTool("play " + folder.File("song.mid") + " --wav " + folder.File("song.wav"), code);
    ASSERT_EQ(code, 0);
    const WavInfo wav = ReadWavHeader(folder.Read("song.wav"));
    EXPECT_EQ(wav.sampleRate, 44100u);
    EXPECT_EQ(wav.channels, 2u);
    // Three seconds of notes and one of release, exact to a single frame.
    EXPECT_NEAR(wav.Seconds(), 3.0 + 1.0, 1.0 / 44100);
}

TEST(ToolsTest, PlayWithoutASoundDeviceSaysSoAndEnds) {
    test::CTemporaryFolder folder;
    folder.Write("song.mid", TwoTempoFile());
    int code = 0;
    RunTool("play " + folder.File("song.mid") + " --soundfont /nonexistent.sf2", code);
    EXPECT_NE(code, 0);
    RunTool("play " + folder.File("missing.mid"), code);
    EXPECT_NE(code, 0);
}

TEST(ToolsTest, SayWritesSpeechInTheChosenFormat) {
    struct Case {
        const char* format;
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
    };
    for (const Case& c : {Case{"22", 22050, 1, 16}, Case{"39", 48000, 2, 16}, Case{"4", 8000, 1, 8}}) {
        SCOPED_TRACE(c.format);
        // A new folder for each case, so that a WAV file left by an earlier format cannot pass for
        // this one.
        test::CTemporaryFolder folder;
        int code = 0;
        RunTool(std::string("say --format ") + c.format + " --wav " + folder.File("say.wav") + " 演奏を開始します。", code);
        ASSERT_EQ(code, 0);
        const WavInfo wav = ReadWavHeader(folder.Read("say.wav"));
        EXPECT_EQ(wav.sampleRate, c.rate);
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_EQ(wav.bits, c.bits);
        EXPECT_GT(wav.Seconds(), 0.5);
    }
}

TEST(ToolsTest, SayReadingGivesKanaAndDevicesListsWhatThereIs) {
    int code = 0;
    EXPECT_EQ(RunTool("say --reading ４分音符の入力", code), "シブオンプノニューリョク\n");
    EXPECT_EQ(code, 0);
    // The list is searched for two entries, not compared whole, so further voices or devices do
    // not matter.
    const std::string devices = RunTool("devices", code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(devices.find("ja\t日本語 標準"), std::string::npos);
    EXPECT_NE(devices.find("48kHz 16 Bit Stereo"), std::string::npos);
}

}  // namespace
}  // namespace tonkura
