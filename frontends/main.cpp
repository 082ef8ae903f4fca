#include <cstdio>
#include <string_view>

#include "cli/CliCommon.h"

namespace tonkura::cli {
int SongCommand(const Arguments& arguments);
int MidiCommand(const Arguments& arguments);
int PlayCommand(const Arguments& arguments);
int SayCommand(const Arguments& arguments);
int DevicesCommand(const Arguments& arguments);
int ArrangeCommand(const Arguments& arguments);
int StylesCommand(const Arguments& arguments);
int ConsoleCommand(const Arguments& arguments);
int WindowCommand(const Arguments& arguments);
}  // namespace tonkura::cli

namespace {

struct Subcommand {
    std::string_view name;
    tonkura::cli::CommandFunction run;
    std::string_view summary;
};

// The scripting subcommands; each front end adds its own line.
constexpr Subcommand kSubcommands[] = {
    {"song", tonkura::cli::SongCommand, "song new|dump ...   make or show a song file"},
    {"midi", tonkura::cli::MidiCommand, "midi dump|stat|copy ...   show, measure or rewrite a MIDI file"},
    {"play", tonkura::cli::PlayCommand, "play FILE.mid [--output NAME] [--soundfont SF2] [--wav OUT.wav]   play or render"},
    {"say", tonkura::cli::SayCommand, "say [--voice V] [--rate R] [--volume V] [--format N] [--wav OUT.wav] [--reading] TEXT"},
    {"arrange", tonkura::cli::ArrangeCommand, "arrange SONG.mwd OUT.mid [--category C] [--style S] [--seed N] [--measure M] [--tempo BPM] [--wav OUT.wav] | arrange --all-styles SONG.mwd DIR [--wav]"},
    {"styles", tonkura::cli::StylesCommand, "styles [--category C]   every style: names, tempo, meter, instruments, drums"},
    {"devices", tonkura::cli::DevicesCommand, "devices   MIDI outputs, voices, audio output formats"},
    {"--window", tonkura::cli::WindowCommand, "--window [--program-folder DIR]   the program's window (also with no arguments)"},
    {"--console", tonkura::cli::ConsoleCommand, "--console [--program-folder DIR] [--midi-log FILE]   the program on a text console"},
};

int PrintHelp() {
    std::fprintf(stderr, "usage: tonkura [SUBCOMMAND ARGS...]\n");
    for (const Subcommand& subcommand : kSubcommands) {
        std::fprintf(stderr, "  tonkura %.*s\n", static_cast<int>(subcommand.summary.size()), subcommand.summary.data());
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // No subcommand, or only a program folder: the window.
    if (argc < 2 || std::string_view(argv[1]) == "--program-folder") {
        return tonkura::cli::WindowCommand(tonkura::cli::Arguments(argv + 1, argv + argc));
    }
    const std::string_view name = argv[1];
    for (const Subcommand& subcommand : kSubcommands) {
        if (subcommand.name == name) return subcommand.run(tonkura::cli::Arguments(argv + 2, argv + argc));
    }
    return PrintHelp();
}
