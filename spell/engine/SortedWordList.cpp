/*
 * Keeps a vector of words in order by binary search. Add and Contains must use the same comparison
 * that set the order, or the search would miss words that are there.
 */
#include "spell/engine/SortedWordList.h"

#include <algorithm>

namespace spell {
namespace {

unsigned char folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

bool lessIgnoringCase(std::string_view a, std::string_view b)
{
    return CompareIgnoringCase(a, b) < 0;
}

} // namespace

int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    // Bytes are compared unsigned, so those from 0x80 up sort after the ASCII letters. If one word
    // begins the other, the shorter comes first.
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = folded(a[i]);
        const unsigned char y = folded(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SortedWordList::Add(std::string_view word)
{
    const auto place = std::lower_bound(m_words.begin(), m_words.end(), word, lessIgnoringCase);
    // The place found is the first word not less than the new one, so only it can be equal. After
    // "Paris", adding "paris" returns false and the first spelling stays.
    if (place != m_words.end() && CompareIgnoringCase(*place, word) == 0)
        return false;
    m_words.insert(place, std::string(word));
    return true;
}

bool SortedWordList::Contains(std::string_view word) const
{
    const auto place = std::lower_bound(m_words.begin(), m_words.end(), word, lessIgnoringCase);
    return place != m_words.end() && CompareIgnoringCase(*place, word) == 0;
}

} // namespace spell
