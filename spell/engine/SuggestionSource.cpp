/*
 * Wraps the dictionary's own Suggest in a callable that keeps no state of its own.
 */
#include "spell/engine/SuggestionSource.h"

#include "spell/engine/TDictionary.h"

namespace spell {

SuggestionSource DictionarySuggestions()
{
    return [](TDictionary& dictionary, std::string_view word, unsigned maxCount) {
        return dictionary.Suggest(word, maxCount);
    };
}

} // namespace spell
