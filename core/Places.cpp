/*
 * Works out the program's folders from environment variables, the user's account and the path of
 * the running executable. Answers are computed anew at each call, and no folder is created. A
 * field set in the shared Overrides value wins over the real place, and places derived from it
 * follow. installed decides between the two layouts, and untitledDirectory, mayWriteIn and through
 * it listDirectory depend on its answer.
 */
#include "core/Places.h"

#include "core/Paths.h"

#include <algorithm>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace places {
namespace {

Overrides& overrides()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialization.
    static Overrides value;
    return value;
}

} // namespace

std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // The entry lies in storage that a later lookup may overwrite; the returned string takes its
    // own copy of the text.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

namespace {

std::string xdgDirectory(const char* variable, const char* fallbackUnderHome)
{
    // The XDG rules ignore a relative value.
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    return paths::join(homeDirectory(), fallbackUnderHome);
}

} // namespace

std::string configHome()
{
    // The optional is tested, not its text, so an override set to an empty string still counts.
    if (overrides().configHome)
        return *overrides().configHome;
    return xdgDirectory("XDG_CONFIG_HOME", ".config");
}

std::string dataHome()
{
    if (overrides().dataHome)
        return *overrides().dataHome;
    return xdgDirectory("XDG_DATA_HOME", ".local/share");
}

std::vector<std::string> dataDirectories()
{
    if (overrides().dataDirectories)
        return *overrides().dataDirectories;
    std::vector<std::string> folders;
    const char* value = std::getenv("XDG_DATA_DIRS");
    const std::string list = value && *value ? value : "/usr/local/share/:/usr/share/";
    std::size_t start = 0;
    // For "/a:/b" start goes 0, 3, 6 and the loop ends, as the length is 5. A final ":" gives one
    // empty entry, which the test for "/" drops.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string folder = list.substr(start, end - start);
        // As with the other XDG variables, a relative entry does not count.
        if (folder.starts_with('/'))
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

bool folderWritable(const std::string& folder)
{
    // Creating a file in a folder takes search permission as well as write permission.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool installed()
{
    const std::string folder = programDirectory();
    const std::string file = programFilePath();
    if (paths::fileNamePart(folder) != "wrenlet" || file.empty())
        return false;
    // <prefix>/lib/wrenlet/../../bin: the parent's name is not asked for, so
    // that a lib that is a link (to lib64) still counts.
    const std::string prefix = paths::initialDirectoryOf(paths::initialDirectoryOf(folder));
    // Each initialDirectoryOf drops one part: "/usr/lib/wrenlet" becomes "/usr/lib", then "/usr",
    // so the link is looked for in "/usr/bin".
    const std::string link = paths::join(paths::join(prefix, "bin"), paths::fileNamePart(file));
    struct stat linkInfo {};
    struct stat target {};
    struct stat program {};
    // lstat sees the link itself and stat what it leads to; device and inode then prove that this
    // is the running program. The last test matters because the directory and the file can be
    // overridden separately.
    return ::lstat(link.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode) && ::stat(link.c_str(), &target) == 0
           && ::stat(file.c_str(), &program) == 0 && target.st_dev == program.st_dev && target.st_ino == program.st_ino
           && paths::initialDirectoryOf(file) == folder;
}

std::string untitledDirectory()
{
    return installed() ? homeDirectory() : programDirectory();
}

bool mayWriteIn(const std::string& folder)
{
    if (!folderWritable(folder))
        return false;
    if (!installed())
        return true;
    struct stat candidate {};
    struct stat program {};
    // Compared as folders, not as names: a path may reach the program's
    // folder another way (a link, "..").
    return !(::stat(folder.c_str(), &candidate) == 0 && ::stat(programDirectory().c_str(), &program) == 0
             && candidate.st_dev == program.st_dev && candidate.st_ino == program.st_ino);
}

std::string listDirectory()
{
    // For an installed program this is the very folder that mayWriteIn refuses, so the list goes
    // to the Windows directory even when the permissions would allow writing here.
    const std::string program = programDirectory();
    return mayWriteIn(program) ? program : windowsDirectory();
}

std::string stateHome()
{
    if (overrides().stateHome)
        return *overrides().stateHome;
    return xdgDirectory("XDG_STATE_HOME", ".local/state");
}

std::string recoveryDirectory()
{
    // Built on stateHome, so overriding that moves this folder too.
    return paths::join(paths::join(stateHome(), "wrenlet"), "recovery");
}

std::string windowsDirectory()
{
    if (overrides().windowsDirectory)
        return *overrides().windowsDirectory;
    return paths::join(configHome(), "wrenlet");
}

std::string programFilePath()
{
    if (overrides().programFilePath)
        return *overrides().programFilePath;
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return {};
    // readlink writes no closing zero, so the length has to come from its result.
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string programDirectory()
{
    if (overrides().programDirectory)
        return *overrides().programDirectory;
    // An unknown executable path gives an empty folder, which installed answers with false.
    return paths::initialDirectoryOf(programFilePath());
}

void setOverrides(const Overrides& value)
{
    // Replaces the whole value: fields left unset in the new one go back to the real places.
    overrides() = value;
}

} // namespace places
