/*
 * Runs the real wrenlet-spell program and checks its reports, suggestions, completions and errors.
 * Before each test the fixture builds a small dictionary with mkdct, and spell() then starts the
 * checker on it with its configuration kept inside the test's folder. In checks of text, status 0
 * means no unknown word, 1 that some were found and 2 an error; reports have the form
 * file:line:column: word. One test starts the program by hand instead, to stream a large input
 * through a pipe and measure its memory.
 */
#include "tests/support/TempFolder.h"
#include "tests/tools/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// Repeats the call because write may take just part of the bytes. On false, an unknown part has
// already been sent.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The words in the list are the known words of the tests below, and their near neighbours are
// chosen on purpose: helo, for example, has hello, halo and hell close by. Changing the list
// changes the expected suggestions and completions.
class WrenletSpellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string list = folder.write(
            "words.txt", "he\nheld\nhell\nhello\nhelp\nhallo\nhalo\nhero\nhole\nhollow\nthe\ncat\nsat\non\nmat\n"
                         "a\nlot\ncafé\nword\nwords\ndoesn't\nParis\nI\ni\nI'm\n'tis\n");
        const ProgramRun built = runProgram(MKDCT_PROGRAM, {list, dictionary});
        // A fatal failure in SetUp keeps the test body from running against a missing dictionary.
        ASSERT_EQ(built.status, 0) << built.err;
    }

    // Default leaves out -d, so the program looks for its own dictionary or the test names one in
    // its arguments.
    enum class Main { TestDictionary, Default };

    // Runs the checker (with this test's dictionary unless told otherwise) and
    // a Windows directory of its own.
    ProgramRun spell(std::vector<std::string> arguments, Main main = Main::TestDictionary,
                     const std::string& input = "/dev/null", const std::string& current = {})
    {
        // The option goes in front, so that a test's own options and file names follow it
        // unchanged.
        if (main == Main::TestDictionary)
            arguments.insert(arguments.begin(), {"-d", dictionary});
        // Without this variable the checker could pick up the settings and user dictionaries of
        // whoever runs the tests.
        return runProgram(WRENLET_SPELL_PROGRAM, arguments, {{"XDG_CONFIG_HOME", folder.file("config")}}, input,
                          current);
    }

    TempFolder folder;
    // Initialised from folder, which therefore has to be declared before it.
    const std::string dictionary = folder.file("TEST.DCT");
};

