#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct stat;

// What tells one state of a file from another: the file itself (device and
// inode) and its contents as the system last saw them (size, modification
// time). Taken at load and after each save, compared before the next save.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;

    static FileIdentity of(const struct stat& info);
};

// The identity of the file that path names, following links as the system
// does when it opens the path; nullopt when nothing is there.
std::optional<FileIdentity> identityOf(const std::string& path);
