#pragma once

#include "core/Errors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mkdct {

// A word list that the dictionary format cannot hold (too many entries, a
// root list of more than 255 characters).
class FormatLimitError : public WrenletError {
public:
    using WrenletError::WrenletError;
};

struct Dictionary {
    std::string bytes; // the whole file
    std::uint32_t entries = 0;
    std::uint32_t rootEntries = 0;
    std::uint32_t sharedLists = 0; // sibling lists used from more than one place
};

// Builds a main dictionary file from words (code page 437, A-Z lowered,
// sorted byte by byte, each once, 1 to 50 characters). Sibling lists are in
// byte order; identical lists are stored once; each list is followed by the
// lists below it, so that a lookup stays within few blocks. Throws
// FormatLimitError when the words do not fit the format.
Dictionary BuildDictionary(const std::vector<std::string>& words);

// Counts the words a dictionary file holds by walking every path of its trie
// (at most limit of them, to bound a walk through a damaged file).
std::uint64_t CountWords(const std::string& path, std::uint64_t limit);

} // namespace mkdct
