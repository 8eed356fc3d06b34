#pragma once

#include <cstdint>

namespace spell {

// A node entry of a main dictionary: the character in bits 24-31, the
// last-sibling flag in bit 23, the end-of-word flag in bit 22 and the index of
// the first entry of the following characters' sibling list in bits 0-21.
using NodeEntry = std::uint32_t;

inline constexpr NodeEntry kLastSiblingMask = 0x800000;
inline constexpr NodeEntry kEndOfWordMask = 0x400000;
inline constexpr NodeEntry kChildIndexMask = 0x3FFFFF;

// What an entry outside the file reads as: it ends every sibling scan and
// leads nowhere.
inline constexpr NodeEntry kMissingEntry = kLastSiblingMask;

constexpr unsigned char EntryChar(NodeEntry entry)
{
    return static_cast<unsigned char>(entry >> 24);
}

constexpr bool IsLastSibling(NodeEntry entry)
{
    return (entry & kLastSiblingMask) != 0;
}

constexpr bool IsEndOfWord(NodeEntry entry)
{
    return (entry & kEndOfWordMask) != 0;
}

constexpr std::uint32_t ChildIndex(NodeEntry entry)
{
    return entry & kChildIndexMask;
}

// An entry of a character, flags (kLastSiblingMask, kEndOfWordMask or both)
// and the index of the list that follows (0 for none).
constexpr NodeEntry MakeEntry(unsigned char character, NodeEntry flags, std::uint32_t childIndex)
{
    return (NodeEntry(character) << 24) | (flags & (kLastSiblingMask | kEndOfWordMask))
        | (childIndex & kChildIndexMask);
}

} // namespace spell
