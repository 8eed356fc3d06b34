/*
 * Works out where the program's folders and its own executable are, from the XDG variables, the
 * home directory and /proc. The lookups ask the shared Overrides first, and derived places follow:
 * overriding stateHome moves recoveryDirectory() too. Nothing else is cached, so a changed
 * override or variable shows at the next call.
 */
#include "Places.h"

#include "Paths.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace places {
namespace {

Overrides& overrides()
{
    static Overrides value;
    return value;
}

std::string homeDirectory()
{
    // An empty HOME counts as unset and falls through to the user database.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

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

std::string stateHome()
{
    if (overrides().stateHome)
        return *overrides().stateHome;
    return xdgDirectory("XDG_STATE_HOME", ".local/state");
}

std::string recoveryDirectory()
{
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
    // readlink writes no closing zero, so the length must be passed on.
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string programDirectory()
{
    if (overrides().programDirectory)
        return *overrides().programDirectory;
    return paths::initialDirectoryOf(programFilePath());
}

void setOverrides(const Overrides& value)
{
    // Replaces the whole set: a field left unset in value loses the override it had.
    overrides() = value;
}

} // namespace places
