/*
 * Changes the case of ASCII letters one UTF-16 unit at a time, so a result is as long as its
 * input.
 */
#include "document/core/CaseConversion.h"

namespace textcase {
namespace {

char16_t upper(char16_t unit)
{
    // The two cases lie 0x20 apart: 'a' is 0x61 and 'A' is 0x41.
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
}

char16_t lower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
}

} // namespace

std::u16string toUppercase(std::u16string_view text)
{
    std::u16string result(text);
    for (char16_t& unit : result)
        unit = upper(unit);
    return result;
}

std::u16string toLowercase(std::u16string_view text)
{
    std::u16string result(text);
    for (char16_t& unit : result)
        unit = lower(unit);
    return result;
}

std::u16string capitalize(std::u16string_view selection)
{
    std::u16string result(selection);
    // front() is undefined on an empty string, so an empty selection is returned as it is.
    if (!result.empty())
        result.front() = upper(result.front());
    return result;
}

} // namespace textcase
