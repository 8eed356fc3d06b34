/*
 * Checks the search and Replace All functions that work on plain UTF-16 text. Tables of cases pin
 * down where a search starts, what counts as a word and how letters fold. Replace All runs in one
 * pass, so it is compared with replaceAllStepByStep, a plain loop of find and replace, on chosen
 * and on random texts. The last tests limit the growth with a byte budget and look at where the
 * replacing stops. Offsets and lengths count UTF-16 units.
 */
#include "document/core/FindScan.h"

#include "core/TextFile.h"

#include <gtest/gtest.h>

#include <random>

using find::CaseMatch;
using find::Direction;
using find::FindOptions;
using find::ReplaceAllEnd;
using find::Selection;
using find::WordMatch;

namespace find {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Selection; failures then show the two numbers.
void PrintTo(const Selection& selection, std::ostream* out)
{
    *out << "{" << selection.start << ", " << selection.length << "}";
}

} // namespace find

namespace {

// Leaves everything to the defaults of FindOptions, which the cases below take to be down,
// ignoring case and matching any text.
constexpr FindOptions kDown{};
constexpr FindOptions kUp{Direction::Up};
constexpr FindOptions kDownMatchCase{Direction::Down, CaseMatch::MatchCase};
constexpr FindOptions kDownWholeWord{Direction::Down, CaseMatch::IgnoreCase, WordMatch::WholeWord};
constexpr FindOptions kUpWholeWord{Direction::Up, CaseMatch::IgnoreCase, WordMatch::WholeWord};

// A budget is a way to measure a piece of text and the number of bytes the document may still
// grow. Measured as UTF-8, "a" costs 1 byte and "é" costs 2.
find::CapacityBudget utf8Budget(std::size_t bytesLeft)
{
    return {[](std::u16string_view piece) {
                return textfile::encodedPieceSize(piece, {textfile::Encoding::Utf8, textfile::LineBreak::Lf});
            },
            bytesLeft};
}

find::CapacityBudget unlimited()
{
    // 2^40 bytes, far more than any text here can grow, so replacing ends when the matches run
    // out.
    return utf8Budget(std::size_t(1) << 40);
}

// The Replace All command as a loop of single edits: the one-pass version
// must leave exactly what this leaves.
find::ReplaceAllResult replaceAllStepByStep(std::u16string text, Selection selection,
                                            const find::ReplaceAllRequest& request)
{
    find::ReplaceAllResult result;
    const FindOptions options{Direction::Down, request.caseMatch, request.wordMatch};
    // Leaves an empty selection behind the inserted text, so the next search cannot match inside
    // it. Replacing "a" by "aa" would otherwise go on forever.
    const auto replaceSelection = [&] {
        text.replace(selection.start, selection.length, request.replacement);
        selection = {selection.start + request.replacement.size(), 0};
        ++result.count;
    };
    // An occurrence that is already selected goes first, and it is compared without regard to case
    // even if the request asks for matching case.
    if (find::selectionMatchesSearch(std::u16string_view(text).substr(selection.start, selection.length),
                                     request.search))
        replaceSelection();
    while (const auto found = find::findInText(text, selection, request.search, options)) {
        selection = *found;
        replaceSelection();
    }
    // The end reason is not filled in here, so callers compare the text, selection and count with
    // this loop, and check the end on its own.
    result.text = text;
    result.selection = selection;
    return result;
}

} // namespace

