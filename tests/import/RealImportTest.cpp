// Real files written by other people's programs: every one imports, and the melody read
// back from the song matches the chosen channel's highest notes as an independent reader
// (midicsv) lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "import/CImportSource.h"
#include "support/RecordingReportSink.h"
#include "support/RunCommand.h"

namespace tonkura {
namespace {

namespace fs = std::filesystem;

long Number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The highest note starting at each tick (at 96 a quarter, truncated as the import rescales)
// of one channel, as midicsv lists the file. A note sounds from its note-on to the first
// note-off of its pitch not taken by an earlier note-on; one that is never ended is no note.
std::map<long, int> HighestNotes(const std::string& path, int channel) {
    std::map<long, int> highest;
    std::map<int, std::deque<long>> open;
    const std::string csv = test::RunCommand("midicsv " + test::ShellQuoted(path) + " 2>/dev/null").out;
    long division = 0;
    size_t start = 0;
    while (start < csv.size()) {
        size_t end = csv.find('\n', start);
        if (end == std::string::npos) end = csv.size();
        const std::string_view line(csv.data() + start, end - start);
        start = end + 1;
        std::vector<std::string_view> fields;
        for (size_t from = 0; from <= line.size();) {
            const size_t comma = std::min(line.find(',', from), line.size());
            fields.push_back(line.substr(from, comma - from));
            from = comma + 1;
        }
        if (fields.size() >= 6 && fields[2].find("Header") != std::string_view::npos) division = Number(fields[5]);
        if (fields.size() < 6) continue;
        const bool on = fields[2].find("Note_on_c") != std::string_view::npos;
        if (!on && fields[2].find("Note_off_c") == std::string_view::npos) continue;
        if (Number(fields[3]) != channel || division <= 0) continue;
        const int note = static_cast<int>(Number(fields[4]));
        if (on && Number(fields[5]) > 0) {
            open[note].push_back(Number(fields[1]) * 96 / division);
            continue;
        }
        if (open[note].empty()) continue;
        const long tick = open[note].front();
        open[note].pop_front();
        auto [it, added] = highest.emplace(tick, note);
        if (!added) it->second = std::max(it->second, note);
    }
    return highest;
}

// Every note of the song with the tick its cell starts at.
std::vector<std::pair<long, int>> SongNotes(const CSongData& song) {
    std::vector<std::pair<long, int>> notes;
    for (int e = 0; e < song.EighthCount(); ++e) {
        const auto& cell = song.Eighth(e).cell;
        for (int c = 0; c < 3; ++c) {
            if (!IsNote(cell[static_cast<size_t>(c)])) continue;
            // A second cell holds a straight sixteenth (24) or a triplet one (16).
            const long offset = c == 0 ? 0 : (c == 1 ? 20 : 32);
            notes.emplace_back(long{e} * 48 + offset, cell[static_cast<size_t>(c)]);
        }
    }
    return notes;
}

TEST(RealImport, EveryFileImportsAndItsMelodyIsTheChannelsTopLine) {
    const std::vector<std::string> files = test::RealMidiFiles();
    if (files.empty()) GTEST_SKIP() << "no example MIDI files installed";
    if (!fs::exists("/usr/bin/midicsv")) GTEST_SKIP() << "midicsv is not installed";
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        test::CRecordingReportSink reports;
        Result<std::shared_ptr<const CImportSource>> source = CImportSource::Open(path, reports);
        ASSERT_TRUE(source) << source.report().Line();
        const int channel = source.value()->ProposedMelodyChannel();
        Result<CSongData> song = source.value()->MakeSong(channel, reports);
        ASSERT_TRUE(song) << song.report().Line();
        for (const Report& report : reports.Reports()) {
            EXPECT_NE(report.tag, "CTKI") << report.Line();
            EXPECT_NE(report.tag, "CDST") << report.Line();
        }

        const std::map<long, int> expected = HighestNotes(path, channel);
        const std::vector<std::pair<long, int>> placed = SongNotes(song.value());
        if (expected.empty()) {
            EXPECT_TRUE(placed.empty());
            continue;
        }
        // The import may move the whole melody by an octave: find by how much from the first note.
        int shift = 0;
        if (!placed.empty()) {
            for (int candidate : {0, 12, -12}) {
                const auto first = expected.lower_bound(placed.front().first - 24);
                if (first != expected.end() && first->second + candidate == placed.front().second) {
                    shift = candidate;
                    break;
                }
            }
        }
        // Every placed note is a top note of the channel that started within a sixteenth of it.
        size_t matched = 0;
        for (const auto& [tick, note] : placed) {
            bool found = false;
            for (auto it = expected.lower_bound(tick - 24); it != expected.end() && it->first <= tick + 24; ++it) {
                if (it->second + shift == note) found = true;
            }
            EXPECT_TRUE(found) << "note " << note << " at tick " << tick;
            matched += found ? 1 : 0;
        }
        // And the song keeps nearly every onset the channel has within the song's length.
        const long songTicks = long{song.value().EighthCount()} * 48;
        std::set<long> slots;
        for (const auto& [tick, note] : expected) {
            if (tick < songTicks - 24) slots.insert((tick + 8) / 16);
        }
        EXPECT_GE(placed.size() * 10, slots.size() * 8) << placed.size() << " of " << slots.size();
    }
}

}  // namespace
}  // namespace tonkura
