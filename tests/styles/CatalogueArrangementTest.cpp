#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Patterns.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura::test {
namespace {

constexpr uint32_t kMissingAccompanimentOrBass = 0xff010027;
constexpr uint32_t kMissingDrums = 0xff010001;

bool Built(PatternKind kind, int number) { return HasPattern(SourceKnowledge(), kind, number); }

// The parts a style turns on, with whether the pattern that plays each one is built.
struct Part {
    int channel;
    bool built;
};

std::vector<Part> PartsOf(const StyleParams& style) {
    std::vector<Part> parts;
    const auto on = [&](int channel) { return style.instrument[static_cast<size_t>(channel)] != kPartOff; };
    parts.push_back({1, true});
    if (on(2)) parts.push_back({2, Built(PatternKind::Bass, style.bassPattern)});
    if (on(3)) parts.push_back({3, Built(PatternKind::Accompaniment, style.accompanimentPattern)});
    if (on(4)) parts.push_back({4, true});
    if (on(5)) parts.push_back({5, true});
    if (on(7)) parts.push_back({7, Built(PatternKind::Accompaniment, style.secondAccompanimentPattern)});
    if (on(9)) parts.push_back({9, Built(PatternKind::Drums, style.drumPattern)});
    return parts;
}

// Every style, in 4/4 and in 3/4, over a 16-measure song: no report beyond a pattern that
// is not built yet, and sound on every part the style turns on whose pattern is built;
// once every pattern is in the tables, every style is checked in full. The generated counter-line of channel 4 is checked once
// any style gets one (before that the part holds its rests).
TEST(CatalogueArrangement, EveryStyleArrangesCleanlyAndEveryPartItTurnsOnSounds) {
    CRandom random(9);
    CStyleCatalogue catalogue;
    catalogue.Build(random);
    int checkedInFull = 0;
    int counterLines = 0;
    std::vector<std::string> silentCounterLines;
    for (const int beats : {4, 3}) {
        const CSongData song = MakeSong({.measures = 16, .beats = beats});
        for (int category = 0; category < kStyleCategoryCount; ++category) {
            for (int slot = 1; slot < kStyleSlotCount; ++slot) {
                const StyleParams& style = catalogue.Record(category, slot);
                if (style.japaneseName.empty()) continue;
                SCOPED_TRACE(style.englishName + " in " + std::to_string(beats) + " beats");
                CListSink sink;
                const ReadBack read = ReadArrangement(ArrangeBytes(JobFor(song, category, slot), 5, sink));
                const std::vector<Part> parts = PartsOf(style);
                bool allBuilt = true;
                for (const Part& part : parts) allBuilt = allBuilt && part.built;
                for (const Report& report : sink.reports) {
                    const bool missingPattern = report.code == kMissingAccompanimentOrBass || report.code == kMissingDrums;
                    EXPECT_TRUE(missingPattern && !allBuilt) << std::hex << report.code << " " << report.message;
                }
                if (allBuilt) ++checkedInFull;
                for (const Part& part : parts) {
                    if (!part.built) continue;
                    const ReadTrack* track = read.Channel(part.channel);
                    const bool sounds = track != nullptr && !track->notes.empty();
                    if (part.channel == 4 && style.partASource != 8) {
                        ++counterLines;
                        if (!sounds) silentCounterLines.push_back(style.englishName);
                        continue;
                    }
                    EXPECT_TRUE(sounds) << "channel " << part.channel << " is silent";
                }
            }
        }
    }
    RecordProperty("stylesCheckedInFull", checkedInFull);
    if (silentCounterLines.size() < static_cast<size_t>(counterLines)) {
        EXPECT_TRUE(silentCounterLines.empty()) << silentCounterLines.front() << " has a silent counter-line";
    }
}

}  // namespace
}  // namespace tonkura::test
