#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace spell {

class TDictionary;

// Where a spell-check run takes the replacements it offers for a misspelt
// word (OEM bytes): at most maxCount ANSI words, best first. The owner of a
// run chooses the ranking; a source may keep what it needs of its own.
using SuggestionSource =
    std::function<std::vector<std::string>(TDictionary& dictionary, std::string_view word, unsigned maxCount)>;

// The dictionary's own ranking (TDictionary::Suggest): the ways of splitting
// the word in two, then sound-alike words by similarity.
SuggestionSource DictionarySuggestions();

} // namespace spell
