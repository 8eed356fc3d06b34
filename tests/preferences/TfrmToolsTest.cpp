#include "tests/preferences/PreferencesFixture.h"

#include "platform/SpeedBar.h"
#include "preferences/DateTimePage.h"
#include "preferences/FavoriteFilesPage.h"
#include "preferences/FileNameEdit.h"
#include "preferences/FilterPage.h"
#include "preferences/ListBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>

using dialogs::Button;

namespace {

QStringList checkedPageEntries(const TfrmTools& dialog)
{
    QStringList checked;
    for (const QAction* entry : {dialog.mniWordPro, dialog.mniFilters, dialog.mniDateTime, dialog.mniFavorite})
        if (entry->isChecked())
            checked << entry->objectName();
    return checked;
}

QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* entry : menu->actions())
        texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text() + QLatin1Char('=') + entry->statusTip());
    return texts;
}

} // namespace

using PreferencesDialog = PreferencesFixture;

TEST_F(PreferencesDialog, OpensWithItsMenusBarAndPages)
{
    TfrmTools& tools = open();
    EXPECT_EQ(tools.windowTitle(), "Preferences");
    EXPECT_EQ(menuTexts(tools.mniPreferences),
              QStringList({"&Word Processor=Set default word processor to open large text files",
                           "&Open/Save Filters=Customize open and save dialog filters",
                           "&Date - Time=Set date and time stamp", "&Favorite Files=Define your favorite file list", "-",
                           "&Cancel=Exit and cancel changes to preferences",
                           "Clo&se=Exit and save changes to preferences"}));
    EXPECT_EQ(menuTexts(tools.mniToolbar),
              QStringList({"&Large Buttons=Display tool bar with large buttons",
                           "S&mall Buttons=Display tool bar with small buttons", "-",
                           "I&Explorer Style=Display flat buttons", "&Standard Style=Display raised buttons"}));
    EXPECT_EQ(tools.mniWordPro->property("menuGroup").toInt(), 1);
    EXPECT_EQ(tools.mniExit->property("menuGroup").toInt(), 2);
    EXPECT_EQ(checkedPageEntries(tools), QStringList({"mniWordPro"}));
    EXPECT_TRUE(tools.mniLarge->isChecked());
    EXPECT_TRUE(tools.mniExplore->isChecked());

    QStringList tabs;
    for (int page = 0; page < tools.nbkTools->count(); ++page)
        tabs << tools.nbkTools->tabText(page);
    EXPECT_EQ(tabs, QStringList({"Word Processor", "Open/Save Filters", "Date && Time", "Favorite Files"}));
    EXPECT_EQ(tools.nbkTools->currentIndex(), 0);

    // Cancel first, Close right of it, both with their texts under the glyphs.
    ASSERT_EQ(tools.barOptions->visibleItems().size(), 2u);
    EXPECT_EQ(tools.barOptions->visibleItems()[0], tools.btnCancel);
    EXPECT_EQ(tools.btnCancel->buttonCaption(), "Cancel");
    EXPECT_EQ(tools.btnClose->buttonCaption(), "Close");
    EXPECT_EQ(tools.btnClose->hint(), "Exit and save changes to preferences");
    EXPECT_EQ(tools.barOptions->thickness(), 52);
    EXPECT_EQ(tools.barOptions->buttonHeight(), 44);
    EXPECT_EQ(tools.barOptions->buttonWidth(), 44);

    EXPECT_EQ(tools.lblWordPro->text(), "   Enter Progam to edit large text files...");
    EXPECT_EQ(tools.edtLargeFiles->text(), "/usr/bin/lowriter");
}

TEST_F(PreferencesDialog, ThePageShownAtTheLastCloseComesBackWithItsEntryChecked)
{
    TfrmTools& first = open();
    QTest::mouseClick(first.nbkTools->tabBar(), Qt::LeftButton, {},
                      first.nbkTools->tabBar()->tabRect(TfrmTools::TabDateTime).center());
    EXPECT_EQ(first.nbkTools->currentIndex(), TfrmTools::TabDateTime);
    EXPECT_EQ(checkedPageEntries(first), QStringList({"mniDateTime"}));
    leave(Leave::Cancel);
    EXPECT_TRUE(storedOptions().contains("nbkTools_ActivePage=Date && Time"));

    TfrmTools& second = open();
    EXPECT_EQ(second.nbkTools->currentIndex(), TfrmTools::TabDateTime);
    EXPECT_EQ(checkedPageEntries(second), QStringList({"mniDateTime"}));

    // A page entry of the menu does the same as the tab.
    second.mniFavorite->trigger();
    EXPECT_EQ(second.nbkTools->currentIndex(), TfrmTools::TabFavorites);
    EXPECT_EQ(checkedPageEntries(second), QStringList({"mniFavorite"}));
    // Choosing the checked entry again keeps its mark.
    second.mniFavorite->trigger();
    EXPECT_EQ(checkedPageEntries(second), QStringList({"mniFavorite"}));
    leave(Leave::Close);

    TfrmTools& third = open();
    EXPECT_EQ(third.nbkTools->currentIndex(), TfrmTools::TabFavorites);
    EXPECT_EQ(checkedPageEntries(third), QStringList({"mniFavorite"}));
}

