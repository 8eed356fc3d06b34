/*
 * Checks how the program becomes the default text editor and steps back again. makeDefault() puts
 * its entry first for text/plain in mimeapps.list, parks the earlier value in the settings file
 * and writes a desktop entry unless an installed one already starts this program; restore() puts
 * the parked value back. The fixture points all these places into a temporary folder. Tests near
 * the end run cmake, the install script and desktop-file-validate to hold the quoting done
 * elsewhere to the same result.
 */
#include "settings/DefaultEditor.h"

#include "core/Errors.h"
#include "core/Paths.h"
#include "core/Places.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Temporary XDG folders, settings folder and program file for each test.
class DefaultEditor : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder.openToOthers();
        // Only the path is set. No program file exists there unless a test creates it.
        setProgramFile(m_folder.file("bin/wrenlet"));
    }
    // The overrides apply to the whole process, so leaving them set would send later tests to a
    // folder that is gone.
    void TearDown() override { places::setOverrides({}); }

    // Replaces the complete set of overrides, not just the program path. Called in the middle of a
    // test it acts as a moved program, because the files already written stay where they are.
    void setProgramFile(const std::string& path)
    {
        places::Overrides overrides;
        overrides.windowsDirectory = m_folder.file("config/wrenlet");
        overrides.programDirectory = paths::initialDirectoryOf(path);
        overrides.programFilePath = path;
        overrides.configHome = m_folder.file("config");
        overrides.dataHome = m_folder.file("data");
        overrides.dataDirectories = std::vector<std::string>{m_folder.file("other"), m_folder.file("system")};
        places::setOverrides(overrides);
    }

    std::string mimeApps() const { return readFile(settings::mimeAppsListPath()); }
    // The result of mkdir is ignored because the folder may already exist when a test writes the
    // list several times.
    void writeMimeApps(const std::string& contents) const
    {
        ::mkdir(m_folder.file("config").c_str(), 0777);
        m_folder.write("config/mimeapps.list", contents);
    }
    // Opens the settings anew on each call to see what was really stored. The default "(none)"
    // tells a missing key from an empty one.
    std::string parked() const
    {
        return settings::openSettings().readString(settings::section::kDefaultEditor,
                                                   settings::key::kParkedTextPlain, "(none)");
    }

    TempFolder m_folder;
};

// Wraps the text in single quotes, where the shell expands nothing. A single quote inside closes
// the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string quotedForShell(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

TEST_F(DefaultEditor, SetAndRestoreWithNothingBefore)
{
    EXPECT_FALSE(defaulteditor::isDefault());
    defaulteditor::makeDefault();
    EXPECT_TRUE(defaulteditor::isDefault());
    EXPECT_EQ(mimeApps(), "[Default Applications]\ntext/plain=wrenlet.desktop\n");
    EXPECT_EQ(readFile(settings::desktopEntryPath()), defaulteditor::desktopEntry(places::programFilePath()));
    EXPECT_EQ(parked(), "(none)");

    defaulteditor::restore();
    EXPECT_FALSE(defaulteditor::isDefault());
    // With nothing parked, the key is removed but the group header that makeDefault() added stays.
    EXPECT_EQ(mimeApps(), "[Default Applications]\n");
}

TEST_F(DefaultEditor, TheParkedValueComesBackWholeEvenAfterSettingTwice)
{
    // The sample has CRLF line ends, a text/plain key in another group, a second type and trailing
    // semicolons. All of it must survive byte for byte, so the file has to be edited in place, not
    // rebuilt.
    const std::string original = "[Added Associations]\r\ntext/plain=gedit.desktop;\r\n\r\n"
                                 "[Default Applications]\r\nimage/png=eog.desktop\r\n"
                                 "text/plain=org.gnome.TextEditor.desktop;gedit.desktop;\r\n";
    writeMimeApps(original);
    defaulteditor::makeDefault();
    EXPECT_EQ(parked(), "org.gnome.TextEditor.desktop;gedit.desktop;");
    // The current value is now our own. Parking it would overwrite the user's choice and leave
    // restore() nothing useful to bring back.
    defaulteditor::makeDefault();
    EXPECT_EQ(parked(), "org.gnome.TextEditor.desktop;gedit.desktop;") << "our own entry is never parked";
    EXPECT_TRUE(defaulteditor::isDefault());

    defaulteditor::restore();
    EXPECT_EQ(mimeApps(), original);
    EXPECT_EQ(parked(), "(none)");
}

