#pragma once

#include <functional>
#include <vector>

namespace find {

// A case fold of one UTF-16 unit to one UTF-16 unit, such as the system's
// upper-casing of characters.
using CaseFold = std::function<char16_t(char16_t)>;

// Upper-cases ASCII, Latin-1 and the other letters of Windows-1252 (Š, Œ, Ž,
// Ÿ); every other unit stays. The fold for builds and tests without the
// system's character tables.
char16_t latinUpper(char16_t unit);

// The folded form of every UTF-16 unit, built once from a fold so that a scan
// looks each character up instead of calling the fold. Building takes a
// fraction of a millisecond: keep one map and reuse it.
class CaseMap {
public:
    explicit CaseMap(const CaseFold& fold);

    char16_t operator[](char16_t unit) const { return m_folded[unit]; }

    // The map of latinUpper().
    static const CaseMap& latin();

private:
    std::vector<char16_t> m_folded;
};

} // namespace find
