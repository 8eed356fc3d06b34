/*
 * Checks how suggestions and word completions are made, first the steps one by one and then the
 * whole through TDictionary. Sound codes pick the candidates, Similarity scores them against the
 * typed word, TSuggestList ranks them and MatchCase gives them the typed word's capitals. The step
 * tests are tables of literal results. The dictionary tests write small files into the fixture's
 * folder, open them and compare the lists in order, so a change in ranking fails them as surely as
 * a lost word. Words go into Suggest as OEM bytes and come out as ANSI.
 */
#include "spell/engine/CaseMatching.h"
#include "spell/engine/Similarity.h"
#include "spell/engine/SoundCode.h"
#include "spell/engine/TDictionary.h"
#include "spell/engine/TSuggestList.h"
#include "spell/engine/WordConversion.h"
#include "tests/spell/engine/DictionaryFiles.h"

#include <gtest/gtest.h>

using namespace spell;

namespace {

using Words = std::vector<std::string>;

// The code is the first letter in upper case and up to three signs for what follows. Vowels give
// none, and a sign equal to the last one written is dropped even across a vowel: the second b of
// abob adds nothing, so A1. The first letter takes no part in that comparison, which is why the
// second l of lloyd still gives its 4. The letter h counts as a consonant, 2, so smith and smiht
// get different codes.
TEST(SoundCode, TableCases)
{
    const struct {
        const char* word;
        const char* padded;
        const char* unpadded;
    } cases[] = {
        {"smith", "S532", "S532"},
        {"smiht", "S523", "S523"},
        {"robert", "R163", "R163"},
        {"rupert", "R163", "R163"},
        {"hello", "H400", "H4"},
        {"don't", "D5=3", "D5=3"},
        {"a", "A000", "A"},
        {"pfister", "P123", "P123"},
        {"lloyd", "L430", "L43"},
        {"abob", "A100", "A1"},
        {"HELLO", "H400", "H4"},
        {"", "0000", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoundCode(c.word, SoundPadding::Pad), c.padded) << c.word;
        EXPECT_EQ(SoundCode(c.word, SoundPadding::None), c.unpadded) << c.word;
    }
}

TEST(SoundCode, AccentedLettersAreCodedAfterTheConversionToAnsi)
{
    // OEM 0x87 (ç) becomes ANSI 0xE7, which the table does not list; OEM 0x9F
    // (ƒ) becomes ANSI 0x83, which it lists as a vowel.
    EXPECT_EQ(SoundCode("fa\x87" "ade", SoundPadding::Pad), "F=30");
    // The literals are split because a hex escape swallows the hex digits behind it: \x9Fd would
    // be read as one number.
    EXPECT_EQ(SoundCode("b\x9F" "d", SoundPadding::Pad), "B300");
    // A first letter stays as its ANSI byte, E9 here; l and n give 45, and one zero pads the code
    // to four.
    EXPECT_EQ(SoundCode("\x82lan", SoundPadding::Pad), "\xE9" "450");
}

// Letters in the wrong place still earn something: ab against ba gets 50, abc against xyz nothing.
// One-letter words score 0 even against themselves, so equal words do not always reach 100.
TEST(Similarity, TableCases)
{
    const struct {
        const char* word;
        const char* candidate;
        int score;
    } cases[] = {
        {"teh", "the", 66},       {"ab", "ba", 50},          {"abc", "abc", 100},
        {"a", "a", 0},            {"helo", "hello", 66},     {"helo", "help", 75},
        {"helo", "halo", 75},     {"speling", "spelling", 93}, {"recieve", "receive", 71},
        {"abc", "xyz", 0},        {"", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Similarity(c.word, c.candidate), c.score) << c.word << " / " << c.candidate;
}

// The second character decides: upper case there raises the whole suggestion, whatever the first
// one is (hELO gives HELLO). An apostrophe in that place counts as upper case. A pattern of one
// character decides by its own case, and an empty one leaves the suggestion as it is.
TEST(CaseMatching, FollowsThePatternsSecondCharacter)
{
    const struct {
        const char* suggestion;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"hello", "Helo", "Hello"}, {"hello", "HELO", "HELLO"}, {"hello", "hELO", "HELLO"},
        {"hello", "helo", "hello"}, {"is", "I", "IS"},          {"a lot", "Alot", "A lot"},
        {"hello", "", "hello"},     {"Hello", "x", "hello"},    {"don't", "D'nt", "DON'T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchCase(c.suggestion, c.pattern), c.expected) << c.suggestion << " / " << c.pattern;
    EXPECT_EQ(UpCaseAccent(0x82), 0x90);
    // Code page 437 has no capital for 0x97, so the byte comes back unchanged.
    EXPECT_EQ(UpCaseAccent(0x97), 0x97);
    EXPECT_EQ(UpCaseAccent('q'), 'Q');
    EXPECT_EQ(UpperCaseAccent("\x84" "b\xA4"), "\x8E" "B\xA5");
}

TEST(WordConversion, KeepsTheLengthAndTheFirstFiftyCharacters)
{
    EXPECT_EQ(OemToAnsiWord("caf\x82"), "caf\xE9");
    EXPECT_EQ(AnsiToOemWord("caf\xE9"), "caf\x82");
    EXPECT_EQ(OemToAnsiWord(std::string(60, 'x')).size(), 50u);
    EXPECT_EQ(OemToAnsiWord("\xB0").size(), 1u) << "a character without an ANSI form still takes its place";
}

// A new word goes behind those of equal score, and a full list drops its last: with room for two,
// a 50, b 40, c 45 ends as a, c. A tie therefore never pushes out an earlier word, and a score of
// 0 is still taken while there is room.
TEST(TSuggestList, KeepsTheBestByScoreAndEqualsInTheOrderTheyCame)
{
    const struct {
        std::uint8_t maxCount;
        std::vector<std::pair<const char*, std::int16_t>> arrivals;
        const char* expected;
    } cases[] = {
        {3, {{"a", 50}, {"b", 60}, {"c", 50}, {"d", 40}}, "bac"},
        {2, {{"a", 50}, {"b", 50}, {"c", 50}}, "ab"},
        {2, {{"a", 50}, {"b", 40}, {"c", 60}}, "ca"},
        {2, {{"a", 50}, {"b", 40}, {"c", 45}}, "ac"},
        {2, {{"a", 10}, {"b", 20}, {"c", 30}}, "cb"},
        {1, {{"a", 0}, {"b", 0}}, "a"},
    };
    for (const auto& c : cases) {
        TSuggestList list;
        list.MaxCount = c.maxCount;
        for (const auto& [word, score] : c.arrivals)
            list.Rank(word, score);
        std::string order;
        for (const TSuggestion& s : list.Suggestions())
            order += s.Word;
        EXPECT_EQ(order, c.expected) << "case " << &c - cases;
    }
}

class SuggestTest : public DictionaryTest {
protected:
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with no main
    // dictionary open.
    void open(const Words& words)
    {
        ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "TEST.DCT", words)));
    }

