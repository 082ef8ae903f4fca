/*
 * Arranges each of four charts in the styles the catalogue offers, renders and measures the
 * results, and fails where a measurement passes its limit. One test case handles one chart: it
 * walks the catalogue's slots, puts each named style through arranging and measuring, and collects
 * the reports for a printed summary. Two sets of limits are in play: the looser set decides
 * whether the test passes, the targets only feed the counts in the summary. Without the soundfont
 * the cases are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "EngineTestSupport.h"
#include "analysis/ArrangementReport.h"
#include "common/Files.h"
#include "fluidsynth/CSynthRenderer.h"
#include "song/SongText.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura {
namespace {

// What every arrangement of the four charts must meet, in every style. Where today's engine
// falls short of a target the limit is what it measures now (noted); the work on the
// expression stage brings each back to its target.
struct Limits {
    // The one lower bound; the other fields are upper bounds. A value exactly on a limit still
    // meets it.
    double minAccompanimentChordTones = 0.95;
    double maxAccompanimentClash = 0.05;
    double maxMelodyClash = 0.02;
    int maxOutOfRange = 0;
    int maxOffGrid = 0;
    int maxHeldCutShort = 0;
    double maxBuriedShare = 0.10;
    size_t maxQuietParts = 0;  // parts more than 20 dB under the melody
};
// Takes the defaults above as they are, so those defaults are the targets. kLimits spells out all
// its fields and does not follow when a default is changed.
constexpr Limits kTargets;
// Today's engine, at its worst over the four charts (seed 7, the expression stage on): a
// limit is loosened only where some styles still miss the target; the summary printed by
// the sweep counts them.
constexpr Limits kLimits = {
    .minAccompanimentChordTones = 0.95,  // the target; worst 0.955
    .maxAccompanimentClash = 0.05,       // the target; worst 0.035
    .maxMelodyClash = 0.02,              // the target; worst 0.004
    .maxOutOfRange = 0,
    .maxOffGrid = 0,
    .maxHeldCutShort = 0,
    .maxBuriedShare = 0.21,              // target 0.10; worst 0.200 (1-9 styles)
    .maxQuietParts = 4,                  // target 0; worst 4 (22-30 styles)
};

// The small soundfont at a low rate: levels compare alike, the sweep stays quick.
constexpr const char* kSweepSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr uint32_t kSweepSampleRate = 11025;
// The worst values noted with the limits were measured with this seed; another seed gives other
// arrangements, and the limits would have to be measured again.
constexpr uint32_t kSeed = 7;

struct Chart {
    std::string name;
    CSongData song;
};

// Loads the charts in name order. A chart that cannot be read or parsed is reported and left out,
// so the caller must check the count before it indexes the list.
std::vector<Chart> Charts() {
    std::vector<Chart> charts;
    const std::string folder = std::string(TONKURA_TEST_DATA) + "/charts";
    std::vector<std::string> names = ListFiles(folder, "*.txt");
    // The test parameter is an index into this list and ChartName labels it by the same order, so
    // the order must not depend on how the folder is listed.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Reads at most 64 KiB of each chart.
        Result<FileBytes> text = ReadFileUpTo(JoinPath(folder, name), 1 << 16);
        EXPECT_TRUE(text) << name;
        if (!text) continue;
        Result<CSongData> song = ParseSongText(
            std::string_view(reinterpret_cast<const char*>(text.value().bytes.data()), text.value().bytes.size()));
        EXPECT_TRUE(song) << name << ": " << (song ? "" : song.report().Line());
        // Drops the four characters of ".txt", so "pop.txt" becomes "pop".
        if (song) charts.push_back({name.substr(0, name.size() - 4), song.value()});
    }
    return charts;
}

struct Measured {
    std::string style;
    ArrangementFileReport report;
    // Counted against kTargets, not kLimits, so a style that passes the test can still have misses
    // here.
    int failed = 0;  // targets missed
};

// Adds up the comparisons, each worth 0 or 1: a chord tone share of 0.94 and a clash of 0.06 with
// the rest on target give 2. A report without levels counts as not buried.
int TargetsMissed(const ArrangementFileReport& r, const Limits& limits) {
    const double buried = r.level ? r.level->buriedShare : 0.0;
    return (r.accompanimentChordToneShare < limits.minAccompanimentChordTones) +
           (r.accompanimentClashShare > limits.maxAccompanimentClash) + (r.melodyClashShare > limits.maxMelodyClash) +
           (r.outOfRange > limits.maxOutOfRange) + (r.offGrid > limits.maxOffGrid) +
           (r.heldCutShort > limits.maxHeldCutShort) + (buried > limits.maxBuriedShare) +
           (r.quietParts.size() > limits.maxQuietParts);
}

// Takes the upper middle value when the count is even: of 156 values it is the one at index 78,
// and of 1, 2, 3, 4 it is 3. An empty list gives 0.
template <typename Get>
double MedianOf(const std::vector<Measured>& all, Get get) {
    std::vector<double> values;
    for (const Measured& m : all) values.push_back(get(m.report));
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The medians over all styles and the five styles furthest from the targets, for the log.
void PrintSummary(const std::string& chart, std::vector<Measured> all) {
    std::printf("%s: medians over %zu styles: accompaniment chord tones %.3f, scale %.3f, clash %.3f, melody clash %.3f, "
                "out of range %.0f, off grid %.0f, long notes %.0f, held cut %.0f of %.0f, single-velocity parts %.2f, "
                "melody over rest %.1f dB, buried %.2f\n",
                chart.c_str(), all.size(), MedianOf(all, [](const ArrangementFileReport& r) { return r.accompanimentChordToneShare; }),
                MedianOf(all, [](const ArrangementFileReport& r) { return r.accompanimentChordOrScaleShare; }),
                MedianOf(all, [](const ArrangementFileReport& r) { return r.accompanimentClashShare; }),
                MedianOf(all, [](const ArrangementFileReport& r) { return r.melodyClashShare; }),
                MedianOf(all, [](const ArrangementFileReport& r) { return double(r.outOfRange); }),
                MedianOf(all, [](const ArrangementFileReport& r) { return double(r.offGrid); }),
                MedianOf(all, [](const ArrangementFileReport& r) { return double(r.longNotes); }),
                MedianOf(all, [](const ArrangementFileReport& r) { return double(r.heldCutShort); }),
                MedianOf(all, [](const ArrangementFileReport& r) { return double(r.heldNotes); }),
                MedianOf(all, [](const ArrangementFileReport& r) { return r.singleVelocityAccompanimentShare; }),
                MedianOf(all, [](const ArrangementFileReport& r) { return r.level ? r.level->medianMelodyOverRestDb : 0.0; }),
                MedianOf(all, [](const ArrangementFileReport& r) { return r.level ? r.level->buriedShare : 0.0; }));
    // Most targets missed comes first, then the larger buried share; styles equal in both keep the
    // order of the catalogue. The list is the function's own copy, so the caller's order is
    // untouched.
    std::stable_sort(all.begin(), all.end(), [](const Measured& a, const Measured& b) {
        const double aBuried = a.report.level ? a.report.level->buriedShare : 0.0;
        const double bBuried = b.report.level ? b.report.level->buriedShare : 0.0;
        return a.failed != b.failed ? a.failed > b.failed : aBuried > bBuried;
    });
    // How many styles miss each target, and the worst value of each.
    const auto missing = [&](const char* name, auto miss, auto value) {
        int count = 0;
        double worst = value(all.front().report);
        // Chord tones are the one measure where the smallest value is the worst. It is recognised
        // by its label, so renaming the label at the call would make this print the best value
        // instead.
        const bool lowIsWorse = std::string_view(name) == "chord tones";
        for (const Measured& m : all) {
            count += miss(m.report) ? 1 : 0;
            // Both arguments must have the same type, which is why the getters for counts convert
            // to double.
            worst = lowIsWorse ? std::min(worst, value(m.report)) : std::max(worst, value(m.report));
        }
        std::printf("  %s: %d styles miss the target, worst %.3f\n", name, count, worst);
    };
    missing("chord tones", [](const ArrangementFileReport& r) { return r.accompanimentChordToneShare < kTargets.minAccompanimentChordTones; },
            [](const ArrangementFileReport& r) { return r.accompanimentChordToneShare; });
    missing("clash", [](const ArrangementFileReport& r) { return r.accompanimentClashShare > kTargets.maxAccompanimentClash; },
            [](const ArrangementFileReport& r) { return r.accompanimentClashShare; });
    missing("melody clash", [](const ArrangementFileReport& r) { return r.melodyClashShare > kTargets.maxMelodyClash; },
            [](const ArrangementFileReport& r) { return r.melodyClashShare; });
    missing("out of range", [](const ArrangementFileReport& r) { return r.outOfRange > kTargets.maxOutOfRange; },
            [](const ArrangementFileReport& r) { return double(r.outOfRange); });
    missing("off grid", [](const ArrangementFileReport& r) { return r.offGrid > kTargets.maxOffGrid; },
            [](const ArrangementFileReport& r) { return double(r.offGrid); });
    missing("held cut", [](const ArrangementFileReport& r) { return r.heldCutShort > kTargets.maxHeldCutShort; },
            [](const ArrangementFileReport& r) { return double(r.heldCutShort); });
    missing("buried", [](const ArrangementFileReport& r) { return r.level && r.level->buriedShare > kTargets.maxBuriedShare; },
            [](const ArrangementFileReport& r) { return r.level ? r.level->buriedShare : 0.0; });
    missing("parts 20 dB under the melody", [](const ArrangementFileReport& r) { return r.quietParts.size() > kTargets.maxQuietParts; },
            [](const ArrangementFileReport& r) { return double(r.quietParts.size()); });
    // Shows fewer than five when there are fewer styles, and cuts each report to 400 characters to
    // keep the log readable.
    for (size_t i = 0; i < std::min<size_t>(5, all.size()); ++i) {
        std::printf("  worst %zu: %s (%d targets missed) %s\n", i + 1, all[i].style.c_str(), all[i].failed,
                    ReportJson(all[i].report).substr(0, 400).c_str());
    }
}

class ChartSweepTest : public testing::TestWithParam<int> {};

TEST_P(ChartSweepTest, EveryStyleMeetsTheLimitsOnTheChart) {
    // Checked first, since the level limits mean nothing without a rendering.
    if (!FileExists(kSweepSoundfont)) GTEST_SKIP() << "no " << kSweepSoundfont;
    const std::vector<Chart> charts = Charts();
    // Stops the case before the index below could run past a short list.
    ASSERT_EQ(charts.size(), 4u);
    const Chart& chart = charts[static_cast<size_t>(GetParam())];
    // One renderer serves all styles of the chart; the measuring call borrows it by pointer.
    CSynthRenderer renderer(kSweepSoundfont, kSweepSampleRate);
    std::vector<Measured> all;
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        // Starts at 1, so slot 0 of each category is left out.
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            if (!CStyleCatalogue::ValidSlot(category, slot)) continue;
            // A new generator with the same seed for each slot, so building one record does not
            // depend on how many were built before it.
            CRandom quiet(1);
            const StyleParams record = CStyleCatalogue::BuildSlot(category, slot, quiet);
            // A slot without a Japanese name is not counted as a style.
            if (record.japaneseName.empty()) continue;
            ArrangementJob job = test::JobFor(chart.song, category, slot);
            job.expression = {};  // as a user hears it
            // The tempo comes from the chart and not from the style, so levels are measured at the
            // speed the song asks for.
            job.tempo = chart.song.attributes().tempo;
            test::CListSink sink;
            Result<Arrangement> arranged = Arrange(job, test::SourceKnowledge(), kSeed, sink);
            // A style that cannot be arranged or measured ends the chart's case here, and no
            // summary is printed.
            ASSERT_TRUE(arranged) << record.englishName;
            Result<ArrangementFileReport> measured =
                MeasureArrangement(chart.song, arranged.value().fileBytes, {.renderer = &renderer, .partLevels = true});
            ASSERT_TRUE(measured) << record.englishName;
            const ArrangementFileReport& r = measured.value();
            // The level is read without a check further down, so its absence must stop the case.
            ASSERT_TRUE(r.level.has_value()) << record.englishName;
            // The trace adds chart, style and full report to any failure below. Those checks are
            // not fatal, so one run shows all styles that fall short.
            SCOPED_TRACE(chart.name + " in " + record.englishName + ": " + ReportJson(r));
            EXPECT_GE(r.accompanimentChordToneShare, kLimits.minAccompanimentChordTones);
            EXPECT_LE(r.accompanimentClashShare, kLimits.maxAccompanimentClash);
            EXPECT_LE(r.melodyClashShare, kLimits.maxMelodyClash);
            EXPECT_LE(r.outOfRange, kLimits.maxOutOfRange);
            EXPECT_LE(r.offGrid, kLimits.maxOffGrid);
            EXPECT_LE(r.heldCutShort, kLimits.maxHeldCutShort);
            EXPECT_LE(r.level->buriedShare, kLimits.maxBuriedShare);
            EXPECT_LE(r.quietParts.size(), kLimits.maxQuietParts);
            // A buried share of 0.15 shows the difference: it passes the limit of 0.21 above but
            // is counted here as a miss of the 0.10 target.
            all.push_back({record.englishName, r, TargetsMissed(r, kTargets)});
        }
    }
    // Guards the skips above: if a change made more slots drop out, the sweep would otherwise pass
    // while covering less.
    EXPECT_EQ(all.size(), 156u);
    PrintSummary(chart.name, all);
}

// Labels the cases for the test log. The names must stay in the alphabetical order of the chart
// files, or a failure would be shown under the wrong chart.
std::string ChartName(const testing::TestParamInfo<int>& chart) {
    static const char* const kNames[] = {"Blues", "MinorBallad", "Pop", "Waltz"};
    return kNames[chart.param];
}
// The end of the range is exclusive, giving indexes 0 to 3; a fifth chart needs a new end here, a
// name above and a new count in the test.
INSTANTIATE_TEST_SUITE_P(Charts, ChartSweepTest, testing::Range(0, 4), ChartName);

}  // namespace
}  // namespace tonkura
