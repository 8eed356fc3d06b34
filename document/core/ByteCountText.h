#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace documentfile {

// The byte count panel's text, "#,###,##0 bytes": "0 bytes", "1 bytes",
// "1,234 bytes", with the system's thousands separator (UTF-8) between each
// group of three digits.
std::string byteCountText(std::size_t count, std::string_view thousandsSeparator);

} // namespace documentfile
