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
// over the name; it takes the old file's owner, mode, ACL and extended
// attributes. Where a rename would change what the user sees (the file has
// several hard links, its owner, group, ACL or an attribute cannot be kept,
// the folder refuses a new file) the file is written in place: its new size
// is reserved first, so that a full disk fails before any byte changes, and
// the old contents stay in a safety copy until the new ones are flushed. The
// recovery folder holds a record of that copy meanwhile, so that a write
// killed half-way is offered back at the next start.
//
// Every name the policy makes for itself (the temporary file, the safety
// copy, the backup) is made new, never through a link or over another
// user's file.
namespace atomicfile {

struct Options {
    // Create missing folders on the way to the file (the settings folder);
    // the Windows directory is made private to the user and used only while
    // it is the user's own.
    bool createFolders = false;
    // When not empty: after the write, this name holds the file's previous
    // contents (one generation). The file's own name exists at every moment.
    // An old backup there is replaced only when it is a file or link of this
    // user's own; anything else, or a backup that cannot be made, throws
    // BackupError before the file changes.
    std::string backupPath;
    // Flush the data to the disk before the rename. Without it the file is
    // still whole after the program is killed, but not after a power cut.
    bool durable = true;
    // When set: the file the path names (links followed) must still be this
    // one, or FileChangedError is thrown and nothing is written.
    std::optional<FileIdentity> expected;
    // When set: the path must name no file yet, nor hold a link (a name the
    // user gave that no file had), or FileChangedError is thrown and nothing
    // is written.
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
// leaves the file's contents as they were (its fileNow tells what the next
// write is to expect when a write in place touched the file).
FileIdentity write(const std::string& path, std::string_view bytes, const Options& options = {});

// The same for contents in pieces, written one after the other (a large
// settings file goes out without being copied into one string first).
using Pieces = std::span<const std::string_view>;
FileIdentity write(const std::string& path, Pieces pieces, const Options& options = {});

// Writes bytes to a new file (flushed, with the given mode) that then takes
// path's name: whatever was at the name, a link included, is replaced, never
// written through, and nothing is written in place. For the names the
// program keeps in its own private folders (emergency copies, records of
// saves). With Hold::Locked the new file stays open, locked (flock) before
// it takes the name, and its descriptor is returned for the caller to close;
// otherwise -1. Throws FileError.
enum class Hold { Closed, Locked };
int replace(const std::string& path, std::string_view bytes, unsigned mode, Hold hold = Hold::Closed);

// Follows symbolic links to the file they finally name (a missing end of the
// chain is returned as it stands).
std::string resolveLinks(const std::string& path);

} // namespace atomicfile
