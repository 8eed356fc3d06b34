#pragma once

#include <functional>
#include <string>
#include <utility>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes away.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const;

    // Lets other users into the folder (for runUnprivileged).
    void openToOthers() const;

    // Writes bytes to name inside the folder and returns the full path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::string m_path;
};

// Lays out an installed program inside folder as the install does: the
// program file <folder>/lib/wrenlet/wrenlet (a stand-in) and the link
// <folder>/bin/wrenlet to it. Returns the program's directory.
std::string stageInstalledProgram(const TempFolder& folder);

// The whole contents of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

// True when the tests run as the superuser, where permission refusals vanish.
bool runningAsRoot();

// For a case of a table that needs the superuser to arrange (another user's
// file or folder): true, after a line that says so, when it is skipped here.
bool skippedWithoutSuperuser(bool needsSuperuser, const std::string& what, const std::string& why);

// Runs a shell command line; its exit status (-1 when it did not end
// normally) and what it printed on both outputs.
std::pair<int, std::string> runCommand(const std::string& command);

// Runs body in a child process as the user "nobody" (when the tests run as
// the superuser) or as the present user, and returns its result; -1 when the
// child could not drop its privileges or died. Folders the child must reach
// need to be open to others (TempFolder::openToOthers).
int runUnprivileged(const std::function<int()>& body);
