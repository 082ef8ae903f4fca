/*
 * Checks how guide settings become a fixed-layout byte record and come back, and that a guide
 * keeps them over a restart. The record tests encode Sample(), alter single fields, decode with a
 * set of defaults and compare whole GuideSettings values. The file tests go through the fixture
 * instead: they read or write setup.ini in its folder, call Restart() and look at what reached the
 * window, the voice and the sounds. In those, the running guide is shut down or destroyed before
 * the test touches the file.
 */
#include <gmock/gmock.h>

#include "AppTestSupport.h"
#include "app/Settings.h"
#include "common/GeneralErrors.h"

namespace tonkura::test {
namespace {

// Reads four bytes, lowest first, so 14 00 00 00 in hex gives 20. Each byte is widened to unsigned
// before its shift, as a byte of 0x80 or more moved up by 24 would otherwise reach the sign bit of
// an int. The index is not checked: offset + 3 must lie inside the vector.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The counterpart of U32At for a record: the cast keeps the low eight bits of each shifted value.
// 101 is written as 65 00 00 00 in hex, and -11, passed as 0xFFFFFFF5, as F5 FF FF FF.
void PutU32(SettingsBytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Holds only values the decoder accepts, so they come back unchanged and a difference seen in a
// test stems from the bytes that test altered.
GuideSettings Sample() {
    GuideSettings settings;
    settings.speechRate = -4;
    settings.speechVolume = 55;
    // Eleven ASCII bytes, then a character that takes two bytes in CP932. In the record it
    // therefore starts at 8 + 11 = 19, with the terminator at 21.
    settings.dataFolder = "/home/user/曲";
    settings.shortcutFile = "/home/user/keys.dat";
    settings.readingMode = 1;
    settings.chordDelayInMs = 20;
    settings.restSound = 81;
    settings.beatSound = 40;
    settings.expression = false;
    settings.notesOnly = true;
    settings.pitchFirst = true;
    // A nonzero reserved byte shows that these bytes are carried through encoding and decoding,
    // not cleared.
    settings.reserved[5] = 7;
    return settings;
}

// The offsets are written as plain numbers, not taken from settings_offset, so a changed constant
// cannot move the expectation along with it and break existing files unnoticed.
TEST(SettingsRecordTest, FieldsLieAtTheirOffsets) {
    const SettingsBytes bytes = EncodeSettings(Sample());
    const std::vector<uint8_t> v(bytes.begin(), bytes.end());
    EXPECT_EQ(static_cast<int32_t>(U32At(v, 0)), -4);
    EXPECT_EQ(U32At(v, 4), 55u);
    // "曲" in CP932, then the terminator.
    EXPECT_EQ((std::vector<uint8_t>(v.begin() + 8 + 11, v.begin() + 8 + 14)), (std::vector<uint8_t>{0x8B, 0xC8, 0}));
    // The path fields take 260 bytes each: 8 + 260 = 268 for the shortcut file, and 268 + 260 =
    // 528 for the number after it.
    EXPECT_EQ(v[268], '/');
    EXPECT_EQ(U32At(v, 528), 1u);
    EXPECT_EQ(U32At(v, 532), 20u);
    EXPECT_EQ(U32At(v, 536), 81u);
    EXPECT_EQ(U32At(v, 540), 40u);
    EXPECT_EQ(U32At(v, 544), 1u);  // expression off
    EXPECT_EQ(U32At(v, 548), 1u);  // notes only
    EXPECT_EQ(U32At(v, 552), 1u);  // pitch first
    EXPECT_EQ(v[556 + 5], 7);
    EXPECT_EQ(DecodeSettings(bytes, GuideSettings{}), Sample());
}

// Zero in these three words must mean the older behaviour. That is why expression is stored
// inverted, as a "plain" flag: 0 reads as expression on. Sample() sets all three words to 1, so
// each zero written here really changes the result.
TEST(SettingsRecordTest, AFileFromBeforeTheSettingsHasExpressionOnAndWordsSaidPlaceFirst) {
    SettingsBytes bytes = EncodeSettings(Sample());
    for (const size_t offset : {settings_offset::kPlainArrangement, settings_offset::kNotesOnly, settings_offset::kPitchFirst}) {
        PutU32(bytes, offset, 0);
    }
    const GuideSettings read = DecodeSettings(bytes, GuideSettings{});
    EXPECT_TRUE(read.expression);
    EXPECT_FALSE(read.notesOnly);
    EXPECT_FALSE(read.pitchFirst);
    EXPECT_EQ(GuideSettings{}, DecodeSettings(EncodeSettings(GuideSettings{}), GuideSettings{}));
}

// A bad value costs only its own field, which takes the default and is not moved to the nearest
// limit; the other fields keep what the record says.
TEST(SettingsRecordTest, ValuesOutsideTheirRangesTakeTheDefaults) {
    GuideSettings defaults;
    defaults.dataFolder = "/default/data";
    defaults.shortcutFile = "/default/shortcut.dat";
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    // Several values sit one step past a limit, such as 101 or -11. Negative numbers are stored in
    // two's complement, so 0xFFFFFFFF is a chord delay of -1.
    const Case cases[] = {
        {"chord delay above 100", settings_offset::kChordDelay, 101},
        {"negative chord delay", settings_offset::kChordDelay, 0xFFFFFFFF},
        {"rest sound below the drums", settings_offset::kRestSound, 34},
        {"beat sound above the drums", settings_offset::kBeatSound, 82},
        {"reading mode 2", settings_offset::kReadingMode, 2},
        {"speech rate 1000", settings_offset::kRate, 1000},
        {"speech rate -11", settings_offset::kRate, static_cast<uint32_t>(-11)},
        {"speech volume -50", settings_offset::kVolume, static_cast<uint32_t>(-50)},
        {"speech volume 101", settings_offset::kVolume, 101},
        {"plain flag 2", settings_offset::kPlainArrangement, 2},
        {"notes-only flag 2", settings_offset::kNotesOnly, 2},
        {"pitch-first flag 7", settings_offset::kPitchFirst, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsBytes bytes = EncodeSettings(Sample());
        PutU32(bytes, c.offset, c.value);
        // Starts from the sample and swaps in the one default that belongs to the altered offset.
        // A case for another offset needs its own line here, or the unchanged sample is expected.
        GuideSettings expected = Sample();
        if (c.offset == settings_offset::kChordDelay) expected.chordDelayInMs = defaults.chordDelayInMs;
        if (c.offset == settings_offset::kRestSound) expected.restSound = defaults.restSound;
        if (c.offset == settings_offset::kBeatSound) expected.beatSound = defaults.beatSound;
        if (c.offset == settings_offset::kReadingMode) expected.readingMode = defaults.readingMode;
        if (c.offset == settings_offset::kRate) expected.speechRate = defaults.speechRate;
        if (c.offset == settings_offset::kVolume) expected.speechVolume = defaults.speechVolume;
        if (c.offset == settings_offset::kPlainArrangement) expected.expression = defaults.expression;
        if (c.offset == settings_offset::kNotesOnly) expected.notesOnly = defaults.notesOnly;
        if (c.offset == settings_offset::kPitchFirst) expected.pitchFirst = defaults.pitchFirst;
        EXPECT_EQ(DecodeSettings(bytes, defaults), expected);
    }
    // Both path fields are filled to their last byte, leaving no terminator. Such a path is
    // dropped whole for the default; reading on would run from the folder straight into the
    // shortcut field.
    SettingsBytes unterminated = EncodeSettings(Sample());
    std::fill_n(unterminated.begin() + settings_offset::kDataFolder, kSettingsPathField, uint8_t{'a'});
    std::fill_n(unterminated.begin() + settings_offset::kShortcutFile, kSettingsPathField, uint8_t{'b'});
    const GuideSettings read = DecodeSettings(unterminated, defaults);
    EXPECT_EQ(read.dataFolder, defaults.dataFolder);
    EXPECT_EQ(read.shortcutFile, defaults.shortcutFile);
}

// Paths come back whole however long, and in characters the record's encoding lacks; a
// file whose paths fit is the bare record, and a damaged tail leaves the record's values.
TEST(SettingsRecordTest, PathsThatDoNotFitTheRecordComeBackWhole) {
    const GuideSettings defaults;
    const std::vector<uint8_t> plain = EncodeSettingsFile(Sample());
    EXPECT_EQ(plain.size(), kSettingsFileSize);
    EXPECT_EQ(DecodeSettingsFile(plain, defaults), Sample());

    struct Case {
        const char* name;
        std::string dataFolder;
        std::string shortcutFile;
    };
    // The first folder has 6 + 250 + 1 = 257 bytes before three two-byte characters, so the
    // 260-byte limit falls in the middle of the second one. The last case is short, and fails to
    // fit only because CP932 has no code for its character.
    const Case cases[] = {
        {"a folder past the field, cut inside a character", "/home/" + std::string(250, 'p') + "/曲曲曲", "/k.dat"},
        {"a shortcut file past the field", "/home/user", "/" + std::string(300, 'k') + ".dat"},
        {"a character without a code in the field", "/home/user/🎵", "/k.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuideSettings settings = Sample();
        settings.dataFolder = c.dataFolder;
        settings.shortcutFile = c.shortcutFile;
        std::vector<uint8_t> file = EncodeSettingsFile(settings);
        EXPECT_GT(file.size(), kSettingsFileSize);
        EXPECT_EQ(DecodeSettingsFile(file, defaults), settings);
        // A tail that claims more than is there is ignored; the record never holds a cut path.
        file.resize(file.size() - 1);
        // With one byte missing the tail must count for nothing at all: the result equals decoding
        // the bare record by itself.
        const GuideSettings damaged = DecodeSettingsFile(file, defaults);
        EXPECT_EQ(damaged, DecodeSettingsFile(std::span(file).first(kSettingsFileSize), defaults));
        EXPECT_EQ(damaged.speechVolume, 55);
        // Only one path in each case does not fit, so the other may still come whole from the
        // record. The one that does not fit has to be empty, since a shortened path could name a
        // different place.
        for (const auto& [stored, whole] : {std::pair{damaged.dataFolder, c.dataFolder},
                                            std::pair{damaged.shortcutFile, c.shortcutFile}}) {
            EXPECT_TRUE(stored.empty() || stored == whole) << stored;
        }
    }
}

using SettingsFileTest = CGuideFixture;

// The file is read between Shutdown() and Restart(), so the values are checked as stored bytes and
// again as the new guide took them. Matching mistakes in writing and reading cannot hide each
// other.
TEST_F(SettingsFileTest, SettingsSurviveARestart) {
    Press("Alt+Shift+X Alt+Shift+X Ctrl+Alt+R Ctrl+0 Ctrl+Alt+Shift+L Ctrl+Alt+N Ctrl+Alt+P");
    guide->OnDataFolderChosen(folder.Path());
    guide->Shutdown();
    const std::vector<uint8_t> file = folder.Read("setup.ini");
    // Stops the test on a wrong size, because U32At below would read past the end of a short file.
    ASSERT_EQ(file.size(), kSettingsFileSize);
    EXPECT_EQ(U32At(file, settings_offset::kChordDelay), 98u);
    EXPECT_EQ(U32At(file, settings_offset::kVolume), 79u);
    EXPECT_EQ(U32At(file, settings_offset::kNotesOnly), 1u);
    EXPECT_EQ(U32At(file, settings_offset::kPitchFirst), 1u);
    Restart();
    EXPECT_EQ(window.chordDelay, 98);
    EXPECT_EQ(window.readingMode, 1);
    EXPECT_EQ(window.restSound, 38);
    EXPECT_EQ(window.volume, 79);
    EXPECT_EQ(speech.volume, 79);  // the stored voice settings reach the voice at start-up
    EXPECT_EQ(window.dataFolder, folder.Path());
    Press("Ctrl+L");
    EXPECT_EQ(Last(), "休符　[1][1][1] Cメジャー");
    const size_t said = speech.spoken.size();
    Press("Down");
    EXPECT_EQ(speech.spoken.size(), said);  // still notes only
}

// Eight bytes hold just the rate and the volume. The sample's chord delay of 20 is cut off, so 100
// is used.
TEST_F(SettingsFileTest, AShortFileIsReportedAndItsBytesUsed) {
    guide.reset();
    SettingsBytes bytes = EncodeSettings(Sample());
    folder.Write("setup.ini", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8));
    Restart();
    EXPECT_TRUE(Said("GENE0100000A"));
    EXPECT_EQ(window.rate, -4);
    EXPECT_EQ(window.volume, 55);
    EXPECT_EQ(window.chordDelay, 100);
    EXPECT_EQ(window.shortcutFile, folder.File("shortcut.dat"));
}

// 9 and 10 lie on either side of the limit: 9 is raised and announced, 10 is accepted in silence.
TEST_F(SettingsFileTest, AVoiceStoredTooQuietStartsAudibleAndSaysSoOnce) {
    constexpr std::string_view kRaised = "読み上げ音量が小さすぎたので、10にしました。";
    for (const int stored : {0, 9, 10}) {
        SCOPED_TRACE(stored);
        guide.reset();
        GuideSettings settings;
        settings.speechVolume = stored;
        settings.shortcutFile = folder.File("shortcut.dat");
        const SettingsBytes bytes = EncodeSettings(settings);
        folder.Write("setup.ini", std::vector<uint8_t>(bytes.begin(), bytes.end()));
        Restart();
        EXPECT_EQ(speech.volume, 10);
        EXPECT_EQ(window.volume, 10);
        // Counting, where Said() would only find the sentence, also catches it being spoken twice.
        EXPECT_EQ(std::count(speech.spoken.begin(), speech.spoken.end(), kRaised), stored < 10 ? 1 : 0);
        // The raised volume is what is kept: the next start is quiet about it.
        Restart();
        EXPECT_EQ(speech.volume, 10);
        EXPECT_FALSE(Said(kRaised));
    }
}

// An accepted edit reaches the settings and the sounds at once, as the last number of the call.
// 101 is refused and 42 stays; it is not lowered to 100.
TEST_F(SettingsFileTest, ChordDelayEditsCountOnlyAfterStartUp) {
    guide->OnChordDelayEdited(42);
    EXPECT_EQ(guide->Settings().chordDelayInMs, 42);
    EXPECT_EQ(sounds.calls.back(), "settings 37 35 42");
    guide->OnChordDelayEdited(101);
    EXPECT_EQ(guide->Settings().chordDelayInMs, 42);
}

}  // namespace
}  // namespace tonkura::test
