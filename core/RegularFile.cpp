#include "core/RegularFile.h"

#include "core/FileDescriptor.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

namespace {

ReadResult refused(int error)
{
    ReadResult result;
    result.error = error == ENOENT || error == ENOTDIR ? ReadError::Missing : ReadError::Unreadable;
    result.systemError = error;
    return result;
}

} // namespace

ReadResult read(const std::string& path, std::size_t limit, Beyond beyond)
{
    // Not blocking, and no controlling terminal: opening a FIFO or a device
    // must neither wait nor take it over. What it is shows before a read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return refused(errno);
    return read(file.get(), limit, beyond);
}

ReadResult read(int fd, std::size_t limit, Beyond beyond)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return refused(errno);
    ReadResult result;
    if (!S_ISREG(status.st_mode)) {
        result.error = ReadError::NotAFile;
        return result;
    }
    const bool tooLarge = status.st_size > 0 && static_cast<std::size_t>(status.st_size) > limit;
    if (tooLarge && beyond == Beyond::ReadNothing) {
        result.error = ReadError::TooLarge;
        return result;
    }
    // Up to one byte past the limit, so that a file that grows while it is
    // read shows as too large as well.
    const std::size_t wanted = limit + 1;
    result.bytes.reserve(std::min(static_cast<std::size_t>(status.st_size), limit) + 1);
    char block[65536];
    while (result.bytes.size() < wanted) {
        const std::size_t room = std::min(sizeof block, wanted - result.bytes.size());
        const ssize_t got = ::pread(fd, block, room, static_cast<off_t>(result.bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ReadResult failed;
            failed.error = ReadError::Unreadable;
            failed.systemError = errno;
            return failed;
        }
        if (got == 0)
            break;
        result.bytes.append(block, static_cast<std::size_t>(got));
    }
    if (tooLarge || result.bytes.size() > limit)
        result.error = ReadError::TooLarge;
    return result;
}

} // namespace regularfile
