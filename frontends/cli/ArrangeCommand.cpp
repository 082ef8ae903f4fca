/*
 * Runs the arrange command from its words to its exit code. The knowledge files are loaded before
 * the options are declared, because the pattern validators and their help texts are built from
 * them. After parsing, the command either lists patterns, hands the song to ArrangeInAllStyles, or
 * makes a single arrangement. That last path settles style, instruments and tempo in the song's
 * attributes, builds a job from them, writes the MIDI file, and then measures or renders the
 * result if asked.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "analysis/ArrangementReport.h"
#include "app/Folders.h"
#include "common/KnowledgeFolders.h"
#include "cli/CliCommon.h"
#include "common/Files.h"
#include "engine/Arrangement.h"
#include "engine/KnowledgeBase.h"
#include "engine/Patterns.h"
#include "BackEndModules.h"
#include "fluidsynth/CSynthRenderer.h"
#include "player/PlayFormat0.h"
#include "player/WavFile.h"
#include "song/SongFile.h"
#include "styles/CStyleCatalogue.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleNames.h"

namespace tonkura::cli {
namespace {

// Every pattern number of each kind with its line, as the engine plays them: those in code
// and those read from pattern files (with the file's name).
void PrintPatterns(const CKnowledgeBase& knowledge) {
    // A heading is printed whenever the kind differs from the entry before, so each kind gets a
    // single heading only if ListPatterns keeps its entries together.
    const std::vector<PatternListing> listings = ListPatterns(knowledge);
    for (size_t i = 0; i < listings.size(); ++i) {
        const PatternListing& listing = listings[i];
        if (i == 0 || listings[i - 1].kind != listing.kind) {
            std::printf("%s:\n", std::string(PatternKindName(listing.kind)).c_str());
        }
        std::printf("  %2d  %s", listing.number, listing.description.c_str());
        if (!listing.file.empty()) std::printf(" (%s)", listing.file.c_str());
        std::printf("\n");
    }
}

// Accepts the numbers of a kind the engine plays; the range in the help text comes from them.
CLI::Validator PatternNumber(const CKnowledgeBase& knowledge, PatternKind kind) {
    const PatternNumbers range = PatternNumberRange(knowledge, kind);
    // The validator holds knowledge by reference, so that object must still exist when the words
    // are parsed. CLI11 takes an empty string as acceptance and any other text as the error
    // message.
    return CLI::Validator(
        [&knowledge, kind](std::string& text) -> std::string {
            int number = 0;
            const char* end = text.data() + text.size();
            const auto [last, error] = std::from_chars(text.data(), end, number);
            // The whole word must be a number: "12x" stops before its end and is refused, and so
            // is an empty word. Asking HasPattern instead of comparing with the range also refuses
            // a number that falls in a gap between lowest and highest.
            if (error != std::errc() || last != end || !HasPattern(knowledge, kind, number)) {
                return "no " + std::string(PatternKindName(kind)) + " pattern " + text +
                       " (tonkura arrange --list-patterns lists them)";
            }
            return {};
        },
        "INT in " + std::to_string(range.lowest) + ".." + std::to_string(range.highest));
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& reason) {
    std::fprintf(stderr, "tonkura arrange: %s\n", reason.c_str());
    return 1;
}

}  // namespace

// AllStylesArrange.cpp
int ArrangeInAllStyles(const CSongData& song, const std::string& folder, bool wav, uint32_t seed,
                       std::optional<int> tempo, const CKnowledgeBase& knowledge, bool report,
                       const ExpressionOptions& expression, const std::string& soundfont, uint32_t reportRate);

// Returns 0 on success, 1 when a step fails and 2 when SONG or OUT is missing; when ParseWords
// ends the command, its code is passed on.
int ArrangeCommand(const Arguments& arguments) {
    CLI::App app("Arranges a song file in its style (or the one given) into a Standard MIDI File.", "tonkura arrange");
    std::string songPath, outputPath, wavPath, programFolder = DefaultProgramFolder();
    std::optional<int> category, style, measure, tempo;
    std::optional<uint32_t> seed;
    PatternOverrides overrides;
    // Read before the options: the pattern numbers allowed are those of the files found.
    constexpr std::string_view kFolderOption = "--program-folder";
    // Accepts both spellings, "--program-folder data" and "--program-folder=data"; the last one
    // found wins. In the second, the character after the 16 of the option name must be '=', which
    // keeps longer option names from matching. An option at the very end without a value changes
    // nothing here.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (word == kFolderOption && i + 1 < arguments.size()) programFolder = arguments[i + 1];
        if (word.starts_with(kFolderOption) && word.size() > kFolderOption.size() && word[kFolderOption.size()] == '=') {
            programFolder = std::string(word.substr(kFolderOption.size() + 1));
        }
    }
    const CKnowledgeBase knowledge = frontend::LoadKnowledge(programFolder);
    bool listPatterns = false;
    app.add_flag("--list-patterns", listPatterns, "print every pattern number of each kind and what it plays");
    app.add_option("SONG", songPath, "song file (.mwd)");
    app.add_option("OUT", outputPath, "MIDI file to write");
    app.add_option("--category", category, "style category 0..8, then the user's own from 9")->check(CLI::NonNegativeNumber);
    app.add_option("--style", style, "style slot 1..23 within the category")->check(CLI::Range(1, kStyleSlotCount - 1));
    app.add_option("--seed", seed, "seed of the arrangement (default: the clock)");
    app.add_option("--measure", measure, "arrange only this measure (from 1)")->check(CLI::PositiveNumber);
    app.add_option("--tempo", tempo, "quarter notes a minute, 30..210")->check(CLI::Range(30, 210));
    bool allStyles = false;
    // The file name is optional, so an empty wavPath does not tell whether the option was given;
    // app.count does, and it is asked further down.
    app.add_option("--wav", wavPath, "also render the result with the embedded synth (with --all-styles: no file name)")
        ->expected(0, 1);
    app.add_flag("--all-styles", allStyles, "arrange in every style: OUT is a folder that gets one MIDI file a style");
    // Declared so that the parser knows the word and the help shows it. By now the knowledge has
    // been loaded from the folder found in the loop above.
    app.add_option("--program-folder", programFolder, "folder searched first for knowledge files");
    app.add_option("--accompaniment", overrides.accompaniment, "accompaniment pattern")
        ->check(PatternNumber(knowledge, PatternKind::Accompaniment));
    app.add_option("--second-accompaniment", overrides.secondAccompaniment, "second accompaniment pattern")
        ->check(PatternNumber(knowledge, PatternKind::Accompaniment));
    app.add_option("--bass", overrides.bass, "bass pattern")->check(PatternNumber(knowledge, PatternKind::Bass));
    app.add_option("--drums", overrides.drums, "drum pattern")->check(PatternNumber(knowledge, PatternKind::Drums));
    app.add_option("--drum-set", overrides.drumSet, "drum sound set")->check(CLI::Range(1, 4));
    bool report = false, plain = false, noEnding = false;
    app.add_flag("--report", report, "print a measurement of the result as JSON (levels through the embedded synth)");
    std::string soundfont = kDefaultSoundfont;
    uint32_t reportRate = kReportSampleRate;
    app.add_option("--soundfont", soundfont, "the embedded synth's sound library, for --report and --wav");
    app.add_option("--report-rate", reportRate, "sample rate of the report's renders")->check(CLI::Range(8000, 96000));
    app.add_flag("--plain", plain, "write exactly the patterns' figures, without the expression stage");
    app.add_flag("--no-ending", noEnding, "stop on the song's last beat, without an ending");
    // The validators run in here. A value means the command is over and is its exit code; an empty
    // optional means carry on.
    if (const std::optional<int> ended = ParseWords(app, arguments)) return *ended;
    CStderrReportSink sink;
    // A bad pattern file is said once; the others are played.
    for (const Report& problem : knowledge.patternProblems()) sink.Deliver(problem);
    if (listPatterns) {
        PrintPatterns(knowledge);
        return 0;
    }
    if (songPath.empty() || outputPath.empty()) {
        std::fprintf(stderr, "tonkura arrange: SONG and OUT are required\n");
        return 2;
    }
    // Half a choice is completed: only a style means category 0, only a category means style 1.
    // From here on both are set or neither is, so testing category is enough before reading
    // either.
    if (style && !category) category = 0;
    if (category && !style) style = 1;
    const bool shipped = category && *category < kStyleCategoryCount;
    // Categories below kStyleCategoryCount are looked up by their defined name, where an empty one
    // means an unused slot. Higher categories are the user's own and are checked with ValidSlot.
    if (category && (shipped ? DefinedStyleName(*category, *style).empty() : !CStyleCatalogue::ValidSlot(*category, *style))) {
        return Fail("no style in category " + std::to_string(*category) + " slot " + std::to_string(*style));
    }
    if (!FileExists(songPath)) return Fail("cannot read " + songPath);

    Result<CSongData> opened = OpenSongFile(songPath, 4, 4, 0);
    if (!opened) return Fail("cannot read " + songPath + ": " + opened.report().Line());
    CSongData song = std::move(opened.value());
    ExpressionOptions expression;
    expression.expression = !plain;
    expression.ending = !noEnding;
    if (measure) {
        expression.wholeSong = false;
        // Only the upper bound needs a test, as the option's check already refuses numbers below
        // 1. The cut takes a start counted from 0 and an end: measure 3 becomes 2 and 3. It
        // happens before the all-styles branch, so both ways of arranging get the shortened song.
        if (*measure > song.measureCount()) {
            return Fail("the song has " + std::to_string(song.measureCount()) + " measures");
        }
        song = CSongData(song, *measure - 1, *measure);
    }
    // Leaves before the check for a WAV file name, since with all styles the names come from the
    // styles. The tempo is passed on still optional, so the song's own is used when none was
    // given.
    if (allStyles) {
        return ArrangeInAllStyles(song, outputPath, app.count("--wav") > 0, seed.value_or(SeedFromClock()), tempo,
                                  knowledge, report, expression, soundfont, reportRate);
    }
    if (app.count("--wav") > 0 && wavPath.empty()) return Fail("--wav needs a file name");

    // A reference into song, so the changes below also reach the later steps that take song
    // itself.
    SongAttributes& attributes = song.attributes();
    CRandom quiet(1);
    if (category) {
        // Choosing a style gives the song that style's instruments, as the style keys do.
        const StyleParams record = CStyleCatalogue::BuildSlot(*category, *style, quiet);
        attributes.category = *category;
        attributes.style = *style;
        attributes.songInstrument = record.instrument[1];
        attributes.soloInstrument = record.instrument[1];
        attributes.accompanimentInstrument = record.instrument[3];
        attributes.subAccompanimentInstrument = record.instrument[7];
    } else if (CStyleCatalogue::ValidSlot(attributes.category, attributes.style)) {
        // A song without instruments takes its style's, as opening it does.
        const StyleParams record = CStyleCatalogue::BuildSlot(attributes.category, attributes.style, quiet);
        // The instruments are filled in by pairs, and a pair only when both its members are 0. A
        // song with songInstrument 0 and soloInstrument 5 keeps both, while its accompaniment pair
        // may still be taken from the style.
        if (attributes.songInstrument == 0 && attributes.soloInstrument == 0) {
            attributes.songInstrument = record.instrument[1];
            attributes.soloInstrument = record.instrument[1];
        }
        if (attributes.accompanimentInstrument == 0 && attributes.subAccompanimentInstrument == 0) {
            attributes.accompanimentInstrument = record.instrument[3];
            attributes.subAccompanimentInstrument = record.instrument[7];
        }
    }
    // The style branches above leave the tempo alone, so without the option the song keeps its own
    // even in a chosen style.
    if (tempo) attributes.tempo = *tempo;

    ArrangementJob job = ArrangementJobOf(song, attributes);
    job.overrides = overrides;
    job.expression = expression;

    // Stored once so that the seed printed is the one arranged with; a second reading of the clock
    // could differ. Giving the printed number to --seed uses the same seed again.
    const uint32_t usedSeed = seed.value_or(SeedFromClock());
    Result<Arrangement> arranged = Arrange(job, knowledge, usedSeed, sink);
    if (!arranged) return Fail("cannot arrange: " + arranged.report().Line());
    if (Status written = WriteFileAtomically(outputPath, arranged.value().fileBytes); !written) {
        return Fail("cannot write " + outputPath + ": " + written.report().Line());
    }
    // Goes to stdout ahead of the JSON, so a program that reads the report has to skip this first
    // line.
    std::printf("seed %u\n", usedSeed);
    if (report) {
        // The measurement receives only a raw pointer, so this owner has to live until
        // MeasureArrangement returns. The report uses reportRate, while the WAV below is rendered
        // at 44100 whatever that option says.
        const std::unique_ptr<IOfflineRenderer> renderer =
            ProgramSynthBackEnds().offlineRenderer(soundfont, reportRate);
        Result<ArrangementFileReport> measured =
            MeasureArrangement(song, arranged.value().fileBytes, {.renderer = renderer.get(), .partLevels = true});
        if (!measured) return Fail("cannot measure: " + measured.report().Line());
        std::printf("%s\n", ReportJson(measured.value()).c_str());
    }

    if (!wavPath.empty()) {
        // Renders what was written to outputPath, not the bytes in memory, so this must follow the
        // successful write. If it fails, the MIDI file stays and the exit code is 1.
        Result<PlaySong> played = ReadPlaySongFile(outputPath);
        if (!played) return Fail("cannot read back " + outputPath + ": " + played.report().Line());
        Result<RenderedAudio> audio = ProgramSynthBackEnds().renderOffline(played.value(), soundfont, 44100, 1.0);
        if (!audio) return Fail("cannot render " + outputPath);
        const RenderedAudio& rendered = audio.value();
        if (Status written = WriteWavFile(wavPath, rendered.samples, rendered.sampleRate, rendered.channels); !written) {
            return Fail("cannot write " + wavPath + ": " + written.report().Line());
        }
    }
    return 0;
}

}  // namespace tonkura::cli
