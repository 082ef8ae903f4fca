/*
 * Starts the program in a window, or in the console when no display is available. Before a window
 * runs, its program folder is settled and made to exist; a failure there ends with status 1.
 */
#include <cstdio>
#include <string>

#include "BackEndModules.h"
#include "app/Folders.h"
#include "common/Files.h"

namespace tonkura::cli {

int ConsoleCommand(const std::string& programFolder, const std::string& midiLog, const std::string& songFile);

int WindowCommand(const std::string& programFolderOption, const std::string& songFile) {
    // Without the window's module there is no display to show it on either.
    const WindowBackEnd& window = ProgramWindowBackEnd();
    if (!window.displayAvailable()) {
        std::fprintf(stderr, "tonkura: 画面がないため、コンソールで動かします。\n");
        // The folder option is passed on as given, even if empty, because the default is filled in
        // only for the window.
        return ConsoleCommand(programFolderOption, {}, songFile);
    }
    const std::string programFolder = programFolderOption.empty() ? DefaultProgramFolder() : programFolderOption;
    if (Status made = EnsureFolder(programFolder); !made) {
        std::fprintf(stderr, "tonkura: cannot create the program folder %s: %s\n", programFolder.c_str(),
                     made.report().Line().c_str());
        return 1;
    }
    return window.runWindow(programFolder, songFile);
}

}  // namespace tonkura::cli
