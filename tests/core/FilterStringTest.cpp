/*
 * Checks the conversion between one text, with "|" between its fields, and a list of description
 * and pattern pairs, in both directions.
 */
#include "core/FilterString.h"

#include <gtest/gtest.h>

using filterstring::Filter;

TEST(FilterString, SplitsTheDefaultIntoFourPairs)
{
    const auto filters = filterstring::split(filterstring::kDefault);
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters[0].description, "Text Files (*.txt)");
    EXPECT_EQ(filters[0].pattern, "*.TXT");
    EXPECT_EQ(filters[3].description, "All Files (*.*)");
    EXPECT_EQ(filters[3].pattern, "*.*");
    EXPECT_EQ(filterstring::join(filters), filterstring::kDefault);
}

TEST(FilterString, OddTextsSplitIntoPairs)
{
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    // Fields are taken in turn as description and pattern, and a last description without a
    // partner gets an empty pattern. An empty field after the last "|" starts no new pair, so "||"
    // gives one empty pair and not two.
    const Case cases[] = {
        {"", {}},
        {"Only a description", {{"Only a description", ""}}},
        {"Text|", {{"Text", ""}}},
        {"A|*.a|B", {{"A", "*.a"}, {"B", ""}}},
        {"A|*.a;*.b|B|*.b", {{"A", "*.a;*.b"}, {"B", "*.b"}}},
        {"||", {{"", ""}}},
    };
    for (const Case& c : cases) {
        const auto filters = filterstring::split(c.text);
        ASSERT_EQ(filters.size(), c.pairs.size()) << c.text;
        for (std::size_t i = 0; i < filters.size(); ++i) {
            EXPECT_EQ(filters[i].description, c.pairs[i].first) << c.text;
            EXPECT_EQ(filters[i].pattern, c.pairs[i].second) << c.text;
        }
    }
}

TEST(FilterString, JoinCutsAt255Characters)
{
    std::vector<Filter> filters;
    for (int i = 0; i < 20; ++i)
        filters.push_back({"Description number " + std::to_string(i), "*.x" + std::to_string(i)});
    // Each of the first ten pairs takes 25 characters and a "|" after it, so nine of them fill
    // 234. The remaining 21 hold "Description number 9|", and the cut falls inside the tenth pair,
    // before its pattern.
    const std::string text = filterstring::join(filters);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 30), "Description number 0|*.x0|Desc");
    EXPECT_TRUE(filterstring::join({}).empty());
}
