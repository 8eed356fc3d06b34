/*
 * Checks that privatefolder::ensure ends with a folder only its owner can enter, or else refuses
 * with a reason and leaves what is there alone. Folders that are missing or too open are brought
 * to mode 0700, while links, plain files and other users' folders are turned down.
 */
#include "core/PrivateFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat so that a link reports its own mode and not its target's. The mask keeps the set-id
// and sticky bits as well, so a stray one would also show.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(PrivateFolder, IsMadeClosedOrClosedWhenTheUsersOwnAndOpen)
{
    struct Case {
        const char* what;
        mode_t existing; // 0: the folder does not exist yet
    };
    const Case cases[] = {
        {"missing, with a missing folder on the way", 0},
        {"the user's, open to all (a umask of 002 or 000)", 0777},
        {"the user's, open to the group", 0750},
        {"the user's and private already", 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        // With nothing there yet, the path has parents that are missing too, so ensure has to make
        // the whole chain.
        const std::string folder = root.file(c.existing ? "state" : "on/the/way/state");
        if (c.existing) {
            // The umask trims the mode given to mkdir, so the wanted mode is set separately with
            // chmod.
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
            ::chmod(folder.c_str(), c.existing);
        }
        const privatefolder::Outcome outcome = privatefolder::ensure(folder);
        EXPECT_TRUE(outcome.usable) << outcome.problem;
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_TRUE(privatefolder::isPrivate(folder));
    }
}

TEST(PrivateFolder, ALinkOrAFileAtTheNameIsNotUsed)
{
    TempFolder root;
    const std::string elsewhere = root.file("elsewhere");
    // The target starts at 0755 and belongs to the user, so an ensure that followed the link could
    // tighten it to 0700. The check of the mode at the end would show that.
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    const std::string link = root.file("state");
    ASSERT_EQ(::symlink(elsewhere.c_str(), link.c_str()), 0);
    const std::string file = root.write("plain", "not a folder");

    for (const std::string& folder : {link, file}) {
        SCOPED_TRACE(folder);
        const privatefolder::Outcome outcome = privatefolder::ensure(folder);
        EXPECT_FALSE(outcome.usable);
        EXPECT_NE(outcome.problem.find(folder), std::string::npos) << outcome.problem;
        EXPECT_FALSE(privatefolder::isPrivate(folder));
    }
    EXPECT_EQ(modeOf(elsewhere), 0755u) << "the link's target was changed";
}

TEST(PrivateFolder, AnotherUsersFolderIsNotUsedAndNotChanged)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs the superuser, to make a folder that belongs to another user";
    TempFolder root;
    // The folders above must let the other user through, and the folder itself is open to all, so
    // the refusal can only come from who owns it.
    root.openToOthers();
    const std::string folder = root.file("state");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    ::chmod(folder.c_str(), 0777);
    // Made by the superuser; the program runs as nobody.
    const int result = runUnprivileged([&] {
        // The result 1 means the folder was accepted, 2 that it was refused for some other stated
        // reason, and 0 that the owner was named as the problem.
        const privatefolder::Outcome outcome = privatefolder::ensure(folder);
        if (outcome.usable)
            return 1;
        return outcome.problem.find("another user") == std::string::npos ? 2 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(modeOf(folder), 0777u);
}

} // namespace
