#pragma once

#include "spell/engine/DictionaryFormat.h"
#include "spell/engine/NodeEntry.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace spell {

// One open main dictionary file. The file is never read whole: one 512-byte
// block of entries is held at a time, and an entry of another block reads
// that block first. The file is mapped read-only where the system allows, so
// that holding a block means pointing at it; otherwise blocks are read into a
// buffer of their own. Entries that lie (even in part) outside the file read as
// kMissingEntry, so a damaged file ends every scan and is never read beyond.
class TDCTFile {
public:
    enum class BlockAccess { Mapped, Read };

    // Opens the file and checks its signature. Throws DictionaryNotFound when
    // no such file exists, DictionaryReadError when it cannot be read or is
    // shorter than its header, TEDictionaryCorrupt on a wrong signature.
    explicit TDCTFile(const std::string& fileName, BlockAccess access = BlockAccess::Mapped);
    ~TDCTFile();
    TDCTFile(const TDCTFile&) = delete;
    TDCTFile& operator=(const TDCTFile&) = delete;

    const std::string& FileName() const { return m_fileName; }
    const std::array<unsigned char, kHeaderSize>& Header() const { return m_header; }
    std::uint32_t CurrentBlock() const { return m_currentBlock; }
    // How many times a block has been read since the file was opened.
    std::uint64_t BlockReads() const { return m_blockReads; }

    void ReadBlock(std::uint32_t block);

    // Entry index (from 1); index 0 and indexes past the file give kMissingEntry.
    NodeEntry GetEntry(std::uint32_t index)
    {
        if (index == 0)
            return kMissingEntry;
        const std::uint32_t block = (index - 1) / kEntriesPerBlock;
        if (block != m_currentBlock)
            ReadBlock(block);
        const std::size_t offset = ((index - 1) % kEntriesPerBlock) * kEntrySize;
        if (offset + kEntrySize > m_validBytes)
            return kMissingEntry;
        const unsigned char* bytes = m_block + offset;
        return NodeEntry(bytes[0]) | (NodeEntry(bytes[1]) << 8) | (NodeEntry(bytes[2]) << 16)
            | (NodeEntry(bytes[3]) << 24);
    }

    // The entry of character ch in the sibling list that starts at start, or
    // the list's last entry when ch is not in it (the caller compares).
    NodeEntry FindSibling(std::uint32_t start, unsigned char ch);

    // Whether the file holds the word (its first 50 characters) byte for byte.
    bool ContainsWord(std::string_view word);

    // Closes the file; afterwards every entry reads as missing.
    void Close();

private:
    std::string m_fileName;
    int m_file = -1;
    const unsigned char* m_mapping = nullptr;
    std::uint64_t m_fileSize = 0;
    std::array<unsigned char, kHeaderSize> m_header{};
    std::uint32_t m_currentBlock = 0;
    std::size_t m_validBytes = 0;
    std::uint64_t m_blockReads = 0;
    std::array<unsigned char, kBlockSize> m_blockBuffer{};
    // The entries of the current block: the block in the mapped file, or
    // the buffer when the file is read instead (m_validBytes of them count).
    const unsigned char* m_block = m_blockBuffer.data();
};

} // namespace spell
