/*
 * Turns a word into a short code by which words that sound alike can be matched. A table built at
 * compile time gives every byte value a code character. StartSoundCode opens a state with the
 * first letter, AppendSoundCode extends it by one character at a time, and SoundCode runs both
 * over a whole word.
 */
#include "spell/engine/SoundCode.h"

#include "core/Charsets.h"
#include "spell/engine/WordConversion.h"

#include <array>

namespace spell {
namespace {

constexpr std::array<char, 256> makeSoundTable()
{
    std::array<char, 256> table{};
    for (char& code : table)
        code = '=';
    const auto set = [&table](std::string_view bytes, char code) {
        for (char c : bytes)
            table[static_cast<unsigned char>(c)] = code;
    };
    const auto range = [&table](int first, int last, char code) {
        for (int b = first; b <= last; ++b)
            table[static_cast<std::size_t>(b)] = code;
    };
    set("AEIOUWY", '0');
    range(0x81, 0x86, '0');
    range(0x88, 0x9A, '0');
    range(0xA0, 0xA3, '0');
    set("BFPV", '1');
    range(0x9F, 0x9F, '1');
    set("CGHJKQSXZ", '2');
    range(0x80, 0x80, '2');
    range(0x87, 0x87, '2');
    set("DT", '3');
    set("L", '4');
    set("MN", '5');
    range(0xA4, 0xA5, '5');
    set("R", '6');
    return table;
}

constexpr std::array<char, 256> kSoundTable = makeSoundTable();

// The table lists capitals only, so a lower-case letter looked up directly would come out as '='.
unsigned char upperAnsi(unsigned char oem)
{
    return UpperAsciiLetter(charsets::oemToAnsi(oem));
}

} // namespace

char SoundDigit(unsigned char ansiByte)
{
    return kSoundTable[ansiByte];
}

SoundCodeState StartSoundCode(unsigned char firstOem)
{
    SoundCodeState state;
    state.code[0] = static_cast<char>(upperAnsi(firstOem));
    state.length = 1;
    return state;
}

bool AppendSoundCode(SoundCodeState& state, unsigned char nextOem)
{
    // Past four characters nothing more counts.
    if (state.length >= 4)
        return false;
    const char digit = kSoundTable[upperAnsi(nextOem)];
    // A vowel leaves the state untouched, so equal codes merge across it: "memento" takes 5 for
    // the second m, merges the n into it, adds 3 for the t and ends as "M53", or "M530" padded.
    if (digit == '0')
        return false;
    // The first letter is never merged with the code after it.
    if (state.length >= 2 && state.code[state.length - 1] == digit)
        return false;
    state.code[state.length++] = digit;
    return true;
}

std::string SoundCode(std::string_view word, SoundPadding padding)
{
    const std::string_view text = WordPrefix(word);
    std::string code;
    if (!text.empty()) {
        SoundCodeState state = StartSoundCode(static_cast<unsigned char>(text[0]));
        for (std::size_t i = 1; i < text.size() && state.length < 4; ++i)
            AppendSoundCode(state, static_cast<unsigned char>(text[i]));
        // The four characters carry no terminating null, so the length must be passed.
        code.assign(state.code, state.length);
    }
    // An empty text gives "0000" here, and an empty code without padding.
    if (padding == SoundPadding::Pad)
        code.resize(4, '0');
    return code;
}

} // namespace spell
