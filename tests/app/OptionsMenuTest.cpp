/*
 * Drives the main window's menus as a user would and checks what they leave behind: hint texts,
 * check marks, the desktop's association file, the topmost state and a printed PDF. Each test
 * calls start() first, then triggers actions found by name. Emitting aboutToShow stands in for
 * opening the Options menu, which brings its hints and check marks up to date. Dialog answers are
 * queued in m_dialogs before the action that opens the dialog, because the handler runs inside
 * trigger().
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmAbout.h"
#include "app/TfrmMain.h"
#include "core/Places.h"
#include "core/ProfileFile.h"
#include "document/TfrmEdit.h"
#include "platform/Hints.h"
#include "platform/TextArea.h"
#include "platform/TopmostBand.h"
#include "settings/DefaultEditor.h"
#include "settings/Settings.h"
#include "tests/support/Found.h"

#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProcess>

#include <filesystem>
#include <fstream>

using dialogs::Button;
using dialogs::ModalResult;

TEST_F(MainWindowFixture, TheOptionsMenuSetsItsHintsByCheckState)
{
    start();
    emit found::menu(main(), "mniOptions")->aboutToShow();
    // A hint names what the next click would do, so these texts also tell the starting states:
    // button hints and status bar on, automatic backups off.
    EXPECT_EQ(hints::of(found::action(main(), "mniButtonHints")), "Turn button hints off");
    EXPECT_EQ(hints::of(found::action(main(), "mniAutomaticBackups")), "Turn automatic backups on");
    EXPECT_EQ(hints::of(found::action(main(), "mniMainStatusBar")), "Remove main status bar");
    EXPECT_EQ(hints::of(found::action(main(), "mniStayOnTop")), "Keep Wrenlet+ on top");
    EXPECT_EQ(hints::of(found::action(main(), "mniSetDefault")), "Set as default Windows notepad");
    found::action(main(), "mniButtonHints")->trigger();
    found::action(main(), "mniAutomaticBackups")->trigger();
    emit found::menu(main(), "mniOptions")->aboutToShow();
    EXPECT_EQ(hints::of(found::action(main(), "mniButtonHints")), "Turn button hints on");
    EXPECT_EQ(hints::of(found::action(main(), "mniAutomaticBackups")), "Turn automatic backups off");
}

TEST_F(MainWindowFixture, TheDefaultEditorOptionFollowsTheDesktopsChoice)
{
    start();
    // An ofstream creates no folders, and without this one the write below would fail silently.
    std::filesystem::create_directories(places::configHome());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the menu looks at it.
    std::ofstream(settings::mimeAppsListPath()) << "[Default Applications]\ntext/plain=other.desktop\n";
    emit found::menu(main(), "mniOptions")->aboutToShow();
    EXPECT_FALSE(found::action(main(), "mniSetDefault")->isChecked());

    found::action(main(), "mniSetDefault")->trigger();
    EXPECT_TRUE(found::action(main(), "mniSetDefault")->isChecked());
    EXPECT_EQ(ProfileFile(settings::mimeAppsListPath()).readString("Default Applications", "text/plain", ""),
              "wrenlet.desktop");
    emit found::menu(main(), "mniOptions")->aboutToShow();
    EXPECT_TRUE(found::action(main(), "mniSetDefault")->isChecked());
    EXPECT_EQ(hints::of(found::action(main(), "mniSetDefault")), "Restore Window's notepad");

    // A moved program is no longer the one the entry starts.
    places::Overrides moved;
    // Only the program's folder and file differ from the places in force, so a lost check mark can
    // only come from the move.
    moved.windowsDirectory = windowsDirectory();
    moved.programDirectory = documents().path();
    moved.programFilePath = documents().file("wrenlet");
    moved.configHome = places::configHome();
    moved.dataHome = places::dataHome();
    moved.dataDirectories = places::dataDirectories();
    moved.stateHome = places::stateHome();
    places::setOverrides(moved);
    emit found::menu(main(), "mniOptions")->aboutToShow();
    EXPECT_FALSE(found::action(main(), "mniSetDefault")->isChecked());
}

TEST_F(MainWindowFixture, RestoringTheDefaultEditorPutsTheOldChoiceBack)
{
    start();
    std::filesystem::create_directories(places::configHome());
    std::ofstream(settings::mimeAppsListPath()) << "[Default Applications]\ntext/plain=gedit.desktop\n";
    // The first trigger makes this program the default, the second takes that back. gedit.desktop
    // can return only if the first one kept it.
    found::action(main(), "mniSetDefault")->trigger();
    found::action(main(), "mniSetDefault")->trigger();
    EXPECT_FALSE(found::action(main(), "mniSetDefault")->isChecked());
    EXPECT_EQ(ProfileFile(settings::mimeAppsListPath()).readString("Default Applications", "text/plain", ""),
              "gedit.desktop");
}

TEST_F(MainWindowFixture, TheAboutBoxOpensWithTheMainWindowOutOfTheTopmostBand)
{
    start();
    found::action(main(), "mniStayOnTop")->trigger();
    QString figures;
    // Starts as true so that the check below fails if the handler never runs.
    bool topmostWhileOpen = true;
    m_dialogs.answerModal([&](QDialog& dialog) {
        topmostWhileOpen = topmostband::isSet(&main());
        auto& about = static_cast<TfrmAbout&>(dialog);
        figures = found::child<QLabel>(about, "lblFreeGDI")->text() + "|" + found::child<QLabel>(about, "lblFreeSystem")->text()
                  + "|" + found::child<QLabel>(about, "lblFreeUser")->text();
        about.btnOKClick();
        return ModalResult::Accepted;
    });
    found::action(main(), "mniAbout")->trigger();
    EXPECT_FALSE(topmostWhileOpen);
    EXPECT_TRUE(topmostband::isSet(&main()));
    // Three figures are joined by '|', each a whole percentage shown with one decimal. Had the
    // handler not run, splitting the empty string would give one empty piece, which fails as well.
    for (const QString& figure : figures.split('|'))
        EXPECT_TRUE(figure.endsWith(".0 %")) << figure.toStdString();
}

TEST_F(MainWindowFixture, PrintFromTheFileMenuWritesTheLines)
{
    start();
    TfrmEdit* document = activeDocument();
    memoOf(document)->setPlainText("first printed line\nsecond printed line");
    const std::string pdf = documents().file("out.pdf");
    // Takes the place of the print dialog: it points the printer at a PDF file, and returning true
    // accepts.
    m_dialogs.answerPrint([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    found::action(document, "mniPrint")->trigger();
    QProcess text;
    // The "-" sends the extracted text to standard output. If pdftotext cannot be started,
    // waitForFinished returns false and the test stops there.
    text.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // indexOf gives -1 for missing text, so a lost first line would pass this comparison (-1 < 0).
    // The next check rules that out, and both together prove that the second line is there too.
    EXPECT_LT(printed.indexOf("first printed line"), printed.indexOf("second printed line"));
    EXPECT_GE(printed.indexOf("first printed line"), 0);

    m_dialogs.answerPrint([](QPrinter&) { return false; });
    // The first print's file has to go, or it would be taken for output of the cancelled one.
    std::filesystem::remove(pdf);
    found::action(document, "mniPrint")->trigger();
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "a cancelled print dialog prints nothing";
}
