#pragma once

#include <optional>
#include <string>
#include <string_view>

// The two 8-bit character sets the program works with, as fixed tables of its
// own. "ANSI" is Windows-1252 (its five undefined bytes stand for U+0081,
// U+008D, U+008F, U+0090 and U+009D, so every byte has a character); "OEM" is
// code page 437, in which the dictionaries are coded. Bytes below 0x80 are
// ASCII in both.
namespace charsets {

// A byte that is no spelling character: what a character without a code page
// 437 form becomes (the ASCII substitute character).
inline constexpr unsigned char kNoOemForm = 0x1A;
// What an OEM character without a Windows-1252 form becomes.
inline constexpr unsigned char kNoAnsiForm = '?';

char32_t ansiToUnicode(unsigned char byte);
std::optional<unsigned char> unicodeToAnsi(char32_t character);

char32_t oemToUnicode(unsigned char byte);
std::optional<unsigned char> unicodeToOem(char32_t character);

// Byte-wise conversions between the two sets; the length never changes.
unsigned char ansiToOem(unsigned char byte);
unsigned char oemToAnsi(unsigned char byte);
std::string ansiToOem(std::string_view text);
std::string oemToAnsi(std::string_view text);

} // namespace charsets
