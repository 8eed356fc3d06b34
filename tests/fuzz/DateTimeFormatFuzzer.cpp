// The date pattern language: any pattern formats any moment of the clock
// without fault, the text grows by a bounded amount for each pattern
// character, and a pattern without specifiers comes out as it stands.
#include "core/DateTimeFormat.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    datetime::Moment moment;
    moment.year = static_cast<int>(input.number(9998)) + 1;
    moment.month = static_cast<int>(input.number(11)) + 1;
    moment.day = static_cast<int>(input.number(30)) + 1; // 31 February too: the clock never gives it, a caller might
    moment.hour = static_cast<int>(input.number(23));
    moment.minute = static_cast<int>(input.number(59));
    moment.second = static_cast<int>(input.number(59));
    moment.millisecond = static_cast<int>(input.number(999));
    datetime::SystemTexts system;
    system.shortDate = input.piece(16);
    system.longDate = input.piece(32);
    system.shortTime = input.piece(16);
    system.longTime = input.piece(16);
    const int dateChoice = static_cast<int>(input.number(11)) - 2;
    const int timeChoice = static_cast<int>(input.number(7)) - 2;
    const std::string_view pattern = input.rest();

    const std::string text = datetime::formatDateTime(pattern, moment, system);
    const std::size_t longestSystem = std::max({system.shortDate.size(), system.longDate.size(),
                                                system.shortTime.size(), system.longTime.size()});
    // The longest piece one pattern character can bring: a system text and
    // the long time ("c"), or a name such as "September".
    const std::size_t perCharacter = std::max<std::size_t>(2 * longestSystem + 1, 9);
    fuzz::check(text.size() <= pattern.size() * perCharacter, "a formatted text stays bounded by its pattern");
    if (pattern.find_first_of("cdmyhnsztaCDMYHNSZTA\"'") == std::string_view::npos)
        fuzz::check(text == pattern, "a pattern without specifiers is copied unchanged");

    const std::string stamp = datetime::dateTimeStamp(dateChoice, timeChoice, moment, system);
    const bool noDate = dateChoice < 0 || dateChoice >= static_cast<int>(datetime::DateFormats.size());
    const bool noTime = timeChoice < 0 || timeChoice >= static_cast<int>(datetime::TimeFormats.size());
    if (noDate && noTime)
        fuzz::check(stamp.empty(), "a stamp without a date or a time choice is empty");
    if (!noDate && !noTime)
        fuzz::check(stamp.find(" at ") != std::string::npos, "a stamp of a date and a time joins them with at");
    return 0;
}