TEST_F(DefaultEditor, CheckedOnlyWhileTheFirstDefaultIsOurEntryForThisProgram)
{
    defaulteditor::makeDefault();
    // Only the first name in the list counts, spaces around it are ignored, and the whole name
    // must match: "wrenlet.desktop.old" merely begins like ours.
    const struct {
        const char* textPlain;
        bool checked;
    } cases[] = {
        {"wrenlet.desktop", true},
        {" wrenlet.desktop ; gedit.desktop;", true},
        {"gedit.desktop;wrenlet.desktop;", false},
        {"", false},
        {"wrenlet.desktop.old", false},
    };
    for (const auto& c : cases) {
        // The desktop entry from the call above stays in place, so the list is all that differs
        // between the cases.
        writeMimeApps(std::string("[Default Applications]\ntext/plain=") + c.textPlain + "\n");
        EXPECT_EQ(defaulteditor::isDefault(), c.checked) << c.textPlain;
    }

    // A moved program no longer matches the entry; making it the default again
    // points the entry at the new place and still keeps the first parked value.
    writeMimeApps("[Default Applications]\ntext/plain=kate.desktop\n");
    defaulteditor::makeDefault();
    setProgramFile(m_folder.file("moved/wrenlet"));
    EXPECT_FALSE(defaulteditor::isDefault());
    defaulteditor::makeDefault();
    EXPECT_TRUE(defaulteditor::isDefault());
    // kate.desktop was parked by the first of the two calls, and the second one, made after the
    // move, must not have replaced it.
    defaulteditor::restore();
    EXPECT_EQ(mimeApps(), "[Default Applications]\ntext/plain=kate.desktop\n");

    // The list still names our entry, but neither the user's folder nor a system folder now holds
    // a file of that name.
    std::remove(settings::desktopEntryPath().c_str());
    writeMimeApps("[Default Applications]\ntext/plain=wrenlet.desktop\n");
    EXPECT_FALSE(defaulteditor::isDefault()) << "without our entry";
}

// An installed program: /usr/bin/wrenlet links to the program file in
// /usr/lib/wrenlet, and the package's entry starts the link.
TEST_F(DefaultEditor, TheEntryOfAnInstalledProgramServesWhenItStartsThisProgram)
{
    // mkdir creates one level at a time, so "system" has to come before "system/applications".
    for (const char* folder : {"lib", "bin", "system", "system/applications"})
        ::mkdir(m_folder.file(folder).c_str(), 0755);
    const std::string program = m_folder.write("lib/wrenlet", "#!/bin/sh\n");
    // The target is relative to the folder of the link, so bin/wrenlet leads to lib/wrenlet.
    ASSERT_EQ(::symlink("../lib/wrenlet", m_folder.file("bin/wrenlet").c_str()), 0);
    // The program is known by its real path while the installed entry names the link, so the two
    // match only once the link is followed.
    setProgramFile(program);
    const std::string systemEntry = m_folder.file("system/applications/wrenlet.desktop");
    const auto installEntry = [&](const std::string& exec) {
        m_folder.write("system/applications/wrenlet.desktop",
                       "[Desktop Entry]\nType=Application\nName=Wrenlet+\nExec=" + exec + " %F\n");
    };

    installEntry(m_folder.file("bin/wrenlet"));
    defaulteditor::makeDefault();
    EXPECT_FALSE(paths::exists(settings::desktopEntryPath())) << "an entry of our own would hide the installed one";
    // The list needs only the entry's file name, which is the same for an installed entry and one
    // of our own.
    EXPECT_EQ(mimeApps(), "[Default Applications]\ntext/plain=wrenlet.desktop\n");
    EXPECT_TRUE(defaulteditor::isDefault());

    // The installed entry now starts another program: this one is not the
    // default until the option writes an entry of its own.
    installEntry("/opt/elsewhere/wrenlet");
    EXPECT_FALSE(defaulteditor::isDefault());
    defaulteditor::makeDefault();
    EXPECT_EQ(readFile(settings::desktopEntryPath()), defaulteditor::desktopEntry(program));
    EXPECT_TRUE(defaulteditor::isDefault());

    // The user's own entry comes first, even when the installed one would match.
    installEntry(m_folder.file("bin/wrenlet"));
    // This replaces the entry written above with one for another program. It hides the matching
    // installed entry of the same name, although the list still names wrenlet.desktop.
    m_folder.write("data/applications/wrenlet.desktop", "[Desktop Entry]\nExec=/opt/old/wrenlet %f\n");
    EXPECT_FALSE(defaulteditor::isDefault());
}

