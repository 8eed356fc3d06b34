/*
 * Checks what a document's properties sheet shows and that closing it leaves the file alone. A
 * test opens a document in the main window, brings up its sheet from the pop-up menu and compares
 * labels and check boxes while the sheet is up. The clock is pinned and files get a fixed date, so
 * every date can be compared as an exact string: one date means "now", the other means "from the
 * file". Checks run inside a callback registered before the sheet opens, because opening it does
 * not return until it has closed.
 */
#include "document/TfrmProperties.h"

#include "app/TfrmMain.h"
#include "core/ProfileFile.h"
#include "document/TfrmEdit.h"
#include "platform/SpeedBar.h"
#include "platform/SystemClock.h"
#include "platform/TextArea.h"
#include "tests/support/Found.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The clock stands at Monday, December 21, 2026, 2:05:09 pm.
constexpr char kNow[] = "Monday, December 21, 2026 at 2:05:09 pm";

class Properties : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Must agree with kNow to the second: 14:05:09 is shown as 2:05:09 pm.
        systemclock::setOverride(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 9)));
    }
    void TearDown() override
    {
        // The override belongs to no fixture object, so it would outlast this test if it were not
        // cleared here.
        systemclock::setOverride(std::nullopt);
        MainWindowFixture::TearDown();
    }

    TfrmEdit* open(const std::string& path)
    {
        // The path goes in as if picked from the recent files. The result is whichever document is
        // active afterwards, so tests that need a particular one rely on opening having activated
        // it.
        main().RunMRU(QString::fromStdString(path));
        processEvents();
        return activeDocument();
    }

    // A file last written on Saturday, March 7, 2026 at 9:30:05 am, local time.
    std::string datedFile(const char* name, const std::string& contents) const
    {
        const std::string path = documents().write(name, contents);
        // Without a time zone, QDateTime means local time, so the sheet shows 9:30:05 am whatever
        // zone the machine is in.
        const QDateTime written(QDate(2026, 3, 7), QTime(9, 30, 5));
        // The first entry is the access time, the second the modification time. Both get the March
        // date, so an Accessed label showing kNow cannot have come from the file.
        const timespec times[2] = {{written.toSecsSinceEpoch(), 0}, {written.toSecsSinceEpoch(), 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }

    static QString text(const QDialog& sheet, const char* label) { return found::child<QLabel>(sheet, label)->text(); }

    // The order is read-only, hidden, system, archive: {true, false, false, true} means read-only
    // and archive are ticked.
    static std::vector<bool> boxes(const QDialog& sheet)
    {
        std::vector<bool> checked;
        for (const char* box : {"chkReadOnly", "chkHidden", "chkSystem", "chkArchive"})
            checked.push_back(found::child<QCheckBox>(sheet, box)->isChecked());
        return checked;
    }

    // Opens the sheet as the user does, by the pop-up menu's Properties...;
    // check runs while it is up, then its OK button closes it.
    void showSheet(TfrmEdit* document, const std::function<void(QDialog&)>& check)
    {
        // Set only from the callback. If the menu item opened no sheet, the expectations in check
        // would never run, and the test would pass without this flag.
        bool shown = false;
        // Has to be registered before the trigger below, which returns only once the sheet has
        // been answered.
        m_dialogs.answerModal([&](QDialog& sheet) {
            shown = true;
            EXPECT_EQ(sheet.objectName(), "frmProperties");
            check(sheet);
            found::child<SpeedItem>(sheet, "btnOK")->click();
            EXPECT_FALSE(sheet.isVisible());
            return dialogs::ModalResult::Accepted;
        });
        found::action(document, "puiProperties")->trigger();
        EXPECT_TRUE(shown);
    }
};

} // namespace

TEST_F(Properties, AnUntitledDocumentWasCreatedNowAndHasNoAttributes)
{
    start();
    TfrmEdit* document = activeDocument();
    ASSERT_TRUE(document->document().isUntitled());
    showSheet(document, [&](QDialog& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Properties - untitled.txt");
        EXPECT_EQ(text(sheet, "lblFilename"), "untitled.txt");
        EXPECT_EQ(text(sheet, "lblType"), "Text Document");
        EXPECT_EQ(text(sheet, "lblCreated"), kNow);
        EXPECT_EQ(text(sheet, "lblModified"), "Not Modified");
        EXPECT_EQ(text(sheet, "lblAccessed"), kNow);
        // Compared with the document window's own byte count, so the two displays must agree in
        // wording as well as number.
        EXPECT_EQ(text(sheet, "lblSize"), found::child<QLabel>(document, "pnlNumBytes")->text());
        EXPECT_EQ(boxes(sheet), (std::vector<bool>{false, false, false, false}));
    });
}

TEST_F(Properties, TabReachesOkAfterTheBoxesAndEnterOrSpacePressesIt)
{
    start();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Space");
        // A sheet of its own, so that it alone is the active window.
        TfrmProperties sheet(activeDocument()->document(), 0);
        m_dialogs.answerModal([&](QDialog&) {
            sheet.activateWindow();
            // The application has a focus widget only while one of its windows is active, and the
            // key presses below are sent to that widget.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
            found::child<QCheckBox>(sheet, "chkArchive")->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnOK");
            // The focus widget is asked for again because Tab has just moved it from the check box
            // to the button.
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_FALSE(sheet.isVisible());
            return dialogs::ModalResult::Accepted;
        });
        dialogs::current().showModal(sheet);
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
}

