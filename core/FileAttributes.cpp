/*
 * Derives DOS-style attribute bits and a last-write time from one stat call, an access check and
 * the file's name.
 */
#include "core/FileAttributes.h"

#include "core/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileAttributes FileAttributes::of(const std::string& path)
{
    FileAttributes result;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a part of the path is not a folder, so no file can exist there
        // either.
        result.m_status = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
        return result;
    }
    result.m_status = Status::Found;
    // The effective user decides, as it does when the file is saved.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        result.m_bits |= ReadOnly;
    if (paths::fileNamePart(path).starts_with('.'))
        result.m_bits |= Hidden;
    if (info.st_uid != ::geteuid())
        result.m_bits |= System;
    if (S_ISREG(info.st_mode))
        result.m_bits |= Archive;
    const auto sinceEpoch = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    // The cast is needed because the clock's own tick may be coarser than a nanosecond.
    result.m_lastWrite = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
    return result;
}
