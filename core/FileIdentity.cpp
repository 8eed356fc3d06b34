/*
 * Builds a file's identity from its stat data: device and inode, size and modification time.
 */
#include "core/FileIdentity.h"

#include <sys/stat.h>

FileIdentity FileIdentity::of(const struct stat& info)
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::int64_t>(info.st_size);
    identity.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return identity;
}

std::optional<FileIdentity> identityOf(const std::string& path)
{
    struct stat info {};
    // Links are followed, so a link yields its target's identity. Any failure gives nullopt, not
    // only a missing file.
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity::of(info);
}
