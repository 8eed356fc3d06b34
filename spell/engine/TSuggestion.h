#pragma once

#include "spell/engine/TLinkedListNode.h"

#include <cstdint>
#include <string>
#include <utility>

namespace spell {

// One candidate of a suggestion request and its similarity to the misspelt word.
class TSuggestion : public TLinkedListNode {
public:
    TSuggestion(std::string word, std::int16_t score)
        : Word(std::move(word)), Score(score)
    {
    }

    std::string Word;
    std::int16_t Score;
};

} // namespace spell
