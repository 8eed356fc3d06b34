/*
 * Renders date and time patterns for fixed moments and compares the whole result. The format
 * helper passes the same system texts whatever the moment, so an element that takes its text from
 * the system shows the Monday strings even for another date, which tells system text from computed
 * text. The expected dates and times run parallel to DateFormats and TimeFormats by index, and the
 * stamp test picks from those two tables by number.
 */
#include "core/DateTimeFormat.h"

#include <gtest/gtest.h>

using datetime::Moment;
using datetime::SystemTexts;

namespace {

// Monday 21 December 2026, 14:05:09.
constexpr Moment kMonday{2026, 12, 21, 14, 5, 9};

// The system's formats as a British locale would give them for that moment.
const SystemTexts kMondayTexts{"21/12/2026", "21 December 2026", "14:05", "14:05:09"};

std::string format(std::string_view pattern, const Moment& moment = kMonday)
{
    return datetime::formatDateTime(pattern, moment, kMondayTexts);
}

} // namespace

TEST(DateTimeFormat, EveryTableEntryForOneMoment)
{
    const char* const dates[] = {
        "21/12/2026 14:05:09",
        "21/12/2026",
        "21 December 2026",
        "Dec 21, 2026",
        "December 21, 2026",
        "21 Dec 2026",
        "Mon Dec 21, 2026",
        "Monday Dec 21, 2026",
    };
    const char* const times[] = {"14:05", "14:05:09", "14:05", "2:05 pm"};
    // The sizes must agree before the loops run, because they index DateFormats and TimeFormats by
    // position. A format added without an expected text stops the test here instead of going
    // unchecked.
    ASSERT_EQ(std::size(dates), datetime::DateFormats.size());
    ASSERT_EQ(std::size(times), datetime::TimeFormats.size());
    for (std::size_t i = 0; i < std::size(dates); ++i)
        EXPECT_EQ(format(datetime::DateFormats[i]), dates[i]) << "date format " << i;
    for (std::size_t i = 0; i < std::size(times); ++i)
        EXPECT_EQ(format(datetime::TimeFormats[i]), times[i]) << "time format " << i;
}

TEST(DateTimeFormat, StampJoinsDateAndTime)
{
    struct Case {
        int dateChoice;
        int timeChoice;
        Moment moment;
        const char* stamp;
    };
    // The choices index DateFormats and TimeFormats, with -1 for none: {4, 3} joins "March 5,
    // 2027" and "9:07 am" with " at ". When one half is missing the other stands alone, and with
    // neither the stamp is empty. The last valid choices are 7 and 3, so 8 and 4 lie just past the
    // ends.
    const Case cases[] = {
        {4, 3, {2027, 3, 5, 9, 7, 0}, "March 5, 2027 at 9:07 am"},
        {-1, -1, kMonday, ""},
        {-1, 2, {2026, 12, 21, 23, 59, 0}, "23:59"},
        {0, -1, kMonday, "21/12/2026 14:05:09"},
        {6, 1, kMonday, "Mon Dec 21, 2026 at 14:05:09"},
        {3, -1, kMonday, "Dec 21, 2026"},
        // A choice from a damaged settings file counts as none, not as an
        // empty half around " at ".
        {8, 3, kMonday, "2:05 pm"},
        {4, 4, kMonday, "December 21, 2026"},
        {-7, 99, kMonday, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(datetime::dateTimeStamp(c.dateChoice, c.timeChoice, c.moment, kMondayTexts), c.stamp)
            << c.dateChoice << ", " << c.timeChoice;
    }
}

TEST(DateTimeFormat, PropertiesSheetDate)
{
    EXPECT_EQ(format(datetime::kPropertiesDateFormat), "Monday, December 21, 2026 at 2:05:09 pm");
}

TEST(DateTimeFormat, ShortDateAloneExactlyAtMidnight)
{
    EXPECT_EQ(format("c", {2026, 12, 21, 0, 0, 0}), "21/12/2026");
    // The seventh field is milliseconds, and a single one past midnight is enough to bring the
    // time in. The 14:05:09 comes from kMondayTexts, not from the moment.
    EXPECT_EQ(format("c", {2026, 12, 21, 0, 0, 0, 1}), "21/12/2026 14:05:09");
    EXPECT_EQ(format("c", {2026, 12, 21, 0, 0, 1}), "21/12/2026 14:05:09");
    EXPECT_EQ(format("c", {2026, 12, 21, 12, 0, 0}), "21/12/2026 14:05:09");
}

TEST(DateTimeFormat, PatternLanguage)
{
    struct Case {
        const char* pattern;
        Moment moment;
        const char* result;
    };
    const Moment morning{2027, 3, 5, 9, 7, 3, 45};
    // Some letters depend on what stands before them. "mm" after an hour means minutes, so "hh mm"
    // gives "09 07", while in "mm hh" it is the month, "03 09". An am/pm mark turns an hour before
    // it to the 12-hour clock, so 0:30 reads "12:30 am", but in "am/pm h" the hour stays 15.
    const Case cases[] = {
        {"d/m/yy", morning, "5/3/27"},
        {"dd/mm/yyyy", morning, "05/03/2027"},
        {"yyy y", morning, "2027 27"},
        {"hh:nn:ss", morning, "09:07:03"},
        {"h:n:s", morning, "9:7:3"},
        {"h:mm", morning, "9:07"},
        {"hh mm", morning, "09 07"},
        {"mm hh", morning, "03 09"},
        {"z zzz", morning, "45 045"},
        {"h:nn AM/PM", morning, "9:07 AM"},
        {"h:nn Am/pM", {2027, 3, 5, 21, 7}, "9:07 pM"},
        {"h a/p", morning, "9 a"},
        {"h A/P", {2027, 3, 5, 13, 0}, "1 P"},
        {"h ampm", {2027, 3, 5, 13, 0}, "1 pm"},
        {"h:nn am/pm", {2027, 3, 5, 0, 30}, "12:30 am"},
        {"h:nn am/pm", {2027, 3, 5, 12, 0}, "12:00 pm"},
        {"am/pm h", {2027, 3, 5, 15, 0}, "pm 15"},
        {"DDDD MMMM D, YYYY", morning, "Friday March 5, 2027"},
        {"ddd dddd", {2026, 12, 20}, "Sun Sunday"},
        {"ddd dddd", {2024, 2, 29}, "Thu Thursday"},
        {"ddd dddd", {2000, 1, 1}, "Sat Saturday"},
        {"mmm mmmm", {2026, 9, 1}, "Sep September"},
        {"mmm mmmm", {2026, 5, 1}, "May May"},
        {"'Today is' dddd", morning, "Today is Friday"},
        {"\"d\" d 'mmm'", morning, "d 5 mmm"},
        {"d \"unclosed", morning, "5 unclosed"},
        {"ddddd | dddddd | t | tt", morning, "21/12/2026 | 21 December 2026 | 14:05 | 14:05:09"},
        {"d. \xC3\xA0 x", morning, "5. \xC3\xA0 x"},
        {"", morning, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.pattern, c.moment), c.result) << c.pattern;
}

TEST(DateTimeFormat, MomentFromTheClock)
{
    using namespace std::chrono;
    // A local_time carries no time zone, so the result does not depend on where the test runs.
    const local_time<milliseconds> time = local_days{2027y / March / 5} + 9h + 7min + 3s + 45ms;
    const Moment moment = datetime::momentOf(time);
    EXPECT_EQ(format("yyyy-mm-dd hh:nn:ss.zzz dddd", moment), "2027-03-05 09:07:03.045 Friday");
}
