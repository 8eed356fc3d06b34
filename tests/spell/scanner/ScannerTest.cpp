/*
 * Checks how a text is cut into words for spelling and how a word is replaced while the scan goes
 * on. A scanner works on its own copy of the text: LoadText fills it, GetNextWord moves forward
 * through it, and WordStart, WordEnd, AllDigits and WordTooLong describe the word just read.
 * EditControlBuffer also writes replacements to a control, here a fake one that records what
 * happens to it, and TPCharBuffer scans a plain string that cannot be changed. Positions count
 * from 1 in UTF-16 units, with the end just behind the word. Words come out as OEM bytes, one for
 * each unit.
 */
#include "spell/scanner/EditControlBuffer.h"
#include "spell/scanner/ScannerMessages.h"
#include "spell/scanner/SpellingCharacters.h"
#include "spell/scanner/TextConversion.h"
#include "spell/scanner/TPCharBuffer.h"
#include "tests/spell/scanner/FakeEditControl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace spell;

namespace {

// Stands in for the user interface and keeps the texts that would be shown.
struct RecordedMessages : ScannerMessages {
    void ShowInvalidWord(const std::u16string& text) override { shown.push_back(text); }
    std::vector<std::u16string> shown;
};

// Stops at the first empty word. GetNextWord also returns one for a run that is too long, so texts
// with such runs need WordTooLong and cannot be read with this helper.
std::vector<std::string> allWords(TAbsBuffer& scanner)
{
    std::vector<std::string> words;
    for (std::string word = scanner.GetNextWord(); !word.empty(); word = scanner.GetNextWord())
        words.push_back(word);
    return words;
}

enum class Markup { Text, Skipped };

std::vector<std::string> wordsOf(const std::u16string& text, Markup markup = Markup::Text)
{
    FakeEditControl control(text);
    EditControlBuffer scanner(control);
    scanner.SetSupportHTML(markup == Markup::Skipped);
    return allWords(scanner);
}

using Words = std::vector<std::string>;

TEST(Scanner, WordsAreRunsOfSpellingCharacters)
{
    // Units outside the basic plane count twice: the letter U+1D400 gives two bytes 1F inside its
    // word, while the emoji, no letter, parts a from b. Some expected strings are split because a
    // hex escape would swallow a following e or d.
    const struct {
        std::u16string text;
        Words words;
    } cases[] = {
        {u"", {}},
        {u"  \t\n ", {}},
        {u"... end", {"end"}},
        {u"it's", {"it's"}},
        {u"'tis", {"'tis"}},
        {u"rock-'n'-roll", {"rock", "'n'", "roll"}},
        {u"'quoted'", {"'quoted'"}},
        {u"e-mail", {"e", "mail"}},
        {u"A&B", {"A", "B"}},
        {u"x_y", {"x", "y"}},
        {u"abc123 1996.", {"abc123", "1996"}},
        {u"end\nbegin", {"end", "begin"}},
        {u"caf\u00E9 na\u00EFve", {"caf\x82", "na\x8Bve"}},
        {u"\u00A3\u00A5 \u00D1o", {"\x9C\x9D", "\xA5o"}},
        // Quotation marks curly or straight read as the apostrophe; a word's check decides what they are.
        {u"\u2018always\u2019 don\u2019t o\u02BC", {"'always'", "don't", "o'"}},
        // A run of letters is one word whatever its code page: letters without
        // a code page 437 form join it (as kLetterWithoutOemForm), other such characters part words.
        {u"Dvo\u0159\u00E1k Stra\u00DFe \u0141\u00F3d\u017A \u0153uvre",
         {"Dvo\x1F\xA0k", "Stra\xE1" "e", "\x1F\xA2" "d\x1F", "\x1Fuvre"}},
        {u"a\u20ACb \u65E5\u672C c", {"a", "b", "\x1F\x1F", "c"}},
        {u"a\U0001F600b x\U0001D400y", {"a", "b", "x\x1F\x1Fy"}},
        {u"\u00B5s \u03B1\u03B2", {"\xE6s", "\xE0\x1F"}},
    };
    // The text is narrowed to bytes for the failure message alone.
    for (const auto& c : cases)
        EXPECT_EQ(wordsOf(c.text), c.words) << std::string(c.text.begin(), c.text.end());
}

TEST(Scanner, WordPositionsCountALineBreakAsOneCharacter)
{
    FakeEditControl control(u"end\nbegin");
    EditControlBuffer scanner(control);
    EXPECT_EQ(scanner.GetNextWord(), "end");
    EXPECT_EQ(scanner.WordStart(), 1);
    EXPECT_EQ(scanner.WordEnd(), 4);
    EXPECT_EQ(scanner.GetNextWord(), "begin");
    EXPECT_EQ(scanner.WordStart(), 5);
    EXPECT_EQ(scanner.WordEnd(), 10);
    // One more than the nine characters of the text.
    EXPECT_EQ(scanner.TextLength(), 10);
    EXPECT_EQ(scanner.GetNextWord(), "");
}

TEST(Scanner, AllDigitsMarksNumbersOnly)
{
    // An apostrophe is a word character but no digit, so 4' is not a number.
    const struct {
        std::u16string text;
        bool allDigits;
    } cases[] = {{u"1234", true}, {u"12th", false}, {u"4'", false}, {u"x1", false}, {u"0", true}};
    for (const auto& c : cases) {
        FakeEditControl control(c.text);
        EditControlBuffer scanner(control);
        EXPECT_FALSE(scanner.GetNextWord().empty());
        EXPECT_EQ(scanner.AllDigits(), c.allDigits) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(Scanner, AWordOfFiftyCharactersIsToldAndPassedOverWhole)
{
    // The limit is 50: a run of 49 is still a word, one of 50 is not.
    const std::string fortyNine(49, 'w');
    EXPECT_EQ(wordsOf(u"x " + std::u16string(49, u'w') + u" y"), (Words{"x", fortyNine, "y"}));

    // The first long run is 49 w, é and zz, 52 characters from position 3, so it ends at 55. The
    // second holds digits.
    FakeEditControl control(u"x " + std::u16string(49, u'w') + u"\u00E9zz more " + std::u16string(50, u'7') + u"a end");
    EditControlBuffer scanner(control);
    RecordedMessages messages;
    scanner.SetMessages(&messages);
    EXPECT_EQ(scanner.GetNextWord(), "x");
    EXPECT_FALSE(scanner.WordTooLong());
    // The same answer as at the end of the text; WordTooLong tells the two apart.
    EXPECT_EQ(scanner.GetNextWord(), "");
    EXPECT_TRUE(scanner.WordTooLong());
    EXPECT_EQ(scanner.WordStart(), 3);
    EXPECT_EQ(scanner.WordEnd(), 55) << "the whole run";
    EXPECT_EQ(scanner.Position(), 55);
    EXPECT_EQ(scanner.WordText(), std::u16string(49, u'w') + u"\u00E9zz");
    EXPECT_EQ(scanner.GetNextWord(), "more") << "the scan goes on behind it";
    // A run that holds a digit is a token nobody checks: nothing is told.
    EXPECT_EQ(scanner.GetNextWord(), "");
    EXPECT_TRUE(scanner.WordTooLong());
    EXPECT_TRUE(scanner.HasDigit());
    EXPECT_EQ(scanner.GetNextWord(), "end");
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message shows the first 50 characters, here up to the é, though WordText gives the whole
    // run.
    EXPECT_EQ(messages.shown[0], u"Skipping a word too long to check (Invalid word): \r" + std::u16string(49, u'w') + u"\u00E9");
}

TEST(Scanner, MarkupIsSkippedWhenAsked)
{
    EXPECT_EQ(wordsOf(u"<b>bold</b> text", Markup::Skipped), (Words{"bold", "text"}));
    EXPECT_EQ(wordsOf(u"<a href=\"x.html\">link</a>", Markup::Skipped), (Words{"link"}));
    // A < without its > hides the rest of the text, so b is not found.
    EXPECT_EQ(wordsOf(u"a < b", Markup::Skipped), (Words{"a"}));
    EXPECT_EQ(wordsOf(u"one<br>two", Markup::Skipped), (Words{"one", "two"}));
    EXPECT_EQ(wordsOf(u"<b>bold</b>", Markup::Text), (Words{"b", "bold", "b"}));
}

TEST(Scanner, ReplaceWordChangesTheControlAndGoesOnBehindTheNewWord)
{
    FakeEditControl control(u"teh cat");
    EditControlBuffer scanner(control);
    ASSERT_EQ(scanner.GetNextWord(), "teh");
    EXPECT_TRUE(scanner.ReplaceWord(u"the"));
    EXPECT_EQ(control.text(), u"the cat");
    // The new word takes positions 1 to 3, and the scan stands just behind it.
    EXPECT_EQ(scanner.Position(), 4);
    EXPECT_TRUE(control.isModified());
    EXPECT_TRUE(scanner.GetModified());
    EXPECT_EQ(control.focusCount, 1);
    EXPECT_EQ(scanner.GetNextWord(), "cat");
    EXPECT_EQ(scanner.WordStart(), 5);
}

TEST(Scanner, ALongerOrShorterReplacementKeepsTheScanInStep)
{
    FakeEditControl control(u"a teh b teh c");
    EditControlBuffer scanner(control);
    Words seen;
    for (std::string word = scanner.GetNextWord(); !word.empty(); word = scanner.GetNextWord()) {
        seen.push_back(word);
        if (word == "teh") {
            // The first teh is the second word seen and grows by three letters; the later one
            // shrinks by two. If the scan did not move with the text, a word would be skipped or
            // read twice.
            ASSERT_TRUE(scanner.ReplaceWord(seen.size() == 2 ? u"thethe" : u"t"));
        }
    }
    EXPECT_EQ(control.text(), u"a thethe b t c");
    EXPECT_EQ(seen, (Words{"a", "teh", "b", "teh", "c"}));
}

TEST(Scanner, ARefusedReplacementChangesNothing)
{
    FakeEditControl control(u"teh cat");
    // The text would become 10 characters long, more than the 8 the control takes.
    control.capacity = 8;
    EditControlBuffer scanner(control);
    ASSERT_EQ(scanner.GetNextWord(), "teh");
    EXPECT_FALSE(scanner.ReplaceWord(u"thethe"));
    EXPECT_EQ(control.text(), u"teh cat");
    EXPECT_FALSE(control.isModified());
    EXPECT_EQ(scanner.Position(), 4);
    EXPECT_EQ(scanner.GetNextWord(), "cat");
}

TEST(Scanner, AWordMovedByTheUsersEditIsNotReplaced)
{
    FakeEditControl control(u"teh cat");
    EditControlBuffer scanner(control);
    ASSERT_EQ(scanner.GetNextWord(), "teh");
    // The scanner's copy still has teh at position 1, where the control now has "so". The
    // control's text is compared before it is changed, otherwise the wrong letters would be
    // overwritten.
    control.setText(u"so teh cat");
    EXPECT_FALSE(scanner.ReplaceWord(u"the"));
    EXPECT_EQ(control.text(), u"so teh cat");

    // After the reload that the run makes for an edit, the word is found again.
    scanner.LoadText();
    // The reload keeps position 4, which is now the t of the moved word.
    scanner.BackToWordStart();
    ASSERT_EQ(scanner.GetNextWord(), "teh");
    EXPECT_EQ(scanner.WordStart(), 4);
    EXPECT_TRUE(scanner.ReplaceWord(u"the"));
    EXPECT_EQ(control.text(), u"so the cat");
}

TEST(Scanner, SelectWordSelectsTheLastWordInTheControl)
{
    FakeEditControl control(u"one\ntwo");
    EditControlBuffer scanner(control);
    scanner.GetNextWord();
    scanner.GetNextWord();
    scanner.SelectWord();
    // The control counts from 0 and the scanner from 1, so position 5 becomes 4.
    EXPECT_EQ(control.selectionStart(), 4);
    EXPECT_EQ(control.selectionLength(), 3);
}

TEST(Scanner, ReplacementsBeyondTheHeadroomGrowTheCopy)
{
    FakeEditControl control(u"x tiny y");
    EditControlBuffer scanner(control);
    const std::size_t before = scanner.BufferSize();
    EXPECT_EQ(before, 9u + TAbsBuffer::kHeadroom);
    ASSERT_EQ(scanner.GetNextWord(), "x");
    ASSERT_EQ(scanner.GetNextWord(), "tiny");
    // 6003 characters in place of 4. The replacement contains words and runs over the limit, but
    // none of it is scanned: the next word is y.
    const std::u16string huge = std::u16string(3000, u'a') + u" " + std::u16string(3000, u'b') + u" z";
    ASSERT_TRUE(scanner.ReplaceWord(huge));
    EXPECT_GT(scanner.BufferSize(), before);
    EXPECT_GE(scanner.BufferSize(), static_cast<std::size_t>(scanner.TextLength()));
    EXPECT_EQ(scanner.GetNextWord(), "y");
    EXPECT_EQ(scanner.TextLength(), static_cast<std::int32_t>(control.text().size() + 1));
}

TEST(Scanner, AReloadAfterTheUsersEditReturnsToTheWordStart)
{
    FakeEditControl control(u"a hello b");
    EditControlBuffer scanner(control);
    ASSERT_EQ(scanner.GetNextWord(), "a");
    ASSERT_EQ(scanner.GetNextWord(), "hello");
    EXPECT_EQ(scanner.Position(), 8);

    control.setText(u"a hellooo b");
    // The control's modified flag tells that the text is no longer the one copied.
    ASSERT_TRUE(scanner.GetModified());
    scanner.LoadText();
    EXPECT_EQ(scanner.Position(), 8) << "a reload keeps the position";
    scanner.BackToWordStart();
    // Position 8 now lies inside the longer word, which starts at 3. The way back ends on the
    // separator before it, so that the next read takes the word whole.
    EXPECT_EQ(scanner.Position(), 2);
    EXPECT_EQ(scanner.GetNextWord(), "hellooo");

    scanner.BackToWordStart();
    EXPECT_EQ(scanner.Position(), 10) << "on a separator it stays";
    EXPECT_EQ(scanner.GetNextWord(), "b");
}

TEST(Scanner, BackToWordStartStopsAtTheFirstPosition)
{
    FakeEditControl control(u"hello there");
    EditControlBuffer scanner(control);
    ASSERT_EQ(scanner.GetNextWord(), "hello");
    control.setText(u"helloworld there");
    scanner.LoadText();
    scanner.BackToWordStart();
    // There is no separator before the first word, so the way back must end at 1 and not run off
    // the front.
    EXPECT_EQ(scanner.Position(), 1);
    EXPECT_EQ(scanner.GetNextWord(), "helloworld");
}

TEST(Scanner, AReloadOfAShorterTextKeepsThePositionInsideIt)
{
    FakeEditControl control(u"first second third");
    EditControlBuffer scanner(control);
    ASSERT_EQ(scanner.GetNextWord(), "first");
    ASSERT_EQ(scanner.GetNextWord(), "second");
    control.setText(u"tiny");
    scanner.LoadText();
    // The old position 13 lies beyond the new text and is drawn in to its end. As that is no word
    // character, BackToWordStart stays there and tiny is not read.
    EXPECT_EQ(scanner.Position(), 5) << "at the end of the new text";
    scanner.BackToWordStart();
    EXPECT_EQ(scanner.GetNextWord(), "");
}

TEST(Scanner, ModifiedFlagAndScreenPositionComeFromTheControl)
{
    FakeEditControl control(u"one\ntwo\nthree");
    EditControlBuffer scanner(control);
    EXPECT_FALSE(scanner.GetModified());
    scanner.SetModified(true);
    EXPECT_TRUE(control.isModified());
    scanner.SetModified(false);
    EXPECT_FALSE(control.isModified());

    scanner.GetNextWord();
    scanner.GetNextWord();
    scanner.GetNextWord();
    scanner.SelectWord();
    control.firstVisible = 1;
    EXPECT_EQ(scanner.GetWordScreenY(), 100 + (2 - 1) * 16);
    control.multiLine = false;
    EXPECT_EQ(scanner.GetWordScreenY(), 100);
}

TEST(Scanner, APlainTextIsScannedButNeverChanged)
{
    TPCharBuffer scanner("one two");
    // A short text still gets a copy of the default size.
    EXPECT_EQ(scanner.BufferSize(), TAbsBuffer::kDefaultTextSize + TAbsBuffer::kHeadroom);
    EXPECT_EQ(scanner.GetNextWord(), "one");
    EXPECT_FALSE(scanner.ReplaceWord(u"three"));
    EXPECT_EQ(scanner.GetNextWord(), "two");
    EXPECT_FALSE(scanner.GetModified());
    EXPECT_EQ(scanner.GetWordScreenY(), 0);

    TPCharBuffer large(std::string(40000, 'a') + " b");
    EXPECT_EQ(large.GetNextWord(), "") << "a run of 50 letters";
    // 40002 characters and one for the end.
    EXPECT_GE(large.BufferSize(), 40003u);
}

TEST(SpellingCharacters, TheSetOfWordCharacters)
{
    // An int, since an unsigned char would never reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        // The letters beyond 165: ª º, α ß Γ π Σ σ µ τ Φ Θ Ω δ, φ ε.
        const bool expected = c == '\'' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
            || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 165) || c == 0xA6 || c == 0xA7
            || (c >= 0xE0 && c <= 0xEB) || c == 0xED || c == 0xEE || c == kLetterWithoutOemForm;
        EXPECT_EQ(IsSpellingCharacter(static_cast<unsigned char>(c)), expected) << c;
    }
    EXPECT_FALSE(IsSpellingCharacter(0x1A)) << "the stand-in for other characters without an OEM form";
}

} // namespace

namespace {

TEST(TextConversion, OneBytePerUnitBothWays)
{
    EXPECT_EQ(OemOfText(u"caf\u00E9 \u20AC\U0001F600"), "caf\x82 \x1A\x1A\x1A");
    // The byte for a letter without a form never comes from the text itself.
    EXPECT_EQ(OemOfText(u"\u0159\x1F\xD800"), "\x1F\x1A\x1A");
    EXPECT_EQ(AnsiOfText(u"caf\u00E9 \u20AC\u2500"), "caf\xE9 \x80\x1A");
    EXPECT_EQ(TextOfAnsi("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
    EXPECT_EQ(TextOfOem("caf\x82 \xC4"), u"caf\u00E9 \u2500");
}

} // namespace
