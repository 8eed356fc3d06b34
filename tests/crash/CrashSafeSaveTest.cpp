/*
 * Kills a helper process with SIGKILL at named points of a save, then reads the files it left and
 * checks that they hold a whole old text or a whole new one. runHelper forks, executes the helper
 * with a mode word first ("document", "settings" or "dictionary") and hands it the stopping point
 * in an environment variable. After the checks the same helper runs again without a stop, to show
 * that the leftovers do not hinder the next save. The last test kills nothing: it lets two helpers
 * write one settings file together and looks for mixed results.
 */
#include "core/ProfileFile.h"
#include "tests/crash/SaveScenarios.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Every fault point of a save, in the order a save passes them.
const char* const kFaultPoints[] = {"save-start", "save-written", "save-synced", "save-backup-made", "save-renamed"};

// When fork or waitpid fails both fields keep these defaults, so neither a check for killed nor
// one for exit status 0 can pass by accident.
struct Outcome {
    bool killed = false; // stopped by SIGKILL at the fault point
    int exitStatus = -1; // when it ended by itself
};

// The helper's settings and state folders (where a write in place keeps the
// record of its safety copy), away from the user's own.
const TempFolder& helperPlaces()
{
    // Built at the first call in a process and kept from then on. A test that looks into the
    // folder a child uses has to call this before the fork, or the child builds one of its own.
    static const TempFolder places;
    return places;
}

// Lies below the "state" folder that runHelper hands over as XDG_STATE_HOME, so the two paths have
// to change together.
std::string recordsFolder()
{
    return helperPlaces().file("state/wrenlet/recovery");
}

// Runs the save helper with arguments, stopped at stopAt ("" runs it through).
Outcome runHelper(const std::vector<std::string>& arguments, const std::string& stopAt = {})
{
    // execv wants pointers to writable characters. They point into program and copies, so both
    // strings and vector have to stay unchanged from here until the exec.
    std::vector<char*> argv;
    std::string program = WRENLET_SAVE_HELPER;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    // If the exec fails the child leaves by _exit, which skips the exit handlers and buffered
    // output copied from the test process. The caller then sees exit status 127 and not a kill.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_CONFIG_HOME", helperPlaces().file("config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", helperPlaces().file("state").c_str(), 1);
        // The child inherits this process's environment, so a run to the end has to remove the
        // variable and not merely leave it alone.
        if (stopAt.empty())
            ::unsetenv(savescenarios::kStopAtVariable);
        else
            ::setenv(savescenarios::kStopAtVariable, stopAt.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    Outcome outcome;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return outcome;
    // WTERMSIG means something only after WIFSIGNALED. A helper that dies of another signal, a
    // segmentation fault for instance, gives killed = false and exitStatus = -1, and so fails both
    // kinds of check.
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Hidden names are included, which the search for temporaries relies on. A folder that cannot be
// opened gives an empty set.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    ::closedir(dir);
    return names;
}

// Tells a missing file from an empty one, which the text from readFile alone does not.
bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// What a killed save may leave besides the file and its backup: only hidden
// temporaries of that file, which a later save passes by.
void expectOnlyTemporariesLeft(const std::string& folder, const std::set<std::string>& expected,
                               const std::string& fileName)
{
    for (const std::string& name : namesIn(folder)) {
        if (expected.count(name))
            continue;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. For "notes.txt" a name like ".notes.txt.x1" passes, while "notes.txt.x1" fails.
        // The expected names are allowed, not required.
        EXPECT_EQ(name.rfind("." + fileName + ".", 0), 0u) << "unexpected file left: " << name;
    }
}

enum class Backups { Off, On };
// With an older backup the save has to replace notes.BAK instead of creating it, so a kill may
// show a third valid state: the older backup, still whole.
enum class Existing { NewFile, OldFileAndOlderBackup, OldFileOnly };

struct DocumentCase {
    Backups backups;
    Existing existing;
};

std::string describe(const DocumentCase& c)
{
    return std::string(c.backups == Backups::On ? "backups on, " : "backups off, ")
        + (c.existing == Existing::NewFile                 ? "a new file"
           : c.existing == Existing::OldFileAndOlderBackup ? "an old file and an older backup"
                                                           : "an old file");
}

} // namespace

