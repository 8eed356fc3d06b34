/*
 * Checks the layout of a main dictionary file, the walk through its entries and the way
 * TDictionary opens, searches and closes such files. A file is a header and then a run of
 * four-byte entries, numbered from 1, that form lists of sibling characters; an entry can point to
 * the list of characters that may follow it. TDCTFile walks these lists block by block and
 * compares characters exactly, while TDictionary folds case and asks each open file. Some tests
 * build good files from word lists, others put entries together by hand to reach block edges and
 * damage.
 */
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/TDCTFile.h"
#include "spell/engine/TDictionary.h"
#include "tests/spell/engine/DictionaryFiles.h"

#include <gtest/gtest.h>

using namespace spell;

namespace {

using DctFileTest = DictionaryTest;

TEST_F(DctFileTest, TheThreeWordExampleIsNinetyFiveBytes)
{
    const std::string path = writeDictionary(folder, "SMALL.DCT", {"a", "an", "at"});
    const std::string bytes = readFile(path);
    // The header takes 83 bytes and the three entries 4 each: 83 + 12 = 95.
    ASSERT_EQ(bytes.size(), 95u);
    EXPECT_EQ(bytes[0], '\0');
    EXPECT_EQ(bytes.substr(1, 43), std::string(kSignatureText));
    EXPECT_EQ(bytes.substr(44, 39), std::string(39, '\0')); // 7 signature zeros, then 51-82
    // Each entry holds the number of its following list in the low bytes, then the flags, then the
    // character. So 02 00 C0 61 is a, the last of its list (80) and the end of a word (40),
    // followed by the list at entry 2. The n has 40 alone because t stands behind it in the same
    // list. The length 12 is given since the zeros would otherwise end the string.
    EXPECT_EQ(bytes.substr(83), std::string("\x02\x00\xC0\x61\x00\x00\x40\x6E\x00\x00\xC0\x74", 12));
}

TEST_F(DctFileTest, LookupInTheThreeWordExample)
{
    TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "SMALL.DCT", {"a", "an", "at"})));
    const struct {
        const char* word;
        bool found;
    } cases[] = {
        {"a", true}, {"an", true}, {"at", true}, {"AN", true}, {"At", true},
        {"ab", false}, {"n", false}, {"", false}, {"ant", false}, {"t", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dictionary.Lookup(c.word), c.found) << c.word;
}

// Entries 1-127 hold other characters; entry 128 (the last of block 0) is
// "x", whose following list is entry 129, the first of block 1.
std::string blockBoundaryFile()
{
    std::vector<NodeEntry> entries;
    // Gives the 127 characters 0x80 to 0xFE. None has the last flag, so the first list runs from
    // entry 1 on to the x at 128.
    for (unsigned char c = 0x80; c < 0xFF; ++c)
        entries.push_back(MakeEntry(c, 0, 0));
    entries.push_back(MakeEntry('x', kLastSiblingMask | kEndOfWordMask, 129));
    entries.push_back(MakeEntry('y', kLastSiblingMask | kEndOfWordMask, 0));
    return rawDictionary(entries);
}

// Blocks are read from the mapped file or into the file object's buffer; both alike.
class BlockAccessTest : public DictionaryTest, public ::testing::WithParamInterface<TDCTFile::BlockAccess> {};

