/*
 * Maps bytes of two 8-bit character sets to Unicode and back, and bytes of one set to the other.
 * Two constant arrays hold the byte-to-character direction, and the other lookups are derived from
 * them on first use and kept in function-local statics. Character lookups index one array per set
 * by code point, while byte-to-byte conversion uses a pair of 256-entry tables filled by taking
 * each byte through Unicode. The string conversions apply those tables one byte at a time.
 */
#include "core/Charsets.h"

#include <array>

namespace charsets {
namespace {

// Indexed by the byte minus 0x80. It stops at 0x9F because from 0xA0 on the byte value is itself
// the code point.
constexpr std::array<char16_t, 32> kAnsiHigh0x80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Indexed by the byte minus 0x80. No character stands here twice, so a reverse lookup has one
// answer. Every value must stay below 0x2600, or reverse() would write past the end of its array.
constexpr std::array<char16_t, 128> kOemHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct Tables {
    std::array<unsigned char, 256> ansiToOem{};
    std::array<unsigned char, 256> oemToAnsi{};
};

// A linear scan through the forward mappings, which is cheap enough because it runs only while
// tables() is being filled.
std::optional<unsigned char> search(char32_t character, bool oem)
{
    if (character < 0x80)
        return static_cast<unsigned char>(character);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char32_t mapped = oem ? oemToUnicode(static_cast<unsigned char>(byte))
                                    : ansiToUnicode(static_cast<unsigned char>(byte));
        if (mapped == character)
            return static_cast<unsigned char>(byte);
    }
    return std::nullopt;
}

const Tables& tables()
{
    static const Tables value = [] {
        Tables t;
        for (int byte = 0; byte < 256; ++byte) {
            const auto b = static_cast<unsigned char>(byte);
            // For example, 0xE9 is U+00E9, which stands at index 2 of kOemHigh, so it becomes
            // 0x82. 0x80 is U+20AC, which that set lacks, so it becomes 0x1A; such a byte does not
            // survive a round trip.
            t.ansiToOem[b] = search(ansiToUnicode(b), true).value_or(kNoOemForm);
            t.oemToAnsi[b] = search(oemToUnicode(b), false).value_or(kNoAnsiForm);
        }
        return t;
    }();
    return value;
}

// Reverse lookups for characters above 0x7F; both sets end below U+2600.
template <bool Oem>
const std::array<unsigned char, 0x2600>& reverse()
{
    static const std::array<unsigned char, 0x2600> value = [] {
        std::array<unsigned char, 0x2600> r{};
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const auto b = static_cast<unsigned char>(byte);
            const char32_t c = Oem ? oemToUnicode(b) : ansiToUnicode(b);
            // Only bytes from 0x80 up are stored, so an entry left at 0 can mean that the set
            // lacks the character.
            r[c] = b;
        }
        return r;
    }();
    return value;
}

} // namespace

char32_t ansiToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kAnsiHigh0x80[byte - 0x80];
    return byte;
}

char32_t oemToUnicode(unsigned char byte)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(kOemHigh[byte - 0x80]);
}

std::optional<unsigned char> unicodeToAnsi(char32_t character)
{
    if (character < 0x80)
        return static_cast<unsigned char>(character);
    // This test must come before the lookup, because the array ends at 0x25FF.
    if (character >= 0x2600)
        return std::nullopt;
    const unsigned char byte = reverse<false>()[character];
    if (byte == 0)
        return std::nullopt;
    return byte;
}

std::optional<unsigned char> unicodeToOem(char32_t character)
{
    if (character < 0x80)
        return static_cast<unsigned char>(character);
    if (character >= 0x2600)
        return std::nullopt;
    const unsigned char byte = reverse<true>()[character];
    if (byte == 0)
        return std::nullopt;
    return byte;
}

unsigned char ansiToOem(unsigned char byte)
{
    return tables().ansiToOem[byte];
}

unsigned char oemToAnsi(unsigned char byte)
{
    return tables().oemToAnsi[byte];
}

std::string ansiToOem(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(ansiToOem(static_cast<unsigned char>(c)));
    return result;
}

std::string oemToAnsi(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(oemToAnsi(static_cast<unsigned char>(c)));
    return result;
}

} // namespace charsets
