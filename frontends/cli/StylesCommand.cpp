/*
 * Lists the styles of the catalogue with their tempo, meter, instruments and patterns, or checks a
 * single style file. A check returns before the catalogue is built. Otherwise the shipped
 * categories come first, as blocks of lines or, for a sheet, as one line a style joined with a
 * genre table by category and slot. The user's own categories follow, numbered on from the shipped
 * ones.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <span>
#include <string_view>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/KnowledgeFolders.h"
#include "app/Folders.h"
#include "cli/CliCommon.h"
#include "common/Files.h"
#include "engine/InstrumentCodes.h"
#include "engine/Patterns.h"
#include "common/Files.h"
#include "styles/CStyleCatalogue.h"
#include "styles/StyleFile.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleNames.h"

namespace tonkura::cli {
namespace {

// General MIDI program names, 0-based.
constexpr const char* kProgramNames[128] = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano", "Electric Piano 1",
    "Electric Piano 2", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba",
    "Xylophone", "Tubular Bells", "Dulcimer", "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion", "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)",
    "Electric Guitar (jazz)", "Electric Guitar (clean)", "Electric Guitar (muted)", "Overdriven Guitar",
    "Distortion Guitar", "Guitar Harmonics", "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)",
    "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello",
    "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani", "String Ensemble 1",
    "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs", "Synth Voice",
    "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1",
    "Synth Brass 2", "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon",
    "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)", "Lead 5 (charang)",
    "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)", "Pad 1 (new age)", "Pad 2 (warm)",
    "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)", "FX 6 (goblins)",
    "FX 7 (echoes)", "FX 8 (sci-fi)", "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
    "Gunshot",
};

// An instrument code as a listener reads it: a program's name, a variation tone with its
// program, or a random group with its name.
std::string CodeName(int32_t code) {
    // The tests run from the most definite to the least: off, a plain program (40 gives "Violin"),
    // a random group, a variation. Groups must come before ProgramOfCode, so that a group's code
    // is shown by its own name.
    if (code == kPartOff) return "off";
    if (code >= 0 && code < 128) return kProgramNames[code];
    for (const InstrumentGroup& group : InstrumentGroups()) {
        if (group.code == code) return "random " + std::string(group.name) + " (" + std::to_string(code) + ")";
    }
    // The range test guards the table of 128 names; a code that leads to no program in it is
    // printed as a bare number.
    const int32_t program = ProgramOfCode(code);
    if (program >= 0 && program < 128) return std::string(kProgramNames[program]) + " variation (" + std::to_string(code) + ")";
    return "code " + std::to_string(code);
}

std::string DrumSetName(int32_t set) {
    switch (set) {
        case kPartOff: return "no drums";
        case 1: return "standard kit";
        case 2: return "electronic kit";
        case 3: return "percussion kit";
        case 4: return "heavy kit";
        default: return "kit " + std::to_string(set);
    }
}

// Any class other than 1 and 2 reads as 4/4.
const char* MeterName(int32_t timeClass) {
    switch (timeClass) {
        case 1: return "3/4";
        case 2: return "7/8";
        default: return "4/4";
    }
}

struct Channel {
    int number;
    const char* role;
};
// The number is the index into a style's instrument array, and the order here is the order of
// printing. Index 9, the drums, is left out because its code names a kit and not a program.
constexpr Channel kChannels[] = {{1, "melody"}, {2, "bass"}, {3, "accompaniment"}, {4, "part A"},
                                 {5, "part B"},  {7, "second accompaniment"}, {15, "solo"}};

void PrintStyle(int category, int slot, const StyleParams& style) {
    // A minute has 60000000 microseconds, so 500000 a quarter note gives 120.0 bpm. The value must
    // not be zero.
    const double bpm = 60000000.0 / style.microsecondsPerQuarter;
    std::printf("%d %2d  %s / %s  %.1f bpm  %s%s  %s\n", category, slot, style.japaneseName.c_str(), style.englishName.c_str(),
                bpm, MeterName(style.timeClass), style.rhythmFeel == 3 ? " triplet feel" : "",
                style.keyMode == 2 ? "minor" : "major");
    for (const Channel& channel : kChannels) {
        const int32_t code = style.instrument[static_cast<size_t>(channel.number)];
        // A silent part gets no line at all, while the drums below are always mentioned, as "no
        // drums" if they are off.
        if (code == kPartOff) continue;
        std::printf("      %s: %s", channel.role, CodeName(code).c_str());
        // Only the accompaniment, the second accompaniment and the bass have a pattern number of
        // their own; the other parts end after the instrument's name.
        if (channel.number == 3) std::printf(", pattern %d", style.accompanimentPattern);
        if (channel.number == 7) std::printf(", pattern %d", style.secondAccompanimentPattern);
        if (channel.number == 2) std::printf(", pattern %d", style.bassPattern);
        std::printf("\n");
    }
    std::printf("      drums: %s", DrumSetName(style.instrument[9]).c_str());
    if (style.instrument[9] != kPartOff) std::printf(", pattern %d", style.drumPattern);
    std::printf("\n");
}

// The genre table's columns for one style, tab-separated as in data/styles/genres.tsv.
using GenreColumns = std::vector<std::string>;

// The genre table, found beside the shipped style files.
std::map<std::pair<int, int>, GenreColumns> ReadGenreTable() {
    std::map<std::pair<int, int>, GenreColumns> table;
    // The folders are tried in order and the first whose table gives a usable row wins; tables are
    // not merged.
    for (const std::string& folder : frontend::ShippedStyleFolders()) {
        std::ifstream file(JoinPath(folder, "genres.tsv"));
        if (!file) continue;
        std::string line;
        while (std::getline(file, line)) {
            // Skips blank lines, comments and the heading row, which is known by its first word.
            if (line.empty() || line[0] == '#' || line.rfind("category", 0) == 0) continue;
            GenreColumns columns;
            std::stringstream stream(line);
            // An empty field between two tabs is kept, so later columns stay in place. One after
            // the last tab is not: "a", tab, "b", tab gives two columns.
            for (std::string field; std::getline(stream, field, '\t');) columns.push_back(field);
            // The sheet reads columns up to index 10, so a shorter row is dropped here and needs
            // no test there.
            if (columns.size() < 11) continue;
            // The key is category and slot, so a row starting with 2 and 5 is found as {2, 5}. A
            // later row with the same key replaces the earlier one.
            table[{std::atoi(columns[0].c_str()), std::atoi(columns[1].c_str())}] = columns;
        }
        if (!table.empty()) break;
    }
    return table;
}

// What a pattern plays, as the engine lists it; "?" for a number it does not play.
std::string LineOf(PatternKind kind, int number) {
    // Loaded on the first call and kept until the program ends, so a sheet of many styles reads
    // the knowledge once and the other listings do not read it here.
    static const CKnowledgeBase knowledge = frontend::LoadKnowledge(DefaultProgramFolder());
    if (!HasPattern(knowledge, kind, number)) return "?";
    return PatternDescription(knowledge, kind, number);
}

// One line a style: its groove as the genre table says it, then the patterns that play it.
void PrintSheetLine(int category, int slot, const StyleParams& style, const GenreColumns* genre) {
    std::printf("%d-%d %s  %s %.0f bpm", category, slot, style.englishName.c_str(), MeterName(style.timeClass),
                60000000.0 / style.microsecondsPerQuarter);
    // A null genre means the table has no row for this style; the line then goes straight on to
    // the patterns.
    if (genre != nullptr) {
        const GenreColumns& g = *genre;
        // Columns 0 and 1 are the key, and 2 and 3 are not shown; the groove is in 4 to 10.
        std::printf("  kick %s; backbeat %s; %s; %s; bass %s; comping %s; feel %s", g[4].c_str(), g[5].c_str(), g[6].c_str(),
                    g[7].c_str(), g[8].c_str(), g[9].c_str(), g[10].c_str());
    }
    if (style.instrument[9] == kPartOff) {
        std::printf("  | drums: none");
    } else {
        std::printf("  | drums %d: %s", style.drumPattern, LineOf(PatternKind::Drums, style.drumPattern).c_str());
    }
    if (style.instrument[2] != kPartOff) {
        std::printf("  | bass %d: %s", style.bassPattern, LineOf(PatternKind::Bass, style.bassPattern).c_str());
    }
    std::printf("\n");
}

// Reads one style file as the program would and says what is wrong with it, one line a
// problem; the exit status is 0 only for a file the program takes whole.
int CheckStyleFile(const std::string& path) {
    const StyleFileContents contents = ReadStyleFile(path);
    for (const Report& problem : contents.problems) std::printf("%s\n", problem.Line().c_str());
    // One problem is enough for status 1, even when some styles were read; the count below is
    // printed only for a file without problems.
    if (!contents.problems.empty()) return 1;
    std::printf("%s: %zu styles\n", FileNameOfPath(path).c_str(), contents.styles.size());
    return 0;
}

}  // namespace

int StylesCommand(const Arguments& arguments) {
    CLI::App app("Lists every style of the catalogue: category, slot, names, tempo, meter, instruments, drums.",
                 "tonkura styles");
    // Optional, because 0 is a real category and could not stand for "no filter".
    std::optional<int> category;
    app.add_option("--category", category, "only this category: 0..8, then the user's own from 9")
        ->check(CLI::NonNegativeNumber);
    std::string checkFile;
    app.add_option("--check", checkFile, "check one style file and list what is wrong with it");
    bool sheet = false;
    app.add_flag("--sheet", sheet, "one line a style: its groove (data/styles/genres.tsv) and the patterns that play it");
    // A value means that parsing has already settled the run, and it is the exit status; the
    // options may be used only after this line.
    if (const std::optional<int> ended = ParseWords(app, arguments)) return *ended;
    if (!checkFile.empty()) return CheckStyleFile(checkFile);
    CRandom random(1);
    CStyleCatalogue catalogue;
    catalogue.Build(random);
    const auto genres = sheet ? ReadGenreTable() : std::map<std::pair<int, int>, GenreColumns>{};
    // A missing table is only a warning, on standard error so that the sheet itself stays unmixed;
    // the styles are still listed, without their grooves.
    if (sheet && genres.empty()) std::fprintf(stderr, "the genre table (styles/genres.tsv) was not found\n");
    for (int c = 0; c < kStyleCategoryCount; ++c) {
        if (category && *category != c) continue;
        if (sheet) {
            // Slots count from 1, so the last one is kStyleSlotCount - 1.
            for (int slot = 1; slot < kStyleSlotCount; ++slot) {
                const StyleParams& style = catalogue.Record(c, slot);
                // An empty Japanese name marks a slot that holds no style.
                if (style.japaneseName.empty()) continue;
                const auto found = genres.find({c, slot});
                // The pointer goes into the map, which stays unchanged while the sheet is printed.
                PrintSheetLine(c, slot, style, found == genres.end() ? nullptr : &found->second);
            }
            // A sheet has no category headings, since each of its lines begins with category and
            // slot.
            continue;
        }
        // A category whose file is missing holds no style (its problem is said at start-up).
        if (!CategoryHasStyles(c)) continue;
        std::printf("category %d  %s\n", c, std::string(CategoryName(c)).c_str());
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            const StyleParams& style = catalogue.Record(c, slot);
            if (style.japaneseName.empty()) continue;
            PrintStyle(c, slot, style);
        }
    }
    // The user's own categories follow the shipped ones, numbered on from them.
    const auto library = InstalledStyleLibrary();
    // Having no library is no failure: the shipped styles have been listed by now.
    if (!library) return 0;
    for (size_t i = 0; i < library->userCategories().size(); ++i) {
        const UserStyleCategory& user = library->userCategories()[i];
        // With nine shipped categories, numbered 0 to 8, the user's first is 9 and the third is
        // 11. The --category filter below compares with this shifted number.
        const int c = kStyleCategoryCount + static_cast<int>(i);
        if (category && *category != c) continue;
        std::printf("category %d  %s (%s)\n", c, user.name.c_str(), user.file.c_str());
        for (const StyleDefinition& definition : user.styles) {
            // A new generator for each style, started the same way, so what one style draws does
            // not change what the next one shows.
            CRandom userRandom(1);
            PrintStyle(c, definition.slot, CStyleCatalogue::BuildSlot(c, definition.slot, userRandom));
        }
    }
    return 0;
}

}  // namespace tonkura::cli