TEST_F(Properties, ASavedDocumentShowsItsFileAndTypingMakesItModifiedNow)
{
    start();
    const std::string path = datedFile("notes.txt", "hello");
    TfrmEdit* document = open(path);
    showSheet(document, [&](QDialog& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Properties - notes.txt");
        EXPECT_EQ(text(sheet, "lblLocation").toStdString(), " " + documents().path() + "/");
        EXPECT_EQ(text(sheet, "lblSize"), "5 bytes");
        EXPECT_EQ(text(sheet, "lblCreated"), "Saturday, March 7, 2026 at 9:30:05 am");
        EXPECT_EQ(text(sheet, "lblModified"), "Not Modified");
        EXPECT_EQ(text(sheet, "lblAccessed"), kNow);
        EXPECT_EQ(boxes(sheet), (std::vector<bool>{false, false, false, true}));
    });

    // Five characters on top of the five in "hello" give the 10 bytes expected below. Nothing is
    // saved, so the created date and the file's contents stay as they were.
    QTest::keyClicks(found::child<TextArea>(document, "mmoMemo"), "abc, ");
    showSheet(document, [&](QDialog& sheet) {
        EXPECT_EQ(text(sheet, "lblModified"), kNow);
        EXPECT_EQ(text(sheet, "lblSize"), "10 bytes") << "the text in the window, not the file on disk";
        EXPECT_EQ(text(sheet, "lblCreated"), "Saturday, March 7, 2026 at 9:30:05 am");
    });
    EXPECT_EQ(readFile(path), "hello");
}

TEST_F(Properties, AReadOnlyFileStaysReadOnlyWhateverTheBoxSays)
{
    start();
    documents().openToOthers();
    const std::string path = datedFile("locked.txt", "keep me");
    if (runningAsRoot()) {
        // The superuser may write anything: the sheet looks as the file's owner.
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    ::chmod(path.c_str(), 0444);
    TfrmEdit* document = open(path);
    // Taken after opening, so that any difference found later comes from the sheet alone.
    struct stat before {};
    ::stat(path.c_str(), &before);

    // The sheet reads the attributes when it is made, before it shows.
    const bool root = runningAsRoot();
    // Only the effective user changes; the real user stays root, which is what lets the callback
    // switch back.
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    showSheet(document, [&](QDialog& sheet) {
        // Root is restored first, so the remaining checks and the closing of the sheet run with
        // the usual rights. A failed ASSERT here leaves only this lambda, not the test.
        if (root) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        EXPECT_EQ(boxes(sheet), (std::vector<bool>{true, false, false, true}));
        auto* readOnly = found::child<QCheckBox>(sheet, "chkReadOnly");
        // Unticks the box before OK is pressed, so the comparisons below show that the change is
        // not applied to the file.
        QTest::mouseClick(readOnly, Qt::LeftButton);
        EXPECT_FALSE(readOnly->isChecked());
    });

    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Whole seconds are enough: the file is dated in March, so a write now would move the time far
    // from it.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(readFile(path), "keep me");
    // Closing keeps the sheet's place, and only that.
    EXPECT_NE(ProfileFile(settingsFile()).readString("Properties", "NormPos", ""), "");
}

TEST_F(Properties, AFileGoneFromTheDiskSaysSoInItsCreatedDateOnly)
{
    start();
    const std::string path = datedFile("gone.txt", "soon gone");
    TfrmEdit* document = open(path);
    // Removed only after opening, so the document still has a path with nothing behind it. Even
    // the archive box, ticked for a file that exists, is then clear.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    showSheet(document, [&](QDialog& sheet) {
        EXPECT_EQ(text(sheet, "lblCreated"), "Unknown: the file no longer exists");
        EXPECT_EQ(text(sheet, "lblAccessed"), "Monday, December 21, 2026 at 2:05:09 pm");
        EXPECT_EQ(text(sheet, "lblModified"), "Not Modified");
        EXPECT_EQ(boxes(sheet), (std::vector<bool>{false, false, false, false}));
    });
}

TEST_F(Properties, AFileThatIsNamedLikeANewDocumentIsStillAFile)
{
    start();
    const std::string path = datedFile("untitled.txt", "a real file");
    TfrmEdit* document = open(path);
    // Being untitled is a state of the document, not a matter of its name; otherwise the sheet
    // would give the current time as the created date.
    ASSERT_FALSE(document->document().isUntitled());
    showSheet(document, [&](QDialog& sheet) {
        EXPECT_EQ(text(sheet, "lblCreated"), "Saturday, March 7, 2026 at 9:30:05 am");
        EXPECT_TRUE(found::child<QCheckBox>(sheet, "chkArchive")->isChecked());
    });
}

// Writes a picture of the sheet when WRENLET_SCREENSHOT_DIR names a folder.
TEST_F(Properties, DISABLED_Screenshot)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    start();
    TfrmEdit* document = open(datedFile("notes.txt", "hello"));
    QTest::keyClicks(found::child<TextArea>(document, "mmoMemo"), "typed ");
    showSheet(document, [&](QDialog& sheet) {
        // Lets pending layout and painting finish before the picture is taken, which must happen
        // here because the sheet closes after the callback.
        processEvents();
        sheet.grab().save(QDir(folder).filePath(QStringLiteral("properties.png")));
    });
}
