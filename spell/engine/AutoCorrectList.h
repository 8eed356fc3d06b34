#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The auto-correct list: a text file of replacement pairs, one
// "word=replacement" a line, which a spell-check run puts in front of the
// user's Change All pairs. The text is UTF-8 or Windows-1252 (UTF-16 with its
// byte-order mark), with any line break.
namespace spell {

// A list is a short text; a larger file is no such list.
inline constexpr std::size_t kLargestAutoCorrectList = 1024 * 1024;

struct AutoCorrectPair {
    std::u16string word; // as written; look-ups ignore A-Z case
    std::u16string replacement;

    bool operator==(const AutoCorrectPair&) const = default;
};

// The pairs of a list's bytes, in file order: a line holding "=" gives the
// text before its first "=" and the text after it, when neither is empty.
// Nothing is trimmed; other lines are skipped.
std::vector<AutoCorrectPair> ParseAutoCorrectList(std::string_view bytes);

// Reads the list: fileName as it stands, else folder + fileName (folder ends
// with its separator or is empty). Nothing when neither is a readable
// regular file of at most kLargestAutoCorrectList bytes.
std::optional<std::vector<AutoCorrectPair>> ReadAutoCorrectList(const std::string& fileName,
                                                                const std::string& folder);

} // namespace spell
