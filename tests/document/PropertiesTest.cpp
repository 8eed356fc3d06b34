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
        systemclock::setOverride(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 9)));
    }
    void TearDown() override
    {
        systemclock::setOverride(std::nullopt);
        MainWindowFixture::TearDown();
    }

    TfrmEdit* open(const std::string& path)
    {
        main().RunMRU(QString::fromStdString(path));
        processEvents();
        return activeDocument();
    }

    // A file last written on Saturday, March 7, 2026 at 9:30:05 am, local time.
    std::string datedFile(const char* name, const std::string& contents) const
    {
        const std::string path = documents().write(name, contents);
        const QDateTime written(QDate(2026, 3, 7), QTime(9, 30, 5));
        const timespec times[2] = {{written.toSecsSinceEpoch(), 0}, {written.toSecsSinceEpoch(), 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }

    static std::vector<bool> boxes(const TfrmProperties& sheet)
    {
        return {sheet.chkReadOnly->isChecked(), sheet.chkHidden->isChecked(), sheet.chkSystem->isChecked(),
                sheet.chkArchive->isChecked()};
    }

    // Shows the sheet through the dialogs interface; check runs while it is up,
    // then the OK button closes it.
    void showSheet(TfrmProperties& sheet, const std::function<void()>& check)
    {
        m_dialogs.answerModal([&](QDialog&) {
            check();
            sheet.btnOK->click();
            return dialogs::ModalResult::Accepted;
        });
        dialogs::current().showModal(sheet);
    }
};

} // namespace

TEST_F(Properties, AnUntitledDocumentWasCreatedNowAndHasNoAttributes)
{
    start();
    TfrmEdit* document = activeDocument();
    ASSERT_TRUE(document->isUntitled());
    TfrmProperties sheet(TfrmProperties::valuesOf(*document));
    EXPECT_EQ(sheet.windowTitle(), "Properties - untitled.txt");
    EXPECT_EQ(sheet.lblFilename->text(), "untitled.txt");
    EXPECT_EQ(sheet.lblType->text(), "Text Document");
    EXPECT_EQ(sheet.lblCreated->text(), kNow);
    EXPECT_EQ(sheet.lblModified->text(), "Not Modified");
    EXPECT_EQ(sheet.lblAccessed->text(), kNow);
    EXPECT_EQ(sheet.lblSize->text(), found::child<QLabel>(document, "pnlNumBytes")->text());
    EXPECT_EQ(boxes(sheet), (std::vector<bool>{false, false, false, false}));
}

TEST_F(Properties, TabReachesOkAfterTheBoxesAndEnterOrSpacePressesIt)
{
    start();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Space");
        TfrmProperties sheet(TfrmProperties::valuesOf(*activeDocument()));
        m_dialogs.answerModal([&](QDialog&) {
            sheet.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
            sheet.chkArchive->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnOK");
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
    {
        TfrmProperties sheet(TfrmProperties::valuesOf(*document));
        EXPECT_EQ(sheet.windowTitle(), "Properties - notes.txt");
        EXPECT_EQ(sheet.lblLocation->text().toStdString(), " " + documents().path() + "/");
        EXPECT_EQ(sheet.lblSize->text(), "5 bytes");
        EXPECT_EQ(sheet.lblCreated->text(), "Saturday, March 7, 2026 at 9:30:05 am");
        EXPECT_EQ(sheet.lblModified->text(), "Not Modified");
        EXPECT_EQ(sheet.lblAccessed->text(), kNow);
        EXPECT_EQ(boxes(sheet), (std::vector<bool>{false, false, false, true}));
    }

    QTest::keyClicks(document->memo(), "abc, ");
    TfrmProperties sheet(TfrmProperties::valuesOf(*document));
    EXPECT_EQ(sheet.lblModified->text(), kNow);
    EXPECT_EQ(sheet.lblSize->text(), "10 bytes") << "the text in the window, not the file on disk";
    EXPECT_EQ(sheet.lblCreated->text(), "Saturday, March 7, 2026 at 9:30:05 am");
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
    struct stat before {};
    ::stat(path.c_str(), &before);

    std::unique_ptr<TfrmProperties> sheet;
    if (runningAsRoot()) {
        ASSERT_EQ(::seteuid(65534), 0);
        sheet = std::make_unique<TfrmProperties>(TfrmProperties::valuesOf(*document));
        ASSERT_EQ(::seteuid(0), 0);
    } else {
        sheet = std::make_unique<TfrmProperties>(TfrmProperties::valuesOf(*document));
    }
    EXPECT_EQ(boxes(*sheet), (std::vector<bool>{true, false, false, true}));
    showSheet(*sheet, [&] { QTest::mouseClick(sheet->chkReadOnly, Qt::LeftButton); });
    EXPECT_FALSE(sheet->chkReadOnly->isChecked());

    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mode, before.st_mode);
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
    ASSERT_EQ(::unlink(path.c_str()), 0);
    TfrmProperties sheet(TfrmProperties::valuesOf(*document));
    EXPECT_EQ(sheet.lblCreated->text(), "Unknown: the file no longer exists");
    EXPECT_EQ(sheet.lblAccessed->text(), "Monday, December 21, 2026 at 2:05:09 pm");
    EXPECT_EQ(sheet.lblModified->text(), "Not Modified");
    EXPECT_EQ(boxes(sheet), (std::vector<bool>{false, false, false, false}));
}

TEST_F(Properties, AFileThatIsNamedLikeANewDocumentIsStillAFile)
{
    start();
    const std::string path = datedFile("untitled.txt", "a real file");
    TfrmEdit* document = open(path);
    ASSERT_FALSE(document->isUntitled());
    TfrmProperties sheet(TfrmProperties::valuesOf(*document));
    EXPECT_EQ(sheet.lblCreated->text(), "Saturday, March 7, 2026 at 9:30:05 am");
    EXPECT_TRUE(sheet.chkArchive->isChecked());
}

// Writes a picture of the sheet when WRENLET_SCREENSHOT_DIR names a folder.
TEST_F(Properties, DISABLED_Screenshot)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    start();
    TfrmEdit* document = open(datedFile("notes.txt", "hello"));
    QTest::keyClicks(document->memo(), "typed ");
    TfrmProperties sheet(TfrmProperties::valuesOf(*document));
    m_dialogs.answerModal([&](QDialog&) {
        processEvents();
        sheet.grab().save(QDir(folder).filePath(QStringLiteral("properties.png")));
        return dialogs::ModalResult::Accepted;
    });
    dialogs::current().showModal(sheet);
}
