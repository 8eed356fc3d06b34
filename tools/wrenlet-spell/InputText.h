#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of what the checker is given, read as the editor reads a
// document, with no limit of size: UTF-16 when it begins with a byte-order
// mark, otherwise UTF-8 when it is valid, else Windows-1252; line breaks
// become "\n". Any other input that holds a NUL byte is binary, no text.
namespace inputtext {

enum class ReadError { None, Missing, Folder, NotAFile, Unreadable, Binary };

struct Input {
    std::u16string text;
    ReadError error = ReadError::None;
};

// The text of bytes, or nothing for binary data.
std::optional<std::u16string> textOf(std::string_view bytes);

// Reads a file ("-" is the standard input) whole.
Input read(const std::string& name);

// What went wrong, for the message after the file's name.
const char* describe(ReadError error);

} // namespace inputtext
