#pragma once

#include "spell/engine/TSuggestList.h"

#include <string_view>

// Finding the sound-alike candidates of a misspelt word.
namespace spell {

class TDCTFile;

// Whether a prefix's (unpadded) sound code is a beginning of the list's target code.
bool SoundMatches(std::string_view prefix, const TSuggestList& list);

// Scores the candidate against the word and ranks it into the list.
void AddCandidate(TSuggestList& list, std::string_view word, std::string_view candidate);

// Sets the list's target (the word's sound code with its first letter in
// capitals, the length window of two characters either side) and count.
void PrepareSuggestList(TSuggestList& list, std::string_view word, std::uint8_t maxCount);

// Walks the trie of one main dictionary along the prefixes whose sound code
// stays compatible with the word's, depth first in file order, and ranks
// every word of the length window into the list. word is lower-cased, not empty.
void GenerateCandidates(TSuggestList& list, std::string_view word, std::uint8_t maxCount,
                        TDCTFile& dictionary);

} // namespace spell