// Crosses the five cases with the five fault points, 25 kills in all, each in a fresh folder. The
// file and its backup are judged together, since the order in which a save changes them is what
// protects the old text.
TEST(CrashSafeSave, ADocumentKilledAtAnyPointOfItsSaveIsOldOrNewAndItsBackupOld)
{
    const std::string oldText = "The first version.\r\nIts second line.\r\n";
    const std::string olderBackup = "An older backup.\r\n";
    const std::string newText = "The second version,\nlonger than the first one was.\n";
    // What newText becomes on disk when the file it replaces had CR LF breaks.
    const std::string newBytes = "The second version,\r\nlonger than the first one was.\r\n";
    const std::string laterBytes = "A later save.\r\n";

    const DocumentCase cases[] = {
        {Backups::Off, Existing::NewFile},
        {Backups::Off, Existing::OldFileOnly},
        {Backups::On, Existing::NewFile},
        {Backups::On, Existing::OldFileOnly},
        {Backups::On, Existing::OldFileAndOlderBackup},
    };
    for (const DocumentCase& c : cases) {
        for (const char* point : kFaultPoints) {
            SCOPED_TRACE(describe(c) + ", killed at " + point);
            TempFolder folder;
            const std::string path = folder.file("notes.txt");
            const std::string backup = folder.file("notes.BAK");
            if (c.existing != Existing::NewFile)
                folder.write("notes.txt", oldText);
            if (c.existing == Existing::OldFileAndOlderBackup)
                folder.write("notes.BAK", olderBackup);
            std::vector<std::string> save = {"document", path, newText};
            if (c.backups == Backups::On)
                save.push_back("backup");

            // An assertion that ends the test, because a helper that finished, or failed before
            // the point, would let the checks below pass without showing anything about a kill
            // there.
            ASSERT_TRUE(runHelper(save, point).killed) << "the save never reached " << point;

            const std::string saved = readFile(path);
            // A new document is saved with LF breaks, an old one with the CR LF it had.
            const std::string& newSaved = c.existing == Existing::NewFile ? newText : newBytes;
            // Before the new text is in place the name must not exist at all. An empty file here
            // fails, for it exists and does not hold the new text.
            if (c.existing == Existing::NewFile) {
                EXPECT_TRUE(!exists(path) || saved == newText) << "the file holds: " << saved;
                EXPECT_FALSE(exists(backup));
            } else {
                EXPECT_TRUE(saved == oldText || saved == newBytes) << "the file holds: " << saved;
            }
            const std::string backedUp = readFile(backup);
            const bool hadBackup = c.existing == Existing::OldFileAndOlderBackup;
            // In the cases listed hadBackup is false whenever this branch is taken, so it checks
            // that no backup appeared: backups are off, or there was no old text to keep.
            if (c.backups == Backups::Off || c.existing == Existing::NewFile) {
                EXPECT_EQ(exists(backup), hadBackup);
                EXPECT_EQ(backedUp, hadBackup ? olderBackup : "");
            } else if (saved == newSaved) {
                // Once the new text is under the name, the backup must already hold the old one;
                // otherwise a kill at this moment would have lost it.
                EXPECT_EQ(backedUp, oldText);
            } else {
                // The file still holds the old text here, so the backup may be at either stage:
                // already made from the old text, or as it was before the save, which means the
                // older backup or none.
                EXPECT_TRUE(backedUp == oldText || (hadBackup ? backedUp == olderBackup : !exists(backup)))
                    << "the backup holds: " << backedUp;
            }
            expectOnlyTemporariesLeft(folder.path(), {"notes.txt", "notes.BAK"}, "notes.txt");

            // The next save goes through whatever the killed one left.
            const std::string before = readFile(path);
            std::vector<std::string> later = {"document", path, "A later save.\n"};
            if (c.backups == Backups::On)
                later.push_back("backup");
            EXPECT_EQ(runHelper(later).exitStatus, 0);
            // The break style carries over from what is on disk: LF for a document that began as
            // new, CR LF for one that had it.
            EXPECT_EQ(readFile(path), c.existing == Existing::NewFile ? "A later save.\n" : laterBytes);
            // When a new document was killed before it got its name, before is empty and the later
            // save has nothing to back up.
            if (c.backups == Backups::On && !before.empty()) {
                EXPECT_EQ(readFile(backup), before);
            }
        }
    }
}

