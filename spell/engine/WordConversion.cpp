/*
 * Cuts words to the length the engine looks at, converts them between the OEM and ANSI character
 * sets, and changes the case of A-Z byte by byte.
 */
#include "spell/engine/WordConversion.h"

#include "core/Charsets.h"
#include "spell/engine/DictionaryFormat.h"

#include <algorithm>

namespace spell {

// The result points into the caller's text and must not outlive it.
std::string_view WordPrefix(std::string_view word)
{
    return word.substr(0, std::min(word.size(), kMaxWordLength));
}

std::string OemToAnsiWord(std::string_view word)
{
    return charsets::oemToAnsi(WordPrefix(word));
}

std::string AnsiToOemWord(std::string_view word)
{
    return charsets::ansiToOem(WordPrefix(word));
}

std::string LowerAsciiLetters(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(LowerAsciiLetter(static_cast<unsigned char>(c)));
    return result;
}

std::string UpperAsciiLetters(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(UpperAsciiLetter(static_cast<unsigned char>(c)));
    return result;
}

} // namespace spell
