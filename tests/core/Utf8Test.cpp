/*
 * Checks the UTF-8 validator, the converters to and from UTF-16, the single-character decoder and
 * the character cutter against fixed byte strings. One table of boundary sequences drives the
 * first two tests: each sequence is judged alone, then again between runs of ASCII, where the
 * verdict has to stay the same. The other tests spell out their bytes and the results they expect.
 * The tests share only that constant table, so their order does not matter.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    // Built from a plain literal, so its length ends at the first zero byte; a case with an
    // embedded NUL would need an explicit length.
    std::string_view bytes;
    bool valid;
    // Differs from valid only in the two surrogate rows: accepting surrogates must not let any
    // other malformed row through.
    bool validWithSurrogates;
};

// Edge sequences around every boundary a strict decoder must hold.
const Case kCases[] = {
    {"empty", "", true, true},
    {"ascii", "plain text\n", true, true},
    {"two-byte smallest", "\xC2\x80", true, true},
    {"three-byte largest", "\xEF\xBF\xBF", true, true},
    {"four-byte smallest", "\xF0\x90\x80\x80", true, true},
    {"largest character", "\xF4\x8F\xBF\xBF", true, true},
    {"overlong two-byte slash", "\xC0\xAF", false, false},
    {"overlong two-byte C1", "\xC1\xBF", false, false},
    {"overlong three-byte", "\xE0\x9F\xBF", false, false},
    {"overlong four-byte", "\xF0\x8F\xBF\xBF", false, false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, false},
    {"lead F5", "\xF5\x80\x80\x80", false, false},
    {"lead F8", "\xF8\x88\x80\x80\x80", false, false},
    {"high surrogate", "\xED\xA0\x80", false, true},
    {"low surrogate", "\xED\xBF\xBF", false, true},
    {"lone continuation", "a\x80z", false, false},
    {"two-byte truncated", "a\xC3", false, false},
    {"three-byte truncated", "\xE2\x82", false, false},
    {"four-byte truncated", "\xF0\x9F\x98", false, false},
    {"continuation replaced by ascii", "\xE2\x82z", false, false},
};

TEST(Utf8, StrictDecodingRejectsEveryMalformedSequence)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(utf8::isValid(c.bytes), c.valid) << c.name;
        EXPECT_EQ(utf8::isValid(c.bytes, utf8::Surrogates::Accept), c.validWithSurrogates) << c.name;
        EXPECT_EQ(utf8::toUtf16(c.bytes).has_value(), c.valid) << c.name;
    }
}

TEST(Utf8, SequencesAmongAsciiRunsDecodeAtEveryOffset)
{
    // ASCII is taken eight bytes at a time: a sequence at any place within,
    // or across the end of, such a block is still found and judged.
    for (const Case& c : kCases) {
        if (c.bytes.empty())
            continue;
        // Covers each offset in two eight-byte blocks and the start of a third. With 7 before it,
        // a two-byte sequence has its lead as the last byte of one block and its continuation as
        // the first of the next.
        for (std::size_t before = 0; before <= 17; ++before) {
            const std::string ascii(before, 'q');
            // The tail means a truncated sequence is followed by 't' here, not by the end of the
            // input as in the test above, so the other way of finding it incomplete is tried.
            const std::string bytes = ascii + std::string(c.bytes) + "tail of text";
            const std::string context = std::string(c.name) + " after " + std::to_string(before);
            EXPECT_EQ(utf8::isValid(bytes), c.valid) << context;
            const std::optional<std::u16string> text = utf8::toUtf16(bytes);
            ASSERT_EQ(text.has_value(), c.valid) << context;
            if (!text)
                continue;
            std::u16string expected(ascii.begin(), ascii.end());
            expected += *utf8::toUtf16(c.bytes);
            expected += u"tail of text";
            EXPECT_EQ(*text, expected) << context;
        }
    }
}

TEST(Utf8, DecodesCharactersAndLeavesTheIndexOnAFault)
{
    // One, two, three and four bytes make ten; the last two begin a three-byte character that is
    // cut short.
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82";
    std::size_t i = 0;
    for (const char32_t expected : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'})
        EXPECT_EQ(utf8::decode(text, i), expected);
    EXPECT_EQ(i, 10u);
    EXPECT_EQ(utf8::decode(text, i), std::nullopt);
    // A failed decode must leave the index at the first byte of the bad sequence, or a caller
    // could not tell where the fault lies.
    EXPECT_EQ(i, 10u);
}

TEST(Utf8, Utf16RoundTripKeepsPairsAndLoneSurrogates)
{
    const std::u16string text = u"a\u00E9\u20AC\U0001F600";
    const std::string bytes = utf8::fromUtf16(text);
    // The last character is a surrogate pair in UTF-16 and must come out as one four-byte
    // sequence, not as two of three bytes.
    EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8::toUtf16(bytes), text);

    // A lone surrogate is written as three bytes that only the accepting
    // decoder reads back.
    const std::u16string lone = {u'x', char16_t(0xD800), u'y', char16_t(0xDFFF)};
    const std::string loneBytes = utf8::fromUtf16(lone);
    EXPECT_EQ(loneBytes, "x\xED\xA0\x80y\xED\xBF\xBF");
    EXPECT_EQ(utf8::toUtf16(loneBytes), std::nullopt);
    EXPECT_EQ(utf8::toUtf16(loneBytes, utf8::Surrogates::Accept), lone);
}

TEST(Utf8, CutsByCharactersNeverInsideOne)
{
    // Characters of two, one and three bytes: a cut after one byte would split the first, and
    // asking for nine gives all three.
    const std::string_view text = "\xC3\xA9t\xE2\x82\xAC";
    EXPECT_EQ(utf8::characterCount(text), 3u);
    EXPECT_EQ(utf8::firstCharacters(text, 0), "");
    EXPECT_EQ(utf8::firstCharacters(text, 1), "\xC3\xA9");
    EXPECT_EQ(utf8::firstCharacters(text, 2), "\xC3\xA9t");
    EXPECT_EQ(utf8::firstCharacters(text, 9), text);
}

} // namespace
