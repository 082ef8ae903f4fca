// tonkura --man TEMPLATE: the manual page. The prose is the template's; the lists of options,
// subcommands and console key names come from the parsers and tables the program itself
// uses, so the page cannot tell of an option the program does not take.
#include "cli/ManPage.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "app/KeyNames.h"
#include "cli/CliCommon.h"

namespace tonkura::cli {
namespace {

// Text as roff reads it: a backslash is escaped, and a line never starts as a request.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// An option's name with its dashes as minus signs, so it can be searched and copied.
std::string RoffOptionName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '-') {
            out += "\\-";
        } else {
            out += Roff(std::string_view(&c, 1));
        }
    }
    return out;
}

bool Listed(const CLI::App& command, const CLI::Option& option) {
    return &option != command.get_help_ptr() && &option != command.get_help_all_ptr() && !option.get_group().empty();
}

// The value an option takes, as the help shows its type: "INT", "TEXT".
std::string ValueName(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const std::string name = type.substr(0, type.find(':'));
    return name.empty() ? std::string("VALUE") : name;
}

// "[options] SONG [OUT]" after the command's name.
std::string Synopsis(const CLI::App& command) {
    std::string synopsis;
    bool named = false;
    for (const CLI::Option* option : command.get_options()) {
        if (Listed(command, *option) && !option->get_positional()) named = true;
    }
    if (named) synopsis += " [\\fIoptions\\fR]";
    for (const CLI::Option* option : command.get_options()) {
        if (!Listed(command, *option) || !option->get_positional()) continue;
        const std::string name = "\\fI" + Roff(option->get_name()) + "\\fR";
        synopsis += option->get_required() ? " " + name : " [" + name + "]";
    }
    if (!command.get_subcommands({}).empty()) synopsis += " \\fICOMMAND\\fR";
    return synopsis;
}

void WriteOptions(const CLI::App& command, std::string& page) {
    for (const CLI::Option* option : command.get_options()) {
        if (!Listed(command, *option)) continue;
        page += ".TP\n";
        if (option->get_positional()) {
            page += "\\fI" + Roff(option->get_name()) + "\\fR\n";
        } else {
            std::string names;
            for (const std::string& shortName : option->get_snames()) {
                names += (names.empty() ? "" : ", ") + std::string("\\fB\\-") + Roff(shortName) + "\\fR";
            }
            for (const std::string& longName : option->get_lnames()) {
                names += (names.empty() ? "" : ", ") + std::string("\\fB\\-\\-") + RoffOptionName(longName) + "\\fR";
            }
            if (option->get_expected_max() > 0) {  // a flag expects nothing
                const std::string value = "\\fI" + ValueName(*option) + "\\fR";
                names += option->get_expected_min() == 0 ? " [" + value + "]" : " " + value;
            }
            page += names + "\n";
        }
        std::string description = option->get_description();
        const std::string type = option->get_type_name();
        if (const size_t colon = type.find(':'); colon != std::string::npos) {
            description += " (" + type.substr(colon + 1) + ")";
        }
        page += Roff(description) + "\n";
    }
}

// One section a command, then one for each of its own subcommands. A subcommand that takes
// its words as they come shows the parser it declares its options on.
int WriteCommand(const CLI::App& command, const std::string& path, std::string& page) {
    const CommandFunction run = RawCommandOf(command);
    if (run == nullptr) {
        page += ".SS \"" + Roff(path) + "\"\n";
        page += "\\fB" + Roff(path) + "\\fR" + Synopsis(command) + "\n.PP\n";
        page += Roff(command.get_description()) + "\n";
        WriteOptions(command, page);
        for (const CLI::App* sub : command.get_subcommands({})) {
            if (const int failed = WriteCommand(*sub, path + " " + sub->get_name(), page); failed != 0) return failed;
        }
        return 0;
    }
    bool described = false;
    int failed = 0;
    {
        CParserDescription description([&](const CLI::App& parser) {
            described = true;
            page += ".SS \"" + Roff(path) + "\"\n";
            page += "\\fB" + Roff(path) + "\\fR" + Synopsis(parser) + "\n.PP\n";
            page += Roff(parser.get_description()) + "\n";
            WriteOptions(parser, page);
            for (const CLI::App* sub : parser.get_subcommands({})) {
                if (failed == 0) failed = WriteCommand(*sub, path + " " + sub->get_name(), page);
            }
        });
        (void)run({});
    }
    if (!described) {
        std::fprintf(stderr, "tonkura --man: %s does not parse its words with ParseWords\n", path.c_str());
        return 1;
    }
    return failed;
}

std::string KeyNames() {
    std::string page = ".PP\n\\fBA\\fR to \\fBZ\\fR, \\fB0\\fR to \\fB9\\fR, \\fBF1\\fR to \\fBF12\\fR";
    for (std::string_view name : NamedConsoleKeys()) page += ", \\fB" + Roff(name) + "\\fR";
    page += ".\n";
    return page;
}

}  // namespace

int WriteManPage(const CLI::App& program, const std::string& templatePath) {
    std::ifstream input(templatePath);
    if (!input) {
        std::fprintf(stderr, "tonkura --man: cannot read %s\n", templatePath.c_str());
        return 1;
    }
    std::string page;
    for (std::string line; std::getline(input, line);) {
        if (line == "%OPTIONS%") {
            WriteOptions(program, page);
        } else if (line == "%COMMANDS%") {
            for (const CLI::App* command : program.get_subcommands({})) {
                if (const int failed = WriteCommand(*command, "tonkura " + command->get_name(), page); failed != 0) {
                    return failed;
                }
            }
        } else if (line == "%KEYS%") {
            page += KeyNames();
        } else {
            page += line + "\n";
        }
    }
    std::fwrite(page.data(), 1, page.size(), stdout);
    return 0;
}

}  // namespace tonkura::cli