    TDictionary dictionary;
};

const Words kHelloWords = {"he", "held", "hell", "hello", "help", "hallo", "halo", "hero", "hole", "hollow"};

TEST_F(SuggestTest, RanksSoundAlikesBySimilarityThenByTheOrderMet)
{
    open(kHelloWords);
    // The word help is as similar to helo as halo is (75), yet it is not offered: its p adds a
    // digit, H41 against H4. The d of held and the r of hero keep those out in the same way.
    EXPECT_EQ(dictionary.Suggest("helo", 10), (Words{"halo", "hell", "he", "hello", "hole", "hallo", "hollow"}));
    EXPECT_EQ(dictionary.Suggest("helo", 2), (Words{"halo", "hell"}));
    EXPECT_EQ(dictionary.Suggest("helo", 1), (Words{"halo"}));
}

TEST_F(SuggestTest, EveryMainDictionaryFeedsTheOneRankingInTheOrderOpened)
{
    open({"hell", "hollow"});
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "MORE.DCT", {"halo", "hello"})));
    // Here hell comes before halo, the reverse of the test above: the two score alike, and hell is
    // now met first, in the dictionary opened first.
    EXPECT_EQ(dictionary.Suggest("helo", 10), (Words{"hell", "halo", "hello", "hollow"}));
    EXPECT_EQ(dictionary.Suggest("helo", 2), (Words{"hell", "halo"}));
}

TEST_F(SuggestTest, SuggestionsTakeTheCaseOfTheWord)
{
    open(kHelloWords);
    EXPECT_EQ(dictionary.Suggest("Helo", 10), (Words{"Halo", "Hell", "He", "Hello", "Hole", "Hallo", "Hollow"}));
    EXPECT_EQ(dictionary.Suggest("HELO", 3), (Words{"HALO", "HELL", "HE"}));
}

TEST_F(SuggestTest, SplitPairsComeFirst)
{
    open({"a", "lot", "alto", "allot", "al", "ot"});
    const Words suggestions = dictionary.Suggest("alot", 10);
    // Stops the test before the two index reads below if the list is too short.
    ASSERT_GE(suggestions.size(), 3u);
    EXPECT_EQ(suggestions[0], "a lot");
    EXPECT_EQ(suggestions[1], "al ot");
    EXPECT_EQ(dictionary.Suggest("Alot", 1), Words{"A lot"});
    EXPECT_EQ(dictionary.Suggest("alot", 2), (Words{"a lot", "al ot"})) << "no room is left for sound-alikes";
}