TEST_P(BlockAccessTest, EntriesOneTwentyEightAndOneTwentyNineLieInTwoBlocks)
{
    TDCTFile file(folder.write("EDGE.DCT", blockBoundaryFile()), GetParam());
    EXPECT_EQ(file.CurrentBlock(), 0u);
    const std::uint64_t readsAtOpen = file.BlockReads();

    EXPECT_EQ(EntryChar(file.GetEntry(128)), 'x');
    // Entry 128 lies in the block loaded at opening, so no read is added.
    EXPECT_EQ(file.BlockReads(), readsAtOpen);
    EXPECT_EQ(EntryChar(file.GetEntry(129)), 'y');
    EXPECT_EQ(file.CurrentBlock(), 1u);
    EXPECT_EQ(EntryChar(file.GetEntry(128)), 'x');
    EXPECT_EQ(file.CurrentBlock(), 0u);
    // One read for the step to block 1 and one for the step back to block 0. A block is counted
    // when it changes, not at each entry.
    EXPECT_EQ(file.BlockReads(), readsAtOpen + 2);

    // Standing in block 1, each lookup of "xy" walks into block 0 and back.
    file.GetEntry(129);
    for (int round = 1; round <= 3; ++round) {
        EXPECT_TRUE(file.ContainsWord("xy"));
        // The 3 are the two steps above and the jump to entry 129. Each lookup starts again at
        // entry 1 and so costs two reads, which makes 9 after the third round.
        EXPECT_EQ(file.BlockReads(), readsAtOpen + 3 + 2 * round);
    }
    EXPECT_TRUE(file.ContainsWord("x"));
    EXPECT_FALSE(file.ContainsWord("y"));
    EXPECT_FALSE(file.ContainsWord("xyz"));
}

TEST_P(BlockAccessTest, NothingPastTheEndOfTheFileIsRead)
{
    // Entry 130 is cut in half; entry 129 has no last flag, so its list runs into it.
    std::string bytes = blockBoundaryFile();
    // Writes y again with 40 in place of C0, which takes away its last flag and leaves the end of
    // the word.
    bytes.replace(bytes.size() - 4, 4, std::string("\x00\x00\x40y", 4));
    bytes += std::string("\x00\x00", 2);
    TDCTFile file(folder.write("CUT.DCT", bytes), GetParam());
    EXPECT_TRUE(file.ContainsWord("xy"));
    EXPECT_FALSE(file.ContainsWord("xz"));
    EXPECT_EQ(file.GetEntry(130), kMissingEntry);
    EXPECT_EQ(file.GetEntry(5000), kMissingEntry);
    // Entries count from 1, and 0 as a following list means that there is none.
    EXPECT_EQ(file.GetEntry(0), kMissingEntry);
    // The byte offset of so high a number does not fit in 32 bits; it must not wrap round to a
    // place inside the file.
    EXPECT_EQ(file.GetEntry(0xFFFFFFFF), kMissingEntry);
    // With no last flag to stop at, the search ends at the end of the file and has no last entry
    // to return.
    EXPECT_EQ(file.FindSibling(129, 'q'), kMissingEntry);
    file.Close();
    EXPECT_FALSE(file.ContainsWord("xy"));
}

INSTANTIATE_TEST_SUITE_P(Access, BlockAccessTest,
                         ::testing::Values(TDCTFile::BlockAccess::Mapped, TDCTFile::BlockAccess::Read));

TEST_F(DctFileTest, FindSiblingReturnsTheListsLastEntryWhenTheCharacterIsMissing)
{
    TDCTFile file(writeDictionary(folder, "SMALL.DCT", {"a", "an", "at"}));
    EXPECT_EQ(EntryChar(file.FindSibling(2, 'n')), 'n');
    EXPECT_EQ(EntryChar(file.FindSibling(2, 't')), 't');
    // A caller must compare the character of the returned entry: getting an entry does not mean
    // that the character was found.
    EXPECT_EQ(EntryChar(file.FindSibling(2, 'q')), 't');
    EXPECT_FALSE(file.ContainsWord("AN")) << "the file itself folds no case";
}

