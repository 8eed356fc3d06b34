/*
 * Runs the word check over text in a fake edit control and compares its reports with fixed
 * expectations. The helper check() calls CheckNextWord until it answers End, and reads an unknown
 * word back from the scanner before the next call moves on. ListKnowledge answers from two word
 * sets in memory. The last test makes the same calls one by one to look at the word's position and
 * at a replacement.
 */
#include "spell/scanner/EditControlBuffer.h"
#include "spell/scanner/WordCheck.h"
#include "tests/spell/scanner/FakeEditControl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace spell;

namespace {

// A word list as the engine answers it (case aside, a final "'s" dropped):
// words known, and those known only capitalised (given lowered).
class ListKnowledge : public WordKnowledge {
public:
    ListKnowledge(std::set<std::string> words, std::set<std::string> capitalised)
        : m_words(std::move(words)), m_capitalised(std::move(capitalised))
    {
    }
    bool Knows(std::string_view word) override
    {
        const std::string lower = lowered(word);
        // Only the first byte decides the case: "Paris" and "PARIS" pass, while "paris" is in both
        // sets and starts with a small letter, so it fails. A word known only capitalised must
        // therefore stand in both sets.
        return m_words.count(lower) && !(word[0] >= 'a' && word[0] <= 'z' && m_capitalised.count(lower));
    }
    bool KnowsOnlyCapitalised(std::string_view word) override { return m_capitalised.count(lowered(word)) > 0; }

private:
    static std::string lowered(std::string_view word)
    {
        std::string lower(word);
        for (char& c : lower)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        // "dog's" is looked up as "dog" and "dogs's" as "dogs"; the size test keeps a bare "'s"
        // from becoming empty.
        if (lower.size() > 2 && lower.ends_with("'s"))
            lower.resize(lower.size() - 2);
        return lower;
    }
    std::set<std::string> m_words;
    std::set<std::string> m_capitalised;
};

// The words the check reports unknown, as the text holds them (which is what
// the scanner selects and replaces), and whether it met a word too long.
struct Report {
    std::vector<std::u16string> unknown;
    int tooLong = 0;
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this through the namespace of Report. Units from 0x80 up are printed in
// decimal, so U+0159 appears as "U+345".
void PrintTo(const Report& report, std::ostream* out)
{
    for (const std::u16string& word : report.unknown) {
        *out << '[';
        for (const char16_t unit : word)
            *out << (unit < 0x80 ? std::string(1, static_cast<char>(unit)) : "U+" + std::to_string(unit));
        *out << ']';
    }
    *out << " too long: " << report.tooLong;
}

Report check(const std::u16string& text)
{
    // The literal is split before the "e" because a hex escape takes in each hex digit that
    // follows it. Bytes above ASCII are not lowered, so they must match exactly.
    ListKnowledge knowledge({"always", "tex", "others", "james", "dogs", "dog", "good", "there", "'tis", "o'", "i",
                             "a", "paris", "monday", "i'm", "the", "cat", "stra\xE1" "e", "don't"},
                            {"paris", "monday", "i", "i'm"});
    FakeEditControl control(text);
    EditControlBuffer scanner(control);
    Report report;
    for (;;) {
        const CheckedWord checked = CheckNextWord(scanner, knowledge);
        if (checked.verdict == Verdict::End)
            return report;
        if (checked.verdict == Verdict::TooLong)
            ++report.tooLong;
        // The word has to be read here, since the next CheckNextWord moves the scanner on.
        if (checked.verdict == Verdict::Unknown)
            report.unknown.push_back(scanner.WordText());
    }
}

TEST(WordCheck, TheRuleOfTheEditorAndOfWrenletSpell)
{
    const struct {
        const char* why;
        std::u16string text;
        // A count left out of a case is 0, and {} expects no report at all.
        Report report;
    } cases[] = {
        {"quotation marks, straight and curly", u"'always' ''TeX'' \u2018good\u2019 there\u2019 '\u2019 'qwikc'", {{u"qwikc"}}},
        {"possessives", u"Others' James' dogs' dog's dogs's cats'", {{u"cats"}}},
        {"a word known with its apostrophes", u"'tis o' 'twas", {{u"twas"}}},
        {"an inner apostrophe is the word's own", u"don\u2019t don''t", {{u"don''t"}}},
        {"letters beyond the code page make one word", u"Dvo\u0159\u00E1k Stra\u00DFe \u0141\u00F3d\u017A \u0153uvre \u65E5",
         {{u"Dvo\u0159\u00E1k", u"\u0141\u00F3d\u017A", u"\u0153uvre"}}},
        {"a token with a digit is not checked", u"10th 2nd 5pm v2 line2 1996 x1y qzx9", {}},
        {"known only capitalised", u"paris Paris PARIS monday i I i'm I'm a", {{u"paris", u"monday", u"i", u"i'm"}}},
        {"a word too long in the middle of the text",
         u"the " + std::u16string(60, u'q') + u" qwikc wrold cat", {{u"qwikc", u"wrold"}, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.text), c.report) << c.why;
}

TEST(WordCheck, AnUnknownQuotedWordIsSelectedAndReplacedWithoutItsQuotes)
{
    ListKnowledge knowledge({"the"}, {});
    FakeEditControl control(u"\u2018teh\u2019 cat");
    EditControlBuffer scanner(control);
    const CheckedWord checked = CheckNextWord(scanner, knowledge);
    ASSERT_EQ(checked.verdict, Verdict::Unknown);
    EXPECT_EQ(checked.word, "teh");
    // Positions count from 1: the opening quote is 1, "teh" takes 2 to 4, and WordEnd is the
    // position after it.
    EXPECT_EQ(scanner.WordStart(), 2);
    EXPECT_EQ(scanner.WordEnd(), 5);
    ASSERT_TRUE(scanner.ReplaceWord(u"the"));
    EXPECT_EQ(control.text(), u"\u2018the\u2019 cat");
    // The scan goes on behind the replaced word, and the closing quote does not come up as a word.
    EXPECT_EQ(CheckNextWord(scanner, knowledge).word, "cat");
}

} // namespace
