/*
 * Gathers the words below one point of the dictionary's trie by recursion. Each call walks one
 * sibling list and goes down into an entry's children before it moves to the next sibling. The
 * word buffer, the step count and the result list are shared by all levels.
 */
#include "spell/engine/Completions.h"

#include "spell/engine/DictionaryFormat.h"
#include "spell/engine/TDCTFile.h"

namespace spell {
namespace {

class Collector {
public:
    Collector(TDCTFile& dictionary, std::string_view typed, std::size_t maxCount,
              std::vector<std::string>& result)
        : m_dictionary(dictionary), m_word(typed), m_maxCount(maxCount), m_result(result)
    {
    }

    void Collect(std::uint32_t index)
    {
        while (index != 0) {
            // The count runs over the whole walk, not one level. This return and the next come
            // before the push, so m_word is left as the calling level expects it.
            if (m_steps++ >= kWalkStepLimit)
                return;
            const NodeEntry entry = m_dictionary.GetEntry(index);
            if (m_result.size() >= m_maxCount)
                return;
            m_word.push_back(static_cast<char>(EntryChar(entry)));
            // A word is stored before its extensions: with "ca" typed, "cat" comes ahead of
            // "cats".
            if (IsEndOfWord(entry))
                m_result.push_back(m_word);
            if (ChildIndex(entry) != 0 && m_word.size() < kMaxWordLength)
                Collect(ChildIndex(entry));
            m_word.pop_back();
            if (IsLastSibling(entry))
                return;
            ++index;
        }
    }

private:
    TDCTFile& m_dictionary;
    std::string m_word;
    std::size_t m_maxCount;
    std::vector<std::string>& m_result;
    std::uint32_t m_steps = 0;
};

} // namespace

void CollectCompletions(TDCTFile& dictionary, std::uint32_t index, std::string_view typed,
                        std::size_t maxCount, std::vector<std::string>& result)
{
    Collector collector(dictionary, typed, maxCount, result);
    collector.Collect(index);
}

} // namespace spell
