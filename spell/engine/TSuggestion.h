#pragma once

#include <cstdint>
#include <string>

namespace spell {

// One candidate of a suggestion request and its similarity to the misspelt word.
struct TSuggestion {
    std::string Word;
    std::int16_t Score = 0;
};

} // namespace spell
