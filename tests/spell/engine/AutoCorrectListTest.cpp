/*
 * Checks how the bytes of an autocorrect list become pairs and how the list's file is found. The
 * first test feeds byte strings straight to the parser, and the second goes through real files,
 * where a failed read gives no value instead of an empty list.
 */
#include "spell/engine/AutoCorrectList.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using spell::AutoCorrectPair;

namespace {

TEST(AutoCorrectList, EachLineWithAnEqualsSignAndTwoSidesIsAPair)
{
    struct Case {
        const char* name;
        std::string_view bytes;
        std::vector<AutoCorrectPair> pairs;
    };
    // No case names its encoding, so the parser has to tell from the bytes: \xEF followed by "v"
    // is not valid UTF-8 and is read as Windows-1252. The UTF-16 case passes its length, 2 bytes
    // of mark and 3 units of 2, because a plain literal would end at the first zero byte.
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF lines", "teh=the\r\nrecieve=receive\r\n", {{u"teh", u"the"}, {u"recieve", u"receive"}}},
        {"LF, lone CR and no final break", "a=b\nc=d\re=f", {{u"a", u"b"}, {u"c", u"d"}, {u"e", u"f"}}},
        {"an empty side is no pair", "=lost\r\nlost=\r\n=\r\nkept=it", {{u"kept", u"it"}}},
        {"a line without an equals sign is skipped", "no pair here\r\nteh=the", {{u"teh", u"the"}}},
        {"the first equals sign divides; nothing is trimmed", "a==b\r\n x = y \r\n",
         {{u"a", u"=b"}, {u" x ", u" y "}}},
        {"the word keeps its case", "Teh=The", {{u"Teh", u"The"}}},
        {"UTF-8", "caf\xC3\xA9=caf\xC3\xA9s", {{u"caf\u00E9", u"caf\u00E9s"}}},
        {"Windows-1252", "na\xEFve=naive", {{u"na\u00EFve", u"naive"}}},
        {"UTF-16 with its mark", std::string_view("\xFF\xFE" "a\0=\0b\0", 8), {{u"a", u"b"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spell::ParseAutoCorrectList(c.bytes), c.pairs) << c.name;
}

TEST(AutoCorrectList, IsReadAsNamedElseFromTheFolder)
{
    TempFolder folder;
    const std::string inFolder = folder.path() + "/";
    folder.write("fixes.txt", "teh=the\r\n");
    const std::vector<AutoCorrectPair> fixes = {{u"teh", u"the"}};

    // The full path opens as it stands, so the folder that does not exist does no harm.
    EXPECT_EQ(spell::ReadAutoCorrectList(folder.file("fixes.txt"), "nowhere/"), fixes);
    EXPECT_EQ(spell::ReadAutoCorrectList("fixes.txt", inFolder), fixes);
    EXPECT_FALSE(spell::ReadAutoCorrectList("missing.txt", inFolder));

    // A folder of that name and a file past the limit are no lists.
    ASSERT_EQ(::mkdir(folder.file("folder.txt").c_str(), 0700), 0);
    EXPECT_FALSE(spell::ReadAutoCorrectList("folder.txt", inFolder));
    // One byte over the limit, the smallest size that must be refused.
    folder.write("huge.txt", std::string(spell::kLargestAutoCorrectList + 1, 'x'));
    EXPECT_FALSE(spell::ReadAutoCorrectList("huge.txt", inFolder));
}

} // namespace
