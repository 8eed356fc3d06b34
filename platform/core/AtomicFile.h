#pragma once

#include <string>
#include <string_view>

// Writing a whole file so that its name always holds either the old or the new
// contents, never a part: the bytes go to a temporary file in the same folder,
// which then replaces the file by rename.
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
};

// Flushes a file's contents to the disk; false when that fails.
bool sync(const std::string& path);

// Writes bytes to path. A symbolic link is written through to its target; an
// existing file keeps its permissions (and its owner, where allowed). When the
// folder refuses a new file but the file itself is writable, the file is
// written in place. Throws FileError ("Cannot create file %s" or
// "Cannot write file %s") and leaves the file unchanged when the write fails.
void write(const std::string& path, std::string_view bytes, const Options& options = {});

// Follows symbolic links to the file they finally name (a missing end of the
// chain is returned as it stands).
std::string resolveLinks(const std::string& path);

} // namespace atomicfile
