#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The word files of the dictionary engine (user dictionary, exclusion list):
// one word a line. Lines may end with CR LF, LF or CR; a line holds at most
// 255 characters.
namespace spell {

// Where the text of a word file ends. A file the program writes back keeps
// every line: a Ctrl-Z there ends nothing (one as the last byte is the old
// end-of-file mark and is dropped), or the words after it would be lost.
enum class TextEnd { AtCtrlZ, AtLastLine };

// The lines of a regular file; throws DictionaryReadError when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path, TextEnd end = TextEnd::AtCtrlZ);

// The lines as a file holds them, each ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// The size in bytes of a file, or nothing when there is no such file.
std::optional<std::uint64_t> FileSize(const std::string& path);

} // namespace spell
