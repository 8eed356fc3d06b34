/*
 * Checks which words a TDictionary accepts when the main dictionary, the user's words and an
 * exclusion list all have a say, and that one such object can exist at a time. The fixture opens a
 * small main dictionary before each test. Words are compared in lower case, without a possessive
 * ending and by their first 50 characters, and the same rules shape what AddWord stores.
 */
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/ErrorBox.h"
#include "spell/engine/TDictionary.h"
#include "tests/spell/engine/DictionaryFiles.h"

#include <gtest/gtest.h>

using namespace spell;

namespace {

class LookupTest : public DictionaryTest {
protected:
    void SetUp() override
    {
        // The base fixture has to redirect the Windows directory before the dictionary is used.
        DictionaryTest::SetUp();
        main = writeDictionary(folder, "ENGLISH.DCT", {"dog", "cat", "it", "smith", std::string(50, 'q')});
        ASSERT_TRUE(dictionary.OpenMainDictionary(main));
    }

    std::string main;
    TDictionary dictionary;
};

TEST_F(LookupTest, CaseAndThePossessiveEnding)
{
    // Only 's after a word is taken off: "it's" is found through "it", but "dogs'" is not, and a
    // bare "'s" leaves no word. Sixty q's are cut to the fifty in the dictionary, while forty-nine
    // are just a prefix of that word.
    const struct {
        std::string word;
        bool found;
    } cases[] = {
        {"dog", true}, {"DOG", true}, {"Dog", true}, {"dog's", true}, {"DOG'S", true},
        {"dogs'", false}, {"dogs", false}, {"'s", false}, {"'S", false}, {"it's", true},
        {"do", false}, {"dogg", false}, {"", false},
        {std::string(50, 'q'), true}, {std::string(60, 'q'), true}, {std::string(49, 'q'), false},
        {std::string(50, 'q') + "'s", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dictionary.Lookup(c.word), c.found) << c.word;
}

TEST_F(LookupTest, ExcludedWordsAreMisspeltWhereverElseTheyAre)
{
    // The capital in "Dog" makes no difference to the match. "zyx" is added as a user word too, to
    // show that exclusion wins over the user's list as well as the main dictionary.
    folder.write("NOT.TXT", "Dog\r\nzyx\r\n");
    ASSERT_TRUE(dictionary.AddWord("zyx"));
    // A name that does not exist as it stands is looked for beside the main dictionary.
    ASSERT_TRUE(dictionary.SetExclusionList("NOT.TXT"));
    EXPECT_FALSE(dictionary.Lookup("dog"));
    EXPECT_FALSE(dictionary.Lookup("DOG's"));
    EXPECT_FALSE(dictionary.Lookup("zyx"));
    EXPECT_TRUE(dictionary.Lookup("cat"));

    // A failed call also drops the list set before, so "dog" counts as a word again.
    EXPECT_FALSE(dictionary.SetExclusionList("MISSING.TXT"));
    EXPECT_FALSE(dictionary.ExclusionWords().has_value());
    EXPECT_TRUE(dictionary.Lookup("dog"));
}

TEST_F(LookupTest, AddWordStoresTheLowerCaseFormOnce)
{
    EXPECT_TRUE(dictionary.AddWord("Zyx"));
    EXPECT_TRUE(dictionary.UserWordsModified());
    EXPECT_EQ(dictionary.UserWords().Words(), std::vector<std::string>{"zyx"});
    EXPECT_TRUE(dictionary.Lookup("ZYX"));
    EXPECT_FALSE(dictionary.AddWord("zyx"));
    // Words the main dictionary already knows are refused, just like ones already in the user's
    // list.
    EXPECT_FALSE(dictionary.AddWord("Cat"));
    EXPECT_FALSE(dictionary.AddWord(""));
    EXPECT_FALSE(dictionary.AddWord("Smith's")) << "smith is a word";
    // A possessive is stored by its base word, the form a lookup searches.
    EXPECT_TRUE(dictionary.AddWord("Jones's"));
    EXPECT_TRUE(dictionary.Lookup("Jones's"));
    EXPECT_TRUE(dictionary.Lookup("JONES"));
    EXPECT_FALSE(dictionary.AddWord("jones"));
    EXPECT_FALSE(dictionary.AddWord("'S"));
    // The 55 letters are cut to 50 before they are stored.
    EXPECT_TRUE(dictionary.AddWord(std::string(55, 'W')));
    // The words come back sorted, not in the order they were added, which was zyx, jones and then
    // the w's.
    EXPECT_EQ(dictionary.UserWords().Words(), (std::vector<std::string>{"jones", std::string(50, 'w'), "zyx"}));
}

TEST_F(LookupTest, ASecondDictionaryObjectIsRefusedWithTheProgrammerErrorBox)
{
    std::vector<std::string> boxes;
    // The handler holds a reference to the local boxes, so it has to be taken out again before
    // this test returns.
    InstallErrorBox([&boxes](std::string_view text) { boxes.emplace_back(text); });
    EXPECT_TRUE(DictionaryInUse());
    try {
        // The constructor throws, so no destructor runs for this object; the in-use mark must
        // still stand for the fixture's dictionary afterwards.
        TDictionary second;
        FAIL() << "a second dictionary object was made";
    } catch (const TEDictionaryInUse& error) {
        EXPECT_STREQ(error.what(), "Multiple Dictionaries not supported.");
    }
    InstallErrorBox({});
    EXPECT_EQ(boxes, std::vector<std::string>{"Programmer Error. Only one dictionary\robject can be initialized at once."});
    EXPECT_TRUE(DictionaryInUse());
    EXPECT_TRUE(dictionary.Lookup("cat")) << "the first object is untouched";
}

// This uses no fixture, because LookupTest holds a dictionary of its own and the first check would
// fail.
TEST(DictionaryInUse, FollowsTheLifeOfTheObject)
{
    EXPECT_FALSE(DictionaryInUse());
    {
        TDictionary first;
        EXPECT_TRUE(DictionaryInUse());
    }
    EXPECT_FALSE(DictionaryInUse());
    // Once the first object is destroyed, its place is free for a new one.
    TDictionary again;
    EXPECT_TRUE(DictionaryInUse());
}

} // namespace
