/*
 * Checks where the user's word list is found, how it is read and merged, and where it is saved.
 * OpenUserDictionary picks the place and answers whether there was a list to read; a false answer
 * still leaves a name to which the first save writes. Added words stay in memory until
 * SaveUserDictionary, CloseAll or the destructor writes them, sorted and with CR LF line ends. The
 * main dictionary has to be opened first in these tests, because its folder is one of the places
 * searched. The tests about folder rights run their body as an unprivileged user, since root could
 * write anywhere.
 */
#include "core/Errors.h"
#include "core/Places.h"
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/TDictionary.h"
#include "tests/spell/engine/DictionaryFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace spell;

namespace {

// Runs body as nobody (when the tests run as root) with its own Windows
// directory.
int runUnprivilegedWith(const std::string& windows, const std::function<int()>& body)
{
    // The body reports by number instead of by EXPECT; the caller checks the number afterwards,
    // and its failure text says what each one means.
    return runUnprivileged([&] {
        places::Overrides overrides;
        overrides.windowsDirectory = windows;
        places::setOverrides(overrides);
        return body();
    });
}

class UserDictionaryTest : public DictionaryTest {
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        // Opened here so that a plain CUSTOM.DIC is looked for in the test's own folder, beside
        // this dictionary.
        ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "ENGLISH.DCT", {"cat", "dog"})));
    }

    std::string proofFile() const { return windowsDirectory() + "/MSAPPS/PROOF/CUSTOM.DIC"; }

    void writeProofFile(std::string_view bytes) const
    {
        std::filesystem::create_directories(windowsDirectory() + "/MSAPPS/PROOF");
        // The path is relative to the fixture's folder and must name the same place as
        // windowsDirectory(), or the directory made above is not the one written to.
        folder.write("windows/MSAPPS/PROOF/CUSTOM.DIC", bytes);
    }

    TDictionary dictionary;
};

