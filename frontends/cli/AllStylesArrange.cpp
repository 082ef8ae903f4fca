/*
 * Arranges one song in many styles in parallel and writes a MIDI file for each. The main thread
 * turns the style catalogue into a fixed list of jobs, then a pool of workers draws indices from
 * an atomic counter; each job is arranged, written, and on request rendered to WAV and measured.
 * Workers share the counters, one report slot a job and a mutex that keeps stderr readable. The
 * reports are read and printed on stdout only after the workers are joined, so their order does
 * not depend on which job finished first.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/ArrangementReport.h"
#include "cli/CliCommon.h"
#include "common/Files.h"
#include "engine/Arrangement.h"
#include "engine/KnowledgeBase.h"
#include "BackEndModules.h"
#include "fluidsynth/CSynthRenderer.h"
#include "player/PlayFormat0.h"
#include "player/WavFile.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura::cli {
namespace {

// One unit of work, complete before the threads start. Its index in the job list is also the index
// of its report.
struct StyleJob {
    int category;
    int slot;
    std::string name;
    int tempo;
};

// "2-17 Jazz Waltz" as a file name: letters, digits, spaces and dashes only.
std::string FileStem(const StyleJob& job) {
    // Slots below 10 get a leading zero so that names sort by slot: category 2, slot 5, "Rock/Pop"
    // gives "2-05 Rock_Pop". Category and slot keep two stems apart even when the cleaned names
    // are equal. A non-ASCII character becomes one underscore for each of its bytes.
    std::string stem = std::to_string(job.category) + "-" + (job.slot < 10 ? "0" : "") + std::to_string(job.slot) + " ";
    for (const char c : job.name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
        stem += plain ? c : '_';
    }
    return stem;
}

// Keeps one arrangement's reports to print them together under the style's name.
class CCollectingSink : public IReportSink {
public:
    // Takes no lock, so a sink must stay with one job on one thread, as the worker loop arranges
    // it.
    void Deliver(const Report& report) override { lines.push_back(report.Line()); }
    std::vector<std::string> lines;
};

}  // namespace

// Arranges the song once in every style that can be chosen, on all cores, into one MIDI
// file a style (and a WAV file with `wav`). Every style plays at the song's tempo unless a
// tempo is given, as a single arrangement does. With `report`, prints a JSON array of each
// style's measurement, in the catalogue's order (renders through the soundfont, the report's
// at reportRate). Returns the exit code.
int ArrangeInAllStyles(const CSongData& song, const std::string& folder, bool wav, uint32_t seed,
                       std::optional<int> tempo, const CKnowledgeBase& knowledge, bool report,
                       const ExpressionOptions& expression, const std::string& soundfont, uint32_t reportRate) {
    std::error_code error;
    // A folder that already exists sets no error here, so the outcome is judged by the error code
    // and by what the path now is.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "tonkura arrange: cannot make the folder %s\n", folder.c_str());
        return 1;
    }
    CRandom random(seed);
    CStyleCatalogue catalogue;
    catalogue.Build(random);
    std::vector<StyleJob> jobs;
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        // Slots count from 1. A record without a japaneseName is left out, although the file and
        // the messages use the englishName.
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            const StyleParams& style = catalogue.Record(category, slot);
            if (style.japaneseName.empty()) continue;
            jobs.push_back({category, slot, style.englishName, tempo.value_or(song.attributes().tempo)});
        }
    }

    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    std::mutex printing;
    // Sized before the threads start and never resized, so each worker can write its own element
    // without the lock.
    std::vector<std::string> reports(jobs.size());
    // Each worker makes one renderer before its loop and reuses it for all its jobs, so no two
    // threads use the same one.
    const auto work = [&] {
        // The synth is loaded only for a report.
        const std::unique_ptr<IOfflineRenderer> renderer =
            report ? ProgramSynthBackEnds().offlineRenderer(soundfont, reportRate) : nullptr;
        // The atomic increment hands each index to one worker only. With 3 jobs and 2 workers, 0,
        // 1 and 2 are worked on, and the draws of 3 and 4 end the two loops.
        for (size_t index = next++; index < jobs.size(); index = next++) {
            const StyleJob& job = jobs[index];
            // A generator of its own with a fixed seed, so the record does not depend on the
            // thread or the order of jobs. The caller's seed goes to Arrange, the same for every
            // style.
            CRandom quiet(1);
            const StyleParams record = CStyleCatalogue::BuildSlot(job.category, job.slot, quiet);
            ArrangementJob arrangement;
            arrangement.song = song;
            arrangement.category = job.category;
            arrangement.style = job.slot;
            arrangement.melodyInstrument = record.instrument[1];
            arrangement.soloInstrument = record.instrument[1];
            arrangement.accompanimentInstrument = record.instrument[3];
            arrangement.subAccompanimentInstrument = record.instrument[7];
            arrangement.tempo = job.tempo;
            arrangement.expression = expression;
            CCollectingSink sink;
            const std::string stem = JoinPath(folder, FileStem(job));
            std::string problem;
            Result<Arrangement> arranged = Arrange(arrangement, knowledge, seed, sink);
            // The chain stops at the first failure, and a job with a problem is not measured. A
            // MIDI file already written stays in the folder when its WAV fails.
            if (!arranged) {
                problem = "cannot arrange: " + arranged.report().Line();
            } else if (Status written = WriteFileAtomically(stem + ".mid", arranged.value().fileBytes); !written) {
                problem = "cannot write " + stem + ".mid: " + written.report().Line();
            } else if (wav) {
                // The WAV is rendered from the file just written, so that write has to come first.
                Result<PlaySong> played = ReadPlaySongFile(stem + ".mid");
                if (!played) {
                    problem = "cannot read back " + stem + ".mid";
                } else {
                    Result<RenderedAudio> audio =
                        ProgramSynthBackEnds().renderOffline(played.value(), soundfont, 44100, 1.0);
                    if (!audio || !WriteWavFile(stem + ".wav", audio.value().samples, audio.value().sampleRate,
                                                audio.value().channels)) {
                        problem = "cannot render " + stem + ".wav";
                    }
                }
            }
            if (problem.empty() && report) {
                Result<ArrangementFileReport> measured = MeasureArrangement(
                    song, arranged.value().fileBytes, {.renderer = renderer.get(), .partLevels = true});
                if (measured) {
                    reports[index] = ReportJson(measured.value(), job.name);
                } else {
                    problem = "cannot measure: " + measured.report().Line();
                }
            }
            // Held to the end of the iteration, so one style's lines stay together and the done
            // count rises in order. The newline before messages leaves the progress line, which is
            // redrawn in place with a carriage return.
            const std::lock_guard lock(printing);
            if (!problem.empty() || !sink.lines.empty()) std::fprintf(stderr, "\n");
            for (const std::string& line : sink.lines) std::fprintf(stderr, "%s: %s\n", job.name.c_str(), line.c_str());
            if (!problem.empty()) {
                std::fprintf(stderr, "%s: %s\n", job.name.c_str(), problem.c_str());
                ++failed;
            }
            std::fprintf(stderr, "\r%d/%zu styles arranged", ++done, jobs.size());
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; at least one worker must run.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    {
        // The inner block is what waits: leaving it destroys the jthreads, which joins them.
        // Without it, reports and failed would be read while workers still change them.
        std::vector<std::jthread> workers;
        for (unsigned i = 0; i < cores; ++i) workers.emplace_back(work);
    }
    std::fprintf(stderr, "\n");
    std::printf("seed %u\n", seed);
    if (report) {
        std::printf("[");
        bool first = true;
        for (const std::string& text : reports) {
            // An empty text marks a style that failed before or during measurement. The comma is
            // printed ahead of every entry but the first, so skipped styles leave no stray commas,
            // and no entries at all gives "[]".
            if (text.empty()) continue;
            std::printf("%s\n%s", first ? "" : ",", text.c_str());
            first = false;
        }
        std::printf("]\n");
    }
    // One failed style makes the exit code 1, though the files of the others are written.
    return failed > 0 ? 1 : 0;
}

}  // namespace tonkura::cli
