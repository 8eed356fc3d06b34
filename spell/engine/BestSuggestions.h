#pragma once

#include "spell/engine/SlipDistance.h"
#include "spell/engine/SuggestionSource.h"
#include "spell/engine/WordTiers.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Best Suggestions: the ranking that a writer turns on to find the word they
// meant. Its candidates are the dictionary words within a few slips of the
// typed word (found down the trie), the sound-alikes the dictionary's own
// Suggest makes, the user's words and, for a word typed without its blank,
// a pair of common words. They are ranked by their slip distance, how far
// their sound code is from the typed word's and how common they are.
namespace spell {

class TDictionary;

// The weights of the ranking; the defaults are what the program uses, tuned
// on real-world misspellings (most are slips of spelling, not of typing:
// letters left out, doubled letters typed single and vowels cost least).
struct BestRanking {
    SlipCosts slips = {.replaced = 120, .leftOut = 70, .added = 100, .vowel = 90, .keyboard = 100, .sound = 70,
                       .vowelLeftOut = 50, .transposition = 50, .doubleMissed = 10, .doubleAdded = 30, .mark = 50,
                       .spelling = 60};
    // The slips the trie search counts, and the widest distance it looks for.
    // They are dearer than the ranking's, so that the search stays narrow.
    SlipCosts searchSlips;
    NearWordLimits searchLimits = {.sameFirstLetter = 220, .otherFirstLetter = 160};
    // A second search, with the ranking's slips, below the longest beginning
    // of the typed word that the dictionary holds (of these lengths, and
    // never the whole word): long words have few neighbours there, and
    // their writers make more slips.
    PrefixLengths belowPrefix = {.shortest = 4, .longest = 50};
    int belowLimit = 300;
    // A third below the first letters, of this many letters (0 for none).
    std::size_t nearPrefix = 3;
    int nearLimit = 330;
    // When the searches found fewer words than this, one further below the
    // first letter, so that a word typed far astray still gets suggestions.
    std::size_t fewCandidates = 1;
    int fewLimit = 400;
    // What being of each tier adds to a candidate's distance (tier 0, the
    // most common words, adds nothing); tiers past the table add its last.
    std::array<int, 5> tierCost = {0, 50, 75, 100, 100};
    // What a name (a word its list holds only with a capital) adds.
    int name = 20;
    // What each of the four characters of the sound code that differs from
    // the typed word's adds.
    int soundCodeMismatch = 5;
    // What a candidate that begins with another letter than the typed word adds.
    int firstLetter = 30;
    // What each point of the dictionary's own similarity below 100 adds, in tenths.
    int similarity = 4;
    // What each edit between the spoken forms adds.
    int spoken = 5;
    // How many sound-alikes of the dictionary's own Suggest join the candidates.
    unsigned soundAlikes = 20;
    // What the missing blank of a split pair costs, before the tiers of its halves.
    int split = 210;
    // A half of a split pair must be of this tier or a more common one, and no name.
    unsigned commonTier = 1;
    // The distance of the possessive ("today's" for "todays") of a dictionary word.
    int possessive = 100;
};

// Replacements for a misspelt OEM word, best first, at most maxCount (1 to
// 255), in ANSI and in the case pattern of the word, as Suggest gives them.
// A single letter or a fragment (a two-letter word that is no everyday word)
// is never offered first; a split pair only when both halves are common words
// and no single word ranks above it.
std::vector<std::string> BestSuggestions(TDictionary& dictionary, const WordTiers& tiers, std::string_view word,
                                         unsigned maxCount, const BestRanking& ranking = {});

// The tiers that go with the dictionary's first main dictionary; every word
// of one tier when there is no such file. Throws as WordTiers::Load does.
WordTiers WordTiersFor(const TDictionary& dictionary);

// Best Suggestions as a spell-check run's source of suggestions. It reads
// the word tiers beside the dictionary's first main dictionary on its first
// request, and again when that dictionary is another; a damaged tiers file
// throws then, as WordTiers::Load does.
SuggestionSource BestSuggestionSource();

} // namespace spell
