/*
 * Checks the suggestion search from its parts up to the finished list. SlipDistance prices the way
 * from a typed word to a meant one, and SpokenForm reduces words to their sound. The trie searches
 * must report the same words and distances as measuring every word in turn. BestSuggestions then
 * ranks candidates from a dictionary with the help of word tiers, which say how common a word is.
 * The later tests use a small vocabulary chosen so that poor candidates compete with the right
 * one, and also cover letter case, user and excluded words, and missing or damaged tiers.
 */
#include "spell/engine/BestSuggestions.h"
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/SlipDistance.h"
#include "spell/engine/SpokenForm.h"
#include "spell/engine/TDCTFile.h"
#include "spell/engine/TDictionary.h"
#include "tests/spell/engine/DictionaryFiles.h"
#include "tools/mkdct/TierBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace spell;

namespace {

using Words = std::vector<std::string>;

// Word tiers from UTF-8 word lists, the most common words first.
WordTiers tiersOf(const std::vector<std::string>& lists)
{
    // The lists pass through the builder's byte form, so the tests load tiers through the same
    // format that a tier file holds.
    std::vector<mkdct::TierList> tierLists;
    for (const std::string& list : lists)
        tierLists.push_back(mkdct::ReadTierList(list));
    return WordTiers::FromBytes(mkdct::BuildWordTiers(tierLists));
}

// Splits a list into its lines. Each line, the last included, must end in a newline: without one,
// find returns npos and npos + 1 wraps round to 0, so the loop would start over.
Words wordsOf(const std::string& list)
{
    Words words;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find('\n', start);
        words.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

TEST(SlipDistance, EachKindOfSlipHasItsOwnPrice)
{
    // The expected values are put together from the cost fields, so a changed price does not by
    // itself make them outdated. "ocurr" misses one double (cc) and adds another (rr). From
    // nothing to "ab" costs a left-out vowel plus a left-out consonant, since the two have
    // different prices.
    const SlipCosts costs;
    const struct {
        const char* typed;
        const char* word;
        int distance;
    } cases[] = {
        {"the", "the", 0},
        {"teh", "the", costs.transposition},
        {"recieve", "receive", costs.transposition},
        {"adress", "address", costs.doubleMissed},
        {"untill", "until", costs.doubleAdded},
        {"speach", "speech", costs.vowel},
        {"thw", "the", costs.keyboard},
        {"kat", "cat", costs.sound},
        {"happend", "happened", costs.vowelLeftOut},
        {"wold", "world", costs.leftOut},
        {"worlds", "world", costs.added},
        {"thz", "the", costs.replaced},
        {"didnt", "didn't", costs.mark},
        {"ocurr", "occur", costs.doubleMissed + costs.doubleAdded},
        {"fone", "phone", costs.spelling},
        {"speach", "speak", costs.added + costs.sound},
        {"nife", "knife", costs.spelling},
        {"", "ab", costs.vowelLeftOut + costs.leftOut},
        {"ab", "", costs.added * 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlipDistance(c.typed, c.word, costs), c.distance) << c.typed << " / " << c.word;
}

TEST(SpokenForm, SpellingsOfOneSoundSoundAlike)
{
    // A distance of 0 means that both spellings reduce to forms that count as equal. "cat" and
    // "dog" differ in three letters but are only 2 apart by sound.
    const struct {
        const char* a;
        const char* b;
        int distance;
    } cases[] = {
        {"phone", "fone", 0},          {"knife", "nife", 0},   {"cite", "site", 0},     {"definitely", "definately", 0},
        {"receive", "recieve", 0},     {"accommodate", "acomodate", 0}, {"whether", "wether", 0}, {"cat", "kat", 0},
        {"cat", "dog", 2},             {"", "a", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpokenDistance(SpokenForm(c.a), SpokenForm(c.b)), c.distance) << c.a << " / " << c.b;
}

// Every word of a dictionary, for comparing the search with the distances it stands for.
Words allWords()
{
    Words words;
    // Five letters in all combinations give a dense trie with many near neighbours and shared
    // beginnings; the words added below bring in spellings such as "ph" and "kn".
    for (char a : std::string("abest"))
        for (char b : std::string("abest"))
            for (char c : std::string("abest")) {
                // Does not depend on c, so each two-letter word is added five times; the
                // duplicates are removed at the end.
                words.push_back({a, b});
                words.push_back({a, b, c});
                words.push_back({a, b, c, 's'});
                words.push_back({a, a, b, c});
            }
    for (const char* word : {"the", "then", "there", "receive", "address", "ab'ba", "stab", "tabs", "phase", "laugh",
                             "knife", "ghost", "sphere"})
        words.emplace_back(word);
    // unique drops only equal neighbours, so the words have to be sorted first.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

TEST_F(DictionaryTest, TheTrieSearchesFindExactlyTheWordsWithinTheirLimits)
{
    const Words words = allWords();
    TDCTFile dictionary(writeDictionary(folder, "SEARCH.DCT", words));
    const SlipCosts costs;
    // Works out the expected result the slow way, by measuring every word. A word must be longer
    // than the shared beginning, so the beginning itself is left out. The typed word must have at
    // least prefix letters, because compare reads that many from it.
    const auto within = [&](const char* typed, int limit, std::size_t prefix) {
        std::map<std::string, int> expected;
        for (const std::string& word : words) {
            const int distance = SlipDistance(typed, word, costs);
            if (distance <= limit && word.size() > prefix && word.compare(0, prefix, typed, prefix) == 0)
                expected.emplace(word, distance);
        }
        return expected;
    };
    for (const char* typed : {"teh", "abst", "bsat", "stba", "tabsa", "a", "ssss", "adress", "ab'a", "ba", "fase", "lauf",
                              "nife", "sfere", "phife", "xbst"}) {
        // Runs one search and gathers what it reports. Should a word be reported twice, emplace
        // keeps the first distance.
        const auto search = [&](const auto& run) {
            std::map<std::string, int> found;
            run([&](std::string_view word, int distance) { found.emplace(std::string(word), distance); });
            return found;
        };
        // The first number limits words that share the typed first letter, the second those that
        // do not. The first is never the smaller one here, which lets the expectation start from
        // the wider limit and then drop words.
        for (const NearWordLimits limits : {NearWordLimits{100, 100}, NearWordLimits{160, 60}, NearWordLimits{220, 0}}) {
            std::map<std::string, int> expected = within(typed, limits.sameFirstLetter, 0);
            // With 220/0, for example, a word with another first letter would stay only at
            // distance 0.
            std::erase_if(expected, [&](const auto& entry) {
                return entry.first[0] != typed[0] && entry.second > limits.otherFirstLetter;
            });
            EXPECT_EQ(search([&](const auto& found) { FindNearWords(dictionary, typed, limits, costs, found); }), expected)
                << typed << " within " << limits.sameFirstLetter << "/" << limits.otherFirstLetter;
        }
        // Below the longest beginning of two or three letters that leads to longer words.
        std::size_t prefix = std::min<std::size_t>(3, std::strlen(typed));
        // "teh" starts no longer word, but "te" starts "tea", so the beginning is 2 letters.
        // "phife" falls back from "phi" to "ph" because of "phase". "xbst" goes down to 0.
        while (prefix > 0 && std::none_of(words.begin(), words.end(), [&](const std::string& word) {
                   return word.size() > prefix && word.compare(0, prefix, typed, prefix) == 0;
               }))
            --prefix;
        // A beginning shorter than 2 letters is not searched at all, so "xbst" and the single
        // letter "a" must give nothing.
        const std::map<std::string, int> expected = prefix >= 2 ? within(typed, 250, prefix) : std::map<std::string, int>{};
        EXPECT_EQ(search([&](const auto& found) { FindNearWordsBelow(dictionary, typed, {2, 3}, 250, costs, found); }),
                  expected)
            << typed << " below " << prefix;
    }
}

// A small dictionary of words that writers miss and the words that stand in
// their way, in three tiers of commonness.
const std::string kCommonWords = "the\nthen\nten\ntea\na\ndress\nreal\nreally\nrely\nhappen\nhappened\nspeech\n"
                                 "peach\nreceive\naddress\ndefinitely\nfriend\nuntil\ndidn't\noccur\nno\none\nin\nfact\n"
                                 "cat\nI\n";
// Holds the rivals. "eh", "append" and the single letters make the bad splits possible from real
// entries, and "cot" is as near to "cet" as "cat" is, so only the tier can decide between them.
const std::string kLessCommonWords = "eh\nthy\nrelay\nrelieve\nrecipe\nadores\nspeck\nhappens\nappend\ndefiantly\n"
                                     "fiend\nfried\nuntie\ndint\nnoon\nnone\ncot\nt\ns\nh\ny\nRecife\nTed\ningot\nto\n";
const std::string kRareWords = "th\nocular\nted\nwag\nwagged\n";

class BestSuggestionsTest : public DictionaryTest {
protected:
    void SetUp() override
    {
        // The base class moves the Windows directory into the temporary folder, and this has to
        // happen before a dictionary is opened.
        DictionaryTest::SetUp();
        // All the tier words go into the dictionary as well, so a rare word is held back by its
        // rank and not by being unknown.
        Words words = wordsOf(kCommonWords + kLessCommonWords + kRareWords);
        ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "TEST.DCT", words)));
        tiers = tiersOf({kCommonWords, kLessCommonWords, kRareWords});
    }

    Words best(std::string_view word, unsigned count = 10) { return BestSuggestions(dictionary, tiers, word, count); }

    TDictionary dictionary;
    WordTiers tiers;
};

TEST_F(BestSuggestionsTest, TheWordMeantComesFirstForEachKindOfSlip)
{
    const struct {
        const char* typed;
        const char* first;
    } cases[] = {
        {"teh", "the"},               // letters swapped
        {"recieve", "receive"},       // i before e
        {"adress", "address"},        // a doubled letter typed single
        {"untill", "until"},          // a single letter doubled
        {"ocurr", "occur"},           // both
        {"speach", "speech"},         // one vowel for another
        {"definately", "definitely"}, //
        {"happend", "happened"},      // a vowel left out
        {"realy", "really"},          //
        {"freind", "friend"},         //
        {"didnt", "didn't"},          // the apostrophe left out
        {"thw", "the"},               // a neighbouring key
        {"kat", "cat"},               // a letter that sounds alike
        {"cet", "cat"},               // the common word before the rare one at the same distance
    };
    for (const auto& c : cases) {
        // An empty list ends the test at the ASSERT, before the first element is read.
        const Words suggestions = best(c.typed);
        ASSERT_FALSE(suggestions.empty()) << c.typed;
        EXPECT_EQ(suggestions[0], c.first) << c.typed;
    }
}

TEST_F(BestSuggestionsTest, NeverAFragmentOrALoneLetterFirst)
{
    // "teh" splits into "t eh", "speach" into "s peach", "realy" into
    // "real y", "happend" into "h append": none of them is offered.
    for (const char* typed : {"teh", "speach", "realy", "happend"}) {
        for (const std::string& suggestion : best(typed))
            EXPECT_EQ(suggestion.find(' '), std::string::npos) << typed << ": " << suggestion;
    }
    // "tt" is closest to the letter "t", and "th" to the rare fragment "th".
    const Words tt = best("tt");
    // One suggestion alone could not show that "t" is offered behind something else.
    ASSERT_GE(tt.size(), 2u);
    EXPECT_NE(tt[0], "t");
    EXPECT_NE(std::find(tt.begin(), tt.end(), "t"), tt.end()) << "offered, though not first";
    EXPECT_NE(best("thh")[0], "th");
}

TEST_F(BestSuggestionsTest, ASplitPairOnlyOfCommonWordsAndWhenNoSingleWordIsCloser)
{
    // Both halves are in the first tier, and no single word of the vocabulary is as close.
    EXPECT_EQ(best("infact")[0], "in fact");
    // "none" and "noon" are one slip from "noone": they come before "no one".
    const Words noone = best("noone");
    ASSERT_GE(noone.size(), 3u);
    EXPECT_NE(noone[0], "no one");
    EXPECT_NE(std::find(noone.begin(), noone.end(), "no one"), noone.end());
    // "ingot" is less common and "Ted" a name: no pair of them.
    for (const std::string& suggestion : best("ingted"))
        EXPECT_EQ(suggestion.find(' '), std::string::npos) << suggestion;
}

TEST_F(BestSuggestionsTest, TheCaseOfTheTypedWordIsKept)
{
    // A leading capital is carried over to each suggestion, and so are full capitals. In a split
    // only the first word takes the capital: "Infact" gives "In fact", not "In Fact".
    EXPECT_EQ(best("Teh", 2), (Words{"The", "Ten"}));
    EXPECT_EQ(best("TEH", 2), (Words{"THE", "TEN"}));
    EXPECT_EQ(best("Infact", 1), Words{"In fact"});
    EXPECT_EQ(best("freind's", 1), Words{"friend's"}) << "a possessive keeps its ending";
}

TEST_F(DictionaryTest, WordsKnownOnlyCapitalisedAreOfferedCapitalised)
{
    TDictionary dictionary;
    // The list sits beside the dictionary under the same name with the ending CAP, which is how it
    // is found.
    folder.write("ENGLISH.CAP", "Gandhi\nParis\n");
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "ENGLISH.DCT", {"Gandhi", "handy", "Paris", "pairs"})));
    const WordTiers tiers;
    EXPECT_EQ(BestSuggestions(dictionary, tiers, "ghandi", 1), Words{"Gandhi"});
    EXPECT_EQ(BestSuggestions(dictionary, tiers, "GHANDI", 1), Words{"GANDHI"});
    // "paris" in small letters is not accepted as written, so its capitalised form comes even
    // before "pairs", which is only a swap of letters away.
    EXPECT_EQ(BestSuggestions(dictionary, tiers, "paris", 2), (Words{"Paris", "pairs"})) << "the word itself first";
    EXPECT_EQ(BestSuggestions(dictionary, tiers, "paris's", 1), Words{"Paris's"});
    EXPECT_TRUE(BestSuggestions(dictionary, tiers, "dvo\x01k", 10).empty()) << "a letter beyond the code page";
}

