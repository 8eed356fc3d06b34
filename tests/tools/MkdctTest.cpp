/*
 * Runs the real mkdct program on small word lists and checks its status, its messages and the
 * files it writes. Inputs and outputs live in a TempFolder made by each test. Dictionaries and
 * tiers are compared as bytes or loaded again with the spelling engine's own readers, so the tests
 * tie the writer to what the engine can read. Refused runs end with status 2, and where a test
 * looks at the output file, nothing has been written.
 */
#include "spell/engine/TDCTFile.h"
#include "spell/engine/WordTiers.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    // 83 bytes of header and 12 bytes for the 3 entries, four bytes each.
    ASSERT_EQ(bytes.size(), 95u);
    std::string expected(83, '\0');
    // The text fills 43 bytes from offset 1; the rest of the header stays zero.
    expected.replace(1, 43, "Wrenlet+ main dictionary: OEM trie format 1");
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    expected += std::string("\x02\x00\xC0\x61\x00\x00\x40\x6E\x00\x00\xC0\x74", 12);
    EXPECT_EQ(bytes, expected);
    EXPECT_NE(run.out.find("3 words kept from 3 lines, 3 entries"), std::string::npos) << run.out;
}

TEST(Mkdct, ReportsWhatItSkippedAndKeepsPossessivesByTheirBaseWord)
{
    TempFolder folder;
    // The 11 lines add up as follows. Kept are Dog, café, the 50 y's and Kinko's, 4 words. dog and
    // dog's repeat Dog, which makes 2 duplicates. One line each is empty, outside the code page,
    // too long, not UTF-8 or split by a blank. The blanks around café are dropped, while the one
    // inside ice cream rules the line out.
    const std::string list = folder.write("words.txt",
                                          "\xEF\xBB\xBF" "Dog\r\ndog\ndog's\n\n  café \n\xE6\x97\xA5\xE6\x9C\xAC\n"
                                              + std::string(51, 'x') + "\n" + std::string(50, 'y')
                                              + "\nbad\xFFutf\nice cream\nKinko's\n");
    const ProgramRun run = mkdct({list, folder.file("OUT.DCT")});
    ASSERT_EQ(run.status, 0) << run.err;
    // dog's is counted twice, as a possessive form and as a duplicate. The example for the broken
    // line stops before its bad byte, and the one for the long word after 40 characters.
    const std::string expected[] = {
        "4 words kept from 11 lines",
        "mkdct: 2 possessive forms (\"'s\") kept by their base word\n",
        "mkdct: skipped 2 duplicates, 1 empty lines\n",
        "mkdct: skipped 1 not valid UTF-8, e.g. bad...\n",
        "mkdct: skipped 1 not in code page 437, e.g. \xE6\x97\xA5\xE6\x9C\xAC\n",
        "mkdct: skipped 1 holding a blank, e.g. ice cream\n",
        "mkdct: skipped 1 longer than 50 characters, e.g. " + std::string(40, 'x') + "...\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
    spell::TDCTFile dictionary(folder.file("OUT.DCT"));
    EXPECT_TRUE(dictionary.ContainsWord("kinko"));
    EXPECT_TRUE(dictionary.ContainsWord("dog"));
    // The stored word is dog; the possessive is no entry of its own.
    EXPECT_FALSE(dictionary.ContainsWord("dog's"));
}

TEST(Mkdct, LeavesOutWhatTheCheckerNeverReadsAsAWordAndTellsEachKindOnce)
{
    TempFolder folder;
    // Six words here are left out: e-mail, u.s., at&t, x_y, 50% and 3d. With the 500 from the loop
    // below that makes the 506 of the message. The literal is split before the last e, which would
    // otherwise be read as part of the hex escape.
    std::string list = "\xEF\xBB\xBF" "first\ne-mail\nu.s.\nat&t\nx_y\n50%\n3d\n'tis\no'\nStra\xC3\x9F" "e\n";
    for (int i = 0; i < 500; ++i)
        list += "w" + std::to_string(i) + "-" + std::string(300, 'z') + "\n";
    const ProgramRun run = mkdct({folder.write("words.txt", list), folder.file("OUT.DCT")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mkdct: skipped 506 never read as one word (a digit or a character that parts words), "
                           "e.g. e-mail, u.s., at&t, ...\n"),
              std::string::npos)
        << run.out;
    // Counts the lines of the report and holds each to 200 characters: 500 rejected words of over
    // 300 characters must not flood it.
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        EXPECT_LE(end - start, 200u) << run.out.substr(start, end - start);
    EXPECT_LE(lines, 8u) << run.out;

    spell::TDCTFile dictionary(folder.file("OUT.DCT"));
    // The byte-order mark is not part of the first word.
    for (const char* word : {"first", "'tis", "o'", "stra\xE1" "e"})
        EXPECT_TRUE(dictionary.ContainsWord(word)) << word;
    for (const char* word : {"e-mail", "e", "mail", "u.s.", "at&t", "x_y", "50%", "3d"})
        EXPECT_FALSE(dictionary.ContainsWord(word)) << word;
}

TEST(Mkdct, RefusesAFileHoldingBinaryData)
{
    TempFolder folder;
    // The lengths are spelled out because the texts hold zero bytes. In late.txt the zero byte
    // comes after 100000 letters, so looking at the beginning of a file is not enough to find it.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"program", std::string("\x7F" "ELF\x02\x01\x01\0\0\0hello\nworld\n", 20)},
        {"utf16.txt", std::string("\xFF\xFEh\0i\0\n\0", 8)},
        {"late.txt", std::string(100000, 'a') + std::string("\nb\0c\n", 5)},
    };
    for (const auto& c : cases) {
        const ProgramRun run = mkdct({folder.write(c.name, c.bytes), folder.file("OUT.DCT")});
        EXPECT_EQ(run.status, 2) << c.name;
        // The whole error output is compared, so a second message would fail the test too.
        EXPECT_EQ(run.err, "mkdct: " + folder.file(c.name) + ": holds binary data, not text\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(folder.file("OUT.DCT")));
    }
}

TEST(Mkdct, WritesBesideTheDictionaryTheWordsKnownOnlyCapitalised)
{
    TempFolder folder;
    const std::string list = folder.write(
        "words.txt", "Paris\nParis's\nparis's\nMonday\nPolish\npolish\nI\ni\nI'm\nA\na\nNASA\nÉmile\nmcdonald\n"
                     "McDonald\nzebra\n");
    const ProgramRun run = mkdct({list, folder.file("OUT.DCT")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The second file takes the dictionary's name with the ending CAP.
    EXPECT_NE(run.out.find("mkdct: " + folder.file("OUT.CAP") + ": 4 words known only capitalised\n"), std::string::npos)
        << run.out;
    // Paris is also written small, as paris's; of the letters only I counts; É
    // and é are other letters to a dictionary.
    EXPECT_EQ(readFile(folder.file("OUT.CAP")), "I\nI'm\nMonday\nNASA\n");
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
        // readFile gives an empty string for a missing file as well, so this holds whether or not
        // one was created.
        EXPECT_TRUE(readFile(folder.file("OUT.DCT")).empty());
    }

    // Permission refusals vanish for the superuser: the check runs as another
    // user, with a copy of the program where that user can reach it (the
    // build folder may lie in a folder closed to others).
    folder.openToOthers();
    const std::string locked = folder.write("locked.txt", "cat\n");
    // Mode 0 shuts out the owner too, which matters when the tests run as an ordinary user and the
    // child stays that user.
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const std::string program = folder.write("mkdct", readFile(MKDCT_PROGRAM));
    // A file written through a stream is not executable until its mode says so.
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    // A failed expectation in the child would be lost with that process, so the outcome travels
    // back as its status: 0 for the expected refusal, 1 for anything else.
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
    // The header alone, as in the three-word example: 95 bytes less 12 of entries.
    EXPECT_EQ(readFile(folder.file("OUT.DCT")).size(), 83u);
}

TEST(Mkdct, TiersGiveEachWordTheFirstListThatHoldsIt)
{
    TempFolder folder;
    // Each list repeats the smaller one before it. A word counts in the first list that holds it,
    // so the tiers have 2, 1 and 1 words and not 2, 3 and 4.
    const std::string small = folder.write("small.txt", "the\nParis\n");
    const std::string medium = folder.write("medium.txt", "the\nParis\nzebra\n");
    const std::string large = folder.write("large.txt", "the\nParis\nzebra\nquark\n");
    const ProgramRun run = mkdct({"--tiers", folder.file("TEST.TIR"), small, medium, large});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("3 tiers of 2, 1, 1 words"), std::string::npos) << run.out;
    const std::optional<spell::WordTiers> tiers = spell::WordTiers::Load(folder.file("TEST.TIR"));
    ASSERT_TRUE(tiers);
    EXPECT_EQ(tiers->Of("paris").tier, 0u);
    // The lists hold Paris only with its capital; it is looked up in small letters and marked as a
    // name.
    EXPECT_TRUE(tiers->Of("paris").name);
    EXPECT_EQ(tiers->Of("zebra").tier, 1u);
    EXPECT_EQ(tiers->Of("quark").tier, 2u);

    // The first two calls are too short and get the usage text. The third has four arguments and
    // fails on its missing second list.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--tiers"}, {"--tiers", folder.file("OUT.TIR")},
          {"--tiers", folder.file("OUT.TIR"), small, folder.file("none.txt")}}) {
        const ProgramRun refused = mkdct(arguments);
        EXPECT_EQ(refused.status, 2) << arguments.size();
        EXPECT_NE(refused.err.find(arguments.size() < 3 ? "usage: mkdct --tiers" : "cannot read"), std::string::npos)
            << refused.err;
    }
    // Although small.txt could be read, the failed run left no tiers behind.
    EXPECT_TRUE(readFile(folder.file("OUT.TIR")).empty());
}

} // namespace
