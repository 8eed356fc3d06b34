/*
 * Checks the table that tells how common a word is and whether it is a name. The word lists,
 * commonest first, go through the builder of the mkdct tool into bytes, which WordTiers reads
 * back, so writer and reader are tested against each other. Damaged bytes, the file's name and
 * loading from disk follow.
 */
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/WordTiers.h"
#include "tests/spell/engine/DictionaryFiles.h"
#include "tools/mkdct/TierBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace spell;

namespace {

std::string tiersFile(const std::vector<std::string>& lists)
{
    std::vector<mkdct::TierList> tierLists;
    for (const std::string& list : lists)
        tierLists.push_back(mkdct::ReadTierList(list));
    return mkdct::BuildWordTiers(tierLists);
}

TEST(WordTiers, EachWordHasTheTierOfTheFirstListThatHoldsIt)
{
    // A word keeps the first tier it is met in: zebra stands in the second and third list and is
    // of tier 1. It is a name if it is met with a capital alone, so Paris is one, while Cat and
    // Ted are not, as cat and ted stand beside them. John's counts as john.
    const WordTiers tiers = WordTiers::FromBytes(tiersFile({
        "the\nCat\ncat\nParis\nJohn's\n",
        "the\nzebra\nTed\nted\n\xC3\xA9lan\n",
        "the\nquark\nzebra\n",
    }));
    EXPECT_EQ(tiers.Tiers(), 3u);
    const struct {
        const char* word;
        unsigned tier;
        bool name;
    } cases[] = {
        {"the", 0, false}, {"cat", 0, false}, {"paris", 0, true}, {"john", 0, true},
        {"zebra", 1, false}, {"ted", 1, false}, {"\x82lan", 1, false},
        // The rarest list is not stored: its words, and words of no list, are of its tier.
        {"quark", 2, false}, {"unknown", 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tiers.Of(c.word).tier, c.tier) << c.word;
        EXPECT_EQ(tiers.Of(c.word).name, c.name) << c.word;
    }
    // Four words from the first list (the, cat, paris, john) and three from the second.
    EXPECT_EQ(tiers.Entries(), 7u);
}

TEST(WordTiers, WithoutAFileEveryWordIsOfOneTier)
{
    const WordTiers none;
    EXPECT_EQ(none.Tiers(), 1u);
    EXPECT_EQ(none.Of("the").tier, 0u);
    // A single list is also the rarest, so none of its words is stored.
    EXPECT_EQ(WordTiers::FromBytes(tiersFile({"the\nzebra\n"})).Entries(), 0u);
}

TEST(WordTiers, ADamagedFileIsCorrupt)
{
    const std::string good = tiersFile({"the\ncat\n", "zebra\n"});
    // A header of 16 bytes and two stored words, the and cat, of 4 bytes each.
    ASSERT_EQ(good.size(), 16u + 8u);
    std::string badSignature = good;
    badSignature[0] = 'X';
    std::string unordered = good;
    // Entries must stand in ascending order; this swaps the two.
    std::swap_ranges(unordered.begin() + 16, unordered.begin() + 20, unordered.begin() + 20);
    std::string rarestStored = good;
    // The low three bits hold the tier. With two lists tier 1 is the rarest, which must not be
    // stored.
    rarestStored[16] = static_cast<char>((rarestStored[16] & ~7) | 1);
    std::string noTiers = good;
    noTiers[12] = 0;
    std::string tooManyTiers = good;
    tooManyTiers[12] = 9;
    for (const std::string& bytes : {good.substr(0, 15), badSignature, good.substr(0, 22), good + "x", unordered,
                                     rarestStored, noTiers, tooManyTiers})
        EXPECT_THROW(WordTiers::FromBytes(bytes), TEDictionaryCorrupt) << bytes.size();
}

TEST(WordTiers, TheFileGoesBesideTheDictionary)
{
    EXPECT_EQ(WordTiers::FileNameFor("/usr/lib/wrenlet/ENGLISH.DCT"), "/usr/lib/wrenlet/ENGLISH.TIR");
    EXPECT_EQ(WordTiers::FileNameFor("words/test.dct"), "words/test.tir");
    // The dot in the folder's name is not taken for an extension. The new extension follows the
    // case of the old one and is in capitals when there was none.
    EXPECT_EQ(WordTiers::FileNameFor("words.d/TEST"), "words.d/TEST.TIR");
    EXPECT_EQ(WordTiers::FileNameFor("ENGLISH.DCT"), "ENGLISH.TIR");
}

TEST_F(DictionaryTest, LoadingTiersFindsNothingForAMissingFileAndFailsForAFolder)
{
    EXPECT_FALSE(WordTiers::Load(folder.file("NONE.TIR")));
    const std::optional<WordTiers> loaded = WordTiers::Load(folder.write("TEST.TIR", tiersFile({"the\n", "zebra\n"})));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Of("the").tier, 0u);
    EXPECT_EQ(loaded->Of("zebra").tier, 1u);
    std::filesystem::create_directory(folder.file("FOLDER.TIR"));
    EXPECT_THROW(WordTiers::Load(folder.file("FOLDER.TIR")), DictionaryReadError);
    // Eight bytes, half of the header.
    EXPECT_THROW(WordTiers::Load(folder.write("BAD.TIR", "WRNTIER1")), TEDictionaryCorrupt);
}

} // namespace
