/*
 * Sorts the program's arguments into an action, the toolkit's share and the files named after
 * "--", and holds the texts that answer help, version and display problems. parse walks the
 * arguments once and settles conflicts at the end, when the whole line is known. Nothing here
 * prints, exits or reads the environment: results come back as values, so the caller chooses the
 * stream and the exit status.
 */
#include "app/CommandLine.h"

namespace commandline {

Parsed parse(const std::vector<std::string>& arguments)
{
    Parsed parsed;
    // An empty vector gives the default result, Run with no toolkit arguments; without this test
    // front() would be called on an empty vector.
    if (arguments.empty())
        return parsed;
    parsed.toolkitArguments.push_back(arguments.front());
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // For "wrenlet a -- -b --help" the separator is at i = 2, so the copy starts at index
            // 3 and holds -b and --help, and the action stays Run. A "--" in last place gives an
            // empty range.
            parsed.filesAfterSeparator.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                              arguments.end());
            break;
        }
        // The first of --help and --version wins, as in the usual tools.
        if ((argument == "--help" || argument == "-h") && parsed.action == Action::Run)
            parsed.action = Action::ShowHelp;
        else if (argument == "--version" && parsed.action == Action::Run)
            parsed.action = Action::ShowVersion;
        else if (argument == "--new-instance")
            parsed.newInstance = true;
        else if (argument.starts_with("--") && argument != "--help" && argument != "--version") {
            // A misspelt option must not become a document of that name; the
            // toolkit's options are written with one dash.
            if (parsed.unknownOption.empty())
                parsed.unknownOption = argument;
        } else if (argument != "--help" && argument != "-h" && argument != "--version")
            parsed.toolkitArguments.push_back(argument);
    }
    // Help and version answer whatever else stands there.
    if (!parsed.unknownOption.empty() && parsed.action == Action::Run)
        parsed.action = Action::RefuseOption;
    return parsed;
}

std::string usage()
{
    return "Usage: wrenlet [OPTION]... [--] [FILE]...\n"
           "Edit plain text files.\n"
           "\n"
           "Each FILE opens in a document window of its own, in the order given; with no\n"
           "FILE an empty document opens. When Wrenlet+ already runs for this user on this\n"
           "display, the files open in its main window and this command ends at once.\n"
           "\n"
           "  --new-instance  start a program of its own even when Wrenlet+ is running\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n"
           "  --              every argument after this one is a FILE, even one that\n"
           "                  starts with \"-\"\n"
           "\n"
           "The toolkit's own options (such as -style or -reverse) are read before \"--\".\n"
           "Exit status: 0 when the program ran or handed its files on, 1 when the\n"
           "running program did not take them or no display could be opened, 2 for an\n"
           "option that is not one of these.\n";
}

std::string versionText(std::string_view version)
{
    return "Wrenlet+ " + std::string(version) + "\n";
}

std::string missingDisplay(const std::vector<std::string>& toolkitArguments, const char* platform,
                           const char* display, const char* waylandDisplay)
{
    // A variable set to an empty string counts as not set. The null test comes first, so a missing
    // variable is not dereferenced.
    const auto set = [](const char* value) { return value && *value; };
    if (set(platform) || set(display) || set(waylandDisplay))
        return {};
    for (const std::string& argument : toolkitArguments) {
        if (argument == "-platform")
            return {};
    }
    return "cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

} // namespace commandline
