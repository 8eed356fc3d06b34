#pragma once

#include <string>
#include <string_view>

// Between the text area's UTF-16 text and the spell checker's 8-bit words.
// One byte stands for each UTF-16 unit, so positions agree.
namespace spell {

// The right single quotation mark, which words take for their apostrophe.
inline constexpr char16_t kTypographicApostrophe = u'\u2019';

// The OEM (code page 437) bytes of a text: a character's code page 437
// form; the apostrophe for the quotation marks that stand for it (U+2018,
// U+2019 and the modifier letter U+02BC); kLetterWithoutOemForm for every
// unit of a letter that has no form; charsets::kNoOemForm, which is no
// spelling character, for anything else.
std::string OemOfText(std::u16string_view text);
// The same, written to where (text.size() bytes).
void OemOfText(std::u16string_view text, unsigned char* where);

// The ANSI (Windows-1252) bytes of a text, as the spelling dialog's boxes
// hand words to the engine; a unit without a form becomes charsets::kNoOemForm.
std::string AnsiOfText(std::u16string_view text);

// The text of the engine's ANSI or OEM words (suggestions, completions, the word shown).
std::u16string TextOfAnsi(std::string_view ansi);
std::u16string TextOfOem(std::string_view oem);

} // namespace spell
