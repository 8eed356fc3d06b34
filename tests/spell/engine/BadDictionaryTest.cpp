/*
 * Feeds damaged dictionary files to TDictionary and checks that its walks stay within bounds. Most
 * tests build a file entry by entry with rawDictionary, run exercise over it for general limits on
 * time and length, and then check what the damage leaves readable. Entries count from 1 in file
 * order, a child index names the first entry of the next letter's list, and 0 means no child. A
 * list runs on until an entry carries kLastSiblingMask.
 */
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/TDictionary.h"
#include "tests/spell/engine/DictionaryFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

using namespace spell;

namespace {

// Damaged main dictionaries: each must open or fail with an error, and no
// lookup, suggestion or completion may crash, hang or read outside the file.
class BadDictionaryTest : public DictionaryTest {
protected:
    // Opens bytes as the main dictionary and runs every walk over it.
    void exercise(const std::string& bytes, const std::vector<std::string>& words)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(dictionary.OpenMainDictionary(folder.write("BAD.DCT", bytes)));
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& word : words) {
            dictionary.Lookup(word);
            for (const std::string& s : dictionary.Suggest(word, 10))
                EXPECT_LE(s.size(), 51u) << word;
            for (const std::string& c : dictionary.CompleteWord(word, 10))
                EXPECT_LE(c.size(), 50u) << word;
        }
        // Measured after all the words, so this catches walks that do end but take far too long.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }

    TDictionary dictionary;
};

// The long words lie on both sides of the 50-character limit: 60 letters go past it, 46 stay
// below.
const std::vector<std::string> kProbe = {"a", "an", "at", "ab", "aaaa", "abab", "b", "zoo", "xyz",
                                         std::string(60, 'a'), std::string(45, 'a') + "b"};

TEST_F(BadDictionaryTest, AnEmptyFileIsAReadError)
{
    EXPECT_THROW(dictionary.OpenMainDictionary(folder.write("EMPTY.DCT", "")), DictionaryReadError);
    // A complete header without entries opens without error in a later test, so it is the cut to
    // 82 bytes that must fail here.
    EXPECT_THROW(dictionary.OpenMainDictionary(folder.write("SHORT.DCT", rawDictionary({}).substr(0, 82))),
                 DictionaryReadError);
    // A failed open leaves nothing behind in the list of files.
    EXPECT_EQ(dictionary.MainFiles().size(), 0u);
}

TEST_F(BadDictionaryTest, AFolderOfThatNameIsAReadError)
{
    ASSERT_EQ(::mkdir(folder.file("DIR.DCT").c_str(), 0700), 0);
    EXPECT_THROW(dictionary.OpenMainDictionary(folder.file("DIR.DCT")), DictionaryReadError);
}

TEST_F(BadDictionaryTest, AHeaderWithoutEntriesKnowsNoWord)
{
    exercise(rawDictionary({}), kProbe);
    EXPECT_FALSE(dictionary.Lookup("a"));
    EXPECT_TRUE(dictionary.Suggest("helo", 10).empty());
    EXPECT_TRUE(dictionary.CompleteWord("a", 10).empty());
}

TEST_F(BadDictionaryTest, AnEntryCutByTheEndOfTheFileEndsTheList)
{
    const std::string whole = rawDictionary({MakeEntry('a', kLastSiblingMask | kEndOfWordMask, 2),
                                             MakeEntry('n', kEndOfWordMask, 0),
                                             MakeEntry('t', kLastSiblingMask | kEndOfWordMask, 0)});
    // An entry takes 4 bytes, so dropping 2 leaves half of "t". The "n" before it has no
    // last-sibling mark, and its list must end with the file: "an" stays known and "at" is lost.
    exercise(whole.substr(0, whole.size() - 2), kProbe);
    EXPECT_TRUE(dictionary.Lookup("a"));
    EXPECT_TRUE(dictionary.Lookup("an"));
    EXPECT_FALSE(dictionary.Lookup("at"));
    EXPECT_EQ(dictionary.CompleteWord("a", 10), std::vector<std::string>{"an"});
}

