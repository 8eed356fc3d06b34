#pragma once

#include <string_view>

namespace spell {

// How much of its spelling a candidate shares with the misspelt word, 0 to
// 100: twice the characters of the common pieces (the longest one first, then
// the best ones left and right of it, pieces of one character never counted)
// per hundred characters of both words.
int Similarity(std::string_view word, std::string_view candidate);

} // namespace spell
