#pragma once

#include <string>
#include <string_view>
#include <vector>

// The filter text of the open and save dialogs: description and pattern
// pairs, every element separated from the next by "|", as
// "Text Files (*.txt)|*.TXT|All Files (*.*)|*.*".
namespace filterstring {

struct Filter {
    std::string description;
    std::string pattern; // one or more wildcards joined by ";"
};

inline constexpr std::string_view kDefault =
    "Text Files (*.txt)|*.TXT|HTML Files (*.htm)|*.HTM|INI Files (*.ini)|*.INI|All Files (*.*)|*.*";
inline constexpr std::size_t kMaxLength = 255;

// Splits the text into pairs. A text without a further "|" after a
// description ends with that description and an empty pattern.
std::vector<Filter> split(std::string_view text);

// Joins pairs back into one text, whole.
std::string joinWhole(const std::vector<Filter>& filters);
// Joins pairs back into one text, cut to kMaxLength characters.
std::string join(const std::vector<Filter>& filters);

} // namespace filterstring