TEST_F(WrenletSpellTest, ListsUnknownWordsInTextOrder)
{
    // 12th and 1996 hold digits and x is a single letter: none of them is reported. cta stands in
    // column 26 because é counts as one character, though it takes two bytes.
    const std::string file = folder.write("doc.txt", "The cat sat on teh mat.\r\nHelo, 12th a x 1996 caf\xC3\xA9 cta\r\n");
    const ProgramRun run = spell({file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, file + ":1:16: teh\n" + file + ":2:1: Helo\n" + file + ":2:26: cta\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(WrenletSpellTest, AFileOfKnownWordsPasses)
{
    // b is not in the word list, but a single letter passes, as does a number.
    const ProgramRun run = spell({folder.write("ok.txt", "The cat, the mat!\nA hello; 42 b.\n")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(WrenletSpellTest, ReadsInputsAsTheEditorReadsDocumentsWithoutItsSizeLimit)
{
    std::string large;
    while (large.size() < 1024 * 1024)
        large += "the cat sat on the mat\n";
    const std::size_t lines = large.size() / 23;
    // Builds UTF-16 with the low byte first: the text is plain ASCII, so a zero after each byte is
    // enough.
    std::string wide = "\xFF\xFE";
    for (const char c : large + "teh\r\n")
        wide += std::string{c, '\0'};
    // The one byte that is no UTF-8 comes last: the whole file is Windows-1252 all the same.
    const std::string ansi = large + "caf\xE9 teh\n";
    // Added after the wide and ansi texts were made from large, since those have endings of their
    // own.
    large += "teh cat\n";
    std::filesystem::create_directory(folder.file("notes"));
    // A byte-order mark takes up no column: in bom.txt teh is at 6, just as in large-ansi.txt
    // without one.
    const struct {
        const char* name;
        std::string bytes;
        int status;
        std::string out; // after the file name
        const char* err;
    } cases[] = {
        // Not UTF-8, so Windows-1252: the byte E9 is é.
        {"ansi.txt", "caf\xE9 cat\r\n", 0, "", ""},
        {"bom.txt", "\xEF\xBB\xBF" "caf\xC3\xA9 teh\n", 1, ":1:6: teh\n", ""},
        {"large.txt", large, 1, ":" + std::to_string(lines + 1) + ":1: teh\n", ""},
        {"large-utf16.txt", wide, 1, ":" + std::to_string(lines + 1) + ":1: teh\n", ""},
        {"large-ansi.txt", ansi, 1, ":" + std::to_string(lines + 1) + ":6: teh\n", ""},
        {"le.txt", std::string("\xFF\xFE" "c\0a\0t\0\r\0\n\0t\0e\0h\0", 18), 1, ":2:1: teh\n", ""},
        {"be.txt", std::string("\xFE\xFF\0c\0a\0t\0 \0t\0e\0h", 16), 1, ":1:5: teh\n", ""},
        {"doc.gz", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03teh", 13), 2, "", "holds binary data"},
        {"nul.txt", std::string("teh\0cat", 7), 2, "", "holds binary data"},
        // UTF-16 counts as text only in whole units, none of them U+0000.
        {"nul-unit.txt", std::string("\xFF\xFE" "t\0\0\0h\0", 8), 2, "", "holds binary data"},
        {"half-unit.txt", std::string("\xFE\xFF\0t\0e\0", 7), 2, "", "holds binary data"},
        {"notes", "", 2, "", "a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The notes case has no bytes: it names the folder created above, and nothing is written.
        const std::string file = c.bytes.empty() ? folder.file(c.name) : folder.write(c.name, c.bytes);
        const ProgramRun run = spell({file});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out.empty() ? "" : file + c.out);
        // An empty message is found in any text, so the cases without one make no demand on the
        // error output.
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST_F(WrenletSpellTest, TheStandardInputIsReadForADashOrWithoutAFile)
{
    const std::string input = folder.write("in.txt", "cat teh\n");
    // Both ways of asking for the standard input report it under the name "-".
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
        const ProgramRun run = spell(arguments, Main::TestDictionary, input);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "-:1:5: teh\n");
    }
    // A pipe can be read only once: its text is held and read as a file's.
    const auto [status, output] = runCommand("printf 'cat\\r\\nteh\\n' | '" + std::string(WRENLET_SPELL_PROGRAM)
                                             + "' -d '" + dictionary + "'");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "-:2:1: teh\n");
}

// Feeds bytes bytes of text through a pipe to the checker, whose temporary
// files go to temporary; its exit status and the most memory it held
// (resident, in KiB).
std::pair<int, long> pipeThrough(const std::string& dictionary, const std::string& temporary, std::size_t bytes,
                                 const std::string& tail)
{
    int input[2];
    // Close-on-exec keeps the child from inheriting the writing end. If it held that open itself,
    // it would wait for an end of input that never comes. The copy made on descriptor 0 does not
    // carry the flag and stays open.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return {-1, 0};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    // The report is thrown away: the caller judges by the status.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv = {WRENLET_SPELL_PROGRAM, "-d", dictionary};
    // The pointers are taken once the vector is complete, because growing it could move the
    // strings they point into. A null pointer ends the array.
    std::vector<char*> pointers;
    for (std::string& word : argv)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    std::vector<std::string> environment = {"TMPDIR=" + temporary};
    for (char** entry = environ; *entry; ++entry) {
        // The inherited TMPDIR is left out, so the environment holds the variable once, with the
        // test's value.
        if (std::string_view(*entry).substr(0, 7) != "TMPDIR=")
            environment.emplace_back(*entry);
    }
    // Collected after the environment is complete, for the same reason as the argument pointers.
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, WRENLET_SPELL_PROGRAM, &actions, nullptr, pointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (spawned != 0) {
        ::close(input[1]);
        return {-1, 0};
    }
    // Lines of few words: the memory is the point, and separators are quick to pass.
    std::string block;
    while (block.size() < 1024 * 1024)
        block += "the cat " + std::string(70, '=') + '\n';
    // Whole blocks are sent, so the total can go a little over bytes. A block is 13274 lines of 79
    // bytes, slightly more than 1 MiB.
    for (std::size_t sent = 0; sent < bytes; sent += block.size()) {
        if (!writeAll(input[1], block))
            break;
    }
    // The tail follows the filler, and closing the pipe then tells the checker that the input is
    // over.
    writeAll(input[1], tail);
    ::close(input[1]);
    int status = 0;
    // wait4 reports the usage of this child, so programs run earlier by the tests do not count.
    // Linux gives ru_maxrss in KiB.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

TEST_F(WrenletSpellTest, ALongPipeIsCheckedInBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own memory dwarfs the checker's, and it is slow: there
    // only the way through the temporary file is walked.
    constexpr std::size_t kInput = 16u * 1024 * 1024;
    constexpr bool kMeasured = false;
#else
    // 200 MiB, over three times the 64 MiB allowed below: a checker that held the whole input in
    // memory would fail.
    constexpr std::size_t kInput = 200u * 1024 * 1024;
    constexpr bool kMeasured = true;
#endif
    const std::string temporary = folder.file("tmp");
    // A folder of its own, so that any file left in it at the end must come from the checker.
    std::filesystem::create_directory(temporary);
    const auto [status, peakKiB] = pipeThrough(dictionary, temporary, kInput, "teh\n");
    EXPECT_EQ(status, 1) << "the misspelling at the end is found";
    if (kMeasured) {
        EXPECT_LT(peakKiB, 64 * 1024) << "a pipe of 200 MB";
    }
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the copy of the input is gone";
}

TEST_F(WrenletSpellTest, TheTypographicApostropheIsPartOfTheWordAndKeptInTheReport)
{
    // The word list has doesn't with the plain apostrophe, and that covers the typographic one.
    // The sign takes three bytes but one column, so the second word starts at 9.
    const std::string file = folder.write("quote.txt", "doesn\xE2\x80\x99t doesn\xE2\x80\x99tt\n");
    const ProgramRun run = spell({file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, file + ":1:9: doesn\xE2\x80\x99tt\n");
}

TEST_F(WrenletSpellTest, ColumnsCountCharacters)
{
    // é and the euro sign take two and three bytes: teh is the 8th character but starts at the
    // 11th byte.
    const std::string file = folder.write("wide.txt", "caf\xC3\xA9 \xE2\x82\xAC teh\n");
    EXPECT_EQ(spell({file}).out, file + ":1:8: teh\n");
}

TEST_F(WrenletSpellTest, TheEditorsRuleDecidesWhatIsAWordAndWhetherItIsKnown)
{
    // Quotation marks around a word are not part of it: 'teh' opens at column 40 and is reported
    // from 41, without its quotes. 'tis keeps its apostrophe, being listed with it. The small
    // forms paris and i'm are wrong because the list has them with a capital, and i is reported
    // although the list holds it too.
    const std::string file = folder.write(
        "rule.txt", "'the' \xE2\x80\x98" "cat\xE2\x80\x99 words' 'tis 12th v2 Dvo\xC5\x99\xC3\xA1k 'teh'\n"
                    "paris Paris i I i'm I'm hello\n");
    const ProgramRun run = spell({file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, file + ":1:33: Dvo\xC5\x99\xC3\xA1k\n" + file + ":1:41: teh\n" + file + ":2:1: paris\n" + file
                           + ":2:13: i\n" + file + ":2:17: i'm\n");
}

TEST_F(WrenletSpellTest, AWordOfFiftyLettersIsReportedAndTheCheckGoesOn)
{
    // The 60 letters exceed the 50 that a dictionary word may have. They are reported whole, and
    // the columns after them still fit: 4 + 60 + 1 characters come before teh.
    const std::string file = folder.write("long.txt", "cat " + std::string(60, 'z') + " teh\n");
    const ProgramRun run = spell({file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, file + ":1:5: " + std::string(60, 'z') + "\n" + file + ":1:66: teh\n");
}

TEST_F(WrenletSpellTest, AMissingFileIsAnErrorButTheOthersAreChecked)
{
    const std::string file = folder.write("doc.txt", "teh\n");
    const ProgramRun run = spell({folder.file("none.txt"), file});
    // The error decides the status: 2, although the other file has a misspelling that alone would
    // give 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, file + ":1:1: teh\n");
    EXPECT_EQ(run.err, "wrenlet-spell: " + folder.file("none.txt") + ": no such file\n");
}

TEST_F(WrenletSpellTest, UserDictionariesAreFoundAsTheEditorFindsThem)
{
    const std::string file = folder.write("doc.txt", "teh cta\n");
    folder.write("mine.dic", "teh\r\n");
    // The steps build on each other: files written later change which dictionary is found, so
    // their order matters. Here the named dictionary accepts teh, and cta is left.
    EXPECT_EQ(spell({"-u", folder.file("mine.dic"), file}).out, file + ":1:5: cta\n");

    // CUSTOM.DIC beside the main dictionary, unless the Windows directory's proof folder has one.
    folder.write("CUSTOM.DIC", "cta\r\n");
    EXPECT_EQ(spell({file}).out, file + ":1:1: teh\n");
    std::filesystem::create_directories(folder.file("config/wrenlet/MSAPPS/PROOF"));
    folder.write("config/wrenlet/MSAPPS/PROOF/CUSTOM.DIC", "teh\r\n");
    // Now cta is reported again: the one in the proof folder replaces the CUSTOM.DIC beside the
    // dictionary, and the two are not combined.
    EXPECT_EQ(spell({file}).out, file + ":1:5: cta\n");

    // A relative name is read from the current folder, as any file named here.
    std::filesystem::create_directory(folder.file("work"));
    folder.write("work/mine.dic", "cta\r\n");
    // The mine.dic one level up accepts teh, the one in work accepts cta. That teh is reported
    // shows the second was read, and also that -u takes the place of CUSTOM.DIC, which by now
    // holds teh.
    EXPECT_EQ(spell({"-u", "mine.dic", file}, Main::TestDictionary, "/dev/null", folder.file("work")).out,
              file + ":1:1: teh\n");
    // A possessive added in the editor is stored by its base word.
    folder.write("work/possessive.dic", "zorbex\r\n");
    // The single entry zorbex has to cover the capitalised form and both possessives.
    const std::string possessive = folder.write("zorbex.txt", "Zorbex's Zorbex ZORBEX'S\n");
    EXPECT_EQ(spell({"-u", "possessive.dic", possessive}, Main::TestDictionary, "/dev/null", folder.file("work")).status, 0);

    const ProgramRun missing = spell({"-u", folder.file("none.dic"), file});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("user dictionary not found"), std::string::npos);
}

TEST_F(WrenletSpellTest, ACheckNeverWritesTheUserDictionary)
{
    spell({folder.write("doc.txt", "teh\n")});
    // This is where a CUSTOM.DIC beside the dictionary would be.
    EXPECT_FALSE(std::filesystem::exists(folder.file("CUSTOM.DIC")));
}

TEST_F(WrenletSpellTest, SuggestPrintsTheRankedReplacements)
{
    // "cafe\xCC" is no UTF-8: read as Windows-1252, its last letter has no code page 437 form.
    const ProgramRun run = spell({"--suggest", "helo", "Helo", "alot", "qqq", "cafe\xCC", "caf\xC3\xA9z", "hello",
                                  "Hello", "paris", "Paris", "i'm"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "helo: halo, hell, he, hello, hole, hallo, hollow\n"
                       "Helo: Halo, Hell, He, Hello, Hole, Hallo, Hollow\n"
                       "alot: a lot\n"
                       "qqq: \n"
                       "cafe\xCC: \n"
                       "caf\xC3\xA9z: caf\xC3\xA9\n"
                       "hello: *\n"
                       "Hello: *\n"
                       "paris: Paris\n"
                       "Paris: *\n"
                       "i'm: I'm\n");
    // -n shortens the list without changing its order.
    EXPECT_EQ(spell({"-n", "2", "--suggest", "helo"}).out, "helo: halo, hell\n");
}

TEST_F(WrenletSpellTest, BestRanksBySlipsAndCommonnessWithTheTiersBesideTheDictionary)
{
    // hello is in the common list, halo and hell are in the larger one alone. That puts hello
    // first under --best, while the standard ranking begins with halo.
    const std::string common = folder.write("common.txt", "the\ncat\non\na\nlot\nhello\n");
    const std::string all = folder.write("all.txt", "the\ncat\non\na\nlot\nhello\nhalo\nhell\nhero\n");
    // The tiers go beside TEST.DCT under the same name with the ending TIR, and the checker finds
    // them without an option.
    const ProgramRun built = runProgram(MKDCT_PROGRAM, {"--tiers", folder.file("TEST.TIR"), common, all});
    ASSERT_EQ(built.status, 0) << built.err;
    const ProgramRun run = spell({"--best", "-n", "3", "--suggest", "helo", "Helo", "teh", "alot"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // "lot" is one letter away from "alot": the pair comes after it.
    EXPECT_EQ(run.out, "helo: hello, halo, hell\nHelo: Hello, Halo, Hell\nteh: the, he\nalot: lot, a lot\n");
    // The standard ranking is what it was.
    EXPECT_EQ(spell({"-n", "2", "--suggest", "helo"}).out, "helo: halo, hell\n");

    // Without the tiers the ranking works on, and says what it misses.
    std::filesystem::remove(folder.file("TEST.TIR"));
    const ProgramRun untiered = spell({"--best", "--suggest", "helo"});
    EXPECT_EQ(untiered.status, 0);
    // rfind with position 0 asks whether the text starts this way; what comes after the first
    // suggestion is left open.
    EXPECT_EQ(untiered.out.rfind("helo: hello, ", 0), 0u) << untiered.out;
    EXPECT_NE(untiered.err.find("no word tiers " + folder.file("TEST.TIR")), std::string::npos) << untiered.err;
    // A damaged tiers file is an error.
    folder.write("TEST.TIR", "not tiers");
    const ProgramRun damaged = spell({"--best", "--suggest", "helo"});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("Dictionary Corrupt."), std::string::npos) << damaged.err;
}

TEST_F(WrenletSpellTest, CompletePrintsTheWordsBelowAPrefix)
{
    // Completions come in alphabetical order and take over the capital of the prefix. A prefix
    // with no words below it still gets its line.
    EXPECT_EQ(spell({"--complete", "hel", "Hel", "wor", "zz"}).out,
              "hel: held, hell, hello, help\nHel: Held, Hell, Hello, Help\nwor: word, words\nzz: \n");
    // -n is accepted after --complete as well as before it.
    EXPECT_EQ(spell({"--complete", "-n", "2", "hel"}).out, "hel: held, hell\n");
}

TEST_F(WrenletSpellTest, ErrorsEndWithStatusTwo)
{
    // 0 and 256 lie just outside the allowed range of -n. BAD.DCT with 90 bytes is longer than the
    // 83-byte header of a dictionary and SHORT.DCT is far shorter, and the two get different
    // messages.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-d", folder.file("NONE.DCT"), "x.txt"}, "dictionary not found: "},
        {{"-d", folder.write("BAD.DCT", std::string(90, 'x')), "x.txt"}, "Dictionary Corrupt."},
        {{"-d", folder.write("SHORT.DCT", "x"), "x.txt"}, "Cannot read dictionary"},
        {{"-n", "0", "--suggest", "x"}, "-n takes a number from 1 to 255"},
        {{"-n", "256", "--suggest", "x"}, "-n takes a number from 1 to 255"},
        {{"--suggest", "--complete", "x"}, "do not go together"},
        {{"--bogus", "x"}, "unknown option --bogus"},
        {{"-d"}, "-d needs a value"},
        {{"--complete", ""}, "--complete needs a prefix that is not empty"},
        {{"--suggest", ""}, "--suggest needs a word that is not empty"},
        {{"--suggest"}, "no word named"},
        {{"--best", "--complete", "hel"}, "--best ranks suggestions, not completions"},
    };
    for (const auto& c : cases) {
        // Run without the fixture's -d, as some cases name a dictionary themselves and one tests
        // -d without its value.
        const ProgramRun run = spell(c.arguments, Main::Default);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(WrenletSpellTest, HelpAndVersionPrintAndSucceedWithoutADictionary)
{
    // No dictionary is named here, and the English one may not have been built: both options have
    // to work without either.
    const ProgramRun help = spell({"--help"}, Main::Default);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: wrenlet-spell", 0), 0u) << help.out;
    const ProgramRun version = spell({"--version"}, Main::Default);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("wrenlet-spell ", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");
}

TEST_F(WrenletSpellTest, TheDefaultIsTheProgramsEnglishDictionary)
{
    // The checker lives in the program's folder, beside ENGLISH.DCT.
    if (!std::filesystem::exists(std::filesystem::path(WRENLET_SPELL_PROGRAM).parent_path() / "ENGLISH.DCT"))
        GTEST_SKIP() << "ENGLISH.DCT was not built (no system word list)";
    // Besides teh, the line tests it's and the possessive dog's against the real dictionary. teh
    // is the 51st character.
    const std::string file = folder.write("doc.txt", "The quick brown fox jumps over the lazy dog; it's teh dog's day.\n");
    const ProgramRun run = spell({file}, Main::Default);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, file + ":1:51: teh\n");
    const ProgramRun suggestions = spell({"--suggest", "recieve"}, Main::Default);
    // The dictionary is large and may differ between systems, so the test asks for the right word
    // somewhere in the list, not for a fixed order.
    EXPECT_NE(suggestions.out.find("receive"), std::string::npos) << suggestions.out;
    // The slips that the standard ranking answers with a fragment or a rare word.
    const ProgramRun best = spell({"--best", "-n", "1", "--suggest", "recieve", "teh", "adress", "speach", "realy", "happend"},
                                  Main::Default);
    EXPECT_EQ(best.out, "recieve: receive\nteh: the\nadress: address\nspeach: speech\nrealy: really\nhappend: happened\n")
        << best.err;
}

} // namespace
