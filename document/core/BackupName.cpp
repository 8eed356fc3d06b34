/*
 * Derives the backup path from the text of the path alone, without touching the file system.
 */
#include "document/core/BackupName.h"

namespace documentfile {

std::string backupPathOf(std::string_view path)
{
    constexpr std::string_view kExtension = ".BAK";
    // Looking for both marks keeps dots in folder names out: in "/a.b/c" the slash is found last,
    // so ".BAK" is appended.
    const std::size_t last = path.find_last_of("./");
    const bool hasExtension = last != std::string_view::npos && path[last] == '.' && last > 0 && path[last - 1] != '/';
    std::string backup(hasExtension ? path.substr(0, last) : path);
    backup += kExtension;
    return backup;
}

} // namespace documentfile