TEST_F(BadDictionaryTest, ChildIndexesPastTheEndLeadNowhere)
{
    // Both child indexes point far beyond the two entries. "a" and "b" are still words, because
    // the end-of-word mark sits in the entry itself and needs no child.
    exercise(rawDictionary({MakeEntry('a', kEndOfWordMask, 1000),
                            MakeEntry('b', kLastSiblingMask | kEndOfWordMask, 0x3FFFFF)}),
             kProbe);
    EXPECT_TRUE(dictionary.Lookup("a"));
    EXPECT_TRUE(dictionary.Lookup("b"));
    EXPECT_FALSE(dictionary.Lookup("ab"));
    EXPECT_FALSE(dictionary.Lookup("ba"));
}

TEST_F(BadDictionaryTest, ALoopingChildLinkStopsAtFiftyCharacters)
{
    // Entry 1 is its own child, so every run of the letter "a" is a word and only the length limit
    // ends the walk.
    exercise(rawDictionary({MakeEntry('a', kLastSiblingMask | kEndOfWordMask, 1)}), kProbe);
    EXPECT_TRUE(dictionary.Lookup(std::string(50, 'a')));
    EXPECT_TRUE(dictionary.Lookup(std::string(70, 'a'))) << "only the first 50 characters count";
    // The completions run from 2 letters to 50, which makes 49, as the typed "a" is not among
    // them. The count of 255 is large enough not to cut the list.
    const std::vector<std::string> completions = dictionary.CompleteWord("a", 255);
    ASSERT_EQ(completions.size(), 49u);
    EXPECT_EQ(completions.front(), "aa");
    EXPECT_EQ(completions.back(), std::string(50, 'a'));
}

TEST_F(BadDictionaryTest, BranchingLoopsWithoutWordsEndWithinTheWalkLimit)
{
    // Both entries lead back to entry 1, so each further letter doubles the number of paths: from
    // "a" to 50 letters there are 2^49. No entry ends a word, so neither the length limit nor the
    // requested count would stop the search in reasonable time.
    exercise(rawDictionary({MakeEntry('a', 0, 1), MakeEntry('b', kLastSiblingMask, 1)}),
             {"a", "ab", std::string(40, 'b'), "abababababababababababababab"});
    EXPECT_TRUE(dictionary.CompleteWord("a", 10).empty());
}

TEST_F(BadDictionaryTest, ASiblingListWithoutALastEntryRunsToTheEndOfTheFile)
{
    // With no last-sibling mark anywhere, the root list takes in all four entries, "x" included.
    // The child list of "b" starts at entry 4 and holds just "x", hence "bx" but not "bd".
    exercise(rawDictionary({MakeEntry('a', kEndOfWordMask, 0), MakeEntry('b', kEndOfWordMask, 4),
                            MakeEntry('c', kEndOfWordMask, 0), MakeEntry('x', kEndOfWordMask, 0)}),
             kProbe);
    EXPECT_TRUE(dictionary.Lookup("c"));
    EXPECT_TRUE(dictionary.Lookup("x"));
    EXPECT_TRUE(dictionary.Lookup("bx"));
    EXPECT_FALSE(dictionary.Lookup("d"));
    EXPECT_FALSE(dictionary.Lookup("bd"));
}

TEST_F(BadDictionaryTest, ARootListOfMoreThan255EntriesGivesNoSuggestionsBeyondThem)
{
    std::vector<NodeEntry> entries;
    // Fills the first 279 places with the letters a to y, so that "z" occurs only beyond the
    // 255th. Lookup and CompleteWord still reach it there, while Suggest does not.
    for (int i = 0; i < 279; ++i)
        entries.push_back(MakeEntry(static_cast<unsigned char>('a' + i % 25), 0, 0));
    entries.push_back(MakeEntry('z', kLastSiblingMask, 281)); // entry 280
    entries.push_back(MakeEntry('o', kLastSiblingMask, 282));
    entries.push_back(MakeEntry('o', kLastSiblingMask | kEndOfWordMask, 0));
    exercise(rawDictionary(entries), kProbe);
    EXPECT_TRUE(dictionary.Lookup("zoo"));
    EXPECT_TRUE(dictionary.Suggest("zo", 10).empty());
    EXPECT_EQ(dictionary.CompleteWord("z", 10), std::vector<std::string>{"zoo"});
}

} // namespace
