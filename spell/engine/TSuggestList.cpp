#include "spell/engine/TSuggestList.h"

#include <algorithm>

namespace spell {

void TSuggestList::Rank(std::string_view word, std::int16_t score)
{
    if (m_suggestions.empty()) {
        m_suggestions.push_back({std::string(word), score});
        return;
    }
    auto weaker = std::find_if(m_suggestions.begin(), m_suggestions.end(),
                               [score](const TSuggestion& s) { return s.Score < score; });
    if (weaker == m_suggestions.end()) {
        if (m_suggestions.size() < MaxCount)
            m_suggestions.push_back({std::string(word), score});
        return;
    }
    // The candidate lands in front of the weakest, so dropping the weakest
    // first leaves the same list, and a full list never grows.
    if (m_suggestions.size() >= MaxCount) {
        const auto place = weaker - m_suggestions.begin();
        m_suggestions.pop_back();
        weaker = m_suggestions.begin() + place;
    }
    m_suggestions.insert(weaker, {std::string(word), score});
}

} // namespace spell
