/*
 * Turns a word file into a list of lines, and a list of lines back into file text. ReadLines takes
 * in the whole file at once, cuts it at a Ctrl-Z as the caller's TextEnd asks, then splits what is
 * left; a failed read leaves as DictionaryReadError. JoinLines only builds the text and writes
 * nothing, and FileSize asks the system without reading the file.
 */
#include "spell/engine/LineFile.h"

#include "core/RegularFile.h"
#include "spell/engine/DictionaryErrors.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace spell {
namespace {

std::string readAll(const std::string& path)
{
    const regularfile::ReadResult file = regularfile::read(path, std::string().max_size() - 1);
    switch (file.error) {
    case regularfile::ReadError::None:
        return file.bytes;
    case regularfile::ReadError::NotAFile:
        throw DictionaryReadError("Cannot read " + path + ": not a file");
    case regularfile::ReadError::Missing:
    case regularfile::ReadError::Unreadable:
    case regularfile::ReadError::TooLarge:
        break;
    }
    // A failure that brings no system error number is reported as EFBIG, so that the message still
    // gives a reason.
    const int error = file.systemError != 0 ? file.systemError : EFBIG;
    throw DictionaryReadError("Cannot read " + path + ": " + std::strerror(error));
}

} // namespace

namespace {

// A line holds at most this many characters; the rest of a longer one is dropped.
constexpr std::size_t kMaxLineLength = 255;

std::string lineOf(std::string_view text)
{
    return std::string(text.substr(0, kMaxLineLength));
}

} // namespace

std::vector<std::string> ReadLines(const std::string& path, TextEnd textEnd)
{
    std::string text = readAll(path);
    if (textEnd == TextEnd::AtLastLine) {
        if (!text.empty() && text.back() == '\x1A')
            text.pop_back();
    } else if (const std::size_t end = text.find('\x1A'); end != std::string::npos) {
        text.resize(end);
    }

    std::vector<std::string> lines;
    std::size_t start = 0;
    // Blank lines are kept, but a closing line break adds none: "a\r\n\r\nb\r\n" gives "a", "" and
    // "b".
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(lineOf(std::string_view(text).substr(start)));
            break;
        }
        lines.push_back(lineOf(std::string_view(text).substr(start, end - start)));
        // CR LF counts as one break; taken as two, it would add an empty line after each line.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::optional<std::uint64_t> FileSize(const std::string& path)
{
    struct stat status {};
    // Any failure of stat gives nothing, not only a missing file.
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace spell
