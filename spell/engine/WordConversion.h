#pragma once

#include <string>
#include <string_view>

// Dictionary words between the two character sets: the first 50 characters,
// each converted, so the length stays the same.
namespace spell {

std::string OemToAnsiWord(std::string_view word);
std::string AnsiToOemWord(std::string_view word);

// A-Z turned into a-z (or back); every other byte unchanged.
std::string LowerAsciiLetters(std::string_view text);
std::string UpperAsciiLetters(std::string_view text);

constexpr unsigned char LowerAsciiLetter(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

constexpr unsigned char UpperAsciiLetter(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// The first 50 characters of a word, the most the engine looks at.
std::string_view WordPrefix(std::string_view word);

} // namespace spell
