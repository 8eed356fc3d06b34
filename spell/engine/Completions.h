#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spell {

class TDCTFile;

// Adds to result, depth first in file order, the words below the sibling
// list at index: typed followed by the characters that lead to each word,
// until result holds maxCount entries. No word grows past 50 characters.
void CollectCompletions(TDCTFile& dictionary, std::uint32_t index, std::string_view typed,
                        std::size_t maxCount, std::vector<std::string>& result);

} // namespace spell
