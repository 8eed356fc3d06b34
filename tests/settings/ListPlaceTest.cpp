#include "core/Paths.h"
#include "core/Places.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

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
        overrides.windowsDirectory = m_folder.file("config/wrenlet");
        overrides.configHome = m_folder.file("config");
        places::setOverrides(overrides);
    }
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
