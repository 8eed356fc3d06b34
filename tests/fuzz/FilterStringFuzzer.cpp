// The filter text of the open and save dialogs: any text splits without
// fault, a split joins back to the same pairs, and a join never passes the
// stored length nor cuts a UTF-8 sequence.
#include "core/FilterString.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts once. Stray continuation bytes in damaged input add nothing, so the byte size can be far
// above this count.
std::size_t characters(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

bool sameFilters(const std::vector<filterstring::Filter>& a, const std::vector<filterstring::Filter>& b)
{
    // Equal sizes keep b[i] in range below; the order of the pairs matters too.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].description != b[i].description || a[i].pattern != b[i].pattern)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<filterstring::Filter> filters = filterstring::split(text);

    std::size_t elements = 0;
    for (const filterstring::Filter& filter : filters) {
        fuzz::check(filter.description.find('|') == std::string::npos, "a description holds no separator");
        fuzz::check(filter.pattern.find('|') == std::string::npos, "a pattern holds no separator");
        elements += filter.description.size() + filter.pattern.size();
    }
    fuzz::check(elements <= text.size(), "a split adds no characters");

    // The full join, built here without the length limit, to measure the real one against.
    std::string whole;
    for (std::size_t i = 0; i < filters.size(); ++i)
        whole += (i > 0 ? "|" : "") + filters[i].description + "|" + filters[i].pattern;
    const std::string joined = filterstring::join(filters);
    fuzz::check(characters(joined) <= filterstring::kMaxLength, "a joined filter text keeps the stored length");
    // compare clamps its range to whole, so a joined text longer than whole fails here too. After
    // this check a shorter joined text is a true prefix, which keeps whole[joined.size()] in
    // range, and an equal size means equal text.
    fuzz::check(whole.compare(0, joined.size(), joined) == 0, "a joined filter text is the pairs in order");
    if (joined.size() < whole.size()) {
        fuzz::check(characters(joined) == filterstring::kMaxLength, "a join is cut only at the stored length");
        // The count alone would miss this: "é" cut after C3 still counts as one character, so the
        // first byte left out is tested instead.
        fuzz::check((static_cast<unsigned char>(whole[joined.size()]) & 0xC0) != 0x80,
                    "a cut filter text does not end inside a character");
    } else {
        fuzz::check(sameFilters(filterstring::split(joined), filters), "a joined filter text splits to the same pairs");
    }
    return 0;
}
