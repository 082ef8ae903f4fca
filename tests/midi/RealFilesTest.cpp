// Real files written by other people's programs, compared with an independent reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/Files.h"
#include "midi/CMidiFormat1.h"
#include "midi/MidiFileReader.h"
#include "support/RecordingReportSink.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

// Hands back nothing but the captured output, so a caller that needs the exit status has the shell
// echo it, as the copy test does.
std::string RunCommand(const std::string& command) { return test::RunCommand(command).out; }

std::string Quoted(const std::string& path) { return test::ShellQuoted(path); }

// What the comparisons look at, as midicsv lists it.
struct Listing {
    // Stays -1 when the output holds no Header line, so a midicsv run that fails cannot pass for a
    // format-0 file.
    int format = -1;
    int division = 0;
    // Of the five lists this one alone names the track, counted from 0 like the vector
    // ReadTrackChunks fills. The others leave it out, so a format-0 file still compares equal
    // after its events have been spread over several tracks.
    std::vector<std::tuple<int, long, int, int, int>> noteOns;  // track, tick, channel, note, velocity > 0
    std::vector<std::tuple<long, long>> tempos;                 // tick, microseconds
    std::vector<std::tuple<long, std::string>> signatures;     // tick, "Time_signature, ..." or "Key_signature, ..."
    std::vector<std::tuple<long, std::string>> lyrics;          // tick, quoted text
    std::vector<std::tuple<long, int, int, int, long>> notes;   // tick, channel, note, velocity, duration
};

// The comma-separated fields of a midicsv line (quoted texts kept whole, quotes included).
std::vector<std::string_view> Fields(std::string_view line) {
    // The views point into the caller's text and copy nothing, so that text has to outlive them.
    std::vector<std::string_view> fields;
    size_t start = 0;
    bool quoted = false;
    // Goes one step past the last character so that the final field, which no comma follows, is
    // stored too. An empty line therefore gives one empty field, not none.
    for (size_t i = 0; i <= line.size(); ++i) {
        // midicsv doubles a quote inside a text. The pair flips the flag twice and leaves it as it
        // was, so a comma after it still counts as part of the text.
        if (i < line.size() && line[i] == '"') quoted = !quoted;
        if (i == line.size() || (line[i] == ',' && !quoted)) {
            std::string_view field = line.substr(start, i - start);
            while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
            fields.push_back(field);
            start = i + 1;
        }
    }
    return fields;
}

