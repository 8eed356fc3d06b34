#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spell {

// Words kept sorted without regard to the case of A-Z, no two of them equal
// when that case is ignored; searched by halving.
class SortedWordList {
public:
    // Adds word at its sorted place; false (and nothing added) when an equal
    // word is already there.
    bool Add(std::string_view word);
    bool Contains(std::string_view word) const;
    void Clear() { m_words.clear(); }

    const std::vector<std::string>& Words() const { return m_words; }
    std::size_t Size() const { return m_words.size(); }

private:
    std::vector<std::string> m_words;
};

// Compares two words byte by byte with A-Z read as a-z.
int CompareIgnoringCase(std::string_view a, std::string_view b);

} // namespace spell
