#pragma once

#include "core/FilterString.h"
#include "core/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

namespace filterstring {

// The filters that the Open/Save Filters page edits, with the default filter
// (the open dialog's 1-based filter index). An edit that would take the
// filter text past the kMaxLength characters a stored value holds is refused
// whole, so the stored text always ends with a whole pair. The pair
// "All Files (*.*)" / "*.*" cannot be deleted, and neither of its texts can be
// entered for a new or changed filter (it may be renamed).
class FilterList {
public:
    enum class Refusal {
        None,
        NotNew,    // an empty text, or a text of the protected pair
        TooLong,   // the filter text would pass kMaxLength characters
        Protected, // the protected pair cannot be deleted
    };
    enum class Default { Keep, Make };

    static constexpr std::string_view kProtectedDescription = "All Files (*.*)";
    static constexpr std::string_view kProtectedPattern = "*.*";

    FilterList() = default;
    FilterList(std::string_view text, int defaultIndex);

    const std::vector<Filter>& filters() const { return m_filters; }
    std::size_t size() const { return m_filters.size(); }
    // 1-based; it may name no pair (0, or past the end), as the stored index may.
    int defaultIndex() const { return m_defaultIndex; }
    void setDefaultIndex(int index) { m_defaultIndex = index; }

    // The filter text, "|" between every element; never cut, as no edit
    // takes it past kMaxLength.
    std::string text() const { return joinWhole(m_filters); }
    // The characters (not bytes) of the filter text.
    std::size_t length() const { return utf8::characterCount(text()); }
    // The length the text would have with filter in place of the pair at
    // position (0-based), or added at the end when position is size().
    std::size_t lengthWith(std::size_t position, const Filter& filter) const;

    // Appends a filter; Default::Make makes it the default.
    Refusal add(const Filter& filter, Default makeDefault);
    // Changes the pair at position (0-based); Default::Make makes it the default.
    Refusal change(std::size_t position, const Filter& filter, Default makeDefault);
    // Deletes the pair at position (0-based). Deleting the default makes the
    // first pair the default; deleting another pair leaves the index on its
    // number, which then names the pair that moved into that place.
    Refusal remove(std::size_t position);

    static bool isProtected(const Filter& filter);

private:
    Refusal check(std::size_t position, const Filter& filter) const;

    std::vector<Filter> m_filters;
    int m_defaultIndex = 1;
};
} // namespace filterstring