TEST(FindScan, FindsAsTheFindDialogDoes)
{
    struct Case {
        const char* name;
        std::u16string text;
        Selection selection;
        std::u16string search;
        FindOptions options;
        std::optional<std::size_t> found;
    };
    // A downward search begins behind the selection, an upward one must end at or before its
    // start: from 10 in "one two one" the match at 8 would reach 11, so 0 is found. A whole-word
    // search down from a caret on a word passes over that word if there is text to move on to, so
    // "cat dog cat" gives 8. The digit and hyphen cases start with a blank to keep their first
    // word off the caret. Selections reaching outside the text find nothing.
    const Case cases[] = {
        {"first from the caret", u"one two one", {0, 0}, u"one", kDown, 0},
        {"next after the selection", u"one two one", {0, 3}, u"one", kDown, 8},
        {"none after the last", u"one two one", {8, 3}, u"one", kDown, std::nullopt},
        {"case ignored", u"one two one", {0, 0}, u"ONE", kDown, 0},
        {"case matched", u"one two one", {0, 0}, u"ONE", kDownMatchCase, std::nullopt},
        {"case matched finds its own", u"one ONE", {0, 0}, u"ONE", kDownMatchCase, 4},
        {"up from the end", u"one two one", {11, 0}, u"one", kUp, 8},
        {"up again", u"one two one", {8, 3}, u"one", kUp, 0},
        {"up past the first", u"one two one", {0, 3}, u"one", kUp, std::nullopt},
        {"up ends at the caret", u"one two one", {10, 0}, u"one", kUp, 0},
        {"whole word skips catalog", u"catalog cat", {0, 0}, u"cat", kDownWholeWord, 8},
        {"whole word skips the word under the caret", u"cat dog cat", {0, 0}, u"cat", kDownWholeWord, 8},
        {"digits are word characters", u" cat1 cat", {0, 0}, u"cat", kDownWholeWord, 6},
        {"a hyphen separates words", u" cat-dog", {0, 0}, u"cat", kDownWholeWord, 1},
        {"a word alone at the caret", u"cat", {0, 0}, u"cat", kDownWholeWord, 0},
        {"whole word up", u"one two one", {11, 0}, u"one", kUpWholeWord, 8},
        {"whole word up again", u"one two one", {8, 3}, u"one", kUpWholeWord, 0},
        {"whole word up skips a longer word", u"cat cats x", {10, 0}, u"cat", kUpWholeWord, 0},
        {"accented letters fold", u"un caf\u00E9 noir", {0, 0}, u"CAF\u00C9", kDown, 3},
        {"accented letters with case matched", u"un caf\u00E9 noir", {0, 0}, u"CAF\u00C9", kDownMatchCase,
         std::nullopt},
        {"Windows-1252 letters fold", u"\u0153uvre \u00FF", {0, 0}, u"\u0152UVRE \u0178", kDown, 0},
        {"an accented letter separates words", u"caf\u00E9", {0, 0}, u"caf", kDownWholeWord, std::nullopt},
        {"line breaks count one", u"a\nb\ncat", {0, 0}, u"cat", kDown, 4},
        {"matches may not overlap the selection", u"aaa", {0, 2}, u"aa", kDown, std::nullopt},
        {"empty search", u"one", {0, 0}, u"", kDown, std::nullopt},
        {"empty text", u"", {0, 0}, u"one", kDown, std::nullopt},
        {"search longer than the text", u"on", {0, 0}, u"one", kDown, std::nullopt},
        {"selection outside the text", u"one", {2, 5}, u"o", kDown, std::nullopt},
        {"caret outside the text", u"one", {9, 0}, u"o", kUp, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find::ScanBuffer(c.text, c.selection, c.search, c.options), c.found);
    }
}

// Whole-word cases in which a scan that skips word by word can hang, or give
// a match inside a word or past the caret.
TEST(FindScan, WholeWordScanEndsAndStaysOnWords)
{
    struct Case {
        const char* name;
        std::u16string text;
        Selection selection;
        FindOptions options;
        std::optional<std::size_t> found;
    };
    // The search is "cat" throughout. In " cat" with the caret at 3, the word at 1 would end at 4,
    // past the caret. In "xcat" the scan starts at the "c", so the character before the caret has
    // to be looked at to see that no word starts there.
    const Case cases[] = {
        {"up over a leading blank with no match", u" dog", {4, 0}, kUpWholeWord, std::nullopt},
        {"up over leading blanks with no match", u"  dog dog", {9, 0}, kUpWholeWord, std::nullopt},
        {"up, a word at the text start followed by letters", u"cats", {4, 0}, kUpWholeWord, std::nullopt},
        {"up, a match that would pass the caret", u" cat", {3, 0}, kUpWholeWord, std::nullopt},
        {"down, the end of a longer word", u"xcat", {1, 0}, kDownWholeWord, std::nullopt},
        {"down, the end of a longer word after a blank", u"a xcat", {2, 0}, kDownWholeWord, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find::ScanBuffer(c.text, c.selection, u"cat", c.options), c.found);
    }
}

