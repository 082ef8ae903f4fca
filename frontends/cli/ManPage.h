#pragma once

#include <string>

namespace CLI {
class App;
}

namespace tonkura::cli {

// Writes the manual page to standard output: the template's lines, with the lines
// "%OPTIONS%", "%COMMANDS%" and "%KEYS%" replaced by the program's options, every
// subcommand with its options, and the console's key names. Returns the exit code.
int WriteManPage(const CLI::App& program, const std::string& templatePath);

}  // namespace tonkura::cli
