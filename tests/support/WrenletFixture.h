#pragma once

#include "platform/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// Each window test gets fresh, empty places: a temporary Windows directory
// (the settings), a temporary program directory (the list file) and
// temporary XDG folders, and scripted dialogs. An unscripted dialog fails
// the test.
class WrenletFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string windowsDirectory() const { return m_windows.path(); }
    std::string programDirectory() const { return m_program.path(); }
    std::string settingsFile() const { return m_windows.file("wrenlet.ini"); }
    std::string listFile() const { return m_program.file("Wrenlet.ini"); }
    // A third folder for the documents of a test.
    const TempFolder& documents() const { return m_documents; }

    // Closes and deletes every top-level window left over, then runs the
    // pending deletions.
    static void closeAllWindows();

    // From here on the program runs installed: its directory is lib/wrenlet
    // of a staged install, which it returns; the other places stay.
    std::string runInstalled();

    ScriptedDialogs m_dialogs;

private:
    void setPlaces(const std::string& programDirectory) const;

    TempFolder m_installed;
    TempFolder m_windows;
    TempFolder m_program;
    TempFolder m_xdg;
    TempFolder m_documents;
};
