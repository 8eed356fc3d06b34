#include "core/FilterList.h"

#include <gtest/gtest.h>

using filterstring::Filter;
using filterstring::FilterList;
using Refusal = FilterList::Refusal;
using Default = FilterList::Default;

namespace {

const std::string kFive = "A (*.a)|*.A|B (*.b)|*.B|C (*.c)|*.C|D (*.d)|*.D|All Files (*.*)|*.*";

std::string descriptions(const FilterList& list)
{
    std::string text;
    for (const Filter& filter : list.filters())
        text += filter.description.substr(0, 1);
    return text;
}

} // namespace

TEST(FilterList, DeletingMovesTheDefaultOnlyWhenTheDefaultGoes)
{
    struct Case {
        int defaultIndex;
        std::size_t deleted;
        int expectedIndex;
        const char* left;
    };
    const Case cases[] = {
        {3, 2, 1, "ABDA"}, // the default itself: the first pair takes over
        {3, 0, 3, "BCDA"}, // an earlier pair: the number stays and names the pair that moved up
        {3, 3, 3, "ABCA"},
        {1, 0, 1, "BCDA"},
        {7, 1, 7, "ACDA"}, // an index that names no pair is left alone
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.defaultIndex * 10 + static_cast<int>(test.deleted));
        FilterList list(kFive, test.defaultIndex);
        EXPECT_EQ(list.remove(test.deleted), Refusal::None);
        EXPECT_EQ(list.defaultIndex(), test.expectedIndex);
        EXPECT_EQ(descriptions(list), test.left);
    }
}

TEST(FilterList, TheAllFilesPairCannotBeDeletedOrEnteredButCanBeRenamed)
{
    FilterList list(kFive, 5);
    EXPECT_EQ(list.remove(4), Refusal::Protected);
    EXPECT_EQ(list.size(), 5u);

    const Filter entered[] = {
        {"All Files (*.*)", "*.*"}, {"All Files (*.*)", "*.X"}, {"X", "*.*"}, {"", "*.X"}, {"X", ""},
    };
    for (const Filter& filter : entered) {
        SCOPED_TRACE(filter.description + "/" + filter.pattern);
        EXPECT_EQ(list.add(filter, Default::Make), Refusal::NotNew);
        EXPECT_EQ(list.change(0, filter, Default::Make), Refusal::NotNew);
    }
    EXPECT_EQ(list.text(), kFive);
    EXPECT_EQ(list.defaultIndex(), 5);

    // The comparison heeds case, and a renamed pair is an ordinary one.
    EXPECT_EQ(list.change(4, {"all files", "*"}, Default::Keep), Refusal::None);
    EXPECT_EQ(list.remove(4), Refusal::None);
    EXPECT_EQ(list.defaultIndex(), 1);
    EXPECT_EQ(list.text(), "A (*.a)|*.A|B (*.b)|*.B|C (*.c)|*.C|D (*.d)|*.D");
}

TEST(FilterList, AnEditThatWouldPassTheStoredLengthIsRefusedWhole)
{
    FilterList list(kFive, 2);
    // What a new pair may hold, besides the "|" before it and the one inside it.
    const std::size_t room = filterstring::kMaxLength - list.length() - 2;
    // A pair that fills the text to the last character is taken.
    const Filter fits{std::string(room - 4, 'd'), "*.PQ"};
    EXPECT_EQ(list.lengthWith(list.size(), fits), filterstring::kMaxLength);
    EXPECT_EQ(list.add(fits, Default::Make), Refusal::None);
    EXPECT_EQ(list.length(), filterstring::kMaxLength);
    EXPECT_EQ(list.defaultIndex(), 6);

    // One character more is refused, adding or changing, and nothing moves.
    const std::string before = list.text();
    EXPECT_EQ(list.add({"E", "*.E"}, Default::Make), Refusal::TooLong);
    EXPECT_EQ(list.change(0, {"A (*.a)", "*.AA"}, Default::Make), Refusal::TooLong);
    EXPECT_EQ(list.text(), before);
    EXPECT_EQ(list.defaultIndex(), 6);
    // A change that keeps the length, or shortens it, is taken.
    EXPECT_EQ(list.change(0, {"a (*.a)", "*.a"}, Default::Keep), Refusal::None);
    EXPECT_EQ(list.change(1, {"B", "*.B"}, Default::Make), Refusal::None);
    EXPECT_EQ(list.defaultIndex(), 2);
    // What is stored is the whole list: every pair keeps its pattern.
    EXPECT_EQ(filterstring::join(list.filters()), list.text());
    EXPECT_EQ(filterstring::split(list.text()).back().pattern, "*.PQ");
}

TEST(FilterList, TheLengthCountsCharactersNotBytes)
{
    FilterList list("Übersicht (*.ü)|*.Ü", 1);
    EXPECT_EQ(list.length(), 19u);
    const std::size_t room = filterstring::kMaxLength - list.length() - 2;
    EXPECT_EQ(list.add({std::string("é") + std::string(room - 4, 'e'), "*.é"}, Default::Keep), Refusal::None);
    EXPECT_EQ(list.length(), filterstring::kMaxLength);
    EXPECT_EQ(list.add({"x", "*.x"}, Default::Keep), Refusal::TooLong);
}
