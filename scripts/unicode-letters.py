#!/usr/bin/env python3
"""Writes spell/scanner/UnicodeLetters.cpp: the code points that the scanner
takes for letters, from the Unicode character database of this Python.
   scripts/unicode-letters.py > spell/scanner/UnicodeLetters.cpp"""
import unicodedata

ranges = []
start = None
for code in range(0x110000):
    letter = unicodedata.category(chr(code))[0] in "LM"
    if letter and start is None:
        start = code
    elif not letter and start is not None:
        ranges.append((start, code - 1))
        start = None

print(f"""// Written by scripts/unicode-letters.py from Unicode {unicodedata.unidata_version}; do not edit.
#include "spell/scanner/UnicodeLetters.h"

#include <algorithm>
#include <array>
#include <utility>

namespace spell {{
namespace {{

// Letters and the marks that join them (general categories L and M), as
// ranges of code points, first and last, in order.
constexpr std::array<std::pair<char32_t, char32_t>, {len(ranges)}> kLetterRanges = {{{{""")
for i in range(0, len(ranges), 4):
    print("    " + " ".join(f"{{0x{a:X}, 0x{b:X}}}," for a, b in ranges[i:i + 4]))
print("""}};

} // namespace

bool IsUnicodeLetter(char32_t character)
{
    const auto after = std::upper_bound(kLetterRanges.begin(), kLetterRanges.end(), character,
                                        [](char32_t c, const auto& range) { return c < range.first; });
    return after != kLetterRanges.begin() && character <= std::prev(after)->second;
}

} // namespace spell""")
