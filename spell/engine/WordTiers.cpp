/*
 * Gives a word its rarity tier from a table loaded from a file beside the dictionary. Each 32-bit
 * entry holds the upper 28 bits of a word's hash as its key, with the tier in the low three bits
 * and a name flag. Loading checks the whole table, including the key order, because the later
 * binary search depends on it. A word that is not in the table counts as the rarest tier.
 */
#include "spell/engine/WordTiers.h"

#include "core/Paths.h"
#include "core/RegularFile.h"
#include "spell/engine/DictionaryErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace spell {
namespace {

// Far more than the tiers of the largest word list need (about 4 bytes a word).
constexpr std::size_t kMaxFileSize = 64u << 20;

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

} // namespace

std::uint32_t WordTierHash(std::string_view word)
{
    // This is 32-bit FNV-1a, and the table's keys must come from the same hash. The cast keeps
    // bytes from 0x80 up from being sign-extended, which would change the result where char is
    // signed.
    std::uint32_t hash = 2166136261u;
    for (char c : word) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

WordTiers WordTiers::FromBytes(std::string_view bytes)
{
    if (bytes.size() < kWordTiersHeaderSize
        || !std::equal(kWordTiersSignature.begin(), kWordTiersSignature.end(), bytes.begin()))
        throw TEDictionaryCorrupt();
    const std::uint32_t count = littleEndian32(bytes, 8);
    const auto tiers = static_cast<unsigned char>(bytes[12]);
    // The size must fit exactly: a count of 2 asks for 8 bytes after the header. The product is
    // taken in 64 bits, since a large count times 4 would wrap in 32.
    if (tiers < 1 || tiers > kMaxWordTiers || bytes.size() - kWordTiersHeaderSize != std::uint64_t(count) * 4)
        throw TEDictionaryCorrupt();

    WordTiers result;
    result.m_tiers = tiers;
    result.m_entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t entry = littleEndian32(bytes, kWordTiersHeaderSize + 4 * i);
        // The search below needs the keys in order, once each; a stored word
        // of the rarest tier or beyond would make no sense.
        if ((entry & 0x7u) >= result.RarestTier()
            || (!result.m_entries.empty() && (entry >> 4) <= (result.m_entries.back() >> 4)))
            throw TEDictionaryCorrupt();
        result.m_entries.push_back(entry);
    }
    return result;
}

std::optional<WordTiers> WordTiers::Load(const std::string& path)
{
    const regularfile::ReadResult file = regularfile::read(path, kMaxFileSize);
    switch (file.error) {
    case regularfile::ReadError::None:
        return FromBytes(file.bytes);
    case regularfile::ReadError::Missing:
        return std::nullopt;
    case regularfile::ReadError::NotAFile:
        throw DictionaryReadError("Cannot read " + path + ": not a file");
    case regularfile::ReadError::TooLarge:
        throw TEDictionaryCorrupt();
    case regularfile::ReadError::Unreadable:
        break;
    }
    // Only Unreadable gets here; EIO stands in when no system error was recorded.
    throw DictionaryReadError("Cannot read " + path + ": " + std::strerror(file.systemError != 0 ? file.systemError : EIO));
}

std::string WordTiers::FileNameFor(std::string_view dictionaryPath)
{
    const std::string_view name = paths::fileNamePart(dictionaryPath);
    const std::size_t dot = name.rfind('.');
    // Without a dot, npos exceeds the name's size, so min keeps the whole name: "WORDS" gives
    // "WORDS.TIR".
    const std::string_view stem = dictionaryPath.substr(0, dictionaryPath.size() - name.size() + std::min(dot, name.size()));
    const bool lower = dot != std::string_view::npos && dot + 1 < name.size() && name[dot + 1] >= 'a' && name[dot + 1] <= 'z';
    return std::string(stem) + (lower ? ".tir" : ".TIR");
}

WordTier WordTiers::Of(std::string_view word) const
{
    const std::uint32_t key = WordTierHash(word) >> 4;
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                        [](std::uint32_t entry, std::uint32_t k) { return (entry >> 4) < k; });
    if (found != m_entries.end() && (*found >> 4) == key)
        return {*found & 0x7u, (*found & kWordTierNameBit) != 0};
    return {RarestTier(), false};
}

} // namespace spell
