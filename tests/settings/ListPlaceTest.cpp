/*
 * Checks which folder the settings list is put in and when the program counts as installed. Each
 * test describes a made-up layout through places::setOverrides, asks settings and places about it,
 * and then clears the overrides, because they are shared by the whole process and would carry over
 * into the next test. The fixture offers a program folder whose mode bits a test can change. The
 * installed layout is staged separately, with a link in bin that leads to the program.
 */
#include "core/Paths.h"
#include "core/Places.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

// A program folder and a Windows directory that does not exist yet.
class ListPlace : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder.openToOthers();
        ::mkdir(m_folder.file("program").c_str(), 0755);
        places::Overrides overrides;
        overrides.programDirectory = m_folder.file("program");
        // Only the program folder is created above, so a test that writes here also shows that the
        // missing directories get made.
        overrides.windowsDirectory = m_folder.file("config/wrenlet");
        overrides.configHome = m_folder.file("config");
        places::setOverrides(overrides);
    }
    // The mode goes back to 0755 before m_folder is destroyed, as entries cannot be removed from a
    // directory without write permission.
    void TearDown() override
    {
        ::chmod(m_folder.file("program").c_str(), 0755);
        places::setOverrides({});
    }

    TempFolder m_folder;
};

} // namespace

TEST_F(ListPlace, AWritableProgramFolderKeepsTheList)
{
    EXPECT_EQ(settings::listFilePath(), m_folder.file("program/Wrenlet.ini"));
}

TEST_F(ListPlace, AnInstalledProgramKeepsItInTheWindowsDirectory)
{
    ::chmod(m_folder.file("program").c_str(), 0555);
    const std::string expected = m_folder.file("config/wrenlet/Wrenlet.ini");
    // Root passes over mode bits, so 0555 would not stop a test run as root from writing here. The
    // outcome comes back as a number: 1 for a wrong path, 0 once the entry is written.
    const int result = runUnprivileged([&] {
        if (settings::listFilePath() != expected)
            return 1;
        ProfileFile list = settings::openList();
        list.writeString(settings::section::kRecentFiles, "mniMRU1", "/home/user/notes.txt");
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: the list file is elsewhere";
    EXPECT_EQ(readFile(expected), "[MRUS]\nmniMRU1=/home/user/notes.txt\n");
    EXPECT_FALSE(paths::exists(m_folder.file("program/Wrenlet.ini")));
}

// Only the layout the install makes counts as installed: a folder named
// wrenlet whose program a link in <prefix>/bin reaches.
TEST(InstalledProgram, IsTheInstallsLayoutAndNothingElse)
{
    // Stages a fresh install for each case, applies one change to it and asks whether it still
    // counts as installed. The answer is stored before the overrides are cleared.
    const auto installedWith = [](const std::function<void(const TempFolder&)>& change) {
        const TempFolder prefix;
        const std::string folder = stageInstalledProgram(prefix);
        change(prefix);
        places::Overrides overrides;
        overrides.programDirectory = folder;
        overrides.programFilePath = folder + "/wrenlet";
        places::setOverrides(overrides);
        const bool installed = places::installed();
        places::setOverrides({});
        return installed;
    };
    // The old entry goes first because create_symlink fails on an existing path. The target is
    // stored as given, so a relative one is resolved from bin: "../other" means <prefix>/other.
    const auto relink = [](const TempFolder& prefix, const std::string& target) {
        std::filesystem::remove(prefix.file("bin/wrenlet"));
        std::filesystem::create_symlink(target, prefix.file("bin/wrenlet"));
    };
    const struct {
        const char* name;
        std::function<void(const TempFolder&)> change;
        bool installed;
    } cases[] = {
        {"as the install makes it", [](const TempFolder&) {}, true},
        {"a link by its full path", [&](const TempFolder& p) { relink(p, p.file("lib/wrenlet/wrenlet")); }, true},
        {"a copy in bin, not a link",
         [](const TempFolder& p) {
             std::filesystem::remove(p.file("bin/wrenlet"));
             p.write("bin/wrenlet", "a program\n");
         },
         false},
        {"a link to another program",
         [&](const TempFolder& p) {
             p.write("other", "a program\n");
             relink(p, "../other");
         },
         false},
        {"no link", [](const TempFolder& p) { std::filesystem::remove(p.file("bin/wrenlet")); }, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(installedWith(c.change), c.installed) << c.name;

    // A build folder: the program in <build>/bin, where no link points.
    const TempFolder build;
    build.write("bin/wrenlet", "a program\n");
    places::Overrides overrides;
    overrides.programDirectory = build.file("bin");
    overrides.programFilePath = build.file("bin/wrenlet");
    places::setOverrides(overrides);
    EXPECT_FALSE(places::installed());
    // Outside an installed layout, untitled documents belong beside the program; the next test
    // expects HOME for an installed one.
    EXPECT_EQ(places::untitledDirectory(), build.file("bin"));
    places::setOverrides({});
}

// Root may write the installed folder; nothing goes there all the same.
TEST_F(ListPlace, AnInstalledProgramsFolderIsNeverWrittenEvenWhenItCouldBe)
{
    const TempFolder prefix;
    const std::string folder = stageInstalledProgram(prefix);
    places::Overrides overrides;
    overrides.programDirectory = folder;
    overrides.programFilePath = folder + "/wrenlet";
    overrides.windowsDirectory = m_folder.file("config/wrenlet");
    places::setOverrides(overrides);
    // Without this the test would prove little: an unwritable folder would be avoided anyway,
    // whether or not it counts as installed.
    ASSERT_TRUE(places::folderWritable(folder));

    EXPECT_EQ(settings::listFilePath(), m_folder.file("config/wrenlet/Wrenlet.ini"));
    EXPECT_FALSE(places::mayWriteIn(folder));
    EXPECT_FALSE(places::mayWriteIn(prefix.file("bin/../lib/wrenlet"))) << "the same folder by another name";
    // The ban covers the program's own folder and not the prefix above it.
    EXPECT_TRUE(places::mayWriteIn(prefix.path()));
    // Copied into a string, since a later setenv may invalidate the pointer getenv returned.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", m_folder.path().c_str(), 1);
    EXPECT_EQ(places::untitledDirectory(), m_folder.path());
    ::setenv("HOME", home.c_str(), 1);
}