TEST_F(PreferencesDialog, SmallButtonsShrinkTheDialogByTwentyThreePixelsAndComeBackNextTime)
{
    TfrmTools& first = open();
    const int largeHeight = first.height();
    const int notebookHeight = first.nbkTools->height();
    first.mniSmall->trigger();
    first.mniSmall->trigger(); // already small: nothing more happens
    QCoreApplication::processEvents();
    EXPECT_EQ(first.height(), largeHeight - 23);
    EXPECT_EQ(first.nbkTools->height(), notebookHeight);
    EXPECT_EQ(first.barOptions->height(), 29);
    EXPECT_EQ(first.barOptions->buttonSize(), QSize(23, 23));
    EXPECT_EQ(first.btnClose->buttonCaption(), "");
    EXPECT_EQ(first.btnCancel->buttonCaption(), "");
    EXPECT_TRUE(first.mniSmall->isChecked());
    EXPECT_FALSE(first.mniLarge->isChecked());
    leave(Leave::Cancel);
    for (const char* line : {"mniLarge_Checked=False", "mniSmall_Checked=True", "barOptions_Height=29",
                             "barOptions_BtnHeight=23", "barOptions_BtnWidth=23", "btnClose_BtnCaption="})
        EXPECT_TRUE(storedOptions().contains(QString::fromLatin1(line))) << line;

    TfrmTools& second = open();
    EXPECT_TRUE(second.mniSmall->isChecked());
    EXPECT_EQ(second.height(), largeHeight - 23);
    EXPECT_EQ(second.barOptions->thickness(), 29);
    EXPECT_EQ(second.barOptions->buttonSize(), QSize(23, 23));
    EXPECT_EQ(second.btnClose->buttonCaption(), "");

    second.mniLarge->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(second.height(), largeHeight);
    EXPECT_EQ(second.barOptions->thickness(), 52);
    EXPECT_EQ(second.btnClose->buttonCaption(), "Close");
    EXPECT_EQ(second.btnCancel->buttonCaption(), "Cancel");
}

TEST_F(PreferencesDialog, TheButtonStyleReachesAllThreeBarsAndIsKept)
{
    TfrmTools& first = open();
    SpeedBar* bars[] = {first.barOptions, first.filterPage()->barFilters, first.favoriteFilesPage()->barFavFiles};
    // The page bars start flat without dragging, as designed.
    EXPECT_EQ(bars[1]->optionsText(), "[sbFlatBtns]");
    first.mniStandard->trigger();
    for (SpeedBar* bar : bars)
        EXPECT_EQ(bar->optionsText(), "[sbAllowDrag]") << bar->name().toStdString();
    EXPECT_FALSE(first.mniExplore->isChecked());
    leave(Leave::Close);
    EXPECT_TRUE(storedOptions().contains("barFilters_Options=[sbAllowDrag]"));

    TfrmTools& second = open();
    EXPECT_TRUE(second.mniStandard->isChecked());
    EXPECT_EQ(second.favoriteFilesPage()->barFavFiles->optionsText(), "[sbAllowDrag]");
    second.mniExplore->trigger();
    EXPECT_EQ(second.filterPage()->barFilters->optionsText(), "[sbAllowDrag,sbFlatBtns]");
}

TEST_F(PreferencesDialog, TheOptionsSectionHoldsEveryStoredEntryAndThePlacement)
{
    open();
    leave(Leave::Cancel);
    QStringList keys;
    for (const QString& line : storedOptions())
        keys << line.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(keys, QStringList({"mniDateTime_Checked", "mniFavorite_Checked", "mniFilters_Checked",
                                 "mniWordPro_Checked", "nbkTools_ActivePage", "barOptions_Visible",
                                 "mniLarge_Checked", "mniSmall_Checked", "barOptions_BtnHeight",
                                 "barOptions_BtnOffsetVert", "barOptions_BtnWidth", "barOptions_Height",
                                 "barOptions_Options", "barFavFiles_Options", "barFilters_Options",
                                 "btnClose_BtnCaption", "btnCancel_BtnCaption", "btnClose_Left",
                                 "mniExplore_Checked", "mniStandard_Checked", "Flags", "ShowCmd", "MinMaxPos",
                                 "NormPos", "Visible"}));
}