// from_chars does not skip blanks, so this relies on Fields having removed the leading ones. Text
// that does not start with a number gives 0.
long Number(std::string_view text) {
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Walks the CSV line by line, pairs note starts with note ends itself, since midicsv lists them as
// separate events, and sorts each list at the end.
Listing ListWithMidicsv(const std::string& path) {
    Listing listing;
    // Must stay alive until the function returns: the lines and fields below are views into it.
    // What goes beyond the loop is copied into a std::string.
    const std::string output = RunCommand("midicsv " + Quoted(path) + " 2>/dev/null");
    // Open notes per track, channel and pitch, ended first in first out.
    std::map<std::tuple<int, int, int>, std::deque<std::pair<long, int>>> open;
    std::string_view rest = output;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline gives npos. substr has then already taken the whole
        // remainder, and the empty view ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A carriage return would otherwise stick to the last field and end up in the signature
        // and lyric texts that are compared.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> f = Fields(line);
        if (f.size() < 3) continue;
        const auto track = static_cast<int>(Number(f[0]));
        const long tick = Number(f[1]);
        const std::string_view type = f[2];
        // The columns after the type are format, number of tracks and division, which is why index
        // 4 is passed over.
        if (type == "Header") {
            listing.format = static_cast<int>(Number(f[3]));
            listing.division = static_cast<int>(Number(f[5]));
        } else if (type == "Note_on_c" || type == "Note_off_c") {
            const auto channel = static_cast<int>(Number(f[3]));
            const auto note = static_cast<int>(Number(f[4]));
            const auto velocity = static_cast<int>(Number(f[5]));
            // The key holds the track as well, so the same pitch and channel sounding in two
            // tracks do not end each other. A key not seen before starts with an empty queue.
            auto& pending = open[{track, channel, note}];
            // A Note_on_c with velocity 0 means a note end in MIDI, so it falls through to the
            // branch that closes a note.
            if (type == "Note_on_c" && velocity > 0) {
                // midicsv counts tracks from 1, the vector of read tracks from 0.
                listing.noteOns.emplace_back(track - 1, tick, channel, note, velocity);
                pending.emplace_back(tick, velocity);
            } else if (!pending.empty()) {
                // The oldest open note ends first: starts at 0 and 5 with ends at 10 and 15 give
                // two notes of 10 ticks. An end with nothing open is ignored.
                const auto [start, startVelocity] = pending.front();
                pending.pop_front();
                // A note that ends on its own starting tick is taken off the queue but not listed,
                // so its loss in a copy does not count as a difference.
                if (tick > start) listing.notes.emplace_back(start, channel, note, startVelocity, tick - start);
            }
        } else if (type == "Tempo") {
            listing.tempos.emplace_back(tick, Number(f[3]));
        } else if (type == "Time_signature" || type == "Key_signature") {
            // Keeps the line from the type name on. Track and tick are cut off because the track
            // may change in a copy and the tick is stored beside the text.
            listing.signatures.emplace_back(tick, std::string(line.substr(line.find(type))));
        } else if (type == "Lyric_t") {
            listing.lyrics.emplace_back(tick, std::string(f[3]));
        }
    }
    // midicsv lists track after track, so the same events laid out over other tracks come in
    // another order. Sorting makes the comparison independent of that.
    std::sort(listing.tempos.begin(), listing.tempos.end());
    std::sort(listing.signatures.begin(), listing.signatures.end());
    std::sort(listing.lyrics.begin(), listing.lyrics.end());
    std::sort(listing.notes.begin(), listing.notes.end());
    std::sort(listing.noteOns.begin(), listing.noteOns.end());
    return listing;
}

class RealFilesTest : public testing::Test {
protected:
    // A skip here keeps the test body from running, so the tests may rely on files_ holding at
    // least one path, as front() and back() in the dump test do.
    void SetUp() override {
        files_ = test::RealMidiFiles();
        if (files_.empty()) GTEST_SKIP() << "the mma and openttd-openmsx packages are not installed";
        if (!test::HaveProgram("midicsv")) GTEST_SKIP() << "midicsv is not installed";
    }
    std::vector<std::string> files_;
};

TEST_F(RealFilesTest, NotesAndTemposReadAsMidicsvReadsThem) {
    int formats[2] = {0, 0};
    for (const std::string& path : files_) {
        SCOPED_TRACE(path);
        test::CRecordingReportSink sink;
        const Listing expected = ListWithMidicsv(path);
        Result<FileBytes> file = ReadFileUpTo(path, 1u << 24);
        ASSERT_TRUE(file);
        const std::optional<MidiFileHeader> header = ParseMidiHeader(file.value().bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->format, expected.format);
        EXPECT_EQ(header->division, expected.division);
        // Any format other than 0 is counted in the second slot.
        ++formats[header->format == 0 ? 0 : 1];
        std::vector<CMidiTrack> tracks;
        ReadTrackChunks(file.value().bytes, header->chunksAt, header->trackCount, kStandardCapacity * 8, tracks);
        EXPECT_EQ(static_cast<int>(tracks.size()), header->trackCount);
        Listing read;
        for (size_t t = 0; t < tracks.size(); ++t) {
            // Deltas count from the previous event of the same track, so the sum starts again at 0
            // for each track.
            long tick = 0;
            for (const CMidiEvent& event : tracks[t].Events()) {
                tick += event.delta;
                // Velocity is not tested here although the expected list leaves out velocity 0.
                // The lists can agree only if the reader turns such events into another kind.
                if (event.Is(EventKind::NoteOn)) {
                    read.noteOns.emplace_back(static_cast<int>(t), tick, event.channel, event.data1, event.velocity);
                }
                if (event.IsMeta(kMetaTempo)) read.tempos.emplace_back(tick, event.value);
            }
        }
        std::sort(read.noteOns.begin(), read.noteOns.end());
        std::sort(read.tempos.begin(), read.tempos.end());
        EXPECT_EQ(read.noteOns, expected.noteOns);
        EXPECT_EQ(read.tempos, expected.tempos);
        EXPECT_TRUE(sink.Reports().empty()) << sink.Reports().front().Line();
    }
    // The material holds both formats.
    EXPECT_GT(formats[0], 0);
    // Without these two checks the test would still pass if one of the formats were missing from
    // the installed files.
    EXPECT_GT(formats[1], 0);
}

