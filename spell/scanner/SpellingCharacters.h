#pragma once

// The characters that make up words, as OEM (code page 437) bytes: the
// apostrophe, the digits, A-Z, a-z, every code from 128 to 165 (the accented
// letters from Ç to Ñ and the currency signs among them), the other letters
// of the code page (ª, º, ß and the Greek letters), and the byte that stands
// for a letter the code page has no form for. Every other byte separates
// words.
namespace spell {

// How the scanner writes a letter without a code page 437 form (Dvořák's ř,
// any letter of another script): a control byte, which no dictionary word
// holds, so that such a letter joins its word instead of cutting it in two.
inline constexpr unsigned char kLetterWithoutOemForm = 0x1F;

constexpr bool IsOemLetterBeyondAccents(unsigned char c)
{
    return c == 0xA6 || c == 0xA7 || (c >= 0xE0 && c <= 0xEB) || c == 0xED || c == 0xEE;
}

constexpr bool IsSpellingCharacter(unsigned char c)
{
    return c == '\'' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
        || (c >= 128 && c <= 165) || IsOemLetterBeyondAccents(c) || c == kLetterWithoutOemForm;
}

constexpr bool IsDigitCharacter(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace spell
