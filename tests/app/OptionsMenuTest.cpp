#include "MainWindowFixture.h"

#include "DefaultEditor.h"
#include "Hints.h"
#include "Places.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "TextArea.h"
#include "TfrmAbout.h"
#include "TfrmEdit.h"
#include "TfrmMain.h"
#include "TopmostBand.h"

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
    emit main().mniOptions->aboutToShow();
    EXPECT_EQ(hints::of(main().mniButtonHints), "Turn button hints off");
    EXPECT_EQ(hints::of(main().mniAutomaticBackups), "Turn automatic backups on");
    EXPECT_EQ(hints::of(main().mniMainStatusBar), "Remove main status bar");
    EXPECT_EQ(hints::of(main().mniStayOnTop), "Keep Wrenlet+ on top");
    EXPECT_EQ(hints::of(main().mniSetDefault), "Set as default Windows notepad");
    main().mniButtonHintsClick();
    main().mniAutomaticBackupsClick();
    emit main().mniOptions->aboutToShow();
    EXPECT_EQ(hints::of(main().mniButtonHints), "Turn button hints on");
    EXPECT_EQ(hints::of(main().mniAutomaticBackups), "Turn automatic backups off");
}

TEST_F(MainWindowFixture, TheDefaultEditorOptionFollowsTheDesktopsChoice)
{
    start();
    std::filesystem::create_directories(places::configHome());
    std::ofstream(settings::mimeAppsListPath()) << "[Default Applications]\ntext/plain=other.desktop\n";
    emit main().mniOptions->aboutToShow();
    EXPECT_FALSE(main().mniSetDefault->isChecked());

    main().mniSetDefaultClick();
    EXPECT_TRUE(main().mniSetDefault->isChecked());
    EXPECT_EQ(ProfileFile(settings::mimeAppsListPath()).readString("Default Applications", "text/plain", ""),
              "wrenlet.desktop");
    emit main().mniOptions->aboutToShow();
    EXPECT_TRUE(main().mniSetDefault->isChecked());
    EXPECT_EQ(hints::of(main().mniSetDefault), "Restore Window's notepad");

    // A moved program is no longer the one the entry starts.
    places::Overrides moved;
    moved.windowsDirectory = windowsDirectory();
    moved.programDirectory = documents().path();
    moved.programFilePath = documents().file("wrenlet");
    moved.configHome = places::configHome();
    moved.dataHome = places::dataHome();
    places::setOverrides(moved);
    emit main().mniOptions->aboutToShow();
    EXPECT_FALSE(main().mniSetDefault->isChecked());
}

TEST_F(MainWindowFixture, RestoringTheDefaultEditorPutsTheOldChoiceBack)
{
    start();
    std::filesystem::create_directories(places::configHome());
    std::ofstream(settings::mimeAppsListPath()) << "[Default Applications]\ntext/plain=gedit.desktop\n";
    main().mniSetDefaultClick();
    main().mniSetDefaultClick();
    EXPECT_FALSE(main().mniSetDefault->isChecked());
    EXPECT_EQ(ProfileFile(settings::mimeAppsListPath()).readString("Default Applications", "text/plain", ""),
              "gedit.desktop");
}

TEST_F(MainWindowFixture, TheAboutBoxOpensWithTheMainWindowOutOfTheTopmostBand)
{
    start();
    main().mniStayOnTopClick();
    QString figures;
    bool topmostWhileOpen = true;
    m_dialogs.answerModal([&](QDialog& dialog) {
        topmostWhileOpen = topmostband::isSet(&main());
        auto& about = static_cast<TfrmAbout&>(dialog);
        figures = about.lblFreeGDI->text() + "|" + about.lblFreeSystem->text() + "|" + about.lblFreeUser->text();
        about.btnOKClick();
        return ModalResult::Accepted;
    });
    main().mniAboutClick();
    EXPECT_FALSE(topmostWhileOpen);
    EXPECT_TRUE(topmostband::isSet(&main()));
    for (const QString& figure : figures.split('|'))
        EXPECT_TRUE(figure.endsWith(".0 %")) << figure.toStdString();
}

TEST_F(MainWindowFixture, PrintFromTheFileMenuWritesTheLines)
{
    start();
    TfrmEdit* document = activeDocument();
    document->memo()->setPlainText("first printed line\nsecond printed line");
    const std::string pdf = documents().file("out.pdf");
    m_dialogs.answerPrint([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    document->mniPrint->trigger();
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_LT(printed.indexOf("first printed line"), printed.indexOf("second printed line"));
    EXPECT_GE(printed.indexOf("first printed line"), 0);

    m_dialogs.answerPrint([](QPrinter&) { return false; });
    std::filesystem::remove(pdf);
    document->mniPrintClick();
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "a cancelled print dialog prints nothing";
}