TEST(FindScan, SkipToWordStartMovesOntoWordStarts)
{
    const std::u16string text = u"ab  cd";
    using find::ScanPosition;
    // The pair is a position and the number of steps still possible in the scan's direction. Going
    // down the sum stays the same: {0, 6} passes "ab" and two blanks and becomes {4, 2}.
    EXPECT_EQ(find::SkipToWordStart(text, {0, 6}, Direction::Down), (ScanPosition{4, 2}));
    EXPECT_EQ(find::SkipToWordStart(text, {2, 4}, Direction::Down), (ScanPosition{4, 2}));
    // With one step left the skip stops inside the word at {1, 0}; it must not run past its limit
    // to reach a word start.
    EXPECT_EQ(find::SkipToWordStart(text, {0, 1}, Direction::Down), (ScanPosition{1, 0}));
    // Going up, the steps left equal the position. From the "d" at 5 it moves to the start of its
    // own word, and from a blank at 3 back to the word before, at 0.
    EXPECT_EQ(find::SkipToWordStart(text, {5, 5}, Direction::Up), (ScanPosition{4, 4}));
    EXPECT_EQ(find::SkipToWordStart(text, {3, 3}, Direction::Up), (ScanPosition{0, 0}));
    EXPECT_EQ(find::SkipToWordStart(text, {0, 0}, Direction::Up), (ScanPosition{0, 0}));
    // A blank at the text start has no word before it, so the skip goes forward to 1. An upward
    // scan can thus land beyond where it began, and has to check a match there against the caret.
    EXPECT_EQ(find::SkipToWordStart(u" a", {0, 0}, Direction::Up), (ScanPosition{1, 1}));
}

TEST(FindScan, FoldIsTheCallersChoice)
{
    // The system's upper-casing knows more letters than the built-in fold.
    const find::CaseMap greek([](char16_t unit) {
        // Small Greek letters lie 0x20 above their capitals. The final sigma, 0x3C2, is left out
        // because 0x3A2 is not an assigned character. Other units go to latinUpper, since the
        // caller's map replaces the built-in fold and would otherwise lose the Latin letters that
        // the "ABC" search needs.
        return unit >= 0x3B1 && unit <= 0x3C9 && unit != 0x3C2 ? char16_t(unit - 0x20) : find::latinUpper(unit);
    });
    const std::u16string text = u"\u03B1\u03B2\u03B3 abc";
    EXPECT_EQ(find::ScanBuffer(text, {0, 0}, u"\u0391\u0392\u0393", kDown, greek), 0u);
    EXPECT_EQ(find::ScanBuffer(text, {0, 0}, u"\u0391\u0392\u0393", kDown), std::nullopt);
    EXPECT_EQ(find::findInText(text, {0, 0}, u"ABC", kDown, greek), (Selection{4, 3}));
}

TEST(FindScan, ReplaceTakesTheSelectionWhateverItsCase)
{
    EXPECT_TRUE(find::selectionMatchesSearch(u"ONE", u"one"));
    EXPECT_TRUE(find::selectionMatchesSearch(u"caf\u00C9", u"CAF\u00E9"));
    EXPECT_FALSE(find::selectionMatchesSearch(u"on", u"one"));
    EXPECT_FALSE(find::selectionMatchesSearch(u"one ", u"one"));
    // An empty selection must not count as a match for an empty search, or Replace would insert
    // text at the caret.
    EXPECT_FALSE(find::selectionMatchesSearch(u"", u""));

    // Replace with ONE selected and match case on: the selection goes, the
    // next occurrence is selected.
    std::u16string text = u"ONE two one";
    Selection selection{0, 3};
    if (find::selectionMatchesSearch(u"ONE", u"one")) {
        text.replace(selection.start, selection.length, u"1");
        // The caret goes behind the inserted "1". The text is two units shorter, so the "one" from
        // offset 8 is now found at 6.
        selection = {1, 0};
    }
    EXPECT_EQ(text, u"1 two one");
    EXPECT_EQ(find::findInText(text, selection, u"one", kDownMatchCase), (Selection{6, 3}));
}

