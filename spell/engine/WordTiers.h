#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How common each dictionary word is, as a tier: 0 for the words of the
// smallest word list a dictionary was made from, 1 for those that only the
// next larger list adds, and so on; and whether the word is a name (its list
// holds it only with a capital). Best Suggestions prefers a common word to a
// rare one that is as close to what was typed.
//
// The file (".TIR", beside the main dictionary of the same name) is small
// enough to be held whole; multi-byte values are little-endian:
//
//   offset  size   content
//   0       8      kWordTiersSignature
//   8       4      N, the number of entries
//   12      1      T, the number of tiers (1 to 8); T - 1 is the rarest
//   13      3      zero
//   16      4 x N  entries, ascending, no two with the same key
//
// An entry is (key << 4) | (name << 3) | tier, where key is the top 28 bits
// of WordTierHash of the word as the dictionary stores it (code page 437, A-Z
// lowered, no final "'s") and name is 1 for a name. Words of the rarest tier
// are not stored: a word without an entry is of tier T - 1 and no name. Two
// words of one key (rare: about one pair in a million) share the entry of
// the more common one.
namespace spell {

inline constexpr std::array<char, 8> kWordTiersSignature = {'W', 'R', 'N', 'T', 'I', 'E', 'R', '1'};
inline constexpr std::size_t kWordTiersHeaderSize = 16;
inline constexpr unsigned kMaxWordTiers = 8;
inline constexpr std::uint32_t kWordTierNameBit = 0x8;

// FNV-1a over the word's bytes.
std::uint32_t WordTierHash(std::string_view word);

// How common one word is.
struct WordTier {
    unsigned tier = 0;
    bool name = false;
};

// The entry of a word, as the file holds it.
constexpr std::uint32_t WordTierEntry(std::uint32_t hash, WordTier tier)
{
    return (hash & 0xFFFFFFF0u) | (tier.name ? kWordTierNameBit : 0u) | (tier.tier & 0x7u);
}

class WordTiers {
public:
    // Every word of one tier: what an absent file stands for.
    WordTiers() = default;

    // Reads a tiers file; nothing when there is no such file. Throws
    // DictionaryReadError when it cannot be read and TEDictionaryCorrupt when
    // it is not a tiers file (wrong signature, size or order).
    static std::optional<WordTiers> Load(const std::string& path);

    // Checks the bytes of a tiers file as Load does.
    static WordTiers FromBytes(std::string_view bytes);

    // The tiers file that goes with a main dictionary: its name with the
    // extension ".TIR" (".tir" when the dictionary's extension is lower case).
    static std::string FileNameFor(std::string_view dictionaryPath);

    // The tier of a word as the dictionary stores it.
    WordTier Of(std::string_view word) const;

    unsigned Tiers() const { return m_tiers; }
    unsigned RarestTier() const { return m_tiers - 1; }
    std::size_t Entries() const { return m_entries.size(); }

private:
    std::vector<std::uint32_t> m_entries;
    unsigned m_tiers = 1;
};

} // namespace spell
