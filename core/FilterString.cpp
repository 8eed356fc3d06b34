/*
 * Turns the "|"-separated filter text into pairs and back. split eats the text from the front, two
 * elements a round, and joinWhole puts the separators back. A lone last description gains a "|" on
 * the way: "A|*.a|B" comes back as "A|*.a|B|".
 */
#include "core/FilterString.h"

#include "core/Utf8.h"

namespace filterstring {

std::vector<Filter> split(std::string_view text)
{
    std::vector<Filter> filters;
    while (!text.empty()) {
        Filter filter;
        const auto first = text.find('|');
        if (first == std::string_view::npos) {
            filter.description = std::string(text);
            filters.push_back(std::move(filter));
            break;
        }
        filter.description = std::string(text.substr(0, first));
        text.remove_prefix(first + 1);
        const auto second = text.find('|');
        if (second == std::string_view::npos) {
            filter.pattern = std::string(text);
            filters.push_back(std::move(filter));
            break;
        }
        filter.pattern = std::string(text.substr(0, second));
        // A final "|" leaves nothing to split, so "A|*.a|" gives one pair and no empty second one.
        text.remove_prefix(second + 1);
        filters.push_back(std::move(filter));
    }
    return filters;
}

std::string joinWhole(const std::vector<Filter>& filters)
{
    std::string text;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (i > 0)
            text += '|';
        text += filters[i].description;
        text += '|';
        text += filters[i].pattern;
    }
    return text;
}

std::string join(const std::vector<Filter>& filters)
{
    // The cut counts characters, so it may fall inside a pair.
    const std::string text = joinWhole(filters);
    return std::string(utf8::firstCharacters(text, kMaxLength));
}

} // namespace filterstring
