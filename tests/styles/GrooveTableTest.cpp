/*
 * Holds the arranger's output against genres.tsv, where each row says in words and beat numbers
 * what a style's drums and bass should do. A test builds a song in the row's meter, arranges it,
 * reads the result back and sorts one channel's notes into measures with ByMeasure. Share then
 * turns a yes-or-no question about a measure into a fraction, so most figure checks ask for a
 * majority and tolerate a few odd measures. The two tests on chart grooves and phrases compare
 * whole measures instead, through the text that Signature makes of them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura::test {
namespace {

// One line of data/styles/genres.tsv.
struct GenreLine {
    int category = 0;
    int slot = 0;
    std::string name;
    // Only "3/4" is read as three beats; any other text is tested in four.
    std::string meter;
    // Holds "none", "free" (not checked) or beat numbers counted from 1 and separated by spaces,
    // such as "1 3"; backbeat follows the same rules.
    std::string kick;
    std::string backbeat;
    std::string cymbals;
    std::string percussion;
    std::string bass;
};

// Empty fields in the middle are kept, but one after a final separator is dropped: "a\t\tb" gives
// three fields and "a\t" gives one. A table row therefore needs text in its last column to reach
// the full count.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, separator)) fields.push_back(field);
    return fields;
}

// The first line that is neither blank nor a # comment is taken as the header. If the file cannot
// be opened the list is empty and loops over it check nothing; the count in HasARowForEveryStyle
// is what fails then.
std::vector<GenreLine> ReadGenreTable() {
    std::ifstream file(std::string(TONKURA_STYLES_DIR) + "/genres.tsv");
    std::vector<GenreLine> lines;
    std::string text;
    bool header = true;
    while (std::getline(file, text)) {
        if (text.empty() || text[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        const std::vector<std::string> f = Split(text, '\t');
        EXPECT_EQ(f.size(), 11u) << text;
        // EXPECT_EQ records the failure but does not stop, so a short row must be skipped before
        // its fields are indexed.
        if (f.size() < 11) continue;
        lines.push_back({std::stoi(f[0]), std::stoi(f[1]), f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
    }
    return lines;
}

// These sets hold General MIDI percussion keys. kCymbals contains all of kHats and kRides and adds
// the crash, splash and china keys.
const std::set<int> kKicks = {35, 36};
const std::set<int> kBackbeat = {37, 38, 39, 40};
const std::set<int> kHats = {42, 44, 46};
const std::set<int> kRides = {51, 53, 59};
const std::set<int> kCymbals = {42, 44, 46, 49, 51, 52, 53, 55, 57, 59};

// What sounds in each measure of a part: onsets in ticks from the bar line, with pitches.
using Measures = std::vector<std::multimap<int64_t, int>>;

// Humanised onsets (a few ticks off) are put back on the nearest 32nd when `written`.
Measures ByMeasure(const ReadTrack* track, int measureTicks, int count, bool written = false) {
    // The list has its full length from the start, so a silent measure stays in it as an empty
    // entry and counts against Share. A null track gives nothing but empty measures.
    Measures measures(static_cast<size_t>(count));
    if (track == nullptr) return measures;
    for (const PlayedNote& note : track->notes) {
        // Rounds to the nearest multiple of 12: 185 becomes 180 and 186 becomes 192. It has to
        // happen before the bar is worked out, because a note played just ahead of a bar line
        // belongs to the next measure: with 384 ticks a measure, 380 becomes 384, tick 0 of the
        // second.
        const int64_t tick = written ? (note.tick + 6) / 12 * 12 : note.tick;
        const int64_t bar = tick / measureTicks;
        if (bar < count) measures[static_cast<size_t>(bar)].insert({tick % measureTicks, note.note});
    }
    return measures;
}

// The share of measures where `hit` holds.
template <typename Hit>
double Share(const Measures& measures, Hit hit) {
    // Calls hit once for each measure, in order, which rootOnOne relies on. An empty list gives
    // 0.0 rather than a division by zero.
    int count = 0;
    for (const auto& measure : measures) count += hit(measure) ? 1 : 0;
    return measures.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(measures.size());
}

// The tick must match exactly, so humanised notes have to be rounded by ByMeasure first.
bool HasAt(const std::multimap<int64_t, int>& measure, int64_t tick, const std::set<int>& notes) {
    const auto [first, last] = measure.equal_range(tick);
    for (auto it = first; it != last; ++it) {
        if (notes.contains(it->second)) return true;
    }
    return false;
}

bool HasAny(const std::multimap<int64_t, int>& measure, const std::set<int>& notes) {
    for (const auto& [tick, note] : measure) {
        if (notes.contains(note)) return true;
    }
    return false;
}

// Turns "2 4" into {2, 4} and ignores doubled spaces. Words such as "none" and "free" must be
// handled before the call, since std::stoi throws on them.
std::vector<int> Beats(const std::string& field) {
    std::vector<int> beats;
    for (const std::string& beat : Split(field, ' ')) {
        if (!beat.empty()) beats.push_back(std::stoi(beat));
    }
    return beats;
}

constexpr int kMeasures = 16;
// The roots of the test song's chords, a measure each: C, Am, F, G7.
constexpr int kRoots[] = {0, 9, 5, 7};

TEST(GrooveTable, HasARowForEveryStyle) {
    CRandom random(5);
    CStyleCatalogue catalogue;
    catalogue.Build(random);
    std::set<std::pair<int, int>> listed;
    for (const GenreLine& line : ReadGenreTable()) {
        // insert reports false for a pair already present, so a category and slot listed twice
        // fails here.
        EXPECT_TRUE(listed.insert({line.category, line.slot}).second) << line.name;
        EXPECT_EQ(catalogue.Record(line.category, line.slot).englishName, line.name);
        EXPECT_FALSE(catalogue.Record(line.category, line.slot).japaneseName.empty()) << line.name;
    }
    EXPECT_EQ(listed.size(), 156u);
}

// Every style's figures (the expression stage off) over a 16-measure song in its meter:
// kick and backbeat on the beats its row names, the cymbal that keeps time, the bass's shape.
TEST(GrooveTable, EveryStylePlaysItsRow) {
    for (const GenreLine& line : ReadGenreTable()) {
        SCOPED_TRACE(std::to_string(line.category) + "-" + std::to_string(line.slot) + " " + line.name);
        const int beats = line.meter == "3/4" ? 3 : 4;
        CListSink sink;
        const ReadBack read =
            ReadArrangement(ArrangeBytes(JobFor(MakeSong({.measures = kMeasures, .beats = beats}), line.category, line.slot), 5, sink));
        // One beat is a quarter note, so the file's division is also the beat length in ticks, and
        // beat n starts at (n - 1) * beat.
        const int beat = read.division;
        const int measureTicks = beat * beats;
        const ReadTrack* drumTrack = read.Channel(9);
        const Measures drums = ByMeasure(drumTrack, measureTicks, kMeasures);
        if (line.kick == "none" && line.backbeat == "none" && line.cymbals == "none") {
            EXPECT_TRUE(drumTrack == nullptr || drumTrack->notes.empty()) << "drums where the row has none";
        }
        // Kick and backbeat follow one rule: a named beat must be struck in at least 8 of the 16
        // measures, and with "none" each beat may be struck in at most 7. Strokes between the
        // beats are not looked at.
        for (const auto& [field, notes] : {std::pair{line.kick, kKicks}, std::pair{line.backbeat, kBackbeat}}) {
            if (field == "free") continue;
            if (field == "none") {
                for (int at = 1; at <= beats; ++at) {
                    const int64_t tick = int64_t{at - 1} * beat;
                    EXPECT_LT(Share(drums, [&](const auto& m) { return HasAt(m, tick, notes); }), 0.5)
                        << "beat " << at << " where the row has none";
                }
                continue;
            }
            for (const int at : Beats(field)) {
                const int64_t tick = int64_t{at - 1} * beat;
                EXPECT_GE(Share(drums, [&](const auto& m) { return HasAt(m, tick, notes); }), 0.5)
                    << "beat " << at << " of " << field;
            }
        }
        // Both "hats or ride" and "cymbals" accept the whole of kCymbals. A word found neither
        // here nor in the branches below sets no requirement.
        const std::map<std::string, std::set<int>> cymbals = {
            {"hats", kHats}, {"ride", kRides}, {"hats or ride", kCymbals}, {"cymbals", kCymbals}};
        const double withCymbals = Share(drums, [&](const auto& m) { return HasAny(m, kCymbals); });
        if (cymbals.contains(line.cymbals)) {
            EXPECT_GE(Share(drums, [&](const auto& m) { return HasAny(m, cymbals.at(line.cymbals)); }), 0.5)
                << line.cymbals;
        } else if (line.cymbals == "hands") {
            EXPECT_GE(Share(drums, [](const auto& m) { return !m.empty(); }), 0.5) << "hand percussion";
            EXPECT_LT(withCymbals, 0.5) << "cymbals where the row has hands";
        } else if (line.cymbals == "none") {
            EXPECT_LT(withCymbals, 0.5) << "cymbals where the row has none";
        }

        if (line.percussion.find("hi-hat foot on two and four") != std::string::npos && beats == 4) {
            for (const int at : {2, 4}) {
                const int64_t tick = int64_t{at - 1} * beat;
                // Key 44 is the pedal hi-hat, so a stick on the closed or open hi-hat does not
                // count.
                EXPECT_GE(Share(drums, [&](const auto& m) { return HasAt(m, tick, {44}); }), 0.5)
                    << "the hi-hat foot on " << at;
            }
        }

        const ReadTrack* bassTrack = read.Channel(2);
        if (line.bass == "none") {
            EXPECT_TRUE(bassTrack == nullptr || bassTrack->notes.empty()) << "a bass where the row has none";
            continue;
        }
        const Measures bass = ByMeasure(bassTrack, measureTicks, kMeasures);
        // Counts the calls to rootOnOne, as the lambda is not told which measure it sees. It
        // starts at 0 for each row and steps through kRoots: the fifth measure has index 4, and 4
        // % 4 brings back C.
        size_t index = 0;
        const auto rootOnOne = [&](const auto& m) {
            const int root = kRoots[index++ % 4];
            const auto first = m.find(0);
            // Comparing modulo 12 accepts the root in any octave: note 33 gives 9, the A of the
            // second chord.
            return first != m.end() && first->second % 12 == root;
        };
        // With only set, a single note off the beat fails the measure and the beats found must
        // equal wanted. Without it, notes off the beat and extra beats are ignored, and wanted
        // just has to be covered.
        const auto onBeats = [&](const auto& m, std::set<int> wanted, bool only) {
            std::set<int> found;
            for (const auto& [tick, note] : m) {
                if (tick % beat != 0) {
                    if (only) return false;
                    continue;
                }
                found.insert(static_cast<int>(tick / beat) + 1);
            }
            if (only) return found == wanted;
            for (const int b : wanted) {
                if (!found.contains(b)) return false;
            }
            return true;
        };
        if (line.bass == "root") {
            EXPECT_GE(Share(bass, rootOnOne), 0.5) << "the root on the downbeat";
        } else if (line.bass == "walking") {
            std::set<int> all;
            for (int b = 1; b <= beats; ++b) all.insert(b);
            // onBeats gathers beats in a set, so two notes on one beat look like one; comparing
            // the sizes as well rules that out.
            EXPECT_GE(Share(bass, [&](const auto& m) { return onBeats(m, all, true) && m.size() == all.size(); }), 0.75)
                << "a note on every beat and only there";
            EXPECT_GE(Share(bass, rootOnOne), 0.75) << "the root on the downbeat";
            EXPECT_GE(Share(bass, [&](const auto& m) {
                          std::set<int> pitches;
                          for (const auto& [tick, note] : m) pitches.insert(note);
                          return pitches.size() >= 3;
                      }),
                      0.75)
                << "a line, not a repeated note";
        } else if (line.bass == "two-beat") {
            EXPECT_GE(Share(bass, [&](const auto& m) { return onBeats(m, {1, 3}, false); }), 0.5) << "one and three";
        } else if (line.bass == "waltz") {
            EXPECT_GE(Share(bass, [&](const auto& m) { return onBeats(m, {1}, true); }), 0.5) << "one alone";
        }
    }
}

// Two measures get the same text when pitches and onsets agree, for example "0:36 96:38 ". Length
// and loudness are left out. Notes on one tick appear in the order they were inserted, so that
// order has to agree too.
std::string Signature(const std::multimap<int64_t, int>& measure) {
    std::string text;
    for (const auto& [tick, note] : measure) text += std::to_string(tick) + ":" + std::to_string(note) + " ";
    return text;
}

// Every chart groove keeps one measure-long figure in each meter and feel: the same in
// every measure whatever the chords do, the kick on the downbeat, onsets on the feel's grid.
TEST(GrooveTable, ChartGroovesHaveAFormForEachMeterAndFeel) {
    struct Feel {
        int category;
        int slot;
        int grid;
    };
    const Feel feels[] = {{0, 9, 24}, {2, 2, 32}};  // Rock (straight), Jazz Quartet (triplet feel)
    for (int groove = 40; groove <= 55; ++groove) {
        for (const Feel& feel : feels) {
            for (const int beats : {4, 3}) {
                SCOPED_TRACE("groove " + std::to_string(groove) + " beats " + std::to_string(beats) + " grid " +
                             std::to_string(feel.grid));
                ArrangementJob job = JobFor(MakeSong({.measures = 8, .beats = beats}), feel.category, feel.slot);
                // Replaces the style's own drum pattern with the groove under test, so the style
                // contributes its feel.
                job.overrides.drums = groove;
                CListSink sink;
                const ReadBack read = ReadArrangement(ArrangeBytes(job, 5, sink));
                EXPECT_TRUE(sink.reports.empty());
                const Measures drums = ByMeasure(read.Channel(9), read.division * beats, 8);
                std::set<std::string> distinct;
                for (const auto& measure : drums) {
                    distinct.insert(Signature(measure));
                    // Groove 48 is the one exempted from a kick on the downbeat. For the others
                    // this also rejects silent measures, which would otherwise all share one empty
                    // signature.
                    EXPECT_TRUE(HasAt(measure, 0, kKicks) || groove == 48) << "no kick on one";
                    for (const auto& [tick, note] : measure) {
                        // Ticks 72 and 64 pass, as multiples of 24 and 32; tick 36 is neither and
                        // fails.
                        if (tick % 24 != 0 && tick % 32 != 0) ADD_FAILURE() << "off the grid at " << tick;
                    }
                }
                EXPECT_EQ(distinct.size(), 1u);
            }
        }
    }
}

// With the expression stage on, every style with drums marks its phrases: a fill closes
// each four measures, a crash opens the next, and a 16-measure song has at least five
// different drum measures.
TEST(GrooveTable, PhrasesGiveEveryStyleWithDrumsFillsAndVariety) {
    for (const GenreLine& line : ReadGenreTable()) {
        SCOPED_TRACE(line.name);
        const int beats = line.meter == "3/4" ? 3 : 4;
        ArrangementJob job = JobFor(MakeSong({.measures = kMeasures, .beats = beats}), line.category, line.slot);
        job.expression.expression = true;
        job.expression.ending = false;
        CListSink sink;
        const ReadBack read = ReadArrangement(ArrangeBytes(job, 5, sink));
        EXPECT_TRUE(sink.reports.empty());
        const ReadTrack* track = read.Channel(9);
        if (track == nullptr || track->notes.empty()) continue;
        const int measureTicks = read.division * beats;
        // Rounding is needed with the expression stage on. Unrounded, shifts of a few ticks would
        // make measures count as different below, and a crash slightly off the bar line would be
        // missed.
        const Measures drums = ByMeasure(track, measureTicks, kMeasures, true);
        std::set<std::string> distinct;
        for (const auto& measure : drums) distinct.insert(Signature(measure));
        EXPECT_GE(distinct.size(), 5u);
        // Kick, snare and tom keys; hi-hats and cymbals in the last beat do not make a fill.
        const std::set<int> fillDrums = {35, 36, 38, 41, 45, 47, 50};
        // Zero-based, so these are measures 4, 8 and 12. Measure 16 also closes a group of four
        // but has no successor, and bar + 1 would run past the end of drums.
        for (const int bar : {3, 7, 11}) {
            const auto& fill = drums[static_cast<size_t>(bar)];
            bool filled = false;
            // Starts at the measure's last beat: with a division of 96 in four, that is 384 - 96 =
            // 288.
            for (auto it = fill.lower_bound(measureTicks - read.division); it != fill.end(); ++it) {
                filled = filled || fillDrums.contains(it->second);
            }
            EXPECT_TRUE(filled) << "no fill in measure " << bar + 1;
            EXPECT_TRUE(HasAt(drums[static_cast<size_t>(bar + 1)], 0, {49})) << "no crash after measure " << bar + 1;
        }
    }
}

}  // namespace
}  // namespace tonkura::test
