/*
 * Decodes, checks, counts, cuts and encodes UTF-8 without keeping any state. A sequence is judged
 * in one place, decode(); isValid() and toUtf16() let asciiRunEnd() skip the plain stretches, hand
 * what follows to decode() and give up at its first refusal. The other way, fromUtf16() joins
 * surrogate pairs and append() writes the bytes that length() counts.
 */
#include "core/Utf8.h"

#include <cstdint>
#include <cstring>

namespace utf8 {

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t characters = 0;
    for (const char byte : text)
        characters += isContinuation(byte) ? 0 : 1;
    return characters;
}

// Cuts just before the character that would be one too many. With the bytes C3 A9 31 and count 1,
// the scan passes C3 and A9 and stops at 31, so the two bytes of the first character come back.
std::string_view firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(text[i]) && characters++ == count)
            return text.substr(0, i);
    }
    return text;
}

// i must lie inside bytes, as the lead byte is read unchecked.
std::optional<char32_t> decode(std::string_view bytes, std::size_t& i, Surrogates surrogates)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Has to come before the loop, which reads bytes[i + k] without a check of its own.
    if (bytes.size() - i < length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const char next = bytes[i + k];
        if (!isContinuation(next))
            return std::nullopt;
        c = (c << 6) | (static_cast<unsigned char>(next) & 0x3F);
    }
    // The smallest character for each length; a smaller one is an overlong form. C0 AF decodes to
    // 0x2F, below 0x80, and is refused.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF)
        return std::nullopt;
    if (surrogates == Surrogates::Reject && c >= 0xD800 && c <= 0xDFFF)
        return std::nullopt;
    i += length;
    return c;
}

namespace {

// The end of the run of ASCII bytes that starts at i. Most text is ASCII, and
// a file is read whole on every open: eight bytes are looked at together.
std::size_t asciiRunEnd(std::string_view bytes, std::size_t i)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (bytes.size() - i >= sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        // memcpy, since bytes + i need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & kHighBits)
            break;
        i += sizeof word;
    }
    // Finds the exact end within the last word, and handles a tail of fewer than eight bytes.
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

bool isValid(std::string_view bytes, Surrogates surrogates)
{
    for (std::size_t i = asciiRunEnd(bytes, 0); i < bytes.size(); i = asciiRunEnd(bytes, i)) {
        if (!decode(bytes, i, surrogates))
            return false;
    }
    return true;
}

std::optional<std::u16string> toUtf16(std::string_view bytes, Surrogates surrogates)
{
    // No character takes more units than bytes.
    std::u16string text(bytes.size(), u'\0');
    std::size_t out = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t asciiEnd = asciiRunEnd(bytes, i);
        for (; i < asciiEnd; ++i)
            text[out++] = static_cast<char16_t>(bytes[i]);
        if (i == bytes.size())
            break;
        const std::optional<char32_t> c = decode(bytes, i, surrogates);
        if (!c)
            return std::nullopt;
        // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten,
        // 0x200, give DE00.
        if (*c >= 0x10000) {
            text[out++] = static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10));
            text[out++] = static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF));
        } else {
            text[out++] = static_cast<char16_t>(*c);
        }
    }
    text.resize(out);
    return text;
}

std::size_t length(char32_t c)
{
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000)
        return 3;
    return 4;
}

// The cases write everything but the last byte, which the longer forms share. U+20AC becomes E2,
// 82 and then AC.
void append(std::string& out, char32_t c)
{
    switch (length(c)) {
    case 1:
        out.push_back(static_cast<char>(c));
        return;
    case 2:
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        break;
    case 3:
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        break;
    default:
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        break;
    }
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

std::string fromUtf16(std::u16string_view text)
{
    std::string bytes;
    // Only a first guess; the string grows when the text needs more.
    bytes.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            append(bytes, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            append(bytes, unit);
        }
    }
    return bytes;
}

} // namespace utf8