// A file with a second hard link is written in place, so that both names
// keep one file. A kill between the first byte and the flush may leave the
// name torn; the old text is then whole in the safety copy beside it.
TEST(CrashSafeSave, ADocumentWrittenInPlaceKilledAtAnyPointLeavesTheOldTextWholeSomewhere)
{
    // A save in place passes its own points after "save-start", so kFaultPoints cannot serve here.
    const char* const inPlacePoints[] = {"save-start",      "in-place-start",      "in-place-reserved",
                                         "in-place-copied", "in-place-backup-made", "in-place-written",
                                         "in-place-synced", "in-place-done"};
    const std::string oldText = "The first version.\nIts second line, which is long.\n";
    // The old text has 51 bytes, the new ones 67 and 7. One write has to make the file grow and
    // the other has to cut it, so a kill half way can leave different mixtures.
    const struct {
        const char* name;
        std::string newText;
    } texts[] = {
        {"a longer text", "The second version,\nlonger than the first one was, by a good deal.\n"},
        {"a shorter text", "Short.\n"},
    };
    for (const auto& t : texts) {
        for (const char* point : inPlacePoints) {
            SCOPED_TRACE(std::string(t.name) + ", killed at " + point);
            // Clears the records of earlier rounds, so that the count of one below belongs to this
            // kill. The call also builds the shared folder in this process before runHelper forks,
            // so the helper and the test look at the same place.
            std::filesystem::remove_all(recordsFolder());
            TempFolder folder;
            const std::string path = folder.write("notes.txt", oldText);
            const std::string other = folder.file("other.txt");
            const std::string backup = folder.file("notes.BAK");
            // The second link is what makes the helper write in place; without it the in-place
            // points would not be reached and the kill below would fail.
            ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);

            ASSERT_TRUE(runHelper({"document", path, t.newText, "backup"}, point).killed)
                << "the save never reached " << point;

            const std::string saved = readFile(path);
            // A save that replaced the file by renaming would leave the old text under the other
            // name.
            EXPECT_EQ(readFile(other), saved) << "the hard link was split";
            EXPECT_TRUE(!exists(backup) || readFile(backup) == oldText) << "the backup holds: " << readFile(backup);
            std::vector<std::string> safetyCopies;
            for (const std::string& name : namesIn(folder.path()))
                if (name.rfind(".notes.txt.", 0) == 0)
                    safetyCopies.push_back(readFile(folder.file(name)));
            // Neither text whole means torn. Then there must be exactly one safety copy holding
            // exactly the old text, since comparing the whole vector also rejects a second or a
            // partial copy, and exactly one record that leads to it.
            if (saved != oldText && saved != t.newText) {
                EXPECT_EQ(safetyCopies, std::vector<std::string>{oldText}) << "the file is torn: " << saved;
                EXPECT_EQ(namesIn(recordsFolder()).size(), 1u) << "the next start would not know of the safety copy";
            }
            expectOnlyTemporariesLeft(folder.path(), {"notes.txt", "other.txt", "notes.BAK"}, "notes.txt");

            EXPECT_EQ(runHelper({"document", path, "A later save.\n", "backup"}).exitStatus, 0);
            EXPECT_EQ(readFile(path), "A later save.\n");
            EXPECT_EQ(readFile(other), "A later save.\n");
        }
    }
}

// Builds the list of valid file contents first, where states[n] is the file after n writes, then
// kills the helper in each write at each fault point and looks up what it left in that list.
TEST(CrashSafeSave, TheSettingsFileKilledAtAnyWriteHoldsTheWritesUpToOneOfThem)
{
    // The file after each write of the sequence, made here in one process.
    std::vector<std::string> states;
    {
        TempFolder folder;
        const std::string path = folder.write("wrenlet.ini", savescenarios::initialSettings());
        states.push_back(readFile(path));
        ProfileFile file(path);
        for (int i = 0; i < savescenarios::kSettingsWrites; ++i) {
            savescenarios::applySettingsWrite(file, i);
            states.push_back(readFile(path));
        }
    }
    // The lookup below turns a content into a number of writes. Two equal states would make
    // std::find return the earlier one and the count would be wrong.
    ASSERT_EQ(std::set<std::string>(states.begin(), states.end()).size(), states.size())
        << "every write of the sequence changes the file";

    for (int write = 1; write <= savescenarios::kSettingsWrites; ++write) {
        for (const char* point : kFaultPoints) {
            // Writes count from 1 here but from 0 in applySettingsWrite. "save-synced:3" stops the
            // third write, so writes 1 and 2 are in and the file must equal states[2] or
            // states[3].
            const std::string stopAt = std::string(point) + ":" + std::to_string(write);
            SCOPED_TRACE("killed at " + stopAt);
            TempFolder folder;
            const std::string path = folder.write("wrenlet.ini", savescenarios::initialSettings());

            ASSERT_TRUE(runHelper({"settings", path}, stopAt).killed);

            const std::string left = readFile(path);
            const auto state = std::find(states.begin(), states.end(), left);
            ASSERT_NE(state, states.end()) << "the settings file holds a torn write:\n" << left;
            // The writes before the one killed are all in; the killed one may be.
            const auto written = state - states.begin();
            EXPECT_TRUE(written == write - 1 || written == write) << written << " writes in";
            expectOnlyTemporariesLeft(folder.path(), {"wrenlet.ini"}, "wrenlet.ini");

            // Runs the whole sequence again over whatever the killed one left, and reads one value
            // back to show that it took effect.
            EXPECT_EQ(runHelper({"settings", path}).exitStatus, 0);
            EXPECT_EQ(ProfileFile(path).readString("frmMain", "Top", ""), "-12");
        }
    }
}

