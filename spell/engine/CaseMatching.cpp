/*
 * Recapitalises words through a 256-entry table built at compile time. MatchCase looks at no more
 * than the first two characters of the pattern to choose between all capitals, all lower case and
 * a capital first letter, then rebuilds the suggestion that way. ConvertAndMatchCase does this in
 * place for a whole list.
 */
#include "spell/engine/CaseMatching.h"

#include "spell/engine/WordConversion.h"

#include <array>

namespace spell {
namespace {

constexpr std::array<unsigned char, 256> makeUpperTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = UpperAsciiLetter(static_cast<unsigned char>(b));
    constexpr std::array<std::array<unsigned char, 2>, 24> pairs = {{
        {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41}, {0x86, 0x8F},
        {0x87, 0x80}, {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45}, {0x8B, 0x49}, {0x8C, 0x49},
        {0x8D, 0x49}, {0x91, 0x92}, {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F}, {0x96, 0x55},
        {0x98, 0x59}, {0xA0, 0x41}, {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55}, {0xA4, 0xA5},
    }};
    // The accented pairs go in last, over what the loop stored. Letters without a capital of their
    // own share a plain one: 0x83 and 0x85 both give 0x41, 'A'.
    for (const auto& pair : pairs)
        table[pair[0]] = pair[1];
    return table;
}

constexpr std::array<unsigned char, 256> kUpperTable = makeUpperTable();

} // namespace

unsigned char UpCaseAccent(unsigned char c)
{
    return kUpperTable[c];
}

std::string UpperCaseAccent(std::string_view text)
{
    std::string result(WordPrefix(text));
    for (char& c : result)
        c = static_cast<char>(UpCaseAccent(static_cast<unsigned char>(c)));
    return result;
}

std::string MatchCase(std::string_view s, std::string_view pattern)
{
    s = WordPrefix(s);
    pattern = WordPrefix(pattern);
    if (pattern.empty())
        return std::string(s);
    const auto c = static_cast<unsigned char>(pattern.size() >= 2 ? pattern[1] : pattern[0]);
    // A byte the table leaves unchanged counts as a capital, so a digit in second place also
    // selects all capitals. With the pattern "Hte" the 't' changes, so "the" stays lower case and
    // then takes its capital from the 'H': "The".
    if (UpCaseAccent(c) == c)
        return UpperCaseAccent(s);
    std::string result = LowerAsciiLetters(s);
    const auto first = static_cast<unsigned char>(pattern[0]);
    if (!result.empty() && UpCaseAccent(first) == first)
        result[0] = static_cast<char>(UpCaseAccent(static_cast<unsigned char>(result[0])));
    return result;
}

void ConvertAndMatchCase(std::vector<std::string>& list, std::string_view pattern)
{
    for (std::string& entry : list)
        entry = MatchCase(OemToAnsiWord(entry), pattern);
}

} // namespace spell
