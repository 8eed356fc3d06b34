#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

ProgramRun mkdct(const std::vector<std::string>& arguments)
{
    return runProgram(MKDCT_PROGRAM, arguments);
}

TEST(Mkdct, BuildsTheThreeWordExampleByteForByte)
{
    TempFolder folder;
    const std::string list = folder.write("words.txt", "a\nan\nat\n");
    const ProgramRun run = mkdct({list, folder.file("SMALL.DCT")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = readFile(folder.file("SMALL.DCT"));
    ASSERT_EQ(bytes.size(), 95u);
    std::string expected(83, '\0');
    expected.replace(1, 43, "Wrenlet+ main dictionary: OEM trie format 1");
    expected += std::string("\x02\x00\xC0\x61\x00\x00\x40\x6E\x00\x00\xC0\x74", 12);
    EXPECT_EQ(bytes, expected);
    EXPECT_NE(run.out.find("3 words kept from 3 lines, 3 entries"), std::string::npos) << run.out;
}

TEST(Mkdct, ReportsWhatItSkipped)
{
    TempFolder folder;
    const std::string list = folder.write("words.txt",
                                          "\xEF\xBB\xBF" "Dog\r\ndog\ndog's\n\n  café \n\xE6\x97\xA5\xE6\x9C\xAC\n"
                                              + std::string(51, 'x') + "\n" + std::string(50, 'y') + "\nbad\xFFutf\n");
    const ProgramRun run = mkdct({list, folder.file("OUT.DCT")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("3 words kept from 9 lines"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("skipped 1 possessive forms (\"'s\"), 1 duplicates, 2 not in code page 437, "
                           "1 longer than 50 characters, 1 empty lines"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("skipped (not in code page 437): \xE6\x97\xA5\xE6\x9C\xAC\n"), std::string::npos);
    EXPECT_NE(run.out.find("skipped (longer than 50 characters): " + std::string(51, 'x') + "\n"), std::string::npos);
}

TEST(Mkdct, RefusesBadArgumentsAndMissingInput)
{
    TempFolder folder;
    const ProgramRun usage = mkdct({"only-one"});
    EXPECT_EQ(usage.status, 1);
    EXPECT_NE(usage.err.find("usage: mkdct WORDS.txt OUT.DCT"), std::string::npos);

    const ProgramRun missing = mkdct({folder.file("none.txt"), folder.file("OUT.DCT")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    EXPECT_TRUE(readFile(folder.file("OUT.DCT")).empty());
}

TEST(Mkdct, AnEmptyListGivesADictionaryWithoutWords)
{
    TempFolder folder;
    const ProgramRun run = mkdct({folder.write("words.txt", "\n"), folder.file("OUT.DCT")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(folder.file("OUT.DCT")).size(), 83u);
}

} // namespace
