#pragma once

#include "spell/engine/TSuggestion.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spell {

class TDCTFile;

// The ranked candidates of one suggestion request: best score first, ties
// in the order they came, never more than MaxCount of them.
class TSuggestList {
public:
    // Ranks a candidate in front of the first one that scores lower, so that
    // it goes behind its equals; in a full list the weakest then leaves, and
    // a candidate that would come last is not kept. The first candidate of an
    // empty list is always kept. The list does not look for duplicates.
    void Rank(std::string_view word, std::int16_t score);

    const std::vector<TSuggestion>& Suggestions() const { return m_suggestions; }
    std::size_t Count() const { return m_suggestions.size(); }

    std::uint8_t MaxCount = 0;
    TDCTFile* SourceFile = nullptr;
    // The misspelt word's sound code, padded to four characters.
    std::string TargetCode;
    std::int16_t MaxLength = 0;
    std::int16_t MinLength = 0;

private:
    std::vector<TSuggestion> m_suggestions;
};

} // namespace spell
