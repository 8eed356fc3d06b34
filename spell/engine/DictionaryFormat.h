#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The layout of a main dictionary file (".DCT"): an 83-byte header whose
// bytes 1-50 hold the signature, then 4-byte little-endian node entries read
// in blocks of 512 bytes.
namespace spell {

inline constexpr std::size_t kHeaderSize = 83;
inline constexpr std::size_t kSignatureOffset = 1;
inline constexpr std::size_t kSignatureSize = 50;
inline constexpr std::size_t kEntrySize = 4;
inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::uint32_t kEntriesPerBlock = kBlockSize / kEntrySize;

// The 22-bit child index bounds the number of entries.
inline constexpr std::uint32_t kMaxEntries = 4194303;
// The suggestion walk counts through the root list with an 8-bit counter.
inline constexpr std::uint32_t kMaxRootEntries = 255;
// Words are looked at up to this many characters.
inline constexpr std::size_t kMaxWordLength = 50;

// The most entries one suggestion or completion walk reads. A sound file
// needs a small part of it; a damaged one with looping child links could
// otherwise keep a walk busy for ever.
inline constexpr std::uint32_t kWalkStepLimit = 1u << 22;

inline constexpr std::string_view kSignatureText = "Wrenlet+ main dictionary: OEM trie format 1";
static_assert(kSignatureText.size() == 43);

// The signature: the text above followed by seven zero bytes.
constexpr std::array<unsigned char, kSignatureSize> DictionarySignature()
{
    std::array<unsigned char, kSignatureSize> bytes{};
    for (std::size_t i = 0; i < kSignatureText.size(); ++i)
        bytes[i] = static_cast<unsigned char>(kSignatureText[i]);
    return bytes;
}

} // namespace spell
