#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mkdct {

// The words of a word list as a main dictionary stores them, and what was
// left out and why.
struct WordList {
    // Code page 437 bytes, A-Z lowered, sorted byte by byte, each once.
    std::vector<std::string> words;
    std::size_t lines = 0;
    std::size_t emptyLines = 0;
    // Lines that are no valid UTF-8.
    std::size_t invalidUtf8 = 0;
    // Words that hold a character without a code page 437 form, or a control character.
    std::vector<std::string> notCodable;
    // Lines holding a blank between words: a dictionary word has none.
    std::vector<std::string> withBlanks;
    // Words longer than the 50 characters a dictionary word may have.
    std::vector<std::string> tooLong;
    // Words ending in "'s", kept by their base word: lookups drop that ending
    // before they search, so Kinko's is found as kinko.
    std::size_t possessives = 0;
    // Words that equal an earlier one once A-Z are lowered.
    std::size_t duplicates = 0;
};

// Reads a UTF-8 word list, one word a line (LF or CR LF; spaces and tabs
// around a word do not count; a byte-order mark is allowed).
WordList ReadWordList(std::string_view utf8Text);

// The code page 437 form of a UTF-8 word; empty when it has none (also when
// it is no valid UTF-8).
std::string ToOem(std::string_view utf8Word);

} // namespace mkdct
