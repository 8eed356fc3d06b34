/*
 * Checks that trimming takes spaces and tabs off both ends and leaves a carriage return or line
 * feed, unless the caller names the characters.
 */
#include "core/Strings.h"

#include <gtest/gtest.h>

TEST(Strings, TrimmedDropsOnlyTheBlanksAtEitherEnd)
{
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"", ""}, {" \t ", ""}, {"x", "x"}, {"\t a b \t", "a b"}, {" word\r", "word\r"}, {"\n x \n", "\n x \n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strings::trimmed(c.text), c.trimmed) << c.text;
    EXPECT_EQ(strings::trimmed(" word\r\t", " \t\r"), "word");
}
