#pragma once

// The characters that make up words, as OEM (code page 437) bytes: the
// apostrophe, the digits, A-Z, a-z and every code from 128 to 165 (the
// accented letters from Ç to Ñ and the currency signs among them). Every other
// byte separates words.
namespace spell {

constexpr bool IsSpellingCharacter(unsigned char c)
{
    return c == '\'' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
        || (c >= 128 && c <= 165);
}

constexpr bool IsDigitCharacter(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace spell
