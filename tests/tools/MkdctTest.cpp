#include "spell/engine/TDCTFile.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

TEST(Mkdct, ReportsWhatItSkippedAndKeepsPossessivesByTheirBaseWord)
{
    TempFolder folder;
    const std::string list = folder.write("words.txt",
                                          "\xEF\xBB\xBF" "Dog\r\ndog\ndog's\n\n  café \n\xE6\x97\xA5\xE6\x9C\xAC\n"
                                              + std::string(51, 'x') + "\n" + std::string(50, 'y')
                                              + "\nbad\xFFutf\nice cream\nKinko's\n");
    const ProgramRun run = mkdct({list, folder.file("OUT.DCT")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("4 words kept from 11 lines"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 possessive forms (\"'s\") kept by their base word\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("skipped 2 duplicates, 1 not valid UTF-8, 1 not in code page 437, 1 holding a blank, "
                           "1 longer than 50 characters, 1 empty lines"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("skipped (not in code page 437): \xE6\x97\xA5\xE6\x9C\xAC\n"), std::string::npos);
    EXPECT_NE(run.out.find("skipped (holding a blank): ice cream\n"), std::string::npos);
    EXPECT_NE(run.out.find("skipped (longer than 50 characters): " + std::string(51, 'x') + "\n"), std::string::npos);
    spell::TDCTFile dictionary(folder.file("OUT.DCT"));
    EXPECT_TRUE(dictionary.ContainsWord("kinko"));
    EXPECT_TRUE(dictionary.ContainsWord("dog"));
    EXPECT_FALSE(dictionary.ContainsWord("dog's"));
}

TEST(Mkdct, RefusesBadArgumentsAndInputThatIsNoReadableFile)
{
    TempFolder folder;
    const ProgramRun usage = mkdct({"only-one"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: mkdct WORDS.txt OUT.DCT"), std::string::npos);

    const struct {
        std::string input;
        const char* message;
    } cases[] = {
        {folder.file("none.txt"), "cannot read"},
        {folder.path(), "is a folder, not a word list"},
        {"/dev/null", "is not a regular file"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = mkdct({c.input, folder.file("OUT.DCT")});
        EXPECT_EQ(run.status, 2) << c.input;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(readFile(folder.file("OUT.DCT")).empty());
    }

    // Permission refusals vanish for the superuser: the check runs as another
    // user, with a copy of the program where that user can reach it (the
    // build folder may lie in a folder closed to others).
    folder.openToOthers();
    const std::string locked = folder.write("locked.txt", "cat\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const std::string program = folder.write("mkdct", readFile(MKDCT_PROGRAM));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    const int status = runUnprivileged([&] {
        const ProgramRun run = runProgram(program, {locked, folder.file("OUT.DCT")});
        return run.status == 2 && run.err.find("cannot read") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(Mkdct, AnEmptyListGivesADictionaryWithoutWords)
{
    TempFolder folder;
    const ProgramRun run = mkdct({folder.write("words.txt", "\n"), folder.file("OUT.DCT")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(folder.file("OUT.DCT")).size(), 83u);
}

} // namespace