TEST_F(RealFilesTest, CopyKeepsNotesTemposSignaturesAndLyrics) {
    test::CTemporaryFolder folder;
    int withLyrics = 0;
    for (size_t i = 0; i < files_.size(); ++i) {
        const std::string& path = files_[i];
        SCOPED_TRACE(path);
        const std::string copy = folder.File("copy.mid");
        // What `tonkura midi copy` does; the command itself is run on a few of the files.
        if (i % 40 == 0) {
            // Files 0, 40, 80 and so on go through the real binary, the rest through the class
            // directly, which saves starting a process for each file.
            const std::string command =
                std::string(TONKURA_BINARY) + " midi copy " + Quoted(path) + " " + Quoted(copy) + " 2>/dev/null";
            // The whole output is compared, so the command must also print nothing of its own to
            // standard output.
            EXPECT_EQ(RunCommand(command + "; echo \"exit $?\""), "exit 0\n");
        } else {
            CMidiFormat1 song;
            ASSERT_TRUE(song.ReadFromFile(path));
            ASSERT_TRUE(song.Save(copy));
        }
        const Listing original = ListWithMidicsv(path);
        const Listing copied = ListWithMidicsv(copy);
        // Holds for format-0 sources too: the copy is written as format 1 whatever was read.
        EXPECT_EQ(copied.format, 1);
        EXPECT_EQ(copied.division, original.division);
        EXPECT_EQ(copied.notes, original.notes);
        EXPECT_EQ(copied.tempos, original.tempos);
        EXPECT_EQ(copied.signatures, original.signatures);
        EXPECT_EQ(copied.lyrics, original.lyrics);
        if (!original.lyrics.empty()) ++withLyrics;
    }
    // Lyrics that are empty on both sides compare equal, so at least one file must really have
    // some.
    EXPECT_GT(withLyrics, 0);
}

TEST_F(RealFilesTest, DumpListsEveryNoteOn) {
    for (const std::string& path : {files_.front(), files_.back()}) {
        SCOPED_TRACE(path);
        const Listing expected = ListWithMidicsv(path);
        const std::string dump = RunCommand(std::string(TONKURA_BINARY) + " midi dump " + Quoted(path));
        std::istringstream lines(dump);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        // rfind with position 0 can match only at the start, so a result of 0 means that the first
        // line begins with this text.
        EXPECT_EQ(line.rfind("{\"format\":" + std::to_string(expected.format) +
                                 ",\"division\":" + std::to_string(expected.division),
                             0),
                  0u);
        size_t noteOns = 0;
        while (std::getline(lines, line)) {
            // A status byte with high digit 9 is a note-on on some channel.
            const size_t at = line.find("\"bytes\":\"9");
            // The last byte of a note-on is its velocity, so a line ending in 00 is a note end and
            // is not counted. The match just found is longer than four characters, so substr stays
            // within the line.
            if (at != std::string::npos && line.substr(line.size() - 4) != "00\"}") ++noteOns;
        }
        EXPECT_EQ(noteOns, expected.noteOns.size());
    }
}

}  // namespace
}  // namespace tonkura
