#include "core/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace privatefolder {
namespace {

Outcome refused(const std::string& folder, const std::string& why)
{
    return {false, folder + ": " + why};
}

} // namespace

Outcome ensure(const std::string& folder)
{
    if (folder.empty() || folder.front() != '/')
        return refused(folder, "not an absolute path");
    // The folders on the way are made private as well; existing ones are left
    // as they are (a home folder, /tmp).
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return refused(folder, std::strerror(errno));

    // Opened without following a link, so that what is checked is what is
    // changed: nobody can swap the folder between the look and the chmod.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return refused(folder, errno == ELOOP || errno == ENOTDIR ? "not a folder of its own" : std::strerror(errno));
    struct stat info {};
    Outcome outcome;
    if (::fstat(fd, &info) != 0)
        outcome = refused(folder, std::strerror(errno));
    else if (info.st_uid != ::geteuid())
        outcome = refused(folder, "it belongs to another user");
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, info.st_mode & 07700) != 0)
        outcome = refused(folder, std::string("it is open to other users and cannot be closed: ") + std::strerror(errno));
    else
        outcome.usable = true;
    ::close(fd);
    return outcome;
}

bool isPrivate(const std::string& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (info.st_mode & 077) == 0;
}

std::string whyNotOwnFile(const struct stat& file)
{
    if (!S_ISREG(file.st_mode))
        return "it is not a plain file";
    if (file.st_uid != ::geteuid())
        return "it belongs to another user";
    if ((file.st_mode & 07777) != 0600)
        return "its mode is not 0600";
    return {};
}

} // namespace privatefolder
