/*
 * Checks words that are correct only with a capital, such as Paris. The fixture writes a
 * dictionary and a CAP list beside it, and the tests compare Lookup, which ignores case, with
 * KnowsAsWritten, which does not. They then follow the effect on suggestions and on adding user
 * words. The last test covers letters that no dictionary can hold.
 */
#include "spell/engine/TDictionary.h"
#include "tests/spell/engine/DictionaryFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace spell;

namespace {

// A main dictionary whose word list knows Paris, Monday, I and I'm only
// capitalised, with their list beside it.
class CapitalisedTest : public DictionaryTest {
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        // "pairs" and "parish" are ordinary words close to "paris", and "pa" with "ris" could form
        // a split, so the capitalised form has rivals to come ahead of.
        main = writeDictionary(folder, "ENGLISH.DCT",
                               {"Paris", "Monday", "I", "i", "I'm", "a", "pa", "ris", "pairs", "parish", "is", "par"});
        folder.write("ENGLISH.CAP", "I\nI'm\nMonday\nParis\n");
        ASSERT_TRUE(dictionary.OpenMainDictionary(main));
    }

    std::string main;
    TDictionary dictionary;
};

TEST_F(CapitalisedTest, AWordKnownOnlyCapitalisedMustBeWrittenSo)
{
    const struct {
        const char* word;
        bool known;
    } cases[] = {
        {"Paris", true}, {"PARIS", true}, {"paris", false}, {"pARIS", false}, {"paris's", false}, {"Paris's", true},
        {"i", false},    {"I", true},     {"i'm", false},   {"I'M", true},    {"monday", false}, {"pairs", true},
        {"Pairs", true},
    };
    // Full capitals hide whether the first letter was meant as a capital, so "PARIS" passes, while
    // "pARIS" does not. A possessive is judged by its stem.
    for (const auto& c : cases) {
        EXPECT_EQ(dictionary.KnowsAsWritten(c.word), c.known) << c.word;
        EXPECT_TRUE(dictionary.Lookup(c.word)) << "Lookup itself does not change: " << c.word;
    }
}

TEST_F(CapitalisedTest, TheCapitalisedFormIsOfferedFirst)
{
    // Taken before the other requests and compared again at the end, to show that these leave the
    // suggestions for an ordinary word unchanged.
    const std::vector<std::string> plain = dictionary.Suggest("pairs", 10);
    const std::vector<std::string> suggested = dictionary.Suggest("paris", 10);
    ASSERT_FALSE(suggested.empty());
    EXPECT_EQ(suggested[0], "Paris");
    EXPECT_EQ(std::count(suggested.begin(), suggested.end(), "paris"), 0) << "not also in lower case";
    // at() throws on an empty list, which fails the test cleanly instead of reading past the end.
    EXPECT_EQ(dictionary.Suggest("paris's", 10).at(0), "Paris's");
    EXPECT_EQ(dictionary.Suggest("i'm", 3).at(0), "I'm");
    EXPECT_LE(dictionary.Suggest("paris", 2).size(), 2u);
    EXPECT_EQ(dictionary.Suggest("pairs", 10), plain) << "other words keep their list";
}

TEST_F(CapitalisedTest, TheUsersWordsCanAcceptTheWordInLowerCase)
{
    EXPECT_TRUE(dictionary.AddWord("paris"));
    EXPECT_TRUE(dictionary.KnowsAsWritten("paris"));
    // Once the user's own list accepts the small letters, there is no capitalised form left to
    // propose.
    EXPECT_FALSE(dictionary.CapitalisedForm("paris"));
    EXPECT_FALSE(dictionary.AddWord("Paris")) << "now known as written";
}

TEST(CapitalisedList, IsNamedAfterTheMainDictionary)
{
    EXPECT_EQ(CapitalisedListName("/usr/lib/wrenlet/ENGLISH.DCT"), "/usr/lib/wrenlet/ENGLISH.CAP");
    EXPECT_EQ(CapitalisedListName("words/mine.dct"), "words/mine.cap");
    // The dot in the folder name is not taken for an ending, so CAP is appended.
    EXPECT_EQ(CapitalisedListName("a.b/NAME"), "a.b/NAME.CAP");
}

TEST_F(DictionaryTest, AWordWithALetterNoDictionaryHoldsGetsNoSuggestionAndIsNotAdded)
{
    TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "ENGLISH.DCT", {"dvorak", "dvorsk"})));
    // Shows that the dictionary does have words close by, so the empty list below is due to the
    // letter alone.
    EXPECT_FALSE(dictionary.Suggest("dvorak", 10).empty());
    // Dvořák as the scanner reads it: ř is a letter without a code page 437 form.
    EXPECT_TRUE(dictionary.Suggest("Dvo\x1F\xA0k", 10).empty());
    EXPECT_FALSE(dictionary.AddWord("Dvo\x1F\xA0k"));
    EXPECT_FALSE(dictionary.UserWordsModified());
}

} // namespace
