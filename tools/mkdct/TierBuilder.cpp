/*
 * Turns word lists into a sorted table of 32-bit entries that tells how common a word is and
 * whether it is a name. ReadTierList prepares each list, and BuildWordTiers takes the results in
 * order, a list's place in the vector becoming its tier, 0 for the most common. Entries hold a
 * hash instead of the word, so different words can end up sharing one.
 */
#include "tools/mkdct/TierBuilder.h"

#include "spell/engine/WordTiers.h"
#include "tools/mkdct/DctBuilder.h"
#include "tools/mkdct/WordList.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace mkdct {
namespace {

void appendLittleEndian32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool startsWithCapital(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t\xEF\xBB\xBF");
    return first != std::string_view::npos && line[first] >= 'A' && line[first] <= 'Z';
}

} // namespace

TierList ReadTierList(std::string_view utf8Text)
{
    TierList list;
    list.words = ReadWordList(utf8Text).words;
    // A second parse without the lines that start with a capital shows which words are also
    // written small: Paris alone puts paris in names, while Bill and bill together add nothing.
    std::string lowerLines;
    for (std::size_t start = 0; start < utf8Text.size();) {
        const std::size_t end = std::min(utf8Text.find('\n', start), utf8Text.size());
        const std::string_view line = utf8Text.substr(start, end - start);
        if (!startsWithCapital(line)) {
            lowerLines += line;
            lowerLines += '\n';
        }
        start = end + 1;
    }
    const std::vector<std::string> lowerWords = ReadWordList(lowerLines).words;
    // Both inputs are sorted, as set_difference needs, and so is its output, which the binary
    // search in BuildWordTiers relies on.
    std::set_difference(list.words.begin(), list.words.end(), lowerWords.begin(), lowerWords.end(),
                        std::back_inserter(list.names));
    return list;
}

std::string BuildWordTiers(const std::vector<TierList>& lists)
{
    if (lists.empty() || lists.size() > spell::kMaxWordTiers)
        throw FormatLimitError("a tiers file takes 1 to 8 word lists");
    // The last list gets no entries; the list count in the header still tells its number. A single
    // list thus gives an empty table.
    const auto rarest = static_cast<unsigned>(lists.size() - 1);
    std::vector<std::uint32_t> entries;
    for (unsigned tier = 0; tier < rarest; ++tier) {
        const TierList& list = lists[tier];
        for (const std::string& word : list.words) {
            const bool name = std::binary_search(list.names.begin(), list.names.end(), word);
            entries.push_back(spell::WordTierEntry(spell::WordTierHash(word), {tier, name}));
        }
    }
    // A word of several lists, and two words of one key, keep the entry of
    // the most common tier: ordered by key then tier, the first of a key.
    std::sort(entries.begin(), entries.end(), [](std::uint32_t a, std::uint32_t b) {
        // The key is the upper 28 bits and the tier the low 3: of one key with tiers 2 and 0, the
        // 0 sorts first and unique drops the 2.
        return (a >> 4) != (b >> 4) ? (a >> 4) < (b >> 4) : (a & 0x7u) < (b & 0x7u);
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](std::uint32_t a, std::uint32_t b) { return (a >> 4) == (b >> 4); }),
                  entries.end());

    std::string bytes(spell::kWordTiersSignature.begin(), spell::kWordTiersSignature.end());
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(entries.size()));
    bytes.push_back(static_cast<char>(lists.size()));
    bytes.append(3, '\0');
    for (std::uint32_t entry : entries)
        appendLittleEndian32(bytes, entry);
    return bytes;
}

} // namespace mkdct
