/*
 * Tests the dictionary builder by reading its output back, through TDCTFile or entry by entry from
 * the bytes. A generated list of 20000 words serves the lookup and block layout tests, while small
 * lists written by hand pin down entry counts, byte order and the limit on the root list.
 */
#include "spell/engine/NodeEntry.h"
#include "spell/engine/TDCTFile.h"
#include "tests/support/TempFolder.h"
#include "tools/mkdct/DctBuilder.h"
#include "tools/mkdct/WordList.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// The set has already dropped duplicates and ordered the strings by unsigned byte value, so
// copying it out is enough.
std::vector<std::string> sortedUnique(std::set<std::string> words)
{
    return {words.begin(), words.end()};
}

// Pseudo-words with shared beginnings and endings, as a real list has.
std::set<std::string> manyWords()
{
    // The fixed seed repeats the same list from run to run, so a failure can be reproduced.
    std::mt19937 random(7);
    const std::vector<std::string> starts = {"", "re", "un", "pre", "con", "dis", "in", "over"};
    const std::vector<std::string> ends = {"", "s", "ed", "ing", "er", "ers", "ly", "ness", "able"};
    std::set<std::string> words;
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(2, 7);
    // Counts distinct words: a repeated one leaves the set's size as it was, and the loop draws
    // again.
    while (words.size() < 20000) {
        std::string stem;
        for (int i = length(random); i > 0; --i)
            stem.push_back(static_cast<char>(letter(random)));
        words.insert(starts[random() % starts.size()] + stem + ends[random() % ends.size()]);
    }
    return words;
}

TEST(DctBuilder, EveryWordIsFoundAndNoOther)
{
    TempFolder folder;
    const std::set<std::string> words = manyWords();
    const std::string path = folder.write("MANY.DCT", mkdct::BuildDictionary(sortedUnique(words)).bytes);
    spell::TDCTFile file(path);
    for (const std::string& word : words)
        ASSERT_TRUE(file.ContainsWord(word)) << word;
    // Every word was found above, so an equal total shows that the file holds nothing else.
    EXPECT_EQ(mkdct::CountWords(path, words.size() + 1), words.size());
    for (const std::string other : {"zzzzzzzzz", "rezzq", "overing", "ab"}) {
        // A sample such as "ab" may have been generated by chance, and then it rightly is in the
        // file.
        if (!words.count(other)) {
            EXPECT_FALSE(file.ContainsWord(other)) << other;
        }
    }
}

TEST(DctBuilder, NoSiblingListIsSplitOverTwoBlocks)
{
    const mkdct::Dictionary dictionary = mkdct::BuildDictionary(sortedUnique(manyWords()));
    // With few entries everything could fit in one block and the test would prove nothing.
    ASSERT_GT(dictionary.entries, 10 * spell::kEntriesPerBlock);
    std::vector<spell::NodeEntry> entries;
    for (std::size_t offset = spell::kHeaderSize; offset < dictionary.bytes.size(); offset += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(dictionary.bytes.data() + offset);
        // Puts the four bytes together lowest first, whatever the machine's own order: 01 02 00 00
        // gives 0x0201.
        entries.push_back(spell::NodeEntry(b[0]) | spell::NodeEntry(b[1]) << 8 | spell::NodeEntry(b[2]) << 16
                          | spell::NodeEntry(b[3]) << 24);
    }
    // Entries are numbered from 1, with the root list at 1, because a child index of 0 means no
    // children. Hence the end - 1 when indexing the vector.
    std::set<std::uint32_t> listStarts = {1};
    for (spell::NodeEntry entry : entries) {
        if (spell::ChildIndex(entry) != 0)
            listStarts.insert(spell::ChildIndex(entry));
    }
    for (std::uint32_t start : listStarts) {
        std::uint32_t end = start;
        // A list without an end mark makes at() throw instead of reading past the entries.
        while (!spell::IsLastSibling(entries.at(end - 1)))
            ++end;
        // Taking 1 off before dividing puts entries 1 to kEntriesPerBlock in block 0 and the next
        // one in block 1.
        EXPECT_EQ((start - 1) / spell::kEntriesPerBlock, (end - 1) / spell::kEntriesPerBlock)
            << "list at " << start << " to " << end;
    }
}

TEST(DctBuilder, IdenticalEndingsAreStoredOnce)
{
    // The root list c d r; "a" (after c and r) and "o"; "t" (after ca and
    // ra) and "g"; "s" after all three. A tree would need 3 + 3 + 3 + 3.
    const mkdct::Dictionary shared = mkdct::BuildDictionary({"cat", "cats", "dog", "dogs", "rat", "rats"});
    // Three root entries plus "a", "o", "t", "g" and "s" once each make 8. The lists that occur
    // more than once are "a", "t" and "s".
    EXPECT_EQ(shared.entries, 8u);
    EXPECT_EQ(shared.sharedLists, 3u);
}

TEST(DctBuilder, SiblingListsAreInByteOrder)
{
    const mkdct::WordList list = mkdct::ReadWordList("b\nA\n\xC3\xA9\nc\n");
    // "A" is lowered and the two UTF-8 bytes of "é" become 0x82. It sorts last only if bytes
    // compare as unsigned.
    EXPECT_EQ(list.words, (std::vector<std::string>{"a", "b", "c", "\x82"}));
    const mkdct::Dictionary dictionary = mkdct::BuildDictionary(list.words);
    EXPECT_EQ(dictionary.bytes.substr(spell::kHeaderSize + 3, 1), "a");
    // Each entry has four bytes with its character in the last, so the fourth entry's character is
    // at 3 * 4 + 3 = 15.
    EXPECT_EQ(dictionary.bytes.substr(spell::kHeaderSize + 15, 1), "\x82");
}

TEST(DctBuilder, ARootListOfMoreThan255CharactersIsRefused)
{
    std::vector<std::string> words;
    for (int c = 0; c < 256; ++c)
        words.emplace_back(1, static_cast<char>(c));
    EXPECT_THROW(mkdct::BuildDictionary(words), mkdct::FormatLimitError);
    // Without the zero byte 255 one-character words remain, the longest root list that is
    // accepted.
    words.erase(words.begin());
    EXPECT_EQ(mkdct::BuildDictionary(words).rootEntries, 255u);
}

} // namespace
