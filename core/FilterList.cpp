/*
 * Edits a filter list in memory and refuses a bad edit before anything changes. add and change
 * both send their filter through check, which has lengthWith build the list as it would be and
 * count its joined text; after that they store the filter and, on request, move the 1-based
 * default index. remove asks isProtected instead, and needs no length check because it can't make
 * the text longer.
 */
#include "core/FilterList.h"

namespace filterstring {

FilterList::FilterList(std::string_view text, int defaultIndex) : m_filters(split(text)), m_defaultIndex(defaultIndex)
{
}

std::size_t FilterList::lengthWith(std::size_t position, const Filter& filter) const
{
    std::vector<Filter> changed = m_filters;
    if (position < changed.size())
        changed[position] = filter;
    else
        changed.push_back(filter);
    return utf8::characterCount(joinWhole(changed));
}

bool FilterList::isProtected(const Filter& filter)
{
    return filter.description == kProtectedDescription && filter.pattern == kProtectedPattern;
}

FilterList::Refusal FilterList::check(std::size_t position, const Filter& filter) const
{
    // Compared exactly, so a pattern such as "*.*;*.TXT" is accepted.
    if (filter.description.empty() || filter.description == kProtectedDescription || filter.pattern.empty() ||
        filter.pattern == kProtectedPattern)
        return Refusal::NotNew;
    if (lengthWith(position, filter) > kMaxLength)
        return Refusal::TooLong;
    return Refusal::None;
}

FilterList::Refusal FilterList::add(const Filter& filter, Default makeDefault)
{
    if (const Refusal refusal = check(m_filters.size(), filter); refusal != Refusal::None)
        return refusal;
    m_filters.push_back(filter);
    // The size after push_back is the new filter's 1-based number.
    if (makeDefault == Default::Make)
        m_defaultIndex = static_cast<int>(m_filters.size());
    return Refusal::None;
}

FilterList::Refusal FilterList::change(std::size_t position, const Filter& filter, Default makeDefault)
{
    if (position >= m_filters.size())
        return Refusal::None;
    if (const Refusal refusal = check(position, filter); refusal != Refusal::None)
        return refusal;
    m_filters[position] = filter;
    if (makeDefault == Default::Make)
        m_defaultIndex = static_cast<int>(position) + 1;
    return Refusal::None;
}

FilterList::Refusal FilterList::remove(std::size_t position)
{
    if (position >= m_filters.size())
        return Refusal::None;
    if (isProtected(m_filters[position]))
        return Refusal::Protected;
    // With default 2, deleting position 1 gives 1; deleting position 0 keeps 2, which now names
    // the former third pair.
    if (static_cast<int>(position) + 1 == m_defaultIndex)
        m_defaultIndex = 1;
    m_filters.erase(m_filters.begin() + static_cast<std::ptrdiff_t>(position));
    return Refusal::None;
}

} // namespace filterstring
