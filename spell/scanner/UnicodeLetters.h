#pragma once

namespace spell {

// Whether a character is a letter of any script, or a mark that belongs to
// the letter before it (an accent written apart, a vowel sign).
bool IsUnicodeLetter(char32_t character);

} // namespace spell