TEST_F(DictionaryTest, TheRunsSourceReadsTheTiersBesideTheDictionary)
{
    TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "ENGLISH.DCT", {"cat", "cot"})));
    // The source keeps the tiers it found on its first request. That is why the tests below make a
    // new source each time a changed tier file should be noticed.
    const SuggestionSource source = BestSuggestionSource();
    // "cet" is one vowel from both: without tiers the order of the letters decides.
    EXPECT_EQ(source(dictionary, "cet", 2), (Words{"cat", "cot"}));
    // "cot" is in both lists and "cat" only in the second. The earlier list counts, so "cot" moves
    // ahead of "cat" although it comes later in the alphabet.
    const auto tiersOfCot = [] {
        std::vector<mkdct::TierList> lists{mkdct::ReadTierList("cot\n"), mkdct::ReadTierList("cat\ncot\n")};
        return mkdct::BuildWordTiers(lists);
    };
    folder.write("ENGLISH.TIR", tiersOfCot());
    EXPECT_EQ(source(dictionary, "cet", 2), (Words{"cat", "cot"})) << "read once, on the first request";
    EXPECT_EQ(BestSuggestionSource()(dictionary, "cet", 2), (Words{"cot", "cat"}));
    folder.write("ENGLISH.TIR", "damaged");
    // A missing tier file is accepted, as the first request shows, but one that cannot be
    // understood is an error.
    EXPECT_THROW(BestSuggestionSource()(dictionary, "cet", 2), TEDictionaryCorrupt);
}

