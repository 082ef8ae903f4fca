/*
 * Compares two renderings of the same pattern, one from its table in code and one from its shipped
 * file. The files are copied into a temporary folder under shifted numbers, so that one knowledge
 * base can play both, and each pair is rendered over a grid of settings. Drums go through
 * RenderDrums and accompaniments through PlayAccompaniment, and both the notes and the report
 * codes have to match.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ChartRender.h"
#include "common/Files.h"
#include "engine/ChordModel.h"
#include "engine/EngineState.h"
#include "engine/accompaniment/Accompaniment.h"
#include "engine/patterns/PatternLibrary.h"
#include "styles/CStyleCatalogue.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

// The reader refuses the number 256, so a shipped number of 106 or more could not be copied with
// this offset.
constexpr int kOffset = 150;

// Builds one accompaniment track over the chart in a plain C major style.
std::vector<PlayedNote> PlayAccompaniment(int pattern, const ChartRun& run, std::vector<uint32_t>& reports) {
    CListSink sink;
    CEngineReporter reporter(sink);
    EngineState state(reporter, run.seed);
    state.patterns = &run.knowledge->patterns();
    // This generator has the same seed in both renderings of a pair, so both start from the same
    // style. The fields set below have to come after the defaults, which could otherwise overwrite
    // them.
    CRandom defaults(run.seed);
    ApplyStyleDefaults(state.style, defaults);
    StyleParams& style = state.style;
    style.instrument[3] = 0;
    style.instrument[2] = run.soundSet == 3 ? kPartOff : 32;
    style.timeClass = run.beats == 3 ? 1 : 0;
    style.rhythmFeel = run.triplet ? 3 : 0;
    style.keyMode = 1;
    style.keyPitchClass = 0;
    style.density[3] = run.density;
    for (const ChartChord& chord : run.chart) {
        const ChordCode code = {chord.code[0], chord.code[1], chord.code[2], chord.code[3]};
        state.spans.push_back(MakeChordSpan(state, chord.ticks, code, {'0', '0'}));
    }
    const ScoreList reference;
    const CMidiTrack track = BuildAccompaniment(state, 3, reference, pattern);
    std::vector<PlayedNote> notes;
    int64_t time = 0;
    for (const CMidiEvent& event : track.Events()) {
        // The delta of every event counts, even of one that is not kept, or the notes after it
        // would move to earlier ticks.
        time += event.delta;
        if (event.Is(EventKind::Note) && event.velocity > 0) {
            notes.push_back({time, event.data1, event.velocity, event.duration});
        }
    }
    for (const Report& report : sink.reports) reports.push_back(report.code);
    return notes;
}

// Every shipped pattern file plays exactly what the table in code plays under the same
// number: each file is copied under number + 150 and both are rendered with the same seed
// in every feel, meter, density and sound set (the bass off with set 3, for the
// accompaniments).
TEST(PatternMigration, FilesPlayAsTheTablesInCode) {
    CTemporaryFolder renumbered;
    std::vector<std::pair<PatternPart, int>> numbers;
    for (const std::string& name : ListFiles(TONKURA_PATTERN_DIR, "*.toml")) {
        std::ifstream in(JoinPath(TONKURA_PATTERN_DIR, name));
        std::stringstream text;
        text << in.rdbuf();
        std::string contents = text.str();
        // The search text is 10 characters long with its line break, so at + 10 is the first
        // digit. For number = 14 the slice is 14 and the copy says 164.
        const size_t at = contents.find("\nnumber = ");
        ASSERT_NE(at, std::string::npos) << name;
        const size_t end = contents.find('\n', at + 1);
        const int number = std::stoi(contents.substr(at + 10, end - at - 10));
        contents.replace(at + 10, end - at - 10, std::to_string(number + kOffset));
        std::ofstream(renumbered.File(name)) << contents;
        numbers.emplace_back(name.starts_with("drums") ? PatternPart::Drums : PatternPart::Accompaniment, number);
    }
    // Without this count an empty folder would let the loops below pass with nothing compared. It
    // has to change whenever a pattern file is added to the folder or removed.
    ASSERT_EQ(numbers.size(), 44U + 14U);
    // The list of shipped folders is left empty, so the unshifted numbers are played from the
    // tables in code and not from files.
    const CKnowledgeBase knowledge({TONKURA_KNOWLEDGE_DIR}, PatternFolders{{}, renumbered.Path()});
    ASSERT_TRUE(knowledge.patternProblems().empty()) << knowledge.patternProblems().front().Line();
    for (const auto& [part, number] : numbers) {
        ASSERT_TRUE(PlayedInCode(part, number)) << number;
        for (const int beats : {4, 3}) {
            for (const bool triplet : {false, true}) {
                for (const int density : {50, 70, 90, 100, 140}) {
                    for (const int soundSet : {1, 3}) {
                        SCOPED_TRACE(::testing::Message() << "pattern " << number << " beats " << beats << " triplet "
                                                          << triplet << " density " << density << " set " << soundSet);
                        ChartRun run;
                        run.chart = TestChart(beats);
                        // An entry off the beat, for the patterns that start there.
                        run.chart.insert(run.chart.begin() + 2, {"FMPd", 48});
                        // Together the two entries add 48 + 72 = 120 ticks, so the chords after
                        // them move by a beat of 96 and another 24.
                        run.chart.insert(run.chart.begin() + 3, {"FMPd", 72});
                        run.beats = beats;
                        run.triplet = triplet;
                        run.density = density;
                        run.soundSet = soundSet;
                        run.knowledge = &knowledge;
                        ChartResult code, file;
                        if (part == PatternPart::Drums) {
                            code = RenderDrums(number, run);
                            file = RenderDrums(number + kOffset, run);
                        } else {
                            code.notes = PlayAccompaniment(number, run, code.reports);
                            file.notes = PlayAccompaniment(number + kOffset, run, file.reports);
                        }
                        // Two silent renderings would also match, so at least one note is
                        // required.
                        EXPECT_FALSE(file.notes.empty());
                        // The loop reads both lists with one index, so their lengths have to agree
                        // first.
                        ASSERT_EQ(code.notes.size(), file.notes.size());
                        for (size_t i = 0; i < code.notes.size(); ++i) {
                            const PlayedNote& a = code.notes[i];
                            const PlayedNote& b = file.notes[i];
                            ASSERT_EQ(std::tie(a.tick, a.note, a.velocity, a.duration),
                                      std::tie(b.tick, b.note, b.velocity, b.duration))
                                << "note " << i;
                        }
                        EXPECT_EQ(code.reports, file.reports);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tonkura::test
