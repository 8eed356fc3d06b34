#pragma once

#include <string>
#include <string_view>

// The Convert commands. They change the ASCII letters only: accented letters
// keep their case. Any length is converted whole.
namespace textcase {

// a to z become A to Z.
std::u16string toUppercase(std::u16string_view text);

// A to Z become a to z.
std::u16string toLowercase(std::u16string_view text);

// The first character upper-cased as toUppercase does, the rest unchanged.
std::u16string capitalize(std::u16string_view selection);

} // namespace textcase
