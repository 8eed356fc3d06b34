#include "tools/mkdct/DctBuilder.h"

#include "spell/engine/DictionaryFormat.h"
#include "spell/engine/NodeEntry.h"
#include "spell/engine/TDCTFile.h"

#include <deque>
#include <map>
#include <tuple>

namespace mkdct {
namespace {

using spell::NodeEntry;

// A prefix of the trie: the characters that may follow it.
struct TrieNode {
    bool endOfWord = false;
    std::vector<std::pair<unsigned char, std::uint32_t>> children; // in byte order
};

// One sibling list as stored: per entry the character, the end-of-word flag
// and the list that follows (0 = none), lists numbered from 1.
struct ListEntry {
    unsigned char character;
    bool endOfWord;
    std::uint32_t childList;
    auto operator<=>(const ListEntry&) const = default;
};
using SiblingList = std::vector<ListEntry>;

class Builder {
public:
    explicit Builder(const std::vector<std::string>& words)
    {
        m_nodes.emplace_back();
        for (const std::string& word : words)
            insert(word);
    }

    Dictionary Build()
    {
        Dictionary result;
        if (m_nodes[0].children.empty()) {
            result.bytes = header();
            return result;
        }
        const std::uint32_t root = listOf(0);
        if (m_lists[root - 1].size() > spell::kMaxRootEntries)
            throw FormatLimitError("The words begin with " + std::to_string(m_lists[root - 1].size())
                                   + " different characters; a dictionary holds at most 255.");
        m_position.assign(m_lists.size() + 1, 0);
        place(root);
        if (m_next - 1 > spell::kMaxEntries)
            throw FormatLimitError("The words need " + std::to_string(m_next - 1)
                                   + " entries; a dictionary holds at most 4194303.");

        std::vector<NodeEntry> entries(m_next - 1, spell::kMissingEntry);
        for (std::uint32_t list = 1; list <= m_lists.size(); ++list) {
            const SiblingList& siblings = m_lists[list - 1];
            for (std::size_t k = 0; k < siblings.size(); ++k) {
                const ListEntry& e = siblings[k];
                const std::uint32_t child = e.childList ? m_position[e.childList] : 0;
                entries[m_position[list] - 1 + k]
                    = spell::MakeEntry(e.character,
                                       (k + 1 == siblings.size() ? spell::kLastSiblingMask : 0)
                                           | (e.endOfWord ? spell::kEndOfWordMask : 0),
                                       child);
            }
        }
        result.bytes = header();
        result.bytes.reserve(result.bytes.size() + entries.size() * spell::kEntrySize);
        for (NodeEntry entry : entries) {
            for (int shift = 0; shift < 32; shift += 8)
                result.bytes.push_back(static_cast<char>((entry >> shift) & 0xFF));
        }
        result.entries = static_cast<std::uint32_t>(entries.size());
        result.rootEntries = static_cast<std::uint32_t>(m_lists[root - 1].size());
        for (std::uint32_t uses : m_uses)
            result.sharedLists += uses > 1 ? 1 : 0;
        return result;
    }

private:
    void insert(const std::string& word)
    {
        std::uint32_t node = 0;
        for (char c : word) {
            const auto ch = static_cast<unsigned char>(c);
            auto& children = m_nodes[node].children;
            // Words arrive sorted, so a child that exists is the last one.
            if (!children.empty() && children.back().first == ch) {
                node = children.back().second;
                continue;
            }
            const auto child = static_cast<std::uint32_t>(m_nodes.size());
            m_nodes[node].children.emplace_back(ch, child);
            m_nodes.emplace_back();
            node = child;
        }
        m_nodes[node].endOfWord = true;
    }

    // The number of the stored list for the characters after a node (0 when
    // none may follow); equal lists get one number.
    std::uint32_t listOf(std::uint32_t node)
    {
        if (m_nodes[node].children.empty())
            return 0;
        SiblingList list;
        for (const auto& [character, child] : m_nodes[node].children)
            list.push_back({character, m_nodes[child].endOfWord, listOf(child)});
        const auto [found, added] = m_known.try_emplace(list, static_cast<std::uint32_t>(m_lists.size() + 1));
        if (added) {
            m_lists.push_back(std::move(list));
            m_uses.push_back(0);
        }
        ++m_uses[found->second - 1];
        return found->second;
    }

    // Lays the lists out in blocks: each block starts with a list and is
    // filled with the lists below it, nearest first, so that a lookup reads
    // few blocks; a list that no longer fits starts a block of its own later.
    // No list of up to a block's size is split over two blocks.
    void place(std::uint32_t root)
    {
        std::vector<std::uint32_t> starts = {root};
        while (!starts.empty()) {
            const std::uint32_t first = starts.back();
            starts.pop_back();
            if (m_position[first] != 0)
                continue;
            const auto size = static_cast<std::uint32_t>(m_lists[first - 1].size());
            if (size <= spell::kEntriesPerBlock && size > roomInBlock())
                m_next += roomInBlock(); // filler entries, which nothing points to
            // The block (0-based entries below this limit) that the first list ends in.
            const std::uint32_t limit
                = ((m_next - 1 + size - 1) / spell::kEntriesPerBlock + 1) * spell::kEntriesPerBlock;

            std::vector<std::uint32_t> later;
            std::deque<std::uint32_t> below = {first};
            while (!below.empty()) {
                const std::uint32_t list = below.front();
                below.pop_front();
                if (m_position[list] != 0)
                    continue;
                const auto length = static_cast<std::uint32_t>(m_lists[list - 1].size());
                if (list != first && m_next - 1 + length > limit) {
                    later.push_back(list);
                    continue;
                }
                m_position[list] = m_next;
                m_next += length;
                for (const ListEntry& e : m_lists[list - 1]) {
                    if (e.childList && m_position[e.childList] == 0)
                        below.push_back(e.childList);
                }
            }
            starts.insert(starts.end(), later.rbegin(), later.rend());
        }
    }

    std::uint32_t roomInBlock() const
    {
        return spell::kEntriesPerBlock - (m_next - 1) % spell::kEntriesPerBlock;
    }

    static std::string header()
    {
        std::string bytes(spell::kHeaderSize, '\0');
        const auto signature = spell::DictionarySignature();
        for (std::size_t i = 0; i < signature.size(); ++i)
            bytes[spell::kSignatureOffset + i] = static_cast<char>(signature[i]);
        return bytes;
    }

    std::vector<TrieNode> m_nodes;
    std::map<SiblingList, std::uint32_t> m_known;
    std::vector<SiblingList> m_lists;
    std::vector<std::uint32_t> m_uses;
    std::vector<std::uint32_t> m_position;
    std::uint32_t m_next = 1;
};

void countBelow(spell::TDCTFile& file, std::uint32_t index, std::size_t depth, std::uint64_t limit,
                std::uint64_t& count)
{
    while (index != 0 && count < limit) {
        const NodeEntry entry = file.GetEntry(index);
        if (spell::IsEndOfWord(entry))
            ++count;
        if (spell::ChildIndex(entry) != 0 && depth < spell::kMaxWordLength)
            countBelow(file, spell::ChildIndex(entry), depth + 1, limit, count);
        if (spell::IsLastSibling(entry))
            return;
        ++index;
    }
}

} // namespace

Dictionary BuildDictionary(const std::vector<std::string>& words)
{
    return Builder(words).Build();
}

std::uint64_t CountWords(const std::string& path, std::uint64_t limit)
{
    spell::TDCTFile file(path);
    std::uint64_t count = 0;
    countBelow(file, 1, 1, limit, count);
    return count;
}

} // namespace mkdct
