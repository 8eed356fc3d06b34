/*
 * Converts between UTF-16 text and the 8-bit OEM and ANSI words, keeping one byte per unit so that
 * an index means the same on both sides. Towards OEM, each character is first tried as an
 * apostrophe, then in the code page, and last as a letter without a form. That direction loses
 * information: different letters can share one byte, so the original spelling has to be taken from
 * the source text and not converted back.
 */
#include "spell/scanner/TextConversion.h"

#include "core/Charsets.h"
#include "core/Utf8.h"
#include "spell/scanner/SpellingCharacters.h"
#include "spell/scanner/UnicodeLetters.h"

namespace spell {
namespace {

// The order matters: the quotation marks are caught before the table lookup, so that "don’t" stays
// one word.
unsigned char oemOfCharacter(char32_t character)
{
    // Today's text writes the apostrophe as a quotation mark, mostly the right one.
    if (character == U'\u2018' || character == U'\u2019' || character == U'\u02BC')
        return '\'';
    // A control character in the text that maps to the reserved byte would otherwise join the
    // words around it.
    if (const std::optional<unsigned char> oem = charsets::unicodeToOem(character)) {
        // The byte that stands for letters without a form must not come from the text itself.
        return *oem == kLetterWithoutOemForm ? charsets::kNoOemForm : *oem;
    }
    return IsUnicodeLetter(character) ? kLetterWithoutOemForm : charsets::kNoOemForm;
}

} // namespace

void OemOfText(std::u16string_view text, unsigned char* where)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A pair is joined before it is classified, since neither half says whether it is a
        // letter: D835 DC00 gives 0x10000 + (0x35 << 10) + 0 = 0x1D400. A half without its partner
        // falls through and separates words.
        if (utf8::isHighSurrogate(unit) && i + 1 < text.size() && utf8::isLowSurrogate(text[i + 1])) {
            const char32_t character = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10)
                                     + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            // Both units of the pair, so that positions still agree with the text's.
            where[i] = where[i + 1] = oemOfCharacter(character);
            // Steps over the low half, whose byte is already written.
            ++i;
            continue;
        }
        where[i] = utf8::isHighSurrogate(unit) || utf8::isLowSurrogate(unit) ? charsets::kNoOemForm : oemOfCharacter(unit);
    }
}

std::string OemOfText(std::u16string_view text)
{
    std::string bytes(text.size(), '\0');
    OemOfText(text, reinterpret_cast<unsigned char*>(bytes.data()));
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
    // Where char is signed, bytes above 127 are negative, so they are made unsigned before the
    // lookup.
    for (char c : oem)
        text.push_back(static_cast<char16_t>(charsets::oemToUnicode(static_cast<unsigned char>(c))));
    return text;
}

} // namespace spell