TEST_F(UserDictionaryTest, CustomDicInTheProofFolderComesFirst)
{
    writeProofFile("proofword\r\n");
    folder.write("CUSTOM.DIC", "besideword\r\n");
    EXPECT_TRUE(dictionary.OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_EQ(dictionary.UserDictionaryName(), proofFile());
    EXPECT_TRUE(dictionary.Lookup("proofword"));
    // One list is used, not both: the file beside the main dictionary is not read once the proof
    // folder has one.
    EXPECT_FALSE(dictionary.Lookup("besideword"));
}

// The proof folder is tried for the exact name CUSTOM.DIC. The same name in small letters goes
// straight to the main dictionary's folder.
TEST_F(UserDictionaryTest, OtherSpellingsOfTheNameAreNeverLookedForInTheProofFolder)
{
    writeProofFile("proofword\r\n");
    folder.write("custom.dic", "besideword\r\n");
    EXPECT_TRUE(dictionary.OpenUserDictionary("custom.dic"));
    EXPECT_EQ(dictionary.UserDictionaryName(), folder.file("custom.dic"));
    EXPECT_TRUE(dictionary.Lookup("besideword"));
    EXPECT_FALSE(dictionary.Lookup("proofword"));
}

TEST_F(UserDictionaryTest, WithoutOneTheFirstSaveCreatesItBesideTheMainDictionary)
{
    EXPECT_FALSE(dictionary.OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_EQ(dictionary.UserDictionaryName(), folder.file("CUSTOM.DIC"));
    EXPECT_EQ(dictionary.UserDictionarySize(), 0u);
    // A save with no words still creates the file, empty.
    dictionary.SaveUserDictionary();
    EXPECT_EQ(readFile(folder.file("CUSTOM.DIC")), "");
    EXPECT_TRUE(std::filesystem::exists(folder.file("CUSTOM.DIC")));

    ASSERT_TRUE(dictionary.AddWord("Zebra"));
    ASSERT_TRUE(dictionary.AddWord("apple"));
    dictionary.SaveUserDictionary();
    EXPECT_FALSE(dictionary.UserWordsModified());
    // AddWord stores small letters, so Zebra is written as zebra. Words read from a file keep
    // their capitals, as Apple does in the next test.
    EXPECT_EQ(readFile(folder.file("CUSTOM.DIC")), "apple\r\nzebra\r\n");
}

TEST_F(UserDictionaryTest, AnyOneWordALineFileIsReadSortedWithoutDuplicates)
{
    // Lines end here in LF, CR LF and a lone CR, and one is empty. Of words that differ only in
    // case the first one met stays: Apple before apple, pear before PEAR.
    const std::string path = folder.write("mine.dic", "pear\nApple\r\n\r\napple\rPEAR\nfig\r\n");
    EXPECT_TRUE(dictionary.OpenUserDictionary(path));
    EXPECT_EQ(dictionary.UserWords().Words(), (std::vector<std::string>{"Apple", "fig", "pear"}));
    // The size is the file's length in bytes, 30 here, and not a count of words. The next save
    // compares it with the file to see whether another program has changed it.
    EXPECT_EQ(dictionary.UserDictionarySize(), readFile(path).size());
    EXPECT_TRUE(dictionary.Lookup("APPLE"));

    // Opening again replaces what was loaded before.
    folder.write("mine.dic", "kiwi\r\n");
    EXPECT_TRUE(dictionary.OpenUserDictionary(path));
    EXPECT_EQ(dictionary.UserWords().Words(), std::vector<std::string>{"kiwi"});
}

// The user's words are written back, so a Ctrl-Z in them ends nothing: the
// words after it would be lost at the next save.
TEST_F(UserDictionaryTest, ACtrlZInTheUserWordsLosesNoLine)
{
    const std::string path = folder.write("CUSTOM.DIC", "alpha\r\n\x1A\r\nbeta\r\ngam\x1Ama\r\n\x1A");
    ASSERT_TRUE(dictionary.OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_TRUE(dictionary.Lookup("beta"));
    ASSERT_TRUE(dictionary.AddWord("delta"));
    dictionary.SaveUserDictionary();
    // The line holding just Ctrl-Z is kept as a word and sorts before the letters.
    EXPECT_EQ(readFile(path), "\x1A\r\nalpha\r\nbeta\r\ndelta\r\ngam\x1Ama\r\n")
        << "every line stays; only the end-of-file mark as the last byte goes";
}

TEST_F(UserDictionaryTest, AWordAnotherProgramAddedSurvivesTheNextSave)
{
    const std::string path = folder.write("CUSTOM.DIC", "mango\r\n");
    ASSERT_TRUE(dictionary.OpenUserDictionary("CUSTOM.DIC"));
    // The file grows from 7 bytes to 15 behind the dictionary's back. The save sees the new size,
    // reads the file again and adds its words to those in memory.
    folder.write("CUSTOM.DIC", "mango\r\nBanana\r\n");
    ASSERT_TRUE(dictionary.AddWord("cherry"));
    dictionary.SaveUserDictionary();
    EXPECT_EQ(readFile(path), "Banana\r\ncherry\r\nmango\r\n");
}

TEST_F(UserDictionaryTest, AFileOfUnchangedSizeIsNotMerged)
{
    const std::string path = folder.write("CUSTOM.DIC", "mango\r\n");
    ASSERT_TRUE(dictionary.OpenUserDictionary("CUSTOM.DIC"));
    // Both words make a file of 7 bytes, so the change is not seen and the save writes the list in
    // memory over it.
    folder.write("CUSTOM.DIC", "grape\r\n");
    dictionary.SaveUserDictionary();
    EXPECT_EQ(readFile(path), "mango\r\n");
}

TEST_F(DictionaryTest, BesideAnInstalledMainDictionaryANewOneStartsInTheWindowsDirectory)
{
    // The main dictionary's folder is readable but not writable, as an
    // installed program's; the Windows directory does not exist yet.
    std::filesystem::create_directories(folder.file("program"));
    // Written before the folder loses its write permission below.
    const std::string main = writeDictionary(folder, "program/ENGLISH.DCT", {"cat"});
    ::chmod(folder.file("program").c_str(), 0555);
    ::chmod(folder.path().c_str(), 0755);
    // A second folder, because the first one is closed to writing by others and the Windows
    // directory has to be created by the unprivileged user.
    TempFolder home;
    home.openToOthers();
    const std::string windows = home.file("windows");

    const int result = runUnprivilegedWith(windows, [&] {
        {
            TDictionary dictionary;
            // OpenUserDictionary must answer false here, as no list exists in any of the places
            // yet.
            if (!dictionary.OpenMainDictionary(main) || dictionary.OpenUserDictionary("CUSTOM.DIC"))
                return 1;
            if (dictionary.UserDictionaryName() != windows + "/CUSTOM.DIC")
                return 2;
            dictionary.AddWord("mango");
            dictionary.SaveUserDictionary();
        }
        // A fresh TDictionary has to find the new list by searching, with no name remembered from
        // the first.
        TDictionary again;
        if (!again.OpenMainDictionary(main) || !again.OpenUserDictionary("CUSTOM.DIC") || !again.Lookup("mango"))
            return 3;
        return 0;
    });
    ::chmod(folder.file("program").c_str(), 0755);
    EXPECT_EQ(result, 0) << "1: found or no main dictionary, 2: another place, 3: not found again";
    EXPECT_EQ(readFile(windows + "/CUSTOM.DIC"), "mango\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("program/CUSTOM.DIC")));
}

// The installed program's folder is never written, root included: its
// CUSTOM.DIC (left by an older version, or put there for everyone) is read,
// and the words go to the user's own.
TEST_F(DictionaryTest, AnInstalledProgramsCustomDicIsReadAndTheUsersOwnTakesTheWords)
{
    const std::string program = stageInstalledProgram(folder);
    const std::string main = writeDictionary(folder, "lib/wrenlet/ENGLISH.DCT", {"cat"});
    const std::string shared = folder.write("lib/wrenlet/CUSTOM.DIC", "sharedword\r\n");
    places::Overrides overrides;
    overrides.windowsDirectory = windowsDirectory();
    // These overrides make the folder count as the installed program's. The rule rests on that and
    // not on write permission, so it holds for root too.
    overrides.programDirectory = program;
    overrides.programFilePath = program + "/wrenlet";
    places::setOverrides(overrides);

    TDictionary dictionary;
    ASSERT_TRUE(dictionary.OpenMainDictionary(main));
    EXPECT_TRUE(dictionary.OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_EQ(dictionary.UserDictionaryName(), windowsDirectory() + "/CUSTOM.DIC");
    EXPECT_TRUE(dictionary.Lookup("sharedword"));
    ASSERT_TRUE(dictionary.AddWord("mango"));
    dictionary.SaveUserDictionary();

    // The shared words are copied into the user's own list at the save, so they stay known when
    // that list is the one found next time.
    EXPECT_EQ(readFile(windowsDirectory() + "/CUSTOM.DIC"), "mango\r\nsharedword\r\n");
    EXPECT_EQ(readFile(shared), "sharedword\r\n");
    // Two of the three entries are the dictionary and the list written above; the third comes from
    // staging the program.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program), {}), 3) << "a file was made beside the program";
}

// Another user's CUSTOM.DIC in a folder anyone may write: the word still
// lands, in the user's own, and the other file's words count.
TEST_F(DictionaryTest, ACustomDicThisUserCannotWriteGivesWayToTheUsersOwn)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs a file of another user's: runs as root only, where the user is nobody";
    folder.openToOthers();
    // Anyone may create files in this folder, yet the list in it can be written by its owner
    // alone. A test of the folder's permission would therefore choose the wrong place; the file's
    // own has to be asked.
    std::filesystem::create_directories(folder.file("shared"));
    ::chmod(folder.file("shared").c_str(), 0777);
    const std::string main = writeDictionary(folder, "shared/ENGLISH.DCT", {"cat"});
    const std::string theirs = folder.write("shared/CUSTOM.DIC", "theirword\r\n");
    ::chmod(theirs.c_str(), 0644);
    TempFolder home;
    home.openToOthers();
    const std::string windows = home.file("windows");

    const int result = runUnprivilegedWith(windows, [&] {
        TDictionary dictionary;
        if (!dictionary.OpenMainDictionary(main) || !dictionary.OpenUserDictionary("CUSTOM.DIC"))
            return 1;
        if (dictionary.UserDictionaryName() != windows + "/CUSTOM.DIC" || !dictionary.Lookup("theirword"))
            return 2;
        dictionary.AddWord("mango");
        dictionary.SaveUserDictionary();
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: nothing found, 2: another place or their words lost";
    // Their word comes along into the new list, as with the installed program's.
    EXPECT_EQ(readFile(windows + "/CUSTOM.DIC"), "mango\r\ntheirword\r\n");
    EXPECT_EQ(readFile(theirs), "theirword\r\n");
}

TEST_F(UserDictionaryTest, AFailedSaveKeepsTheWordsMarkedModified)
{
    std::filesystem::create_directories(folder.file("gone"));
    ASSERT_FALSE(dictionary.OpenUserDictionary(folder.file("gone/CUSTOM.DIC")));
    // The folder exists while the name is chosen and is gone at the save, which then has nowhere
    // to write.
    std::filesystem::remove(folder.file("gone"));
    ASSERT_TRUE(dictionary.AddWord("lost"));
    EXPECT_THROW(dictionary.SaveUserDictionary(), FileError);
    EXPECT_TRUE(dictionary.UserWordsModified());
    // CloseAll saves as well and must report the failure too, since the words are still marked
    // modified.
    EXPECT_THROW(dictionary.CloseAll(), FileError);
}

TEST_F(UserDictionaryTest, CloseAllAndDestructionSaveAddedWords)
{
    ASSERT_FALSE(dictionary.OpenUserDictionary("CUSTOM.DIC"));
    ASSERT_TRUE(dictionary.AddWord("first"));
    dictionary.CloseAll();
    EXPECT_EQ(readFile(folder.file("CUSTOM.DIC")), "first\r\n");
    EXPECT_EQ(dictionary.MainFiles().size(), 0u);
}

// The inner block ends the dictionary's life before the file is read; no save is called.
TEST_F(DictionaryTest, DestructionSavesAddedWords)
{
    {
        TDictionary dictionary;
        ASSERT_TRUE(dictionary.OpenMainDictionary(writeDictionary(folder, "ENGLISH.DCT", {"cat"})));
        ASSERT_FALSE(dictionary.OpenUserDictionary("CUSTOM.DIC"));
        ASSERT_TRUE(dictionary.AddWord("second"));
    }
    EXPECT_EQ(readFile(folder.file("CUSTOM.DIC")), "second\r\n");
}

TEST_F(UserDictionaryTest, AUserDictionaryThatCannotBeReadIsAnError)
{
    // A folder of that name is there but cannot be read as a file. Answering false would pass it
    // off as a list yet to be created.
    std::filesystem::create_directories(folder.file("CUSTOM.DIC"));
    EXPECT_THROW(dictionary.OpenUserDictionary("CUSTOM.DIC"), DictionaryReadError);
}

} // namespace
