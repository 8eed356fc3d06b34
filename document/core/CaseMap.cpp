/*
 * Folds single UTF-16 units and tabulates a fold for all 65536 of them, which makes later folding
 * one array read.
 */
#include "document/core/CaseMap.h"

namespace find {

char16_t latinUpper(char16_t unit)
{
    // 0xF7 is the division sign, which has no capital.
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7))
        return static_cast<char16_t>(unit - 0x20);
    switch (unit) {
    case 0xFF:
        return 0x178;
    case 0x161:
        return 0x160;
    case 0x153:
        return 0x152;
    case 0x17E:
        return 0x17D;
    default:
        return unit;
    }
}

CaseMap::CaseMap(const CaseFold& fold) : m_folded(0x10000)
{
    // The counter is wider than char16_t, which would wrap at 0xFFFF and never end the loop.
    for (std::size_t unit = 0; unit < m_folded.size(); ++unit)
        m_folded[unit] = fold(static_cast<char16_t>(unit));
}

const CaseMap& CaseMap::latin()
{
    // Built on the first call, once even if several threads arrive together.
    static const CaseMap map(latinUpper);
    return map;
}

} // namespace find
