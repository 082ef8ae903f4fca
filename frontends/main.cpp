/*
 * Turns the command line into one run of the program: a scripting subcommand, the manual page, the
 * text console or the window. main registers the whole subcommand table with CLI11, and a chosen
 * subcommand does its work inside the parse and leaves its result in exitCode. When the parse ends
 * with no subcommand and no manual page was asked for, all styles are read at once and the console
 * or the window starts.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "cli/CliCommon.h"
#include "cli/ManPage.h"
#include "common/KnowledgeFolders.h"

namespace tonkura::cli {
// Each of these gets main's exitCode by reference. main runs nothing for a subcommand after the
// parse, so the result has to be in that variable when app.parse returns.
void AddSongCommand(CLI::App& command, int& exitCode);
void AddMidiCommand(CLI::App& command, int& exitCode);
void AddPlayCommand(CLI::App& command, int& exitCode);
void AddSayCommand(CLI::App& command, int& exitCode);
void AddDevicesCommand(CLI::App& command, int& exitCode);
void AddExportCommand(CLI::App& command, int& exitCode);
// These two start when no subcommand was named; what they return becomes the process's exit code.
int ConsoleCommand(const std::string& programFolder, const std::string& midiLog, const std::string& songFile);
int WindowCommand(const std::string& programFolder, const std::string& songFile);
int ImportCommand(const Arguments& arguments);
int ArrangeCommand(const Arguments& arguments);
int LibraryCommand(const Arguments& arguments);
int StylesCommand(const Arguments& arguments);
}  // namespace tonkura::cli

namespace {

using tonkura::cli::AddCommandFunction;
using tonkura::cli::CommandFunction;

// The scripting subcommands, one line each: a subcommand either declares its options on
// its own CLI11 command (add) or takes its words as they come (run). Only those that build
// styles read the style files (a script's quick commands would spend most of their time there).
struct Subcommand {
    const char* name;
    const char* summary;
    // Each entry sets exactly one of add and run. main tests add alone: with both set, run would
    // never be used, and with neither, AddRawCommand would be handed a null run.
    AddCommandFunction add = nullptr;
    CommandFunction run = nullptr;
    bool readsStyles = false;
};

// Fields left off the end keep their defaults, so "song" has no run and reads no styles. An entry
// that uses run must first write nullptr in the place of add.
const Subcommand kSubcommands[] = {
    {"song", "make or show a song file", tonkura::cli::AddSongCommand},
    {"midi", "show, measure or rewrite a MIDI file", tonkura::cli::AddMidiCommand},
    {"play", "play a MIDI file, or render it to a WAV file", tonkura::cli::AddPlayCommand},
    {"say", "speak a text, or render it to a WAV file", tonkura::cli::AddSayCommand},
    {"import", "make a song of one channel of a MIDI file: import FILE.mid [--channel N] OUT.mwd", nullptr, tonkura::cli::ImportCommand},
    {"library", "the song library: library build SOURCE_DIR TARGET_DIR | install SHIPPED_DIR PROGRAM_DIR", nullptr, tonkura::cli::LibraryCommand},
    {"arrange", "arrange a song file into a MIDI file: arrange SONG.mwd OUT.mid [options] | arrange --all-styles SONG.mwd DIR [--wav]", nullptr, tonkura::cli::ArrangeCommand, true},
    {"export", "write a song file as a MusicXML lead sheet or in braille music: export SONG.mwd OUT.musicxml|OUT.brf", tonkura::cli::AddExportCommand},
    {"styles", "every style: names, tempo, meter, instruments, drums: styles [--category C]", nullptr, tonkura::cli::StylesCommand, true},
    {"devices", "MIDI outputs, voices, audio output formats", tonkura::cli::AddDevicesCommand},
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tonkura: song writing by keyboard and voice. With no subcommand the program's window opens."};
    app.require_subcommand(0, 1);
    bool console = false;
    std::string programFolder;
    std::string midiLog;
    app.add_flag("--console", console, "the program on a text console: key names in, spoken texts out");
    bool window = false;
    app.add_flag("--window", window, "the program's window (the default)");
    app.add_option("--program-folder", programFolder, "where setup.ini, shortcut.dat and temp.mid live");
    app.add_option("--midi-log", midiLog, "with --console: every MIDI message sent, with its time");
    std::string songFile;
    app.add_option("SONG", songFile, "a song file (.mwd) to open at start-up");
    std::string manTemplate;
    // The empty group name keeps the option out of the help text.
    app.add_option("--man", manTemplate, "write the manual page from this template")->group("");

    int exitCode = 0;
    for (const Subcommand& subcommand : kSubcommands) {
        CLI::App* command = app.add_subcommand(subcommand.name, subcommand.summary);
        if (subcommand.add != nullptr) {
            subcommand.add(*command, exitCode);
        } else {
            tonkura::cli::AddRawCommand(*command, subcommand.run, exitCode);
        }
        // A subcommand reads a category's styles when it first uses one (arranging in one style
        // reads one file); the program reads them all at start-up, as its catalogue takes them all.
        if (subcommand.readsStyles) {
            // Called when the parse meets this subcommand, so the styles are installed before its
            // work starts, and not at all when another one was named.
            command->preparse_callback(
                [](size_t) { tonkura::frontend::InstallStyles(tonkura::StyleFileReading::OnFirstUse); });
        }
    }
    try {
        // The two help exceptions derive from ParseError, so their handlers must come first:
        // otherwise asking for help would end with exit code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        // Prints the message; CLI11's own code is dropped, so every parse error gives 2.
        app.exit(error);
        return 2;
    }
    if (!manTemplate.empty()) return tonkura::cli::WriteManPage(app, manTemplate);
    if (app.get_subcommands().empty()) {
        tonkura::frontend::InstallStyles(tonkura::StyleFileReading::AtOnce);
        // --window wins over --console when both are given. The MIDI log goes to the console
        // alone.
        return console && !window ? tonkura::cli::ConsoleCommand(programFolder, midiLog, songFile)
                       : tonkura::cli::WindowCommand(programFolder, songFile);
    }
    return exitCode;
}
