#pragma once

#include "spell/engine/DictionaryFormat.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

// How far a typed word is from a dictionary word, counted in the slips a
// writer makes: letters left out, added, replaced or swapped, with the slips
// that happen most (a neighbouring key, one vowel for another, a doubled
// letter typed single) cheaper than the rest. Words are code page 437 bytes,
// A-Z lowered.
namespace spell {

class TDCTFile;

// The price of each kind of slip; an ordinary one costs about 100. The
// defaults are the prices a search of the whole trie counts with.
struct SlipCosts {
    int replaced = 100;     // a letter typed for another
    int leftOut = 100;      // a letter of the word not typed
    int added = 100;        // a letter typed that the word does not have
    int vowel = 60;         // one vowel typed for another
    int keyboard = 70;      // a letter typed for its neighbour on the keyboard
    int sound = 70;         // a letter typed for one that sounds alike (c and k, s and z...)
    int vowelLeftOut = 100; // a vowel of the word not typed
    int transposition = 60; // two neighbouring letters swapped
    int doubleMissed = 40;  // a doubled letter typed single
    int doubleAdded = 40;   // a single letter typed doubled
    int mark = 30;          // an apostrophe or hyphen left out or added
    int spelling = 60;      // one letter for two that spell its sound (f and ph, n and kn...)
};

class SlipRows;

// The slip distances of one typed word from other words (each cut to 50
// characters); cheaper than SlipDistance for many words.
class SlipMeter {
public:
    explicit SlipMeter(std::string_view typed, const SlipCosts& costs = {});
    ~SlipMeter();
    SlipMeter(const SlipMeter&) = delete;
    SlipMeter& operator=(const SlipMeter&) = delete;

    int DistanceTo(std::string_view word);

private:
    std::unique_ptr<SlipRows> m_rows;
};

// The slip distance of the whole of two words (each cut to 50 characters).
int SlipDistance(std::string_view typed, std::string_view word, const SlipCosts& costs = {});

// The widest slip distance a search looks for: writers seldom get the first
// letter wrong, so words that begin with another letter may be held closer.
struct NearWordLimits {
    int sameFirstLetter = 0;
    int otherFirstLetter = 0;
};

// Calls found(word, distance) for every word of the dictionary whose slip
// distance from typed is within its limit, in the order of the trie. The
// search goes down the trie and leaves a prefix as soon as no word below it
// can come within the limit, so it reads a small part of the dictionary.
void FindNearWords(TDCTFile& dictionary, std::string_view typed, const NearWordLimits& limits, const SlipCosts& costs,
                   const std::function<void(std::string_view word, int distance)>& found);

// How far down the trie a search below a beginning of the typed word starts.
struct PrefixLengths {
    std::size_t shortest = 0;
    std::size_t longest = 0;
};

// The same for the words that begin with the longest beginning of the typed
// word that the trie holds, of prefix.shortest to prefix.longest characters
// (none when it holds no such beginning): a search of a small part of the
// trie, which can look further than a search of the whole.
void FindNearWordsBelow(TDCTFile& dictionary, std::string_view typed, const PrefixLengths& prefix, int limit,
                        const SlipCosts& costs, const std::function<void(std::string_view word, int distance)>& found);

// Whether a word begins with the typed word's first letter, or with two
// letters that spell its sound ("ph" for a typed "f", "kn" for "n").
bool BeginAlike(std::string_view typed, std::string_view word);

} // namespace spell
