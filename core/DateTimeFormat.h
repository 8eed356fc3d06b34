#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

// The date-and-time pattern language of the stamp and the properties sheet,
// and the stamp's two format tables. Day and month names are English whatever
// the system's language. The system's short and long date and time formats
// belong to the user's locale, which this library does not know: the window
// layer formats the moment with them and hands the four texts in.
namespace datetime {

// A moment on the local clock.
struct Moment {
    int year = 2000;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

Moment momentOf(std::chrono::local_time<std::chrono::milliseconds> time);

// The moment formatted in the system's four formats.
struct SystemTexts {
    std::string shortDate;
    std::string longDate;
    std::string shortTime;
    std::string longTime;
};

// Indexed by DateChoice (0 to 7) and TimeChoice (0 to 3); the preferences
// page lists them in this order.
inline constexpr std::array<std::string_view, 8> DateFormats = {
    "c",
    "ddddd",
    "dddddd",
    "mmm d, yyyy",
    "mmmm d, yyyy",
    "d mmm yyyy",
    "ddd mmm d, yyyy",
    "dddd mmm d, yyyy",
};

inline constexpr std::array<std::string_view, 4> TimeFormats = {
    "t",
    "tt",
    "h:nn",
    "h:nn am/pm",
};

// The three dates of the properties sheet.
inline constexpr std::string_view kPropertiesDateFormat = "dddd, mmmm d, yyyy \"at\" h:nn:ss am/pm";

inline constexpr int kNoChoice = -1;

// Formats a moment with a pattern (UTF-8 in, UTF-8 out). Specifiers, in any
// letter case:
//   c       short date, a blank and the long time; the time is left out
//           exactly at midnight
//   d dd    day of the month, without and with a leading zero
//   ddd     Sun to Sat             dddd    Sunday to Saturday
//   ddddd   the short date         dddddd  the long date
//   m mm    month number, or the minutes right after an h or hh
//   mmm     Jan to Dec             mmmm    January to December
//   yy      two-digit year         yyyy    four-digit year
//   h hh    hour; a 12-hour clock when am/pm or a/p follows in the pattern
//   n nn    minutes                s ss    seconds
//   z zzz   milliseconds
//   t tt    the short and the long time
//   am/pm   "am" before noon, "pm" from noon on, each in the letter case
//           written; ampm likewise, a/p with one letter
//   "..."   and '...' copied without the quotes
// Every other character is copied unchanged.
std::string formatDateTime(std::string_view pattern, const Moment& moment, const SystemTexts& system);

// The text the Date & Time command types: the date text, the time text, or
// both joined by " at "; empty when both choices are kNoChoice. A choice
// outside its table counts as kNoChoice. The date and the time are one
// moment, so a stamp made at midnight never joins two days.
std::string dateTimeStamp(int dateChoice, int timeChoice, const Moment& moment, const SystemTexts& system);

} // namespace datetime
