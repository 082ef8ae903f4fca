/*
 * Runs the built command-line program's arrange command as a user would and judges it by exit
 * code, printed text and the files it leaves. Each test owns a temporary folder that holds the
 * outputs and the captured error text. Tonkura does the running, while WriteSong supplies
 * generated songs and the last test takes a library song instead. Resulting MIDI files are read
 * back with ReadArrangement, or with the external midicsv tool through CsvTexts so that a second
 * reader confirms the texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "chords/ChordTables.h"
#include "chords/ChordText.h"
#include "common/Files.h"
#include "common/TextEncoding.h"
#include "engine/EngineState.h"
#include "song/SongFile.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// The arguments reach the shell as they are, so a caller must quote any path that needs it. Error
// text goes through stderr.txt in the folder, which the next run in that folder overwrites; this
// keeps it apart from the output in out.
ToolRun Tonkura(const CTemporaryFolder& folder, const std::string& arguments) {
    const CommandRun run =
        RunCommand(std::string(TONKURA_BINARY) + " " + arguments + " 2>" + ShellQuoted(folder.File("stderr.txt")));
    const std::vector<uint8_t> err = folder.Read("stderr.txt");
    return {run.exitCode, run.out, std::string(err.begin(), err.end())};
}

// The file name is fixed, so a folder holds one such song at a time.
std::string WriteSong(const CTemporaryFolder& folder, CSongData song) {
    folder.Write("song.mwd", BuildSongImage(song));
    return folder.File("song.mwd");
}

TEST(ArrangeCommandTest, ArrangesInTheSongsStyleOrTheOneGivenAndTheSeedRepeatsIt) {
    CTemporaryFolder folder;
    const std::string song = WriteSong(folder, MakeSong({.measures = 8}));
    const ToolRun first = Tonkura(folder, "arrange " + song + " " + folder.File("a.mid") + " --seed 77");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "seed 77\n");
    ASSERT_EQ(Tonkura(folder, "arrange " + song + " " + folder.File("b.mid") + " --seed 77").exitCode, 0);
    EXPECT_EQ(folder.Read("a.mid"), folder.Read("b.mid"));
    // A song without instruments takes its style's: the new-song style's guitar and bass.
    const ReadBack own = ReadArrangement(folder.Read("a.mid"));
    ASSERT_EQ(own.tracks.size(), 6u);
    EXPECT_EQ(own.Channel(3)->programs, std::vector<int>{24});

    const ToolRun techno = Tonkura(folder, "arrange " + song + " " + folder.File("t.mid") +
                                                  " --category 8 --style 1 --tempo 150 --measure 2 --seed 5");
    ASSERT_EQ(techno.exitCode, 0) << techno.err;
    const ReadBack read = ReadArrangement(folder.Read("t.mid"));
    // The conductor track and eight channels.
    EXPECT_EQ(read.tracks.size(), 9u);
    // Microseconds per beat: 60,000,000 / 150 = 400,000.
    EXPECT_EQ(read.tempo, 400000);
    for (const ReadTrack& track : read.tracks) {
        // One measure of four beats at 96 ticks is 384 ticks. Measure 2 must therefore be moved to
        // the start of the file: left in its place, its notes would begin at 384.
        for (const PlayedNote& note : track.notes) EXPECT_LT(note.tick, 384);
    }
    EXPECT_EQ(read.Channel(1)->programs, std::vector<int>{31});
}

TEST(ArrangeCommandTest, BadRequestsExitNonZeroWithTheReasonAndWriteNothing) {
    CTemporaryFolder folder;
    const std::string song = WriteSong(folder, MakeSong({.measures = 2}));
    const std::string out = folder.File("out.mid");
    // The command refuses what the engine tolerates: a job with tempo 7 is arranged at the slowest
    // tempo, but here it is an error. Measure 3 is one past the end of this two-measure song. The
    // cases share one output path, so a file written by one also fails those after it.
    const std::string cases[] = {
        "arrange " + folder.File("missing.mwd") + " " + out,
        "arrange " + song + " " + out + " --category 1 --style 15",
        "arrange " + song + " " + out + " --category 9",
        "arrange " + song + " " + out + " --measure 3",
        "arrange " + song + " " + out + " --tempo 7",
        "arrange " + song + " " + out + " --seed minus",
        "arrange " + song + " " + out + " --drums 56",
        "arrange " + song + " " + out + " --unknown",
        "arrange " + song,
        "arrange " + song + " " + folder.File("no/such/folder/out.mid"),
    };
    for (const std::string& arguments : cases) {
        const ToolRun run = Tonkura(folder, arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
        EXPECT_FALSE(FileExists(out)) << arguments;
    }
}

TEST(ArrangeCommandTest, RendersTheArrangementWithTheEmbeddedSynth) {
    if (!FileExists("/usr/share/sounds/sf2/default-GM.sf2")) GTEST_SKIP() << "no General MIDI soundfont";
    CTemporaryFolder folder;
    const std::string song = WriteSong(folder, MakeSong({.measures = 2}));
    const ToolRun run =
        Tonkura(folder, "arrange " + song + " " + folder.File("r.mid") + " --seed 3 --wav " + folder.File("r.wav"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> wav = folder.Read("r.wav");
    ASSERT_GT(wav.size(), 44u);
    size_t loud = 0;
    // Samples start after the 44-byte header and take two bytes each, low byte first; the bound on
    // i + 1 ignores an odd last byte.
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        // The cast restores the sign: bytes 0x18 0xFC join to 64536, which becomes -1000.
        const auto sample = static_cast<int16_t>(wav[i] | (wav[i + 1] << 8));
        if (sample > 1000 || sample < -1000) ++loud;
    }
    // A well-formed but silent file fails here.
    EXPECT_GT(loud, 1000u);
}

// One text event as midicsv lists it: its track, time and text (midicsv writes bytes it
// takes for control characters as octal escapes and doubles quotes).
struct CsvText {
    int track;
    int64_t time;
    std::string type;
    std::string text;
};

// Returns markers and lyrics in file order and appends the track and time of each sounding note to
// noteOns. Other records are dropped.
std::vector<CsvText> CsvTexts(const std::string& csv, std::vector<std::pair<int, int64_t>>& noteOns) {
    std::vector<CsvText> texts;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        CsvText entry;
        char comma = 0;
        std::string type;
        if (!(fields >> entry.track >> comma >> entry.time >> comma >> type)) continue;
        // A record that ends with its type, such as "2, 0, Start_track", loses a letter instead
        // and then matches none of the types below.
        type.pop_back();  // its comma
        if (type == "Note_on_c") {
            int channel = 0;
            int note = 0;
            int velocity = 0;
            fields >> channel >> comma >> note >> comma >> velocity;
            // A note-on with velocity 0 is a note-off in MIDI.
            if (velocity > 0) noteOns.emplace_back(entry.track, entry.time);
            continue;
        }
        if (type != "Marker_t" && type != "Lyric_t") continue;
        const size_t open = line.find('"');
        // Searched from the end, because the text may hold quotes of its own.
        const size_t close = line.rfind('"');
        std::string bytes;
        for (size_t i = open + 1; i < close; ++i) {
            // Three octal digits make one byte: \202\240 gives 0x82 0xA0, which is あ in CP932. The
            // loop's own step passes the fourth character.
            if (line[i] == '\\' && i + 3 < close && std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
                bytes += static_cast<char>(std::stoi(line.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else if (line[i] == '\\' && i + 1 < close) {
                bytes += line[++i];
            } else if (line[i] == '"') {
                // Keeps one quote of a doubled pair; the increment here and the loop's skip both.
                bytes += line[i++];
            } else {
                bytes += line[i];
            }
        }
        entry.type = type;
        // Converted only once the bytes are complete, since a two-byte character may have one byte
        // escaped and the other plain.
        entry.text = Cp932ToUtf8(bytes);
        texts.push_back(std::move(entry));
    }
    return texts;
}

// An arranged library song, read back by an independent reader, names each chord on the
// conductor track where it starts and carries each syllable on the melody track at its note.
TEST(ArrangeCommandTest, ChordNamesAndLyricsReachTheFileForOtherPlayers) {
    if (!HaveProgram("midicsv")) GTEST_SKIP() << "midicsv is not installed";
    CTemporaryFolder folder;
    const std::string songPath = std::string(TONKURA_KNOWLEDGE_DIR) + "/../Archive/sakura-sakura.mwd";
    Result<FileBytes> file = ReadFileUpTo(songPath, kLargestSongFileSize);
    ASSERT_TRUE(file);
    Result<CSongData> parsed = ParseSongImage(file.value().bytes, file.value().fileSize);
    ASSERT_TRUE(parsed);
    const CSongData& song = parsed.value();

    std::vector<TimedText> chords;
    std::vector<std::string> syllables;
    const bool flats = kKeys[static_cast<size_t>(song.key())].signature < 0;
    for (int beat = 0; beat < song.BeatCount(); ++beat) {
        const std::string symbol = ChordSymbolText(song.Chord(beat).name, song.FirstBass(beat), flats);
        // A chord is expected only where its symbol changes: C, C, G on the first three beats
        // gives C at 0 and G at 192. A beat without a symbol adds nothing, and the same chord
        // after it is not named again.
        if (!symbol.empty() && (chords.empty() || chords.back().text != symbol)) chords.push_back({beat * 96, symbol});
    }
    for (int e = 0; e < song.EighthCount(); ++e) {
        for (size_t c = 0; c < 3; ++c) {
            // A lyric counts only on a cell that starts a note, not on a hold or rest.
            if (IsNote(song.Eighth(e).cell[c]) && !song.Eighth(e).lyric[c].empty()) syllables.push_back(song.Eighth(e).lyric[c]);
        }
    }
    // Keeps the lyric comparison from passing on next to nothing.
    ASSERT_GT(syllables.size(), 10u);

    const ToolRun arranged = Tonkura(folder, "arrange " + ShellQuoted(songPath) + " " + folder.File("s.mid") + " --seed 9");
    ASSERT_EQ(arranged.exitCode, 0) << arranged.err;
    const CommandRun csv = RunCommand("midicsv " + folder.File("s.mid"));
    ASSERT_EQ(csv.exitCode, 0);
    std::vector<std::pair<int, int64_t>> noteOns;
    std::vector<TimedText> markers;
    std::vector<std::string> lyrics;
    // CsvTexts has read the whole file before the first pass, so noteOns is complete even for a
    // lyric listed ahead of its note.
    for (const CsvText& text : CsvTexts(csv.out, noteOns)) {
        if (text.type == "Marker_t") {
            // midicsv counts tracks from 1, so the conductor is 1 and the melody 2.
            EXPECT_EQ(text.track, 1) << text.text;
            markers.push_back({text.time, text.text});
            continue;
        }
        EXPECT_EQ(text.track, 2) << text.text;
        lyrics.push_back(text.text);
        const bool onNote =
            std::find(noteOns.begin(), noteOns.end(), std::make_pair(text.track, text.time)) != noteOns.end();
        EXPECT_TRUE(onNote) << text.text << " at " << text.time;
    }
    EXPECT_EQ(markers, chords);
    EXPECT_EQ(lyrics, syllables);
}

}  // namespace
}  // namespace tonkura::test
