/*
 * Holds a hand-written expectation for each style and checks the built catalogue against it. A row
 * of kRows ties a category and slot to a name, a meter, a genre and a choice of instruments, and
 * RuleOf turns the genre into a tempo range and the drum sets that fit. The fixture builds one
 * catalogue before its first test, and the tests only read it. The first test keeps the table
 * complete, the second compares each row with its record, and the third leaves the table aside and
 * checks what the style names themselves promise. Adding, moving or renaming a style means
 * changing its row too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "styles/CStyleCatalogue.h"

namespace tonkura {
namespace {

// What a genre asks of its styles: a tempo range in beats a minute and the drum sound sets
// that fit it (256: no drums).
enum class Genre {
    // kRules has one entry for each of these. A genre added here without one would silently be
    // judged by the Pop rule, through the fallback in RuleOf.
    Pop, Rock, Ballad, Waltz, Jazz, Blues, Bossa, Classical, March, JapaneseTraditional, EastAsian, World, Africa,
    Latin, Techno, Healing, Soundtrack,
};

// Both tempo limits are inclusive and are compared with the tempo rounded to a whole number.
struct GenreRule {
    Genre genre;
    int slowest;
    int fastest;
    // Compared with the code on channel 9. Leaving out 256 makes drums compulsory, as for Africa;
    // listing nothing but 256 forbids them, as for Classical.
    std::set<int> drumSets;
};

// RuleOf searches by genre, so the order matters only for the first entry, which is also its
// fallback. Some limits sit right at the edge of the catalogue: Healing starts at 30 and
// Soundtrack ends at 171, the slowest and fastest tempos that CatalogueStatistics expects.
const GenreRule kRules[] = {
    {Genre::Pop, 84, 150, {1, 2, 3}},
    {Genre::Rock, 90, 180, {1, 3, 4}},
    {Genre::Ballad, 60, 100, {1, 256}},
    {Genre::Waltz, 60, 180, {1, 3, 256}},
    {Genre::Jazz, 80, 170, {1, 256}},
    {Genre::Blues, 60, 150, {1, 256}},
    {Genre::Bossa, 120, 150, {1, 256}},
    {Genre::Classical, 40, 140, {256}},
    {Genre::March, 100, 130, {1}},
    {Genre::JapaneseTraditional, 50, 160, {1, 3, 256}},
    {Genre::EastAsian, 60, 130, {1, 3, 22, 256}},
    {Genre::World, 60, 180, {1, 3, 256}},
    {Genre::Africa, 90, 140, {3}},
    {Genre::Latin, 90, 170, {1, 3}},
    {Genre::Techno, 96, 160, {1, 2}},
    {Genre::Healing, 30, 100, {1, 3, 256}},
    {Genre::Soundtrack, 55, 171, {1, 256}},
};

// kAnyOf needs one listed instrument on one melodic channel and leaves the other channels free.
// kPianoOnly restricts every melodic channel, forbids drums and does not look at the program list,
// which is why those rows leave it empty.
enum InstrumentRule { kAnyOf, kPianoOnly };

// One row a style: its meter (beats a measure, 7 for 7/8), its genre, and the instruments
// that make it sound like its name (at least one of them on some channel), or pianos alone.
struct GenreRow {
    int category;
    int slot;
    // Must equal the English name in the record exactly, odd spellings included; "(unnamed)"
    // stands for an empty one.
    const char* name;
    // 3, 4 or 7, the only results the meter check can derive from a record.
    int beats;
    Genre genre;
    InstrumentRule instruments;
    // Instrument codes as the record stores them, which are General MIDI programs counted from
    // zero: 0 is the grand piano and 24 the nylon-string guitar. No row lists a code of 128 or
    // more, so a channel that holds one of those cannot satisfy a row.
    std::vector<int> programs;
};

// A row is identified by category and slot, not by name, since names repeat: Pop Rock stands at
// 1/13 and 2/21, Matsuri Bayashi at 4/9 and 4/21. Slot numbers may have gaps, as at 2/10, and the
// tests do not depend on the order of the rows.
const GenreRow kRows[] = {
    {0, 1, "Acoustic", 4, Genre::Pop, kAnyOf, {24, 25}},
    {0, 2, "Latin Rock", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 3, "Rock Guitar", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 4, "Easy Listening", 4, Genre::Pop, kAnyOf, {4, 73}},
    {0, 5, "AOR", 4, Genre::Pop, kAnyOf, {4, 65}},
    {0, 6, "Mersey Beat", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 7, "Ballade", 4, Genre::Ballad, kAnyOf, {0, 48}},
    {0, 8, "Keyboard Pops", 4, Genre::Pop, kAnyOf, {4, 80}},
    {0, 9, "Rock", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 10, "Dog Rap", 4, Genre::Pop, kAnyOf, {38, 85}},
    {0, 11, "American Rock", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 12, "Rock Orchestra", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 13, "Rockabilly", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 14, "SKA", 4, Genre::Latin, kAnyOf, {56, 61}},
    {0, 15, "90s Pops", 4, Genre::Pop, kAnyOf, {4, 38, 81}},
    {0, 16, "Oldies", 4, Genre::Pop, kAnyOf, {0, 52, 65}},
    {0, 17, "Hard Rock", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 18, "Twang Guitar", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 19, "Progressive rock", 7, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 20, "Bossanova Vocal", 4, Genre::Bossa, kAnyOf, {24}},
    {0, 21, "Pop Vocal", 4, Genre::Pop, kAnyOf, {0, 53}},
    {0, 22, "Glam Rock", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {0, 23, "3/4 Pops", 3, Genre::Waltz, kAnyOf, {0, 73}},
    {1, 1, "Enka", 4, Genre::Ballad, kAnyOf, {26, 65}},
    {1, 2, "Japanese Pops", 4, Genre::Pop, kAnyOf, {4, 25}},
    {1, 3, "JPOP DUO", 4, Genre::Pop, kAnyOf, {25, 53}},
    {1, 4, "Evening Girls", 4, Genre::Pop, kAnyOf, {4, 38, 80}},
    {1, 5, "Electronic chime", 4, Genre::Healing, kAnyOf, {14, 9, 10, 112}},
    {1, 6, "Okinawan Pops", 4, Genre::Pop, kAnyOf, {106}},
    {1, 7, "Folk Song", 4, Genre::World, kAnyOf, {24, 25}},
    {1, 8, "Child Song", 4, Genre::World, kAnyOf, {0, 73, 74}},
    {1, 9, "70s Pops", 4, Genre::Pop, kAnyOf, {27, 48}},
    {1, 10, "Pops Symphonie", 4, Genre::Ballad, kAnyOf, {46, 48}},
    {1, 11, "Symphonic Rock", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {1, 12, "Nostalgic Game", 4, Genre::Techno, kAnyOf, {80}},
    {1, 13, "Pop Rock", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {1, 14, "Heavy Metal", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {2, 1, "Fusion", 4, Genre::Jazz, kAnyOf, {4, 35, 81}},
    {2, 2, "Jazz Quartet", 4, Genre::Jazz, kAnyOf, {0, 32, 66}},
    {2, 3, "Blues Quartet", 4, Genre::Blues, kAnyOf, {0, 32, 66}},
    {2, 4, "Blues Guitar2", 4, Genre::Blues, kAnyOf, {27, 29}},
    {2, 5, "Harmonica Blues", 4, Genre::Blues, kAnyOf, {22}},
    {2, 6, "Vibraphone Jazz", 4, Genre::Jazz, kAnyOf, {11}},
    {2, 7, "Jazz Piano Trio", 4, Genre::Jazz, kAnyOf, {0, 32}},
    {2, 8, "Rag Time", 4, Genre::Jazz, kAnyOf, {3}},
    {2, 9, "Bossanova Piano", 4, Genre::Bossa, kAnyOf, {24}},
    {2, 11, "Guitar Lounge", 4, Genre::Jazz, kAnyOf, {26}},
    {2, 12, "Blues Piano", 4, Genre::Blues, kPianoOnly, {}},
    {2, 13, "Blues Piano Trio", 4, Genre::Blues, kAnyOf, {0, 32}},
    {2, 14, "Blues Guitar", 4, Genre::Blues, kAnyOf, {25}},
    {2, 15, "Jazz Guitar", 4, Genre::Jazz, kAnyOf, {26}},
    {2, 16, "Jazz Guitar Trio", 4, Genre::Jazz, kAnyOf, {26}},
    {2, 17, "Jazz Waltz", 3, Genre::Waltz, kAnyOf, {1, 32, 65}},
    {2, 18, "Quarter Cutting Gt.", 4, Genre::Jazz, kAnyOf, {26}},
    {2, 19, "Jazz Vocal", 4, Genre::Jazz, kAnyOf, {0, 32, 53}},
    {2, 20, "Big Band Jazz", 4, Genre::Jazz, kAnyOf, {56, 57, 61}},
    {2, 21, "Pop Rock", 4, Genre::Rock, kAnyOf, {24, 25, 26, 27, 28, 29, 30, 31}},
    {2, 22, "Blues Vocal", 4, Genre::Blues, kAnyOf, {0, 53}},
    {3, 1, "Modern Piano", 4, Genre::Classical, kPianoOnly, {}},
    {3, 2, "Wind Music", 4, Genre::Classical, kAnyOf, {68, 70, 71, 73}},
    {3, 3, "Chamber Music", 4, Genre::Classical, kAnyOf, {40, 41, 42}},
    {3, 4, "Classic Piano", 4, Genre::Classical, kPianoOnly, {}},
    {3, 5, "Afternoon Piano", 4, Genre::Classical, kPianoOnly, {}},
    {3, 6, "Flute Music", 4, Genre::Classical, kAnyOf, {73}},
    {3, 7, "Classical Guitar", 4, Genre::Classical, kAnyOf, {24}},
    {3, 8, "Bolero", 3, Genre::Waltz, kAnyOf, {45, 48, 73}},
    {3, 9, "Piano Solo", 4, Genre::Classical, kPianoOnly, {}},
    {3, 10, "Cembalo Solo", 4, Genre::Classical, kAnyOf, {6}},
    {3, 11, "Church Organ", 4, Genre::Classical, kAnyOf, {19}},
    {3, 12, "3/4 Piano", 3, Genre::Waltz, kPianoOnly, {}},
    {3, 13, "Strings Quartet", 4, Genre::Classical, kAnyOf, {40, 41, 42}},
    {3, 14, "Contemporary Strings", 4, Genre::Classical, kAnyOf, {40, 41, 42, 44}},
    {3, 15, "Theremin Music", 4, Genre::Classical, kAnyOf, {92, 85}},
    {3, 16, "Vienna Waltz", 3, Genre::Waltz, kAnyOf, {40, 48}},
    {3, 17, "BrassBand March", 4, Genre::March, kAnyOf, {56, 57, 58, 60, 61}},
    {3, 18, "Symphonie", 4, Genre::Classical, kAnyOf, {48}},
    {4, 1, "African Forest", 4, Genre::Africa, kAnyOf, {12, 32, 108, 113, 115}},
    {4, 2, "African", 4, Genre::Africa, kAnyOf, {12, 32, 108, 113, 115}},
    {4, 3, "Aboriginal Music", 4, Genre::World, kAnyOf, {77, 87}},
    {4, 4, "Arabian", 4, Genre::World, kAnyOf, {111, 15, 104}},
    {4, 5, "Xoomij", 4, Genre::World, kAnyOf, {85}},
    {4, 6, "Bon Odori", 4, Genre::JapaneseTraditional, kAnyOf, {106, 77}},
    {4, 7, "Japan Traditional", 4, Genre::JapaneseTraditional, kAnyOf, {107, 106, 77}},
    {4, 8, "China Town", 4, Genre::EastAsian, kAnyOf, {107, 110}},
    {4, 9, "Matsuri Bayashi", 4, Genre::JapaneseTraditional, kAnyOf, {72, 106}},
    {4, 10, "Indian Traditional", 4, Genre::World, kAnyOf, {104}},
    {4, 11, "Gamelan && Flute", 4, Genre::World, kAnyOf, {113, 13, 14}},
    {4, 12, "Gamelan", 4, Genre::World, kAnyOf, {113, 13, 14}},
    {4, 13, "Okinawa", 4, Genre::JapaneseTraditional, kAnyOf, {106}},
    {4, 14, "Okinawa Ocean", 4, Genre::JapaneseTraditional, kAnyOf, {106}},
    {4, 15, "Gagaku", 4, Genre::JapaneseTraditional, kAnyOf, {77, 79, 109}},
    {4, 16, "Chinese Spring", 4, Genre::EastAsian, kAnyOf, {110, 107, 15}},
    {4, 17, "China", 4, Genre::EastAsian, kAnyOf, {75, 110, 15}},
    {4, 18, "Kecak", 4, Genre::World, kAnyOf, {52, 53, 54, 85}},
    {4, 19, "Erhu Music", 4, Genre::EastAsian, kAnyOf, {110}},
    {4, 20, "Debayashi", 4, Genre::JapaneseTraditional, kAnyOf, {106, 77}},
    {4, 21, "Matsuri Bayashi", 4, Genre::JapaneseTraditional, kAnyOf, {72, 106}},
    {4, 22, "Deep Africa", 4, Genre::Africa, kAnyOf, {12, 32, 108, 113, 115}},
    {4, 23, "Tsugaru Shamisen", 4, Genre::JapaneseTraditional, kAnyOf, {106}},
    {5, 1, "Scotland", 4, Genre::World, kAnyOf, {109}},
    {5, 2, "Andes", 4, Genre::World, kAnyOf, {75}},
    {5, 3, "Bossanova", 4, Genre::Bossa, kAnyOf, {24}},
    {5, 4, "Paris Musette", 3, Genre::Waltz, kAnyOf, {21, 23}},
    {5, 5, "Hawaian", 4, Genre::World, kAnyOf, {24, 25}},
    {5, 6, "Ethnic Guitar", 4, Genre::World, kAnyOf, {24}},
    {5, 7, "Samba", 4, Genre::Latin, kAnyOf, {24}},
    {5, 8, "German Polka", 4, Genre::World, kAnyOf, {21, 58}},
    {5, 9, "Reggae", 4, Genre::Latin, kAnyOf, {16, 27}},
    {5, 10, "Mambo", 4, Genre::Latin, kAnyOf, {56, 61}},
    {5, 11, "European Tango", 4, Genre::World, kAnyOf, {23}},
    {5, 12, "Country", 4, Genre::World, kAnyOf, {105, 110}},
    {5, 13, "Cha Cha Cha", 4, Genre::Latin, kAnyOf, {0, 73}},
    {5, 14, "Bulgarian Voice", 7, Genre::World, kAnyOf, {52, 53}},
    {5, 15, "Yodel", 3, Genre::Waltz, kAnyOf, {21}},
    {5, 16, "Flamenco", 4, Genre::World, kAnyOf, {24}},
    {5, 17, "Siciliani Song", 3, Genre::Waltz, kAnyOf, {40, 24}},
    {6, 1, "Against War Song", 4, Genre::World, kAnyOf, {24, 25}},
    {6, 2, "Mystery Cave", 4, Genre::Soundtrack, kAnyOf, {46, 88, 95}},
    {6, 3, "Piano Vocal", 4, Genre::Healing, kAnyOf, {0, 53}},
    {6, 4, "Horror", 4, Genre::Soundtrack, kAnyOf, {19, 44, 101}},
    {6, 5, "Hero's Theme", 4, Genre::Soundtrack, kAnyOf, {48, 56, 60, 61}},
    {6, 6, "Fighting Theme", 4, Genre::Soundtrack, kAnyOf, {30, 48, 62}},
    {6, 7, "Theme of Mouse", 4, Genre::Soundtrack, kAnyOf, {12, 13, 9}},
    {6, 8, "Japanese Tale", 4, Genre::JapaneseTraditional, kAnyOf, {77, 107, 116}},
    {6, 9, "Theme of Stars", 4, Genre::Soundtrack, kAnyOf, {8, 88, 91, 98}},
    {6, 10, "SpaghettiWestern", 4, Genre::Soundtrack, kAnyOf, {78, 56}},
    {6, 11, "Mandolin Club", 4, Genre::World, kAnyOf, {105}},
    {7, 1, "Music Box", 3, Genre::Waltz, kAnyOf, {10}},
    {7, 2, "Silk Road", 4, Genre::Healing, kAnyOf, {110}},
    {7, 3, "Nostalgic", 4, Genre::Healing, kAnyOf, {0, 4}},
    {7, 4, "Forest Music", 4, Genre::Healing, kAnyOf, {73, 79, 123}},
    {7, 5, "Morning Music", 4, Genre::Healing, kAnyOf, {24, 46, 74}},
    {7, 6, "Deep sea drifting", 4, Genre::Healing, kAnyOf, {89, 92, 94, 96}},
    {7, 7, "Dream World", 4, Genre::Healing, kAnyOf, {8, 10}},
    {7, 8, "Local Town", 4, Genre::Healing, kAnyOf, {24, 68, 71}},
    {7, 9, "Fantasy", 4, Genre::Healing, kAnyOf, {46, 91, 98}},
    {7, 10, "EZ Piano", 4, Genre::Healing, kAnyOf, {0}},
    {7, 11, "Street Singers", 4, Genre::World, kAnyOf, {52, 53}},
    {7, 12, "Healin Harp", 4, Genre::Healing, kAnyOf, {46}},
    {7, 13, "Healing Piano", 4, Genre::Healing, kPianoOnly, {}},
    {7, 14, "EZ Trio", 4, Genre::Healing, kAnyOf, {0, 32}},
    {7, 15, "Space Sound", 4, Genre::Healing, kAnyOf, {89, 92, 95, 99}},
    {7, 16, "Light Pops", 4, Genre::Pop, kAnyOf, {8, 11}},
    {7, 17, "Goddess Harp", 4, Genre::Healing, kAnyOf, {46}},
    {7, 18, "Country Side", 4, Genre::Healing, kAnyOf, {22, 25, 105}},
    {7, 19, "Recorder Quartet", 4, Genre::Healing, kAnyOf, {74}},
    {7, 20, "Healing Piano +", 4, Genre::Healing, kAnyOf, {0}},
    {7, 21, "Piano Balad", 4, Genre::Ballad, kAnyOf, {0}},
    {8, 1, "Techno Dance", 4, Genre::Techno, kAnyOf, {38, 39, 50, 51, 62, 63, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103}},
    {8, 2, "Techno Rock", 4, Genre::Techno, kAnyOf, {38, 39, 50, 51, 62, 63, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103}},
    {8, 3, "Club Techno", 4, Genre::Techno, kAnyOf, {38, 39, 50, 51, 62, 63, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103}},
    {8, 4, "Trance", 4, Genre::Techno, kAnyOf, {38, 39, 50, 51, 62, 63, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103}},
    {8, 5, "Techno Pop", 4, Genre::Techno, kAnyOf, {38, 39, 50, 51, 62, 63, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103}},
    {8, 6, "J-Techno Pop", 4, Genre::Techno, kAnyOf, {38, 39, 50, 51, 62, 63, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103}},
    {8, 7, "Euro Beat", 4, Genre::Techno, kAnyOf, {38, 39, 50, 51, 62, 63, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103}},
    {8, 8, "Yosakoi Soran", 4, Genre::JapaneseTraditional, kAnyOf, {77, 106}},
    {8, 9, "Basara", 4, Genre::JapaneseTraditional, kAnyOf, {106}},
    {8, 10, "(unnamed)", 4, Genre::Techno, kAnyOf, {38, 39, 50, 51, 62, 63, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103}},
};

// Drum patterns with a variant of their own for the triplet feel (or the style's grid).
const std::set<int> kTripletDrumPatterns = {1,  3,  11, 12, 14, 17, 19, 20, 24, 25, 26, 28, 31, 32,
                                            33, 34, 35, 36, 40, 41, 42, 44, 45, 46, 48, 51, 52, 53, 55};
// Channel 9 is left out because its code is a drum sound set. Set 1 would otherwise be taken for
// program 1, a piano.
constexpr int kMelodicChannels[] = {1, 2, 3, 4, 5, 7};

// Returns a reference into the constant table, so the result stays valid for the whole run.
const GenreRule& RuleOf(Genre genre) {
    for (const GenreRule& rule : kRules) {
        if (rule.genre == genre) return rule;
    }
    // Not reached while kRules covers every genre; it gives the function a valid reference to
    // return on this path.
    return kRules[0];
}

// GoogleTest creates a new fixture object for each test, so the catalogue is a static member: it
// is built once and shared. A test that changed it would affect those that run after it.
class GenreTable : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the tests can run in any
    // order or alone and still find the catalogue built.
    static void SetUpTestSuite() {
        // A fixed starting value makes the random choices of the build the same in each run.
        CRandom random(5);
        catalogue_.Build(random);
    }
    static CStyleCatalogue catalogue_;
};
// A static member that is not inline needs this definition outside the class, or the program does
// not link. The catalogue stays unbuilt until SetUpTestSuite runs.
CStyleCatalogue GenreTable::catalogue_;

TEST_F(GenreTable, EveryStyleHasOneRow) {
    std::set<std::pair<int, int>> listed;
    for (const GenreRow& row : kRows) {
        // insert() reports false when the pair is already in the set, so a slot listed twice fails
        // here under the name of the second row.
        EXPECT_TRUE(listed.insert({row.category, row.slot}).second) << row.name;
        const std::string englishName = catalogue_.Record(row.category, row.slot).englishName;
        // The record of 8/10 has an empty English name, which is turned into the placeholder its
        // row uses. Comparing names also catches a row whose slot number is off by one.
        EXPECT_EQ(englishName.empty() ? std::string("(unnamed)") : englishName, row.name);
    }
    // The same number of styled slots as CatalogueStatistics expects, so a new style without a row
    // has to be noticed when that count is raised. Duplicates are not counted, because the set
    // keeps distinct pairs.
    EXPECT_EQ(listed.size(), 158u);
}

TEST_F(GenreTable, MeterTempoInstrumentsAndDrumsFitTheGenre) {
    for (const GenreRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const StyleParams& style = catalogue_.Record(row.category, row.slot);
        // The genre comes from the row, not from the record: the catalogue is measured against
        // what the table says the style should be.
        const GenreRule& rule = RuleOf(row.genre);
        // Class 1 means three beats and class 2 seven; any other class is taken as four.
        const int beats = style.timeClass == 1 ? 3 : style.timeClass == 2 ? 7 : 4;
        EXPECT_EQ(beats, row.beats);
        // Half the divisor is added to round to the nearest whole tempo, which matters at the
        // limits of a genre. A quarter of 850000 microseconds is about 70.6 beats a minute and
        // gives 71, where plain division would give 70.
        const int bpm = (60000000 + style.microsecondsPerQuarter / 2) / style.microsecondsPerQuarter;
        EXPECT_GE(bpm, rule.slowest);
        EXPECT_LE(bpm, rule.fastest);
        const int drumSet = style.instrument[9];
        EXPECT_TRUE(rule.drumSets.contains(drumSet)) << "drum set " << drumSet;
        // With drums on, a style of feel 3 needs a pattern from the triplet list. With channel 9
        // off the pattern number is never heard, so it is not checked.
        if (drumSet != kPartOff && style.rhythmFeel == 3) {
            EXPECT_TRUE(kTripletDrumPatterns.contains(style.drumPattern)) << "drum pattern " << style.drumPattern;
        }
        if (row.instruments == kPianoOnly) {
            // Stricter than the genre: the Blues rule would accept drum set 1, but Blues Piano is
            // listed as pianos alone and so must have none.
            EXPECT_EQ(drumSet, kPartOff);
            for (const int channel : kMelodicChannels) {
                const int code = style.instrument[static_cast<size_t>(channel)];
                // Codes 0 to 7 are the piano family of General MIDI, which includes the
                // harpsichord at 6 and the clavinet at 7. A channel that is off passes too.
                EXPECT_TRUE(code == kPartOff || (code >= 0 && code <= 7)) << "channel " << channel << " plays " << code;
            }
        } else if (!row.programs.empty()) {
            // One match on one melodic channel is enough. Jazz Quartet lists 0, 32 and 66, and a
            // record with 32 on a single channel would pass even if the other two were absent.
            bool found = false;
            for (const int channel : kMelodicChannels) {
                const int code = style.instrument[static_cast<size_t>(channel)];
                found = found || std::find(row.programs.begin(), row.programs.end(), code) != row.programs.end();
            }
            EXPECT_TRUE(found) << "none of the genre's instruments";
        }
    }
}

// Walks all slots from 1 up instead of the table's rows, so a style is checked here even before it
// has a row. An empty name meets none of the conditions below.
TEST_F(GenreTable, NamesThatPromiseAMeterOrASoundKeepIt) {
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            const StyleParams& style = catalogue_.Record(category, slot);
            const std::string& name = style.englishName;
            SCOPED_TRACE(name);
            // Works in one direction only: such a name requires three beats, but a style in three
            // need not say so, as Bolero shows.
            if (name.find("Waltz") != std::string::npos || name.find("3/4") != std::string::npos) {
                EXPECT_EQ(style.timeClass, 1);
            }
            // "Harp" and "Piano Solo" may stand anywhere in the name, while the others must match
            // in full. A search for "Blues Piano" inside the name would also catch Blues Piano
            // Trio, which is allowed drums.
            const bool solo = name.find("Harp") != std::string::npos || name == "Music Box" || name.find("Piano Solo") != std::string::npos ||
                              name == "Blues Piano" || name == "Classic Piano";
            if (solo) {
                EXPECT_EQ(style.instrument[9], kPartOff);
            }
            // Matches Bossanova, Bossanova Vocal and Bossanova Piano.
            if (name.find("Bossanova") != std::string::npos) {
                EXPECT_EQ(style.instrument[3], 24) << "nylon guitar comping";
                // Checked even when channel 9 is off, which the Bossa rule allows. Pattern 49 is
                // not in the triplet list, so a bossa nova with drums cannot also have feel 3
                // without failing the test above.
                EXPECT_EQ(style.drumPattern, 49) << "the bossa nova groove";
            }
            if (name.find("Blues") != std::string::npos) {
                // Feel 3 is the one that ties the drums to kTripletDrumPatterns, so a blues style
                // with drums also has to use a pattern from that list.
                EXPECT_EQ(style.rhythmFeel, 3);
            }
        }
    }
}

}  // namespace
}  // namespace tonkura
