#pragma once

#include <string>
#include <string_view>
#include <vector>

// Giving suggestions the capitalisation of the word they replace.
namespace spell {

// The upper form of an OEM byte: a-z to A-Z, the accented lower-case letters
// of code page 437 to their capitals (or plain letters); every other byte unchanged.
unsigned char UpCaseAccent(unsigned char c);
// UpCaseAccent on each of the first 50 characters.
std::string UpperCaseAccent(std::string_view text);

// s in the case pattern of pattern: all capitals when its second character
// (its only one, for one character) is upper case or no letter; otherwise
// lower case, with a capital first letter when the pattern has one.
std::string MatchCase(std::string_view s, std::string_view pattern);

// Each entry converted from OEM to ANSI, then given the pattern's case.
void ConvertAndMatchCase(std::vector<std::string>& list, std::string_view pattern);

} // namespace spell