TEST_F(DefaultEditor, AReadOnlyMimeAppsListGivesTheWriteErrorAndStaysAsItWas)
{
    const std::string original = "[Default Applications]\ntext/plain=gedit.desktop\n";
    writeMimeApps(original);
    const std::string list = settings::mimeAppsListPath();
    ::chmod(m_folder.file("config").c_str(), 0777);
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(list.c_str(), 65534, 65534), 0);
    }
    ::chmod(list.c_str(), 0444);

    // Root ignores permission bits, so the commands run without its rights. The folder stays
    // writable, which means that renaming a new file over the list would succeed; the read-only
    // mode of the list itself has to be respected. The outcome comes back as a number and is
    // checked outside.
    const int result = runUnprivileged([&] {
        for (void (*command)() : {&defaulteditor::makeDefault, &defaulteditor::restore}) {
            try {
                command();
                return 1;
            } catch (const ProfileWriteError& error) {
                if (std::string(error.what()) != "Unable to write to " + list)
                    return 2;
            }
        }
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: a write went through, 2: another message";
    EXPECT_EQ(mimeApps(), original);
    // The failed command must leave nothing half done: no desktop entry and no parked value
    // without the change to the list.
    EXPECT_FALSE(paths::exists(settings::desktopEntryPath()));
    EXPECT_FALSE(paths::exists(settings::settingsFilePath()));
}

// Pairs of a program path and its form in the Exec line, shared by the tests of the C++ code and
// of the cmake script. Two escapings are stacked: quoting turns $ into \$, and the file format
// then doubles the backslash, giving \\$. A backslash in the path therefore becomes four. A
// percent sign is doubled without needing quotes, and a tab is escaped once, as \t.
const struct ExecCase {
    const char* program;
    const char* stored;
} kExecCases[] = {
    {"/opt/wrenlet/wrenlet", "/opt/wrenlet/wrenlet"},
    {"/home/a b/wrenlet", "\"/home/a b/wrenlet\""},
    {"/srv/100%/wrenlet", "/srv/100%%/wrenlet"},
    {"/srv/$HOME/wrenlet", "\"/srv/\\\\$HOME/wrenlet\""},
    {"/srv/a\\b/wrenlet", "\"/srv/a\\\\\\\\b/wrenlet\""},
    {"/srv/say \"hi\"/wrenlet", "\"/srv/say \\\\\"hi\\\\\"/wrenlet\""},
    {"/srv/it's/wrenlet", "\"/srv/it's/wrenlet\""},
    {"/srv/tab\there/wrenlet", "\"/srv/tab\\there/wrenlet\""},
    {"/srv/`cmd`;50%/wrenlet", "\"/srv/\\\\`cmd\\\\`;50%%/wrenlet\""},
};

TEST(DesktopEntryExec, ProgramPathsAreQuotedAndEscapedAndReadBack)
{
    for (const ExecCase& c : kExecCases) {
        EXPECT_EQ(defaulteditor::execProgram(c.program), c.stored) << c.program;
        // Reading back undoes both escapings and drops the field code after the program.
        EXPECT_EQ(defaulteditor::programOfExec(std::string(c.stored) + " %f"), c.program) << c.stored;
    }
    // An unclosed quote or a blank line gives an empty program, not a partial path.
    EXPECT_EQ(defaulteditor::programOfExec("\"/unclosed %f"), "");
    EXPECT_EQ(defaulteditor::programOfExec("   "), "");
}

// The installed entry names the installed link by the same rules.
TEST(DesktopEntryExec, TheInstallRuleQuotesAsTheOptionDoes)
{
    const char* source = std::getenv("WRENLET_SOURCE_DIR");
    if (!source || !*source)
        GTEST_SKIP() << "WRENLET_SOURCE_DIR names no source folder";
    for (const ExecCase& c : kExecCases) {
        // cmake needs the definition before -P, or the script does not see it. The shell quoting
        // keeps $ and backticks in the path from being expanded on the way.
        const auto [status, output] = runCommand("cmake " + quotedForShell(std::string("-DPROGRAM=") + c.program) + " -P "
                                                 + quotedForShell(std::string(source) + "/cmake/DesktopExec.cmake"));
        EXPECT_EQ(status, 0) << c.program;
        EXPECT_EQ(output, c.stored) << c.program;
    }
}

// The entry the option writes and the one the install script writes are the
// same file, and the desktop's own checker accepts it.
TEST_F(DefaultEditor, TheOptionAndTheInstallScriptWriteOneValidEntry)
{
    const char* source = std::getenv("WRENLET_SOURCE_DIR");
    if (!source || !*source)
        GTEST_SKIP() << "WRENLET_SOURCE_DIR names no source folder";
    // The space, the dollar sign and the brackets make both writers quote and escape the path.
    const std::string folder = m_folder.file("my programs $1 (test)");
    ::mkdir(folder.c_str(), 0755);
    const std::string program = m_folder.write("my programs $1 (test)/wrenlet", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    char resolved[PATH_MAX];
    // The entries are compared byte for byte, and a folder reached through a link has two
    // spellings, so the links are resolved first. realpath() needs a buffer of at least PATH_MAX
    // bytes.
    ASSERT_NE(::realpath(program.c_str(), resolved), nullptr);
    setProgramFile(resolved);

    defaulteditor::makeDefault();
    const std::string written = readFile(settings::desktopEntryPath());
    const auto [optionStatus, optionReport] = runCommand("desktop-file-validate " + quotedForShell(settings::desktopEntryPath()));
    EXPECT_EQ(optionStatus, 0) << optionReport;
    // The checker can print warnings and still exit with 0, so its output has to be empty too.
    EXPECT_EQ(optionReport, "");

    // The script gets a data folder of its own, so it cannot overwrite the entry it is compared
    // with, and HOME is moved to keep it out of the real home folder.
    const std::string scriptData = m_folder.file("script data");
    const auto [scriptStatus, scriptReport] =
        runCommand("env HOME=" + quotedForShell(m_folder.path()) + " XDG_DATA_HOME=" + quotedForShell(scriptData) + " "
            + quotedForShell(std::string(source) + "/scripts/install-desktop.sh") + " " + quotedForShell(folder));
    ASSERT_EQ(scriptStatus, 0) << scriptReport;
    const std::string installed = scriptData + "/applications/wrenlet.desktop";
    EXPECT_EQ(readFile(installed), written);
    EXPECT_TRUE(paths::exists(scriptData + "/icons/hicolor/scalable/apps/wrenlet.svg"));
    const auto [validStatus, validReport] = runCommand("desktop-file-validate " + quotedForShell(installed));
    EXPECT_EQ(validStatus, 0) << validReport;
    EXPECT_EQ(validReport, "");
}
