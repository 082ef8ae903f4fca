/*
 * Builds the style catalogue and checks it as a whole: how many slots are filled, how often each
 * value of a field occurs, and which named styles carry unusual settings. StyledSlots builds the
 * list of styled records once, and Count and NamesWhere reduce it to a histogram or a set of names
 * that the tests compare with stated figures. Most figures are exact, so a change to one style can
 * require several of them to be restated. The test of empty slots builds a catalogue of its own,
 * because the shared list leaves those slots out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "styles/CStyleCatalogue.h"
#include "styles/GridPresets.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleNames.h"

namespace tonkura {
namespace {

using Histogram = std::map<int64_t, int>;

// The records of every slot that has settings of its own (a style of the shipped files
// beyond slot 0).
struct Styled {
    int category;
    int slot;
    const StyleDefinition* definition;
    // A copy, because the catalogue it is read from is local to the lambda in StyledSlots and is
    // gone once the list is built.
    StyleParams record;
};

// Null both when no library is installed and when the library has nothing for the slot. Callers
// treat the two alike, so a library that fails to load shows up as an empty list of styled slots.
const StyleDefinition* ShippedDefinition(int category, int slot) {
    const auto library = InstalledStyleLibrary();
    return library ? library->Find(category, slot) : nullptr;
}

// The static is initialised on the first call and kept for the rest of the run, so the tests share
// one set of records and must not change them. The random generator starts from a fixed value to
// keep the records the same from run to run.
const std::vector<Styled>& StyledSlots() {
    static const std::vector<Styled> styled = [] {
        CRandom random(11);
        CStyleCatalogue catalogue;
        catalogue.Build(random);
        std::vector<Styled> list;
        for (int category = 0; category < kStyleCategoryCount; ++category) {
            for (int slot = 1; slot < kStyleSlotCount; ++slot) {
                if (const StyleDefinition* definition = ShippedDefinition(category, slot)) {
                    list.push_back({category, slot, definition, catalogue.Record(category, slot)});
                }
            }
        }
        return list;
    }();
    return styled;
}

// A histogram as the test states one, most frequent first, to paste after a retuning.
std::string Stated(const Histogram& histogram) {
    std::vector<std::pair<int64_t, int>> entries(histogram.begin(), histogram.end());
    // The map hands its entries over in ascending order of value, and the stable sort keeps that
    // order among equal counts, so the text is the same each time.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text = "{";
    for (const auto& [value, count] : entries) {
        // A size above 1 means an entry has already been written and a comma is due. With value 1
        // seen twice and value 5 seen seven times, the result is {{5, 7}, {1, 2}}.
        text += (text.size() > 1 ? ", {" : "{") + std::to_string(value) + ", " + std::to_string(count) + "}";
    }
    return text + "}";
}

// Each styled slot adds one to exactly one entry, so the counts of a histogram add up to the
// number of styled slots.
Histogram Count(const std::function<int64_t(const StyleParams&)>& value) {
    Histogram histogram;
    for (const Styled& styled : StyledSlots()) ++histogram[value(styled.record)];
    return histogram;
}

// Slots that share an English name collapse into one entry, and a styled slot without a name
// contributes the empty string.
std::set<std::string> NamesWhere(const std::function<bool(const Styled&)>& test) {
    std::set<std::string> names;
    for (const Styled& styled : StyledSlots()) {
        if (test(styled)) names.insert(styled.record.englishName);
    }
    return names;
}

// Values with a stated count hold it exactly; every other value stays at or below `othersAtMost`.
struct Distribution {
    const char* field;
    std::function<int64_t(const StyleParams&)> value;
    Histogram stated;
    int othersAtMost;  // -1: no other value may occur
};

TEST(CatalogueStatistics, SlotKindsAddUp) {
    // Together with the 49 empty slots counted below this makes 207, the number of slots the loops
    // visit.
    EXPECT_EQ(StyledSlots().size(), 158u);
    int selectable = 0;
    int empty = 0;
    CRandom random(3);
    CStyleCatalogue catalogue;
    catalogue.Build(random);
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            const StyleParams& record = catalogue.Record(category, slot);
            // A slot without a shipped definition still has a record, and these are the marks that
            // tell it from a real style.
            if (ShippedDefinition(category, slot) == nullptr) {
                ++empty;
                EXPECT_TRUE(record.japaneseName.empty());
                EXPECT_EQ(record.description, kUndefinedStyleDescription);
                EXPECT_EQ(record.instrument[3], kPartOff);
            }
            if (!record.japaneseName.empty()) {
                ++selectable;
                // The lookup by category and slot has to agree with the record in both directions:
                // the same name here, and an empty one in the branch below.
                EXPECT_EQ(StyleName(category, slot), record.japaneseName) << category << "/" << slot;
                EXPECT_NE(record.description, kUndefinedStyleDescription) << record.englishName;
            } else {
                EXPECT_TRUE(StyleName(category, slot).empty()) << category << "/" << slot;
            }
        }
    }
    // Two fewer than the 158 styled slots: two of them have settings but no Japanese name, and
    // Symphonie at 3/18 is one.
    EXPECT_EQ(selectable, 156);
    EXPECT_EQ(empty, 49);
    EXPECT_TRUE(catalogue.Record(1, 15).japaneseName.empty());
    EXPECT_EQ(catalogue.Record(3, 18).englishName, "Symphonie");
    EXPECT_TRUE(catalogue.Record(3, 18).japaneseName.empty());
    // An empty English name does not prove an empty slot, since this one turns channel 3 on.
    EXPECT_TRUE(catalogue.Record(8, 10).englishName.empty());
    EXPECT_NE(catalogue.Record(8, 10).instrument[3], kPartOff);
}

TEST(CatalogueStatistics, DistributionsHoldExactly) {
    // Tempo in tenths of a beat a minute, cut to a whole number: 500000 microseconds a quarter
    // gives 1200, and 850000 gives 705.
    const auto bpmTimes10 = [](const StyleParams& s) { return int64_t{600000000} / s.microsecondsPerQuarter; };
    // The inner function captures the channel by value, because the parameter is gone by the time
    // Count calls it. `melody` below does the same with its field.
    const auto instrument = [](int channel) {
        return [channel](const StyleParams& s) { return int64_t{s.instrument[static_cast<size_t>(channel)]}; };
    };
    const auto melody = [](PartField field) {
        return [field](const StyleParams& s) { return int64_t{s.part[1][static_cast<size_t>(field)]}; };
    };
    // A row that ends in -1 lists every value the field may take, so its counts must add up to the
    // 158 styled slots: timeClass has 147 + 9 + 2. Moving one style to another value therefore
    // changes two counts. A row with a positive limit leaves the rarer values unlisted.
    const Distribution distributions[] = {
        {"tempo (bpm x 10)", bpmTimes10, {{1200, 38}, {705, 25}, {800, 23}, {923, 21}}, 20},
        {"timeClass", [](const StyleParams& s) { return int64_t{s.timeClass}; }, {{0, 147}, {1, 9}, {2, 2}}, -1},
        {"rhythmFeel", [](const StyleParams& s) { return int64_t{s.rhythmFeel}; }, {{0, 117}, {3, 31}, {1, 10}}, -1},
        {"keyMode", [](const StyleParams& s) { return int64_t{s.keyMode}; }, {{1, 116}, {2, 42}}, -1},
        {"targetMeasures", [](const StyleParams& s) { return int64_t{s.targetMeasures}; },
         {{40, 99}, {30, 28}, {25, 15}, {16, 6}, {32, 4}, {20, 4}, {24, 2}}, -1},
        {"drum sound set", instrument(9), {{1, 71}, {256, 55}, {3, 25}, {2, 4}, {4, 2}, {22, 1}}, -1},
        // The pattern choices were retuned for each genre's groove (chart grooves 40 and on,
        // walking bass 24, comping 62); recount these after changing a row's pattern.
        {"drumPattern", [](const StyleParams& s) { return int64_t{s.drumPattern}; },
         {{1, 44}, {28, 14}, {40, 12}, {41, 8}, {46, 8}, {44, 7}, {45, 5}}, 4},
        {"accompanimentPattern", [](const StyleParams& s) { return int64_t{s.accompanimentPattern}; },
         {{47, 29}, {4, 18}, {10, 10}, {16, 9}, {9, 8}, {17, 6}}, 5},
        {"harmonyType", [](const StyleParams& s) { return int64_t{s.harmonyType}; },
         {{3, 71}, {1, 33}, {4, 21}, {2, 10}, {6, 9}, {7, 8}}, 3},
        {"consonance", melody(kConsonance), {{9, 93}, {10, 35}, {0, 27}}, 2},
        {"rhythmType", melody(kRhythmType), {{1, 66}, {2, 27}, {5, 20}, {8, 13}, {7, 10}}, 9},
        {"pitchAlgorithm", melody(kPitchAlgorithm), {{1, 78}, {6, 53}, {5, 12}, {4, 9}}, 8},
        {"singlePass", [](const StyleParams& s) { return int64_t{s.singlePass != 0}; }, {{1, 7}, {0, 151}}, -1},
        {"chordSnapping", [](const StyleParams& s) { return int64_t{s.chordSnapping != 0}; }, {{1, 7}, {0, 151}}, -1},
        {"melodyTableMode", [](const StyleParams& s) { return int64_t{s.melodyTableMode != 0}; }, {{1, 7}, {0, 151}}, -1},
        {"tensionMode", [](const StyleParams& s) { return int64_t{s.part[1][kTensionMode] != 0}; }, {{1, 12}, {0, 146}}, -1},
        {"secondPartRhythm", [](const StyleParams& s) { return int64_t{s.secondPartRhythm}; }, {{1, 26}, {0, 132}}, -1},
    };
    for (const Distribution& d : distributions) {
        SCOPED_TRACE(std::string(d.field) + " now " + Stated(Count(d.value)));
        Histogram histogram = Count(d.value);
        for (const auto& [value, count] : d.stated) {
            // The index operator inserts a zero for a value that no longer occurs, so the check
            // reports a count of 0 instead of throwing. Erasing the entry afterwards leaves only
            // unlisted values for the next loop.
            EXPECT_EQ(histogram[value], count) << "value " << value;
            histogram.erase(value);
        }
        for (const auto& [value, count] : histogram) {
            // A limit of -1 becomes 0 here, and as a value in the histogram was counted at least
            // once, its mere presence fails the check.
            EXPECT_LE(count, std::max(d.othersAtMost, 0)) << "value " << value;
        }
    }
    const Histogram second = Count([](const StyleParams& s) { return int64_t{s.secondAccompanimentPattern}; });
    // Only this one value is pinned. at() throws when no style uses it, which fails the test as
    // well.
    EXPECT_EQ(second.at(15), 78);
}

TEST(CatalogueStatistics, TempoRangeAndTheStylesGivenInBeatsPerMinute) {
    // A longer quarter is a slower tempo, so the slowest style has the largest number. Each search
    // starts from the opposite extreme, so the first record replaces both.
    int64_t slowest = 0;
    int64_t fastest = INT64_MAX;
    for (const Styled& styled : StyledSlots()) {
        slowest = std::max<int64_t>(slowest, styled.record.microsecondsPerQuarter);
        fastest = std::min<int64_t>(fastest, styled.record.microsecondsPerQuarter);
    }
    EXPECT_EQ(60000000 / slowest, 30);
    // Adding half the divisor rounds to the nearest whole tempo, whereas the line above cuts the
    // fraction off. A quarter of 350000 microseconds is about 171.4 beats a minute and gives 171.
    EXPECT_EQ((60000000 + fastest / 2) / fastest, 171);
    // Given in beats a minute: the quarter in whole milliseconds.
    const std::map<std::string, int> givenInBeatsPerMinute = {{"BrassBand March", 120}, {"Yosakoi Soran", 144}, {"Basara", 150}};
    for (const Styled& styled : StyledSlots()) {
        const auto given = givenInBeatsPerMinute.find(styled.record.englishName);
        if (given == givenInBeatsPerMinute.end()) continue;
        // The division by the tempo comes first and drops the fraction of a millisecond: 144 beats
        // a minute gives 416 and so 416000 microseconds, not 416666. Multiplying first would give
        // a different number.
        EXPECT_EQ(styled.record.microsecondsPerQuarter, (60000 / given->second) * 1000) << given->first;
    }
}

TEST(CatalogueStatistics, MeterFilesAndFixedFiguresBelongToTheNamedStyles) {
    EXPECT_EQ(NamesWhere([](const Styled& s) { return s.record.timeClass == 2; }),
              (std::set<std::string>{"Progressive rock", "Bulgarian Voice"}));
    EXPECT_EQ(NamesWhere([](const Styled& s) { return s.record.patternFile == "PATTERN.DBB"; }),
              (std::set<std::string>{"Blues Quartet", "Blues Guitar2", "Harmonica Blues", "Blues Piano", "Blues Piano Trio",
                                     "Blues Guitar", "Quarter Cutting Gt.", "Blues Vocal"}));
    const Histogram files = Count([](const StyleParams& s) {
        // Pattern and cadence files always come as a pair.
        if (s.patternFile == "PATTERN.DB" && s.cadenceFile == "RESOLUT.DB") return int64_t{1};
        if (s.patternFile == "PATTERN.DB2" && s.cadenceFile == "RESOLUT.DB2") return int64_t{2};
        if (s.patternFile == "PATTERN.DBB" && s.cadenceFile == "RESOLUT.DBB") return int64_t{3};
        // A mismatched pair lands on 0, which the expected histogram does not contain, so a single
        // one fails the comparison. The 8 under key 3 are the styles named just above.
        return int64_t{0};
    });
    EXPECT_EQ(files, (Histogram{{1, 111}, {2, 39}, {3, 8}}));
    // This flag is read from the definition, not from the record as in the other checks.
    EXPECT_EQ(NamesWhere([](const Styled& s) { return s.definition->fixedFigure; }),
              (std::set<std::string>{"Piano Vocal", "Mandolin Club", "EZ Piano", "Club Techno", "J-Techno Pop", "Euro Beat"}));
    EXPECT_EQ(NamesWhere([](const Styled& s) { return s.record.instrument[9] == 22; }), (std::set<std::string>{"Erhu Music"}));
}

TEST(CatalogueStatistics, InstrumentGroupsAndVariationTones) {
    int places = 0;
    int melodyGroup = 0;
    for (const Styled& styled : StyledSlots()) {
        for (const int32_t code : styled.record.instrument) {
            // Codes 129, 134 and 135 name no tone at all.
            EXPECT_TRUE(code != 129 && code != 134 && code != 135) << styled.record.englishName;
            // Counted per channel and not per style, so one style can add several. A part that is
            // off holds 256 and falls outside the range, while the 140s counted next are also
            // among these 48.
            if (code >= 128 && code <= 144) ++places;
            if (code == 140) ++melodyGroup;
        }
    }
    EXPECT_EQ(places, 48);
    EXPECT_EQ(melodyGroup, 15);
}

// The styles that write grids of their own (from presets or directly), and every preset's
// blocks found whole in some style.
TEST(CatalogueStatistics, PresetsAndDirectGridFields) {
    // The empty string at the end is the styled slot that has no English name.
    const std::set<std::string> presetStyles = {
        "Acoustic", "Keyboard Pops", "American Rock", "SKA", "90s Pops", "Glam Rock", "JPOP DUO", "Evening Girls",
        "Okinawan Pops", "70s Pops", "Symphonic Rock", "Guitar Lounge", "Bolero", "BrassBand March", "Bon Odori",
        "China Town", "Tsugaru Shamisen", "Ethnic Guitar", "German Polka", "Reggae", "Mambo", "Country", "Cha Cha Cha",
        "Yodel", "Against War Song", "Mystery Cave", "Theme of Mouse", "Silk Road", "Nostalgic", "Forest Music",
        "Dream World", "Light Pops", "Club Techno", "J-Techno Pop", "Euro Beat", "Yosakoi Soran", ""};
    // These write grid fields or drum cells of their own (two named "Matsuri Bayashi").
    const std::set<std::string> directGridStyles = {"African Forest", "Matsuri Bayashi", "Kecak", "Debayashi",
                                                    "Ethnic Guitar", "Country", "Light Pops", "Guitar Lounge",
                                                    "Evening Girls", "American Rock", "90s Pops"};
    StyleParams defaults;
    CRandom random(1);
    // The generator starts from another value here than in StyledSlots, so the comparisons below
    // hold only while the default grid fields do not depend on random choices.
    ApplyStyleDefaults(defaults, random);
    // A style counts as soon as one of the four grid fields differs from the defaults. One that
    // writes the default values again is not seen.
    const auto ownGrid = [&](const Styled& s) {
        const StyleParams& r = s.record;
        return r.rhythmGrid != defaults.rhythmGrid || r.gridMode != defaults.gridMode || r.gridCarry != defaults.gridCarry ||
               r.gridStrum != defaults.gridStrum;
    };
    std::set<std::string> expected = presetStyles;
    // Some styles, such as Country, stand in both lists and merge here. The comparison shows that
    // a style has a grid of its own, not whether it came from a preset.
    expected.insert(directGridStyles.begin(), directGridStyles.end());
    EXPECT_EQ(NamesWhere(ownGrid), expected);

    const GridPresetFileContents presets =
        ReadGridPresetFile(std::string(TONKURA_STYLE_DATA) + "/" + std::string(kGridPresetFileName));
    EXPECT_EQ(presets.presets.size(), 38u);
    for (const GridPresetDefinition& preset : presets.presets) {
        // Applying the preset to plain defaults shows which blocks it writes: those that differ
        // from the defaults afterwards.
        StyleParams alone = defaults;
        ApplyGridPreset(preset, alone);
        const bool applied = std::any_of(StyledSlots().begin(), StyledSlots().end(), [&](const Styled& s) {
            for (int b = 0; b < kGridBlocks; ++b) {
                const auto block = static_cast<size_t>(b);
                // Blocks the preset leaves at their defaults are not compared. The others must all
                // be found unaltered in one and the same style, so a style that overwrites part of
                // a preset's block does not count as using it.
                if (alone.rhythmGrid[block] != defaults.rhythmGrid[block] && alone.rhythmGrid[block] != s.record.rhythmGrid[block]) {
                    return false;
                }
            }
            return true;
        });
        EXPECT_TRUE(applied) << "preset " << preset.name << " is applied by no style";
    }
}

}  // namespace
}  // namespace tonkura