TEST_F(DctFileTest, AWrongSignatureByteIsCorruptAndOpensNothing)
{
    const std::string good = rawDictionary({MakeEntry('a', kLastSiblingMask | kEndOfWordMask, 0)});
    // The first, a middle and the last byte of the signature text, then the first and last of the
    // seven zeros behind it, which are checked as well.
    for (std::size_t offset : {std::size_t{1}, std::size_t{20}, std::size_t{43}, std::size_t{44}, std::size_t{50}}) {
        std::string bad = good;
        bad[offset] = static_cast<char>(bad[offset] ^ 0x01);
        TDictionary dictionary;
        EXPECT_THROW(dictionary.OpenMainDictionary(folder.write("BAD.DCT", bad)), TEDictionaryCorrupt) << offset;
        EXPECT_EQ(dictionary.MainFiles().size(), 0u) << offset;
    }
    try {
        // Byte 0 and byte 11 are both changed. The question mark at 11 is what makes the file
        // corrupt, as byte 0 is free to hold anything.
        TDCTFile file(folder.write("BAD.DCT", std::string("x") + good.substr(1, 10) + "?" + good.substr(12)));
        FAIL() << "opened a file with a wrong signature";
    } catch (const TEDictionaryCorrupt& error) {
        EXPECT_STREQ(error.what(), "Dictionary Corrupt.");
    }
}

TEST_F(DctFileTest, HeaderBytesOutsideTheSignatureAreNotRead)
{
    std::string bytes = rawDictionary({MakeEntry('a', kLastSiblingMask | kEndOfWordMask, 0)});
    bytes[0] = '\x7F';
    for (std::size_t i = 51; i < kHeaderSize; ++i)
        bytes[i] = '\xAA';
    TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMainDictionary(folder.write("ODD.DCT", bytes)));
    EXPECT_TRUE(dictionary.Lookup("a"));
}

TEST_F(DctFileTest, AMissingMainDictionaryIsFalseWithoutAnError)
{
    TDictionary dictionary;
    EXPECT_FALSE(dictionary.OpenMainDictionary(folder.file("NONE.DCT")));
    EXPECT_EQ(dictionary.MainFiles().size(), 0u);
    // TDCTFile throws for a file that is not there; TDictionary turns just that into false, while
    // a corrupt file still throws through it.
    EXPECT_THROW(TDCTFile(folder.file("NONE.DCT")), DictionaryNotFound);
    try {
        TDCTFile file(folder.file("NONE.DCT"));
    } catch (const DictionaryNotFound& error) {
        EXPECT_EQ(std::string(error.what()), "Dictionary not found : " + folder.file("NONE.DCT"));
    }
}

TEST_F(DctFileTest, AFileOfTheSameNameInAnotherFolderCountsAsOpen)
{
    const std::string first = writeDictionary(folder, "ENGLISH.DCT", {"one"});
    TempFolder other;
    const std::string second = writeDictionary(other, "english.dct", {"two"});
    TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMainDictionary(first));
    // The answer is true, but nothing is opened: the file name alone is compared, without its
    // folder and without regard to case. The words of the second file therefore stay unknown.
    EXPECT_TRUE(dictionary.OpenMainDictionary(second));
    EXPECT_TRUE(dictionary.OpenMainDictionary(first));
    EXPECT_EQ(dictionary.MainFiles().size(), 1u);
    EXPECT_FALSE(dictionary.Lookup("two"));
}

TEST_F(DctFileTest, EveryOpenMainDictionaryIsSearched)
{
    TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "ONE.DCT", {"alpha"})));
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "TWO.DCT", {"beta"})));
    EXPECT_EQ(dictionary.MainFiles().size(), 2u);
    EXPECT_TRUE(dictionary.Lookup("alpha"));
    EXPECT_TRUE(dictionary.Lookup("Beta"));
    EXPECT_FALSE(dictionary.Lookup("gamma"));
}

TEST_F(DctFileTest, CloseAllClosesEveryMainDictionary)
{
    TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "ONE.DCT", {"alpha"})));
    dictionary.CloseAll();
    EXPECT_EQ(dictionary.MainFiles().size(), 0u);
    EXPECT_FALSE(dictionary.Lookup("alpha"));
}

} // namespace