TEST_F(SuggestTest, UserWordsAreRankedAmongTheDictionarysWhateverTheirLength)
{
    open(kHelloWords);
    ASSERT_TRUE(dictionary.AddWord("heloooo"));
    ASSERT_TRUE(dictionary.AddWord("hel"));
    ASSERT_TRUE(dictionary.AddWord("zelo"));
    // The user word zelo is not offered: the first letter is part of the sound code, and Z4 is not
    // H4. The much longer heloooo passes, since its extra vowels add nothing to the code.
    EXPECT_EQ(dictionary.Suggest("helo", 10),
              (Words{"hel", "halo", "hell", "heloooo", "he", "hello", "hole", "hallo", "hollow"}));
}

TEST_F(SuggestTest, UserWordsAloneAreOfferedWithoutAMainDictionary)
{
    ASSERT_TRUE(dictionary.AddWord("hello"));
    EXPECT_EQ(dictionary.Suggest("helo", 10), Words{"hello"});
}

TEST_F(SuggestTest, AWordBeginningWithAnAccentedLetterGetsNoDictionaryCandidates)
{
    open({"élan", "élans", "élite"});
    // Shows that the word is stored and found, so the empty list below comes from the search for
    // suggestions and not from a failed open.
    EXPECT_TRUE(dictionary.Lookup(oem("élan")));
    EXPECT_TRUE(dictionary.Suggest(oem("élen"), 10).empty());
}

TEST_F(SuggestTest, AccentedLettersInsideAWordAreOfferedInAnsi)
{
    open({"café", "cafés"});
    EXPECT_EQ(dictionary.Suggest(oem("caféz"), 10), (Words{"caf\xE9", "caf\xE9s"}));
    EXPECT_TRUE(dictionary.Suggest("cafe", 10).empty()) << "é codes apart from e";
}

TEST_F(SuggestTest, AOneCharacterWordGetsCandidatesOfScoreZeroInTheOrderMet)
{
    open({"x", "xi", "xu", "xis", "xray"});
    // The typed x itself is not offered, and xis and xray fall out because s and r add a digit.
    // What is left scores 0 and is kept in dictionary order.
    EXPECT_EQ(dictionary.Suggest("x", 10), (Words{"xi", "xu"}));
}

TEST_F(SuggestTest, NothingToSuggestForAnEmptyWordOrNoRoom)
{
    open(kHelloWords);
    EXPECT_TRUE(dictionary.Suggest("", 10).empty());
    EXPECT_TRUE(dictionary.Suggest("helo", 0).empty());
    EXPECT_TRUE(dictionary.Suggest("qqqq", 10).empty());
}

TEST_F(SuggestTest, CompleteWordListsTheWordsBelowThePrefix)
{
    open(kHelloWords);
    // The prefix must be passed, not just matched: a word equal to it is not listed, so hell
    // completes to hello alone and hollow, with nothing below it, to an empty list.
    EXPECT_EQ(dictionary.CompleteWord("hel", 10), (Words{"held", "hell", "hello", "help"}));
    EXPECT_EQ(dictionary.CompleteWord("hel", 4), (Words{"held", "hell", "hello", "help"}));
    EXPECT_EQ(dictionary.CompleteWord("hel", 2), (Words{"held", "hell"}));
    EXPECT_EQ(dictionary.CompleteWord("Hel", 10), (Words{"Held", "Hell", "Hello", "Help"}));
    EXPECT_EQ(dictionary.CompleteWord("HEL", 10), (Words{"HELD", "HELL", "HELLO", "HELP"}));
    EXPECT_EQ(dictionary.CompleteWord("hell", 10), Words{"hello"});
    EXPECT_TRUE(dictionary.CompleteWord("hollow", 10).empty());
    EXPECT_TRUE(dictionary.CompleteWord("hex", 10).empty());
    EXPECT_TRUE(dictionary.CompleteWord("q", 10).empty());
}

TEST_F(SuggestTest, CompleteWordTakesAnAnsiPrefixAndUsesOnlyTheFirstMainDictionary)
{
    open({"café", "cafés", "caféteria"});
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "MORE.DCT", {"cafés", "caféine"})));
    ASSERT_TRUE(dictionary.AddWord(oem("caféx")));
    // Neither caféine from the second dictionary nor the user word caféx appears. The prefix is
    // given in ANSI, unlike the OEM word that Suggest takes.
    EXPECT_EQ(dictionary.CompleteWord("caf\xE9", 10), (Words{"caf\xE9s", "caf\xE9teria"}));
}

} // namespace
