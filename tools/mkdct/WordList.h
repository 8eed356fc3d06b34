#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mkdct {

// Entries of one kind that the word list loses, with the first few of them
// (as the list writes them) to show.
struct Skipped {
    static constexpr std::size_t kExamples = 3;

    std::size_t count = 0;
    std::vector<std::string> examples;

    void add(std::string_view entry);
};

// The words of a word list as a main dictionary stores them, and what was
// left out and why.
struct WordList {
    // Code page 437 bytes, A-Z lowered, sorted byte by byte, each once.
    std::vector<std::string> words;
    // The words the list knows only capitalised (Paris, I'm), as it writes
    // them, in code page 437, without a final "'s", sorted as words are;
    // what the list of capitalised words beside the dictionary holds.
    std::vector<std::string> capitalised;
    std::size_t lines = 0;
    std::size_t emptyLines = 0;
    // Lines that are no valid UTF-8.
    Skipped invalidUtf8;
    // Words that hold a character without a code page 437 form, or a control character.
    Skipped notCodable;
    // Lines holding a blank between words: a dictionary word has none.
    Skipped withBlanks;
    // Entries the checker never reads as one word, so never looks up: a
    // character that parts words (e-mail, u.s., at&t, x_y) or a digit (50%, 3d).
    Skipped neverAWord;
    // Words longer than the 50 characters a dictionary word may have.
    Skipped tooLong;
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
