#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the program keeps its files. The "Windows directory" of the settings
// is $XDG_CONFIG_HOME/wrenlet; the program's directory is the folder of the
// running executable. Tests point both at temporary folders.
namespace places {

// $XDG_CONFIG_HOME/wrenlet (default ~/.config/wrenlet); not created here.
std::string windowsDirectory();

// The folder holding the running executable, without a final "/".
std::string programDirectory();

// The full path of the running executable.
std::string programFilePath();

// True when the program runs installed: its directory is <prefix>/lib/wrenlet
// (the executable and the files beside it) and <prefix>/bin holds a link of
// the executable's name to it, as the install makes them. That layout is
// never written, not even by root. A build folder is never taken for one:
// its programs lie in a folder named "bin", not "wrenlet".
bool installed();

// $HOME, else the home folder of the user's account, else "/".
std::string homeDirectory();

// Where an untitled document starts: the user's home for an installed
// program, the program's directory for one run from its build folder.
std::string untitledDirectory();

// $XDG_CONFIG_HOME (default ~/.config), $XDG_DATA_HOME (default
// ~/.local/share) and $XDG_STATE_HOME (default ~/.local/state).
std::string configHome();
std::string dataHome();
std::string stateHome();

// Where the emergency copies of unsaved documents live:
// $XDG_STATE_HOME/wrenlet/recovery; not created here.
std::string recoveryDirectory();

// $XDG_DATA_DIRS, the system-wide data folders, first the one that wins
// (default /usr/local/share, /usr/share).
std::vector<std::string> dataDirectories();

// True when this user may create files in folder.
bool folderWritable(const std::string& folder);

// Where the list file lives: the program's directory while the program runs
// from its build folder and this user may write there, else the Windows
// directory (an installed program, or a folder this user cannot write).
std::string listDirectory();

// True when a file of the user's may be written in folder: this user may
// create files there and it is not the installed program's directory.
bool mayWriteIn(const std::string& folder);

struct Overrides {
    std::optional<std::string> windowsDirectory;
    std::optional<std::string> programDirectory;
    std::optional<std::string> programFilePath;
    std::optional<std::string> configHome;
    std::optional<std::string> dataHome;
    std::optional<std::vector<std::string>> dataDirectories;
    std::optional<std::string> stateHome;
};

// Replaces the places for the rest of the run (tests only); an empty
// Overrides goes back to the real places.
void setOverrides(const Overrides& overrides);

} // namespace places
