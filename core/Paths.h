#pragma once

#include <string>
#include <string_view>

// Small rules for POSIX paths, shared by every window. Paths keep their case:
// the file systems here tell "Notes.txt" from "notes.txt".
namespace paths {

// The text after the last "/" ("notes.txt" for "/home/a/notes.txt").
std::string_view fileNamePart(std::string_view path);

// The text up to and including the last "/" ("/home/a/" for "/home/a/notes.txt");
// empty when the path holds no "/".
std::string_view folderPart(std::string_view path);

// The folder part as the open dialog keeps it: without its final "/",
// except for the root "/" itself.
std::string initialDirectoryOf(std::string_view path);

// folder + "/" + name, with no doubled separator when folder already ends in "/".
std::string join(std::string_view folder, std::string_view name);

// True when a file (of any kind) of that name exists; follows links.
bool exists(const std::string& path);

// True when that path names a regular file; follows links.
bool isRegularFile(const std::string& path);

// True when that path names a folder; follows links.
bool isFolder(const std::string& path);

// True when this user may read, or write, the file of that name.
bool isReadable(const std::string& path);
bool isWritable(const std::string& path);

// Lower-cases A to Z only, as the program does for texts that are not paths.
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

// Compares without regard to the case of A to Z.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace paths