TEST(FindScan, ReplaceAllGivesWhatTheCommandsLoopGives)
{
    struct Case {
        const char* name;
        std::u16string text;
        Selection selection;
        std::u16string search;
        std::u16string replacement;
        WordMatch wordMatch;
        std::u16string result;
        std::size_t count;
    };
    // With the second "one" selected the first stays, as the search does not wrap round. In
    // "banana", removing "an" leaves "bana" with the caret at 1, where the next "an" begins. In
    // "catcat", the second "cat" becomes a word only once "c-" stands before it, so word limits
    // must be judged by the text already written and not by the original.
    const Case cases[] = {
        {"each search starts after the insert", u"a a", {0, 0}, u"a", u"aa", WordMatch::AnyText, u"aa aa", 2},
        {"the selected occurrence first", u"one two one", {8, 3}, u"one", u"1", WordMatch::AnyText, u"one two 1", 1},
        {"a selection in another case", u"ONE one", {0, 3}, u"one", u"1", WordMatch::AnyText, u"1 1", 2},
        {"all cases", u"Cat cat CAT", {0, 0}, u"cat", u"dog", WordMatch::AnyText, u"dog dog dog", 3},
        {"nothing to replace", u"one", {0, 0}, u"two", u"2", WordMatch::AnyText, u"one", 0},
        {"empty replacement", u"banana", {0, 0}, u"an", u"", WordMatch::AnyText, u"ba", 2},
        {"whole word skips the word at the caret", u"cat catalog cat", {0, 0}, u"cat", u"dog",
         WordMatch::WholeWord, u"cat catalog dog", 1},
        {"whole word with the first selected", u"cat catalog cat", {0, 3}, u"cat", u"dog", WordMatch::WholeWord,
         u"dog catalog dog", 2},
        {"whole word after an insert that ends a word", u"catcat", {0, 3}, u"cat", u"c-", WordMatch::WholeWord,
         u"c-c-", 2},
        {"empty search", u"one", {0, 0}, u"", u"x", WordMatch::AnyText, u"one", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const find::ReplaceAllRequest request{c.search, c.replacement, CaseMatch::IgnoreCase, c.wordMatch};
        const find::ReplaceAllResult result = find::replaceAll(c.text, c.selection, request, unlimited());
        EXPECT_EQ(result.text, c.result);
        EXPECT_EQ(result.count, c.count);
        EXPECT_EQ(result.end, ReplaceAllEnd::NoMoreMatches);
        const find::ReplaceAllResult loop = replaceAllStepByStep(c.text, c.selection, request);
        EXPECT_EQ(result.text, loop.text);
        EXPECT_EQ(result.selection, loop.selection);
    }
    const auto aa = find::replaceAll(u"a a", {0, 0}, {u"a", u"aa"}, unlimited());
    // The caret ends behind the last insert, at the end of "aa aa".
    EXPECT_EQ(aa.selection, (Selection{5, 0}));
    const auto none = find::replaceAll(u"one", {1, 1}, {u"two", u"2"}, unlimited());
    // Without a replacement the selection comes back as it was given, its length included.
    EXPECT_EQ(none.selection, (Selection{1, 1}));
}

TEST(FindScan, ReplaceAllAgreesWithTheLoopOnManyTexts)
{
    // The fixed seed gives the same texts on each run, and plain remainders avoid the library
    // distributions, whose results may differ between implementations. The round number in a
    // failure is therefore enough to find its case again.
    std::mt19937 random(20270305);
    // A small alphabet makes matches frequent, with letters in both cases, separators and a line
    // break; "é" meets the search for "É".
    const std::u16string alphabet = u"aAb -\n\u00E9";
    const std::u16string searches[] = {u"a", u"ab", u"A a", u"-", u"\u00C9a"};
    const std::u16string replacements[] = {u"", u"a", u"b-", u"aa", u"x\n"};
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const std::size_t length = random() % 16;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(alphabet[random() % alphabet.size()]);
        const std::size_t start = random() % (text.size() + 1);
        // The added 1 lets the selection be empty or reach the very end of the text.
        const Selection selection{start, random() % (text.size() - start + 1)};
        const find::ReplaceAllRequest request{searches[random() % std::size(searches)],
                                              replacements[random() % std::size(replacements)],
                                              random() % 2 ? CaseMatch::MatchCase : CaseMatch::IgnoreCase,
                                              random() % 2 ? WordMatch::WholeWord : WordMatch::AnyText};
        const find::ReplaceAllResult result = find::replaceAll(text, selection, request, unlimited());
        const find::ReplaceAllResult loop = replaceAllStepByStep(text, selection, request);
        ASSERT_EQ(result.text, loop.text) << "round " << round;
        ASSERT_EQ(result.selection, loop.selection) << "round " << round;
        ASSERT_EQ(result.count, loop.count) << "round " << round;
    }
}

