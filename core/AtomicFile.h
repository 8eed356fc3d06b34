#pragma once

#include "core/FileIdentity.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The write policy of every file the program writes. Its promise: the file's
// name holds the old or the new contents whole at every moment, nothing the
// user did not ask to change is changed (mode, owner, group, hard links, a
// link itself), and a failure is reported, never shown as success.
//
// The usual way is a temporary file in the same folder, flushed and renamed
// over the name. Where a rename would change what the user sees (the file has
// several hard links, its owner or group cannot be kept, the folder refuses a
// new file) the file is written in place: its new size is reserved first, so
// that a full disk fails before any byte changes, and the old contents stay in
// a safety copy until the new ones are flushed.
namespace atomicfile {

struct Options {
    // Create missing folders on the way to the file (the settings folder).
    bool createFolders = false;
    // When not empty: after the write, this name holds the file's previous
    // contents (one generation). The file's own name exists at every moment.
    std::string backupPath;
    // Flush the data to the disk before the rename. Without it the file is
    // still whole after the program is killed, but not after a power cut.
    bool durable = true;
    // When set: the file the path names (links followed) must still be this
    // one, or FileChangedError is thrown and nothing is written.
    std::optional<FileIdentity> expected;
    // When set: the path must name no file yet (a name the user gave that no
    // file had), or FileChangedError is thrown and nothing is written.
    bool expectAbsent = false;
    // The permission bits of a file that does not exist yet; unset, what the
    // umask leaves of 0666. An existing file always keeps its own.
    std::optional<unsigned> newFileMode;
};

// Flushes a file's contents to the disk; false when that fails.
bool sync(const std::string& path);

// Writes bytes to path and returns the identity of the file it now names. A
// symbolic link is written through to its target. Refuses a file that this
// user may not write by its own permission (the superuser too, when no one
// may write it): FileError "Cannot create file %s". A failed write throws
// FileError ("Cannot create file %s" or "Cannot write file %s: reason") and
// leaves the file as it was.
FileIdentity write(const std::string& path, std::string_view bytes, const Options& options = {});

// The same for contents in pieces, written one after the other (a large
// settings file goes out without being copied into one string first).
using Pieces = std::span<const std::string_view>;
FileIdentity write(const std::string& path, Pieces pieces, const Options& options = {});

// Follows symbolic links to the file they finally name (a missing end of the
// chain is returned as it stands).
std::string resolveLinks(const std::string& path);

} // namespace atomicfile
