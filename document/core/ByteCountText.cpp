/*
 * Writes a byte count with grouped digits, deciding on each separator by the number of digits
 * still to come.
 */
#include "document/core/ByteCountText.h"

namespace documentfile {

std::string byteCountText(std::size_t count, std::string_view thousandsSeparator)
{
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 1234, three digits are left at i = 1, so the separator goes before the 2; i > 0
        // prevents a leading one in 123.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += thousandsSeparator;
        text += digits[i];
    }
    text += " bytes";
    return text;
}

} // namespace documentfile
