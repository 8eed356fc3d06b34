#pragma once

#include <functional>
#include <string>

// The text of what the checker is given, read as the editor reads a
// document but with no limit of size: UTF-16 when it begins with a
// byte-order mark, otherwise UTF-8 when all of it is valid UTF-8, else
// Windows-1252; line breaks become "\n". Any other input that holds a NUL
// byte is binary, no text.
//
// A file is read twice, once to learn what it holds and once to hand its
// text on piece by piece, so that no more than a piece of it is held at a
// time. The standard input, which can be read only once, is held in memory
// up to a few megabytes; a longer one is first copied to a private
// temporary file, which is gone when the check ends.
namespace inputtext {

enum class ReadError { None, Missing, Folder, NotAFile, Unreadable, Binary };

// Each piece ends at a line break (the last one may not); a word never
// spans two pieces.
using PieceHandler = std::function<void(const std::u16string& piece)>;

// Hands the text of a file ("-" is the standard input) on in pieces, in
// order. Nothing is handed on for binary data or a file that cannot be read.
ReadError read(const std::string& name, const PieceHandler& handle);

// What went wrong, for the message after the file's name.
const char* describe(ReadError error);

} // namespace inputtext