TEST_F(BestSuggestionsTest, UserWordsAreOfferedAndExcludedWordsAreNot)
{
    ASSERT_TRUE(dictionary.AddWord("wrenlet"));
    // The user's word is in no tier and still comes first, being one swap away from what was
    // typed.
    EXPECT_EQ(best("wrenlte")[0], "wrenlet");
    ASSERT_TRUE(dictionary.SetExclusionList(folder.write("EXCLUDE.LST", "the\r\n")));
    const Words suggestions = best("teh");
    EXPECT_EQ(std::find(suggestions.begin(), suggestions.end(), "the"), suggestions.end());
    // Excluding the best match must not empty the list; the other candidates move up.
    EXPECT_FALSE(suggestions.empty());
}

TEST_F(BestSuggestionsTest, AtMostTheCountAskedForAndNothingForNothing)
{
    EXPECT_EQ(best("teh", 3).size(), 3u);
    EXPECT_TRUE(best("teh", 0).empty());
    EXPECT_TRUE(best("").empty());
    EXPECT_TRUE(best(std::string(60, 'q')).empty());
}

TEST_F(BestSuggestionsTest, WithoutTiersEveryWordCountsAsCommon)
{
    // Empty tiers must not turn off split pairs. These need common words, so "in fact" appears
    // only if words without a tier count as common.
    tiers = WordTiers();
    EXPECT_EQ(best("teh")[0], "the");
    EXPECT_EQ(best("infact")[0], "in fact");
}

} // namespace
