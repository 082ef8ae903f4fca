// Two jobs on two threads, each reading, editing and writing MIDI files, drawing random
// numbers and reporting, give what each gives alone: nothing is shared between them.
#include <gtest/gtest.h>

#include <thread>

#include "common/Files.h"
#include "common/Random.h"
#include "MidiFileBuilder.h"
#include "midi/CMidiFormat0.h"
#include "midi/CMidiFormat1.h"
#include "midi/MidiErrors.h"
#include "midi/TrackEdits.h"
#include "support/RecordingReportSink.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

using test::Bytes;

// A format-1 file whose tracks each hold warnings that are given once per track: undefined
// events (system common bytes) and a note number out of range, twice each.
Bytes FileWithWarnings(uint8_t firstNote) {
    Bytes notes;
    for (uint8_t i = 0; i < 8; ++i) {
        const auto note = static_cast<uint8_t>(firstNote + i);
        notes.insert(notes.end(), {0x00, 0x90, note, 0x50, 0x30, 0x80, note, 0x40});
        if (i % 4 == 1) notes.insert(notes.end(), {0x00, 0xF2, 0x00, 0x00, 0x90, 0x80, 0x40});
    }
    notes.insert(notes.end(), {0x00, 0xFF, 0x2F, 0x00});
    const Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    return test::Concat({test::Header(1, 3, 96), test::Track(tempo), test::Track(notes), test::Track(notes)});
}

struct JobResult {
    std::vector<Bytes> written;
    std::vector<Report> reports;
    std::vector<int> draws;
    bool operator==(const JobResult&) const = default;
};

// Reads the file, transposes and shifts by random amounts, asks for a quantisation with bad
// arguments (a report), writes it, reads that back through the format-0 reader, again.
JobResult RunJob(const Bytes& input, uint32_t seed, const std::string& path, int rounds) {
    test::CReportList sink;
    CThreadReportSink scope(sink);
    CRandom random(seed);
    JobResult result;
    for (int round = 0; round < rounds; ++round) {
        CMidiFormat1 song;
        EXPECT_TRUE(song.ReadFromBytes(input, true));
        for (CMidiTrack& track : song.tracks()) {
            const int semitones = random.Between(-5, 5);
            const int velocity = random.Between(-20, 20);
            result.draws.insert(result.draws.end(), {semitones, velocity});
            Transpose(track, -1, semitones);
            ShiftVelocity(track, velocity);
            Quantize(track, 0, 4, song.division(), 0, 0);
        }
        EXPECT_TRUE(song.Save(path));
        Result<FileBytes> file = ReadFileUpTo(path, 1u << 20);
        EXPECT_TRUE(file);
        if (file) result.written.push_back(file.value().bytes);
        CMidiFormat0 merged;
        EXPECT_TRUE(merged.ReadFromFile(path));
    }
    result.reports = sink.Reports();
    return result;
}

TEST(TwoJobsTest, JobsSideBySideGiveWhatEachGivesAlone) {
    test::CTemporaryFolder folder;
    test::CRecordingReportSink program;  // nothing of the jobs may arrive here
    const Bytes firstInput = FileWithWarnings(60);
    const Bytes secondInput = FileWithWarnings(40);
    constexpr int kRounds = 30;
    const JobResult firstAlone = RunJob(firstInput, 7, folder.File("first.mid"), kRounds);
    const JobResult secondAlone = RunJob(secondInput, 11, folder.File("second.mid"), kRounds);
    // The jobs do report, and the once-only warnings come once per track of every reading.
    EXPECT_TRUE(std::count_if(firstAlone.reports.begin(), firstAlone.reports.end(), [](const Report& r) {
                    return r.tag == "MDTK" && r.code == kMdtkUndefinedEvent;
                }) == 2 * kRounds);
    EXPECT_TRUE(std::count_if(firstAlone.reports.begin(), firstAlone.reports.end(), [](const Report& r) {
                    return r.tag == "MDTK" && r.code == kMdtkInvalidArgument;
                }) == 3 * kRounds);
    EXPECT_NE(firstAlone.draws, secondAlone.draws);
    ASSERT_TRUE(program.Reports().empty()) << program.Reports().front().Line();

    JobResult first, second;
    std::thread a([&] { first = RunJob(firstInput, 7, folder.File("first.mid"), kRounds); });
    std::thread b([&] { second = RunJob(secondInput, 11, folder.File("second.mid"), kRounds); });
    a.join();
    b.join();
    EXPECT_TRUE(first == firstAlone);
    EXPECT_TRUE(second == secondAlone);
    EXPECT_EQ(first.reports.size(), firstAlone.reports.size());
    EXPECT_TRUE(program.Reports().empty());
}

}  // namespace
}  // namespace tonkura
