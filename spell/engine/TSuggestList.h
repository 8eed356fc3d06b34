#pragma once

#include "spell/engine/TLinkedList.h"
#include "spell/engine/TSuggestion.h"

#include <cstdint>
#include <string>

namespace spell {

class TDCTFile;

// The ranked candidates of one suggestion request: best score first, ties
// in the order they came, never more than MaxCount of them.
class TSuggestList : public TLinkedList {
public:
    TSuggestion* FirstSuggestion() const { return static_cast<TSuggestion*>(First()); }
    static TSuggestion* NextSuggestion(const TSuggestion* node)
    {
        return static_cast<TSuggestion*>(node->Next());
    }

    std::uint8_t MaxCount = 0;
    TDCTFile* SourceFile = nullptr;
    // The misspelt word's sound code, padded to four characters.
    std::string TargetCode;
    std::int16_t MaxLength = 0;
    std::int16_t MinLength = 0;
};

} // namespace spell
