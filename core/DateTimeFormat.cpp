/*
 * Expands a date-and-time pattern into text, and builds the stamp from two such patterns. A
 * Formatter walks the pattern once from left to right: each step consumes a quoted piece, a
 * specifier or one plain character, and appends the result to the output. Two specifiers depend on
 * their surroundings: an hour looks ahead for a half-of-day mark to choose the 12-hour clock, and
 * an m looks back at the last specifier to choose between month and minutes. Names and numbers
 * come from the moment, the system's own formats from the ready-made texts.
 */
#include "core/DateTimeFormat.h"

#include <cctype>

namespace datetime {
namespace {

constexpr std::array<std::string_view, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kLongMonths = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Only text is lowered, so the prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i])
            return false;
    }
    return true;
}

// The day of the week, 0 for Sunday; -1 for a date that does not exist.
int weekday(const Moment& moment)
{
    using namespace std::chrono;
    const year_month_day date{year{moment.year}, month{static_cast<unsigned>(moment.month)},
                              day{static_cast<unsigned>(moment.day)}};
    // Catches dates such as 30 February, for which the conversion to sys_days would give no
    // meaningful weekday.
    if (!date.ok())
        return -1;
    return static_cast<int>(std::chrono::weekday{sys_days{date}}.c_encoding());
}

// Empty for a date that does not exist, so the pattern's other parts still print.
std::string_view dayName(const Moment& moment, const std::array<std::string_view, 7>& names)
{
    const int index = weekday(moment);
    return index < 0 ? std::string_view() : names[static_cast<std::size_t>(index)];
}

std::string_view monthName(const Moment& moment, const std::array<std::string_view, 12>& names)
{
    if (moment.month < 1 || moment.month > 12)
        return {};
    return names[static_cast<std::size_t>(moment.month - 1)];
}

// Pads with zeros on the left but never shortens: 7 with two digits gives "07", and 123 with two
// digits stays "123".
void appendNumber(std::string& out, int value, std::size_t digits)
{
    std::string text = std::to_string(value);
    if (text.size() < digits)
        text.insert(0, digits - text.size(), '0');
    out += text;
}

bool isMidnight(const Moment& moment)
{
    // Milliseconds count too, so one millisecond after midnight the "c" specifier already prints
    // the time.
    return moment.hour == 0 && moment.minute == 0 && moment.second == 0 && moment.millisecond == 0;
}

bool startsHalfOfDay(std::string_view text)
{
    return startsWithIgnoringCase(text, "am/pm") || startsWithIgnoringCase(text, "a/p")
        || startsWithIgnoringCase(text, "ampm");
}

// Whether a half-of-day specifier follows, outside quotes.
bool twelveHourClockFollows(std::string_view pattern, std::size_t from)
{
    for (std::size_t i = from; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Quoted text is literal, so an "am/pm" inside it must not switch the clock. With no
        // closing quote, the whole rest is literal and no specifier can follow.
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
            continue;
        }
        if (startsHalfOfDay(pattern.substr(i)))
            return true;
    }
    return false;
}

// Keeps a view of the pattern and references to the moment and the texts, so all three must
// outlive it. The position moves only forward, which makes an object good for one run.
class Formatter {
public:
    Formatter(std::string_view pattern, const Moment& moment, const SystemTexts& system)
        : m_pattern(pattern), m_moment(moment), m_system(system)
    {
    }

    std::string run()
    {
        while (m_position < m_pattern.size())
            step();
        return m_out;
    }

private:
    // The number of times the letter at the position repeats, and moves past them.
    std::size_t takeRun()
    {
        const char letter = lower(m_pattern[m_position]);
        std::size_t count = 0;
        // Letter case is ignored within a run, so "Dd" counts as two.
        while (m_position < m_pattern.size() && lower(m_pattern[m_position]) == letter) {
            ++m_position;
            ++count;
        }
        return count;
    }

    int clockHour() const
    {
        // The position is already past the hour letters here, so only a mark later in the pattern
        // counts; one before the hour leaves the 24-hour clock.
        if (!twelveHourClockFollows(m_pattern, m_position))
            return m_moment.hour;
        // Hours 0 and 12 both give remainder 0 and print as 12, while 13 prints as 1.
        const int hour = m_moment.hour % 12;
        return hour == 0 ? 12 : hour;
    }

    void quoted(char quote)
    {
        const std::size_t close = m_pattern.find(quote, m_position + 1);
        // An unclosed quote takes everything up to the end of the pattern as literal text.
        if (close == std::string_view::npos) {
            m_out += m_pattern.substr(m_position + 1);
            m_position = m_pattern.size();
            return;
        }
        m_out += m_pattern.substr(m_position + 1, close - m_position - 1);
        m_position = close + 1;
    }

    // am/pm, ampm and a/p print the half of the day in the letter case written.
    bool halfOfDay()
    {
        const std::string_view rest = m_pattern.substr(m_position);
        const bool afternoon = m_moment.hour >= 12;
        if (startsWithIgnoringCase(rest, "am/pm")) {
            // The letters are copied from the pattern itself, which keeps their case: "AM/pm"
            // gives "AM" in the morning and "pm" from 12:00 on.
            m_out += afternoon ? rest.substr(3, 2) : rest.substr(0, 2);
            m_position += 5;
            return true;
        }
        if (startsWithIgnoringCase(rest, "ampm")) {
            m_out += afternoon ? rest.substr(2, 2) : rest.substr(0, 2);
            m_position += 4;
            return true;
        }
        if (startsWithIgnoringCase(rest, "a/p")) {
            m_out += afternoon ? rest[2] : rest[0];
            m_position += 3;
            return true;
        }
        return false;
    }

