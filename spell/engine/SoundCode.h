#pragma once

#include <string>
#include <string_view>

// The sound code of a word: its first letter, then the codes of the following
// letters (vowels dropped, a code equal to the one before it merged), at most
// four characters.
namespace spell {

// The code character ('0' to '6' or '=') of an ANSI byte, A-Z already upper.
char SoundDigit(unsigned char ansiByte);

// The code being built while a word grows one character at a time.
struct SoundCodeState {
    char code[4] = {};
    unsigned char length = 0;
};

// The state of a one-character word (an OEM byte).
SoundCodeState StartSoundCode(unsigned char firstOem);
// Adds the next character (an OEM byte); true when a code character was added.
bool AppendSoundCode(SoundCodeState& state, unsigned char nextOem);

// The code of an OEM word; padded with '0' to four characters when pad is set.
enum class SoundPadding { None, Pad };
std::string SoundCode(std::string_view word, SoundPadding padding);

} // namespace spell
