/*
 * Ranks the words of one main dictionary that sound like a misspelt word. GenerateCandidates first
 * stores the target sound code and length window in the caller's list, then walks the trie below
 * the word's first letter, with arrays indexed by depth in place of recursion. The target decides
 * which branches are followed, and the words that pass are scored and ranked back into the same
 * list. The list is not emptied here, so calls for several dictionaries can gather into one.
 */
#include "spell/engine/Candidates.h"

#include "spell/engine/DictionaryFormat.h"
#include "spell/engine/Similarity.h"
#include "spell/engine/SoundCode.h"
#include "spell/engine/TDCTFile.h"
#include "spell/engine/WordConversion.h"

#include <array>

namespace spell {

bool SoundMatches(std::string_view prefix, const TSuggestList& list)
{
    // Padding is left off because a longer word may still put its own code characters there, and a
    // padded code would then fail to match.
    const std::string code = SoundCode(prefix, SoundPadding::None);
    return code.size() <= list.TargetCode.size() && list.TargetCode.compare(0, code.size(), code) == 0;
}

void AddCandidate(TSuggestList& list, std::string_view word, std::string_view candidate)
{
    list.Rank(WordPrefix(candidate), static_cast<std::int16_t>(Similarity(word, candidate)));
}

void PrepareSuggestList(TSuggestList& list, std::string_view word, std::uint8_t maxCount)
{
    list.MaxCount = maxCount;
    list.TargetCode = SoundCode(word, SoundPadding::Pad);
    if (!word.empty())
        list.TargetCode[0] = static_cast<char>(UpperAsciiLetter(static_cast<unsigned char>(word[0])));
    // Signed, since short words take it below zero: one letter gives -1 to 3, five letters give 3
    // to 7.
    list.MinLength = static_cast<std::int16_t>(static_cast<int>(word.size()) - 2);
    list.MaxLength = static_cast<std::int16_t>(word.size() + 2);
}

void GenerateCandidates(TSuggestList& list, std::string_view word, std::uint8_t maxCount,
                        TDCTFile& dictionary)
{
    word = WordPrefix(word);
    if (word.empty() || maxCount == 0)
        return;
    list.SourceFile = &dictionary;
    PrepareSuggestList(list, word, maxCount);
    const auto first = static_cast<unsigned char>(word[0]);

    // The root list is counted through with an 8-bit counter: at most 255 entries.
    NodeEntry root = kMissingEntry;
    bool found = false;
    for (std::uint32_t index = 1; index <= kMaxRootEntries; ++index) {
        root = dictionary.GetEntry(index);
        if (EntryChar(root) == first) {
            found = true;
            break;
        }
        if (IsLastSibling(root))
            break;
    }
    // Only words below this entry are ranked, so the single letter itself is never a candidate.
    if (!found || ChildIndex(root) == 0)
        return;

    // Per depth d (the prefix's length): the entry to try next for position
    // d + 1, the entry read for position d, and the prefix's sound code.
    constexpr std::size_t kDepths = kMaxWordLength + 2;
    std::array<std::uint32_t, kDepths> next{};
    std::array<NodeEntry, kDepths> read{};
    std::array<SoundCodeState, kDepths> code{};
    std::array<bool, kDepths> matches{};
    std::array<char, kDepths> prefix{};

    std::size_t depth = 1;
    prefix[0] = static_cast<char>(first);
    code[1] = StartSoundCode(first);
    matches[1] = code[1].code[0] == list.TargetCode[0];
    next[1] = ChildIndex(root);

    const auto maxLength = static_cast<std::size_t>(list.MaxLength);
    const int minLength = list.MinLength;
    std::uint32_t steps = 0;
    while (depth > 0 && steps++ < kWalkStepLimit) {
        const NodeEntry entry = dictionary.GetEntry(next[depth]);
        const unsigned char character = EntryChar(entry);
        prefix[depth] = static_cast<char>(character);
        ++depth;
        read[depth] = entry;
        code[depth] = code[depth - 1];
        const bool added = AppendSoundCode(code[depth], character);
        const std::size_t last = code[depth].length - 1u;
        // A prefix that failed has no extension that passes: only the new code character is compared.
        matches[depth] = matches[depth - 1] && (!added || code[depth].code[last] == list.TargetCode[last]);

        // A failed sound match or too great a length drops the whole branch, as deeper prefixes
        // would fail too.
        if (matches[depth] && depth <= maxLength) {
            if (IsEndOfWord(entry) && static_cast<int>(depth) >= minLength)
                AddCandidate(list, word, std::string_view(prefix.data(), depth));
            if (ChildIndex(entry) != 0 && depth < kMaxWordLength) {
                next[depth] = ChildIndex(entry);
                continue;
            }
        }
        // On to the next entry: climb out of every list whose last entry was read.
        while (depth > 1 && IsLastSibling(read[depth]))
            --depth;
        // The list that holds the entry at depth d is tracked in next[d - 1], hence one more step
        // up. If entry 3 was not the last, next[2] moves on; if it was and entry 2 was not,
        // next[1] does. Depth 0 means that every list is done.
        --depth;
        if (depth == 0)
            break;
        ++next[depth];
    }
}

} // namespace spell
