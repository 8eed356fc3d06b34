#include "spell/scanner/TextConversion.h"

#include "core/Charsets.h"

namespace spell {

unsigned char OemOfTextUnit(char16_t unit)
{
    // Most of today's text writes the apostrophe as a right single quotation mark.
    if (unit == kTypographicApostrophe)
        return '\'';
    return charsets::unicodeToOem(unit).value_or(charsets::kNoOemForm);
}

std::string OemOfText(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text)
        bytes.push_back(static_cast<char>(OemOfTextUnit(unit)));
    return bytes;
}

std::string AnsiOfText(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text)
        bytes.push_back(static_cast<char>(charsets::unicodeToAnsi(unit).value_or(charsets::kNoOemForm)));
    return bytes;
}

std::u16string TextOfAnsi(std::string_view ansi)
{
    std::u16string text;
    text.reserve(ansi.size());
    for (char c : ansi)
        text.push_back(static_cast<char16_t>(charsets::ansiToUnicode(static_cast<unsigned char>(c))));
    return text;
}

std::u16string TextOfOem(std::string_view oem)
{
    std::u16string text;
    text.reserve(oem.size());
    for (char c : oem)
        text.push_back(static_cast<char16_t>(charsets::oemToUnicode(static_cast<unsigned char>(c))));
    return text;
}

} // namespace spell
