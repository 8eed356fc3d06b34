#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The one UTF-8 codec: strict decoding (no overlong forms, nothing above
// U+10FFFF, no cut-off sequences) and the encoding that goes with it.
namespace utf8 {

// Whether an encoded surrogate (U+D800..U+DFFF) is a character. Files never
// hold one; the program's own recovery copies do, for a lone surrogate the
// user's text held.
enum class Surrogates { Reject, Accept };

bool isContinuation(char byte);

inline bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The character at bytes[i], moving i past it; nothing (and i unmoved) for a
// malformed sequence.
std::optional<char32_t> decode(std::string_view bytes, std::size_t& i, Surrogates surrogates = Surrogates::Reject);

bool isValid(std::string_view bytes, Surrogates surrogates = Surrogates::Reject);

// The UTF-16 form of bytes; nothing when they are not valid UTF-8.
std::optional<std::u16string> toUtf16(std::string_view bytes, Surrogates surrogates = Surrogates::Reject);

// Counting and cutting by characters, not bytes, so that no sequence is
// split: every byte but a continuation byte starts a character.
std::size_t characterCount(std::string_view text);
std::string_view firstCharacters(std::string_view text, std::size_t count);

// How many bytes c takes, and c appended in them (a surrogate as any other
// three-byte character).
std::size_t length(char32_t c);
void append(std::string& out, char32_t c);

// A surrogate pair becomes one character, a lone surrogate is written as it
// stands, so toUtf16(.., Surrogates::Accept) gives text back unchanged.
std::string fromUtf16(std::u16string_view text);

} // namespace utf8
