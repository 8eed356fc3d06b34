#pragma once

#include <string_view>

namespace strings {

// text without the blanks at either end; on a line of a settings file or a
// word list the blanks are spaces and tabs.
inline std::string_view trimmed(std::string_view text, std::string_view blanks = " \t")
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace strings
