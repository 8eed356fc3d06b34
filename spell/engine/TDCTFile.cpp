/*
 * Reads a dictionary trie from disk block by block and looks words up in it. The constructor
 * checks the file and its signature, maps it if asked and able to, and loads block 0. FindSibling
 * then scans a run of sibling entries, calling ReadBlock when the run enters another block, and
 * ContainsWord calls it for one letter after another. The current block is state that a lookup may
 * replace, so threads sharing an object need a lock.
 */
#include "spell/engine/TDCTFile.h"

#include "core/Paths.h"
#include "spell/engine/DictionaryErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spell {
namespace {

// Must run before another system call overwrites errno.
std::string reason()
{
    return std::strerror(errno);
}

// Reads up to size bytes at offset; the number read, or -1 on an error.
ssize_t readAt(int file, unsigned char* into, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        // pread may deliver less than asked for, so the rest is requested until size is reached or
        // 0 marks the end of the file.
        const ssize_t n = ::pread(file, into + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

TDCTFile::TDCTFile(const std::string& fileName, BlockAccess access)
    : m_fileName(fileName)
{
    if (!paths::exists(fileName))
        throw DictionaryNotFound("Dictionary not found : " + fileName);
    // Non-blocking, so that a FIFO of that name cannot hang the open.
    m_file = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_file < 0)
        throw DictionaryReadError("Cannot open dictionary " + fileName + ": " + reason());
    try {
        struct stat status {};
        if (::fstat(m_file, &status) != 0)
            throw DictionaryReadError("Cannot read dictionary " + fileName + ": " + reason());
        // A directory or FIFO can also be opened for reading, so a successful open does not rule
        // them out.
        if (!S_ISREG(status.st_mode))
            throw DictionaryReadError("Cannot read dictionary " + fileName + ": not a file");
        m_fileSize = static_cast<std::uint64_t>(status.st_size);

        const ssize_t read = readAt(m_file, m_header.data(), m_header.size(), 0);
        if (read < 0)
            throw DictionaryReadError("Cannot read dictionary " + fileName + ": " + reason());
        if (static_cast<std::size_t>(read) < kHeaderSize)
            throw DictionaryReadError("Cannot read dictionary " + fileName + ": read beyond end of file");

        const auto signature = DictionarySignature();
        if (!std::equal(signature.begin(), signature.end(), m_header.begin() + kSignatureOffset))
            throw TEDictionaryCorrupt();
    } catch (...) {
        ::close(m_file);
        m_file = -1;
        throw;
    }

    // A read-only mapping makes a block read a copy from the page cache; when
    // the system refuses one, blocks are read from the file instead.
    if (access == BlockAccess::Mapped && m_fileSize > kHeaderSize) {
        void* mapping = ::mmap(nullptr, m_fileSize, PROT_READ, MAP_PRIVATE, m_file, 0);
        if (mapping != MAP_FAILED)
            m_mapping = static_cast<const unsigned char*>(mapping);
    }
    // FindSibling compares with the current block before reading, so one has to be loaded first;
    // the root entries begin in block 0.
    ReadBlock(0);
}

TDCTFile::~TDCTFile()
{
    Close();
}

void TDCTFile::ReadBlock(std::uint32_t block)
{
    m_currentBlock = block;
    ++m_blockReads;
    // Cleared before the early returns, so that a closed file or a block past the end leaves an
    // empty block, which FindSibling reports as a missing entry.
    m_validBytes = 0;
    m_block = m_blockBuffer.data();
    if (m_file < 0)
        return;
    // Computed in 64 bits, since the block number times the block size may not fit in 32.
    const std::uint64_t offset = kHeaderSize + std::uint64_t(kBlockSize) * block;
    if (offset >= m_fileSize)
        return;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, m_fileSize - offset));
    if (m_mapping) {
        // The mapping includes the header, so file offsets apply to it unchanged and no bytes are
        // copied.
        m_block = m_mapping + offset;
        m_validBytes = size;
        return;
    }
    const ssize_t read = readAt(m_file, m_blockBuffer.data(), size, offset);
    if (read < 0)
        throw DictionaryReadError("Cannot read dictionary " + m_fileName + ": " + reason());
    m_validBytes = static_cast<std::size_t>(read);
}

NodeEntry TDCTFile::FindSibling(std::uint32_t start, unsigned char ch)
{
    if (start == 0)
        return kMissingEntry;
    // Entry by entry as GetEntry reads them, but scanning each block in one go.
    for (;;) {
        // Entries are numbered from 1, with 0 meaning none, so entry 1 lies at offset 0 of block
        // 0.
        const std::uint32_t block = (start - 1) / kEntriesPerBlock;
        if (block != m_currentBlock)
            ReadBlock(block);
        std::size_t offset = ((start - 1) % kEntriesPerBlock) * kEntrySize;
        // start advances with offset, so after a full block it already numbers the first entry of
        // the next one.
        for (; offset + kEntrySize <= m_validBytes; offset += kEntrySize, ++start) {
            const unsigned char* bytes = m_block + offset;
            const NodeEntry entry = NodeEntry(bytes[0]) | (NodeEntry(bytes[1]) << 8)
                | (NodeEntry(bytes[2]) << 16) | (NodeEntry(bytes[3]) << 24);
            // The last sibling is returned even when its character differs, so the caller must
            // compare the character itself.
            if (EntryChar(entry) == ch || IsLastSibling(entry))
                return entry;
        }
        // A block cut short by the end of the file: what follows is missing.
        if (offset < kBlockSize)
            return kMissingEntry;
    }
}

bool TDCTFile::ContainsWord(std::string_view word)
{
    // A longer word is judged by its first kMaxWordLength characters alone.
    word = word.substr(0, std::min(word.size(), kMaxWordLength));
    std::uint32_t index = 1;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (index == 0)
            return false;
        const auto ch = static_cast<unsigned char>(word[i]);
        const NodeEntry entry = FindSibling(index, ch);
        if (EntryChar(entry) != ch)
            return false;
        // Reaching the last letter is not enough: a beginning of longer words is in the trie too,
        // and counts only if its entry is marked as the end of a word.
        if (i + 1 == word.size())
            return IsEndOfWord(entry);
        index = ChildIndex(entry);
    }
    return false;
}

void TDCTFile::Close()
{
    if (m_mapping) {
        ::munmap(const_cast<unsigned char*>(m_mapping), m_fileSize);
        m_mapping = nullptr;
    }
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
    m_validBytes = 0;
    // m_block may point into the mapping just removed, so it returns to the object's own buffer.
    // With no valid bytes left, later lookups get a missing entry.
    m_block = m_blockBuffer.data();
}

} // namespace spell