// The new state comes from a run that is not killed, so the loop compares against the bytes the
// helper really writes. The fixed text below pins those bytes separately.
TEST(CrashSafeSave, TheUserDictionaryKilledAtAnyPointOfItsSaveHoldsTheOldOrTheNewWords)
{
    const std::string oldWords = "alpha\r\nbeta\r\n";
    std::string newWords;
    {
        TempFolder folder;
        const std::string path = folder.write("CUSTOM.DIC", oldWords);
        ASSERT_EQ(runHelper({"dictionary", path, "gamma", "Delta"}).exitStatus, 0);
        newWords = readFile(path);
    }
    // The added words are merged in order, and "Delta" is stored in lower case.
    EXPECT_EQ(newWords, "alpha\r\nbeta\r\ndelta\r\ngamma\r\n");

    for (const char* point : kFaultPoints) {
        SCOPED_TRACE(std::string("killed at ") + point);
        TempFolder folder;
        const std::string path = folder.write("CUSTOM.DIC", oldWords);

        ASSERT_TRUE(runHelper({"dictionary", path, "gamma", "Delta"}, point).killed);

        const std::string left = readFile(path);
        EXPECT_TRUE(left == oldWords || left == newWords) << "the user dictionary holds: " << left;
        expectOnlyTemporariesLeft(folder.path(), {"CUSTOM.DIC"}, "CUSTOM.DIC");

        // Adds the same words again. If the killed save had already put them in, they must not
        // appear twice, so both starting states have to end in the same bytes.
        EXPECT_EQ(runHelper({"dictionary", path, "gamma", "Delta"}).exitStatus, 0);
        EXPECT_EQ(readFile(path), newWords);
    }
}

TEST(CrashSafeSave, TwoProgramsWritingTheSettingsAtOnceLeaveAWholeFile)
{
    // Many keys make the two runs overlap for longer, and several rounds give different
    // interleavings a chance.
    constexpr int kKeys = 40;
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string path = folder.write("wrenlet.ini", savescenarios::initialSettings());

        // Both wait for one byte on their standard input, so they start together.
        int go[2][2];
        pid_t children[2];
        const char* names[2] = {"first", "second"};
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(::pipe(go[i]), 0);
            // Both children get the same config and state folders as well as the same settings
            // file.
            children[i] = ::fork();
            if (children[i] == 0) {
                ::dup2(go[i][0], STDIN_FILENO);
                ::close(go[i][0]);
                ::close(go[i][1]);
                ::unsetenv(savescenarios::kStopAtVariable);
                ::setenv("XDG_CONFIG_HOME", helperPlaces().file("config").c_str(), 1);
                ::setenv("XDG_STATE_HOME", helperPlaces().file("state").c_str(), 1);
                ::execl(WRENLET_SAVE_HELPER, WRENLET_SAVE_HELPER, "race", path.c_str(), names[i],
                        std::to_string(kKeys).c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::close(go[i][0]);
        }
        // Both children exist before either gets its byte. A byte is the signal, not the end of
        // the file, because the second child inherits the write end of the first pipe and would
        // hold it open.
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(::write(go[i][1], "g", 1), 1);
            ::close(go[i][1]);
        }
        // Both must have ended before the file is read, otherwise a save could still be under way.
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }

        // The last whole write wins: one program's keys are all there, with
        // the lines the file held before; the other's may be lost, never torn.
        ProfileFile file(path);
        // Counts the programs whose 40 keys all survived. One is enough, and both may be complete
        // if one program read the file after the other had finished.
        int complete = 0;
        for (const char* name : names) {
            int found = 0;
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = std::string(name) + "-" + std::to_string(k);
                const std::string value = file.readString("Race", key, "");
                // An empty answer means that the key was lost, which is allowed. A key that is
                // present must carry its own value, for example "first value 7" for "first-7".
                if (value.empty())
                    continue;
                EXPECT_EQ(value, std::string(name) + " value " + std::to_string(k));
                ++found;
            }
            complete += found == kKeys ? 1 : 0;
        }
        EXPECT_GE(complete, 1);
        EXPECT_EQ(file.readString("Kept", "Key", ""), "value");
        EXPECT_EQ(file.readString("frmMain", "Left", ""), "120");
        // The sections from before the race keep their order and the new one follows them just
        // once, even though both programs add to it.
        EXPECT_EQ(file.sectionNames(), (std::vector<std::string>{"frmMain", "Old Section", "Kept", "Race"}));
        expectOnlyTemporariesLeft(folder.path(), {"wrenlet.ini"}, "wrenlet.ini");
        // Stricter than the check above: neither program was killed, so not even a hidden
        // temporary may stay.
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"wrenlet.ini"}) << "a finished save leaves no temporary";
    }
}
