#pragma once

#include <string>
#include <string_view>

namespace spell {

class TAbsBuffer;

// What the check of a word asks of the dictionaries.
class WordKnowledge {
public:
    virtual ~WordKnowledge() = default;
    // Whether the dictionaries know the word (OEM bytes), whatever its case.
    virtual bool Knows(std::string_view word) = 0;
    // Whether the word list knows the word only capitalised (Paris, I'm), so
    // that it is wrong in lower case.
    virtual bool KnowsOnlyCapitalised(std::string_view word) = 0;
};

// What the check makes of the next token of a scan.
enum class Verdict {
    End,        // no more text
    NotChecked, // a token no dictionary can judge: one letter, a quotation mark alone, a digit in it
    Known,
    Unknown,
    TooLong, // 50 characters or more: told and skipped, the scan goes on behind it
};

struct CheckedWord {
    Verdict verdict = Verdict::End;
    // The word as checked (OEM bytes): for Unknown without the quotation
    // marks around it, which the scanner's word then no longer includes.
    std::string word;
};

// The one rule by which the editor's run and wrenlet-spell check a text:
// takes the next token of the scan and judges it.
// - A token that holds a digit (10th, v2, line2) is not checked.
// - Apostrophes at either end of a token are quotation marks unless the
//   dictionaries know the word with them ('tis, o'); so 'always' is the
//   word always, and a plural possessive (dogs') is known when its base is.
// - A word the dictionaries know only capitalised is unknown when its first
//   letter is small (paris, monday, i).
// - A word holding a letter without a code page 437 form (Dvořák) is one
//   unknown word.
CheckedWord CheckNextWord(TAbsBuffer& scanner, WordKnowledge& knowledge);

// Whether a word holds a letter that code page 437 cannot hold, and so can
// be neither in a dictionary nor given suggestions.
bool HoldsLetterWithoutOemForm(std::string_view word);

} // namespace spell
