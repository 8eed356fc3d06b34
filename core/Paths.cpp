/*
 * Takes paths apart and joins them as plain text, and asks the system about the files they name.
 * The text functions don't touch the disk, so links and ".." stay as written. fileNamePart and
 * folderPart return views into the caller's text, which must outlive them. The questions answer
 * false for an empty path and for a failed call, whatever its cause.
 */
#include "core/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace paths {

std::string_view fileNamePart(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folderPart(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string initialDirectoryOf(std::string_view path)
{
    std::string folder(folderPart(path));
    // "/home/a/notes.txt" gives "/home/a", while "/notes.txt" keeps "/", as removing it would
    // leave no folder at all.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string join(std::string_view folder, std::string_view name)
{
    std::string result(folder);
    // An empty folder adds no "/", which would turn a relative name into one under the root.
    if (!result.empty() && result.back() != '/')
        result += '/';
    result += name;
    return result;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isReadable(const std::string& path)
{
    // AT_EACCESS asks for the effective user, the one that open goes by.
    return !path.empty() && ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

bool isWritable(const std::string& path)
{
    return !path.empty() && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string asciiLower(std::string_view text)
{
    std::string result(text);
    // Bytes outside A to Z stay as they are, so UTF-8 text remains valid in any locale.
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string asciiUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace paths