    // Every path moves the position forward by at least one character, which is what ends the loop
    // in run().
    void step()
    {
        const char c = m_pattern[m_position];
        const char letter = lower(c);
        if (c == '"' || c == '\'') {
            quoted(c);
            return;
        }
        // An "a" that starts no half-of-day mark falls through to the default case and is copied
        // like other text.
        if (letter == 'a' && halfOfDay()) {
            m_lastSpecifier = 'a';
            return;
        }
        switch (letter) {
        case 'c':
            // Moves by a single letter instead of a run, so "cc" prints the date twice.
            ++m_position;
            m_out += m_system.shortDate;
            if (!isMidnight(m_moment)) {
                m_out += ' ';
                m_out += m_system.longTime;
            }
            break;
        case 'd':
            day(takeRun());
            break;
        case 'm':
            month(takeRun());
            break;
        case 'y':
            // One or two letters give two digits, three or more give four: 2005 prints as "05" or
            // "2005".
            if (takeRun() <= 2)
                appendNumber(m_out, m_moment.year % 100, 2);
            else
                appendNumber(m_out, m_moment.year, 4);
            break;
        case 'h': {
            const std::size_t count = takeRun();
            appendNumber(m_out, clockHour(), count >= 2 ? 2 : 1);
            break;
        }
        case 'n':
            appendNumber(m_out, m_moment.minute, takeRun() >= 2 ? 2 : 1);
            break;
        case 's':
            appendNumber(m_out, m_moment.second, takeRun() >= 2 ? 2 : 1);
            break;
        case 'z':
            // Only three or more letters pad: 5 milliseconds print as "005" with "zzz", but as "5"
            // with "z" or "zz".
            appendNumber(m_out, m_moment.millisecond, takeRun() >= 3 ? 3 : 1);
            break;
        case 't':
            m_out += takeRun() >= 2 ? m_system.longTime : m_system.shortTime;
            break;
        default:
            // Returns without touching m_lastSpecifier, so the colon in "h:mm" does not hide the
            // hour from the m that follows. Quoted text leaves it alone as well.
            m_out += c;
            ++m_position;
            return;
        }
        m_lastSpecifier = letter;
    }

    void day(std::size_t count)
    {
        switch (count) {
        case 1:
            appendNumber(m_out, m_moment.day, 1);
            break;
        case 2:
            appendNumber(m_out, m_moment.day, 2);
            break;
        case 3:
            m_out += dayName(m_moment, kShortDays);
            break;
        case 4:
            m_out += dayName(m_moment, kLongDays);
            break;
        case 5:
            m_out += m_system.shortDate;
            break;
        // Six letters or more.
        default:
            m_out += m_system.longDate;
            break;
        }
    }

    void month(std::size_t count)
    {
        // After this the last specifier becomes 'm', so only the first m run after an hour means
        // minutes: in "h:mm mm" the second run is the month.
        if (m_lastSpecifier == 'h') {
            appendNumber(m_out, m_moment.minute, count >= 2 ? 2 : 1);
            return;
        }
        switch (count) {
        case 1:
            appendNumber(m_out, m_moment.month, 1);
            break;
        case 2:
            appendNumber(m_out, m_moment.month, 2);
            break;
        case 3:
            m_out += monthName(m_moment, kShortMonths);
            break;
        default:
            m_out += monthName(m_moment, kLongMonths);
            break;
        }
    }

    std::string_view m_pattern;
    const Moment& m_moment;
    const SystemTexts& m_system;
    std::size_t m_position = 0;
    // The lower-case letter of the last specifier handled, or 0 before the first one; month()
    // reads it.
    char m_lastSpecifier = 0;
    std::string m_out;
};

} // namespace

Moment momentOf(std::chrono::local_time<std::chrono::milliseconds> time)
{
    using namespace std::chrono;
    // Rounds down, not toward zero, so a time before 1970 keeps a clock reading that is not
    // negative: one millisecond before the epoch is 31 December 1969, 23:59:59.999.
    const local_days days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    const hh_mm_ss<milliseconds> clock{time - days};
    return Moment{static_cast<int>(date.year()),
                  static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()),
                  static_cast<int>(clock.subseconds().count())};
}

std::string formatDateTime(std::string_view pattern, const Moment& moment, const SystemTexts& system)
{
    return Formatter(pattern, moment, system).run();
}

std::string dateTimeStamp(int dateChoice, int timeChoice, const Moment& moment, const SystemTexts& system)
{
    // The sign is tested before the cast, since a negative choice would turn into a huge index.
    const bool hasDate = dateChoice >= 0 && static_cast<std::size_t>(dateChoice) < DateFormats.size();
    const bool hasTime = timeChoice >= 0 && static_cast<std::size_t>(timeChoice) < TimeFormats.size();
    std::string stamp;
    if (hasDate)
        stamp = formatDateTime(DateFormats[static_cast<std::size_t>(dateChoice)], moment, system);
    // Choices 3 and 3 at midnight on 1 January 2000 give "Jan 1, 2000 at 12:00 am". The joining
    // word is added here, outside any pattern, so its "a" is never read as a specifier.
    if (hasDate && hasTime)
        stamp += " at ";
    if (hasTime)
        stamp += formatDateTime(TimeFormats[static_cast<std::size_t>(timeChoice)], moment, system);
    return stamp;
}

} // namespace datetime
