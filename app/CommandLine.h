#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's own command line, read before the toolkit sees it: --help and
// --version must answer without a display, and every argument after "--" is
// a file even when the toolkit would take it for one of its options.
namespace commandline {

enum class Action {
    Run,
    ShowHelp,
    ShowVersion,
    // An option of two dashes that is not the program's: refused with the usage.
    RefuseOption,
};

struct Parsed {
    Action action = Action::Run;
    // --new-instance: start a program of its own even when one is running.
    bool newInstance = false;
    // The program's name, the toolkit's options and the file names given
    // before "--", in order, for the application object to read.
    std::vector<std::string> toolkitArguments;
    // Every argument after the first "--", in order.
    std::vector<std::string> filesAfterSeparator;
    // With RefuseOption: the first option that is not the program's.
    std::string unknownOption;
};

// arguments: the whole command line, the program's name first.
Parsed parse(const std::vector<std::string>& arguments);

// What --help prints.
std::string usage();
// What --version prints: "Wrenlet+ " and the version, then a line break.
std::string versionText(std::string_view version);

// Why no window can be shown, or nothing when a display may be there: no
// platform was chosen (QT_QPA_PLATFORM or -platform in the arguments) and
// neither DISPLAY nor WAYLAND_DISPLAY is set. The variables are passed in.
std::string missingDisplay(const std::vector<std::string>& toolkitArguments, const char* platform,
                           const char* display, const char* waylandDisplay);

} // namespace commandline
