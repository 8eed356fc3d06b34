/*
 * Joins folders from places with fixed names into full paths, and wraps three of these paths in a
 * new ProfileFile on each call; the desktop entry gets a path only.
 */
#include "settings/Settings.h"

#include "core/Paths.h"
#include "core/Places.h"

namespace settings {

std::string settingsFilePath()
{
    return paths::join(places::windowsDirectory(), kSettingsFileName);
}

std::string listFilePath()
{
    return paths::join(places::listDirectory(), kListFileName);
}

std::string mimeAppsListPath()
{
    return paths::join(places::configHome(), "mimeapps.list");
}

std::string desktopEntryPath()
{
    return paths::join(paths::join(places::dataHome(), "applications"), key::kDesktopEntryName);
}

ProfileFile openSettings()
{
    return ProfileFile(settingsFilePath(), {.createFolder = true});
}

ProfileFile openList()
{
    // In the Windows directory the folder may not exist yet.
    return ProfileFile(listFilePath(), {.createFolder = true});
}

ProfileFile openMimeAppsList()
{
    return ProfileFile(mimeAppsListPath(), {.createFolder = true});
}

std::string keyOf(const std::string& entry)
{
    std::string key = entry;
    // Only the first dot is replaced: "a.b.c" becomes "a_b.c", and an entry without a dot is its
    // own key.
    if (const auto dot = key.find('.'); dot != std::string::npos)
        key[dot] = '_';
    return key;
}

const char* booleanText(bool value)
{
    // String literals, so the pointer stays valid and is not freed.
    return value ? "True" : "False";
}

} // namespace settings