TEST_F(PreferencesDialog, CloseWritesThePagesBackAndCancelDoesNot)
{
    m_host.favorites = {"/docs/b.txt", "/docs/a.txt"};
    const OpenDialogState before = m_host.openDialogState;
    for (const Leave way : {Leave::Cancel, Leave::Close}) {
        TfrmTools& tools = open();
        tools.edtLargeFiles->setText("/opt/Office/Writer");
        leave(way);
    }
    EXPECT_EQ(m_host.wordProcessorPath, "/opt/Office/Writer");
    // Close without changes on the other pages writes the same values again.
    EXPECT_EQ(m_host.openDialogState.filter, before.filter);
    EXPECT_EQ(m_host.openDialogState.filterIndex, before.filterIndex);
    EXPECT_EQ(m_host.favorites, QStringList({"/docs/a.txt", "/docs/b.txt"}));
    EXPECT_EQ(m_host.dateCaption, "0");
    EXPECT_EQ(m_host.timeCaption, "-1");

    m_host.wordProcessorPath = "/usr/bin/abiword";
    open().edtLargeFiles->setText("/opt/Office/Writer");
    leave(Leave::Cancel);
    EXPECT_EQ(m_host.wordProcessorPath, "/usr/bin/abiword");
}

TEST_F(PreferencesDialog, TheWindowsCloseBoxLeavesAsCancelDoes)
{
    TfrmTools& tools = open();
    tools.edtLargeFiles->setText("/opt/Office/Writer");
    tools.mniSmall->trigger();
    tools.close();
    EXPECT_EQ(tools.result(), QDialog::Rejected);
    EXPECT_EQ(m_host.wordProcessorPath, "/usr/bin/lowriter");
    EXPECT_TRUE(storedOptions().contains("mniSmall_Checked=True"));
}

TEST_F(PreferencesDialog, TheBrowseButtonEntersTheChosenPathWithItsCase)
{
    TfrmTools& tools = open();
    m_dialogs.answerOpenFile(dialogs::FileAnswer{"/opt/Office Suite/WordPro.bin", 1});
    QTest::mouseClick(tools.edtLargeFiles->browseButton(), Qt::LeftButton);
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    EXPECT_EQ(m_dialogs.requests()[0].file.initialDirectory, "/usr/bin");
    EXPECT_EQ(m_dialogs.requests()[0].file.fileName, "lowriter");
    EXPECT_EQ(tools.edtLargeFiles->text(), "/opt/Office Suite/WordPro.bin");

    // A cancelled dialog leaves the edit alone.
    m_dialogs.answerOpenFile(std::nullopt);
    tools.edtLargeFiles->browse();
    EXPECT_EQ(tools.edtLargeFiles->text(), "/opt/Office Suite/WordPro.bin");
    leave(Leave::Close);
    EXPECT_EQ(m_host.wordProcessorPath, "/opt/Office Suite/WordPro.bin");
}

TEST_F(PreferencesDialog, CancelAfterADateChangeKeepsTheStoredCaptionsButTheNewFormatIsInUse)
{
    TfrmTools& tools = open();
    tools.mniDateTime->trigger();
    clickRow(tools.dateTimePage()->lstDate, 3);
    EXPECT_EQ(m_host.date, 3);
    leave(Leave::Cancel);
    EXPECT_EQ(m_host.date, 3);
    EXPECT_EQ(m_host.time, -1);
    EXPECT_EQ(m_host.dateCaption, "0");
    EXPECT_EQ(m_host.timeCaption, "-1");

    // The next opening shows the format in use; Close stores it.
    TfrmTools& again = open();
    EXPECT_EQ(listbox::highlighted(again.dateTimePage()->lstDate), 3);
    clickRow(again.dateTimePage()->lstTime, 1);
    leave(Leave::Close);
    EXPECT_EQ(m_host.dateCaption, "3");
    EXPECT_EQ(m_host.timeCaption, "1");
}

TEST_F(PreferencesDialog, ASettingsFileThatCannotBeWrittenIsReportedAndTheDialogStillCloses)
{
    // A folder where the settings file should be refuses the write, also to the superuser.
    std::filesystem::create_directory(settingsFile());
    TfrmTools& tools = open();
    tools.edtLargeFiles->setText("/opt/Office/Writer");
    m_dialogs.answerMessage(Button::Ok);
    leave(Leave::Close);
    const auto messages = m_dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, dialogs::MessageKind::Error);
    EXPECT_EQ(messages[0].caption, "Wrenlet+");
    EXPECT_TRUE(messages[0].text.contains("Unable to write to")) << messages[0].text.toStdString();
    EXPECT_EQ(m_host.wordProcessorPath, "/opt/Office/Writer");
}
