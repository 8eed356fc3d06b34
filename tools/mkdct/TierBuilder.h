#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mkdct {

// One word list, its words as a dictionary stores them (ReadWordList's).
struct TierList {
    std::vector<std::string> words;
    // The words the list holds only with a capital, sorted.
    std::vector<std::string> names;
};

// The words of a UTF-8 word list and its names.
TierList ReadTierList(std::string_view utf8Text);

// The bytes of a word tiers file (see spell/engine/WordTiers.h) for word
// lists given from the smallest, most common words, to the largest (at most
// 8 lists); each word gets the number of the first list that holds it, and
// is a name when that list has it only as a name. Throws FormatLimitError for
// more lists than the format holds.
std::string BuildWordTiers(const std::vector<TierList>& lists);

} // namespace mkdct
