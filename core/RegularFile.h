#pragma once

#include <cstddef>
#include <string>

// Reading a whole file that must be a regular file: the program's settings,
// dictionaries' word lists and the help file.
namespace regularfile {

enum class ReadError {
    None,
    // No file of that name (or a folder on the way is missing).
    Missing,
    // A folder, FIFO, device or socket: it is never read, so a FIFO of that
    // name cannot make the program wait.
    NotAFile,
    // The system refused to open or read it; systemError says why.
    Unreadable,
    // More than the limit; what bytes holds is then of no use.
    TooLarge,
};

struct ReadResult {
    std::string bytes;
    ReadError error = ReadError::None;
    int systemError = 0; // errno when the system refused
};

// What a file over the limit gives: nothing (its size decides before a byte
// is read), or its first limit + 1 bytes, for a caller that must look at
// the start of any file (a text refused as binary whatever its size).
enum class Beyond { ReadNothing, KeepTheStart };

// Reads the file at path, at most limit bytes of it.
ReadResult read(const std::string& path, std::size_t limit, Beyond beyond = Beyond::ReadNothing);

// The same for a file already open (from its start): the caller opened it
// its own way (without following a link) and may have looked at it first.
ReadResult read(int fd, std::size_t limit, Beyond beyond = Beyond::ReadNothing);

} // namespace regularfile