TEST(FindScan, ReplaceAllStopsAtTheCapacity)
{
    // Each replacement grows the text by 2 bytes: 5 left, then 3, then 1, which is too little for
    // the third. The occurrence that did not fit is left selected, at 8 behind "bbb bbb ".
    const auto grown = find::replaceAll(u"a a a a", {0, 0}, {u"a", u"bbb"}, utf8Budget(5));
    EXPECT_EQ(grown.text, u"bbb bbb a a");
    EXPECT_EQ(grown.count, 2u);
    EXPECT_EQ(grown.end, ReplaceAllEnd::CapacityReached);
    EXPECT_EQ(grown.selection, (Selection{8, 1}));

    // Shrinking replacements make room for later growing ones.
    const auto mixed = find::replaceAll(u"\u00E9 e \u00E9", {0, 0}, {u"\u00E9", u"e"}, utf8Budget(0));
    EXPECT_EQ(mixed.text, u"e e e");
    EXPECT_EQ(mixed.end, ReplaceAllEnd::NoMoreMatches);

    // The selected occurrence that does not fit leaves everything as it was.
    const auto first = find::replaceAll(u"a a", {0, 1}, {u"a", u"aa"}, utf8Budget(0));
    EXPECT_EQ(first.text, u"a a");
    EXPECT_EQ(first.count, 0u);
    EXPECT_EQ(first.selection, (Selection{0, 1}));
    EXPECT_EQ(first.end, ReplaceAllEnd::CapacityReached);

    // A line break grows by two bytes in a CR LF file.
    const find::CapacityBudget crlf{[](std::u16string_view piece) {
                                        return textfile::encodedPieceSize(
                                            piece, {textfile::Encoding::Windows1252, textfile::LineBreak::CrLf});
                                    },
                                    3};
    // The "x" gives back 1 byte of the 2 that a CR LF takes, so 3 bytes pay for three replacements
    // and the fourth "x" stays.
    EXPECT_EQ(find::replaceAll(u"x x x", {0, 0}, {u"x", u"\n"}, crlf).count, 3u);
    EXPECT_EQ(find::replaceAll(u"x x x x", {0, 0}, {u"x", u"\n"}, crlf).count, 3u);
}

TEST(FindScan, ReplaceAllOnAFullDocument)
{
    std::u16string text;
    // Fills up to the capacity of 32758: 8189 times "cat " makes 32756 bytes, and the "ca" below
    // adds the last two without being a match.
    while (text.size() + 4 <= textfile::kCapacity)
        text += u"cat ";
    text += u"ca";
    ASSERT_EQ(textfile::encodedSize(text, {}), textfile::kCapacity);

    // Replacing by a word of the same size must work in a full document, so the budget has to
    // count the difference and not the inserted bytes.
    const auto same = find::replaceAll(text, {0, 0}, {u"cat", u"dog"}, utf8Budget(0));
    EXPECT_EQ(same.count, 8189u);
    EXPECT_EQ(same.end, ReplaceAllEnd::NoMoreMatches);
    EXPECT_EQ(same.text.find(u"cat"), std::u16string::npos);

    const auto longer = find::replaceAll(text, {0, 0}, {u"cat", u"cats"}, utf8Budget(10));
    EXPECT_EQ(longer.count, 10u);
    EXPECT_EQ(longer.end, ReplaceAllEnd::CapacityReached);
    // Ten times "cats " takes 50 units, so the eleventh "cat", the first without room, starts at
    // 50.
    EXPECT_EQ(longer.selection, (Selection{50, 3}));
    EXPECT_EQ(textfile::encodedSize(longer.text, {}), textfile::kCapacity + 10);
}
