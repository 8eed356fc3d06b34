/*
 * Drives the dialog through controls looked up by object name and checks where each action ends
 * up: in the widgets, in the plain values of FakeHost or in the [Options] section of the settings
 * file. Layout choices are stored on either way out, while the word processor path reaches the
 * host only through Close. A clicked date format reaches the host at once, and only its stored
 * caption waits for Close. Tests of stored state open, leave and open again. Since leave()
 * destroys the dialog, a reference from an earlier open() must not be used after it.
 */
#include "tests/preferences/PreferencesFixture.h"

#include "platform/SpeedBar.h"
#include "preferences/FileNameEdit.h"
#include "preferences/ListBox.h"
#include "tests/support/Found.h"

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

// Collects the names of all checked entries instead of stopping at the first, so comparing with a
// one-name list also proves that the other three are unchecked.
QStringList checkedPageEntries(const TfrmTools& dialog)
{
    QStringList checked;
    for (const char* name : {"mniWordPro", "mniFilters", "mniDateTime", "mniFavorite"})
        if (found::action(dialog, name)->isChecked())
            checked << QString::fromLatin1(name);
    return checked;
}

// Turns each entry into "text=status tip" and each separator into "-", so a single comparison
// covers order, wording, mnemonics and grouping. The ampersand stays in the text, as in
// "&Cancel=Exit and cancel changes to preferences".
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
    EXPECT_EQ(menuTexts(found::menu(tools, "mniPreferences")),
              QStringList({"&Word Processor=Set default word processor to open large text files",
                           "&Open/Save Filters=Customize open and save dialog filters",
                           "&Date - Time=Set date and time stamp", "&Favorite Files=Define your favorite file list", "-",
                           "&Cancel=Exit and cancel changes to preferences",
                           "Clo&se=Exit and save changes to preferences"}));
    EXPECT_EQ(menuTexts(found::menu(tools, "mniToolbar")),
              QStringList({"&Large Buttons=Display tool bar with large buttons",
                           "S&mall Buttons=Display tool bar with small buttons", "-",
                           "I&Explorer Style=Display flat buttons", "&Standard Style=Display raised buttons"}));
    // A missing property would read as 0 here, so the expected 1 and 2 also prove that the
    // property is set.
    EXPECT_EQ(found::action(tools, "mniWordPro")->property("menuGroup").toInt(), 1);
    EXPECT_EQ(found::action(tools, "mniExit")->property("menuGroup").toInt(), 2);
    EXPECT_EQ(checkedPageEntries(tools), QStringList({"mniWordPro"}));
    EXPECT_TRUE(found::action(tools, "mniLarge")->isChecked());
    EXPECT_TRUE(found::action(tools, "mniExplore")->isChecked());

    QStringList tabs;
    for (int page = 0; page < found::child<QTabWidget>(tools, "nbkTools")->count(); ++page)
        tabs << found::child<QTabWidget>(tools, "nbkTools")->tabText(page);
    // The doubled ampersand is how Qt shows a literal one on a tab. A single one would become a
    // mnemonic.
    EXPECT_EQ(tabs, QStringList({"Word Processor", "Open/Save Filters", "Date && Time", "Favorite Files"}));
    EXPECT_EQ(found::child<QTabWidget>(tools, "nbkTools")->currentIndex(), 0);

    // Cancel first, Close right of it, both with their texts under the glyphs.
    ASSERT_EQ(found::child<SpeedBar>(tools, "barOptions")->visibleItems().size(), 2u);
    // The item count is asserted before this because indexing an empty list would crash the test
    // instead of failing it.
    EXPECT_EQ(found::child<SpeedBar>(tools, "barOptions")->visibleItems()[0], found::child<SpeedItem>(tools, "btnCancel"));
    EXPECT_EQ(found::child<SpeedItem>(tools, "btnCancel")->buttonCaption(), "Cancel");
    EXPECT_EQ(found::child<SpeedItem>(tools, "btnClose")->buttonCaption(), "Close");
    EXPECT_EQ(found::child<SpeedItem>(tools, "btnClose")->hint(), "Exit and save changes to preferences");
    EXPECT_EQ(found::child<SpeedBar>(tools, "barOptions")->thickness(), 52);
    EXPECT_EQ(found::child<SpeedBar>(tools, "barOptions")->buttonHeight(), 44);
    EXPECT_EQ(found::child<SpeedBar>(tools, "barOptions")->buttonWidth(), 44);

    EXPECT_EQ(found::child<QLabel>(tools, "lblWordPro")->text(), "   Enter Progam to edit large text files...");
    EXPECT_EQ(found::child<FileNameEdit>(tools, "edtLargeFiles")->text(), "/usr/bin/lowriter");
}

TEST_F(PreferencesDialog, ThePageShownAtTheLastCloseComesBackWithItsEntryChecked)
{
    TfrmTools& first = open();
    // The click goes to the tab bar, not to the tab widget, because tabRect() is in the bar's own
    // coordinates. It takes the user's path, so the menu mark has to follow a page change that did
    // not start in the menu.
    QTest::mouseClick(found::child<QTabWidget>(first, "nbkTools")->tabBar(), Qt::LeftButton, {},
                      found::child<QTabWidget>(first, "nbkTools")->tabBar()->tabRect(TfrmTools::TabDateTime).center());
    EXPECT_EQ(found::child<QTabWidget>(first, "nbkTools")->currentIndex(), TfrmTools::TabDateTime);
    EXPECT_EQ(checkedPageEntries(first), QStringList({"mniDateTime"}));
    leave(Leave::Cancel);
    // The page is stored by its tab text with the ampersand still doubled, not by its index, and
    // leaving by Cancel stores it too.
    EXPECT_TRUE(storedOptions().contains("nbkTools_ActivePage=Date && Time"));

    TfrmTools& second = open();
    EXPECT_EQ(found::child<QTabWidget>(second, "nbkTools")->currentIndex(), TfrmTools::TabDateTime);
    EXPECT_EQ(checkedPageEntries(second), QStringList({"mniDateTime"}));

    // A page entry of the menu does the same as the tab.
    found::action(second, "mniFavorite")->trigger();
    EXPECT_EQ(found::child<QTabWidget>(second, "nbkTools")->currentIndex(), TfrmTools::TabFavorites);
    EXPECT_EQ(checkedPageEntries(second), QStringList({"mniFavorite"}));
    // Choosing the checked entry again keeps its mark.
    found::action(second, "mniFavorite")->trigger();
    // A checkable action on its own toggles when triggered, so a second choice could leave no
    // entry checked at all.
    EXPECT_EQ(checkedPageEntries(second), QStringList({"mniFavorite"}));
    leave(Leave::Close);

    TfrmTools& third = open();
    EXPECT_EQ(found::child<QTabWidget>(third, "nbkTools")->currentIndex(), TfrmTools::TabFavorites);
    EXPECT_EQ(checkedPageEntries(third), QStringList({"mniFavorite"}));
}

TEST_F(PreferencesDialog, SmallButtonsShrinkTheDialogByTwentyThreePixelsAndComeBackNextTime)
{
    TfrmTools& first = open();
    // Both heights are measured before the change, since the absolute values depend on the font
    // and style of the machine. Only the differences are fixed.
    const int largeHeight = first.height();
    const int notebookHeight = found::child<QTabWidget>(first, "nbkTools")->height();
    found::action(first, "mniSmall")->trigger();
    found::action(first, "mniSmall")->trigger(); // already small: nothing more happens
    // Layout changes arrive as posted events, so the sizes are read only after these have been
    // handled.
    QCoreApplication::processEvents();
    // The bar goes from 52 to 29 pixels, and the dialog gives up exactly that difference: 52 - 29
    // = 23. Triggering the entry twice must not take off 46.
    EXPECT_EQ(first.height(), largeHeight - 23);
    // The pages keep their height, so the whole loss comes from the bar.
    EXPECT_EQ(found::child<QTabWidget>(first, "nbkTools")->height(), notebookHeight);
    EXPECT_EQ(found::child<SpeedBar>(first, "barOptions")->height(), 29);
    EXPECT_EQ(found::child<SpeedBar>(first, "barOptions")->buttonSize(), QSize(23, 23));
    EXPECT_EQ(found::child<SpeedItem>(first, "btnClose")->buttonCaption(), "");
    EXPECT_EQ(found::child<SpeedItem>(first, "btnCancel")->buttonCaption(), "");
    EXPECT_TRUE(found::action(first, "mniSmall")->isChecked());
    EXPECT_FALSE(found::action(first, "mniLarge")->isChecked());
    leave(Leave::Cancel);
    // The empty caption is stored as a key with nothing after the equals sign, and the next dialog
    // has to show it as empty.
    for (const char* line : {"mniLarge_Checked=False", "mniSmall_Checked=True", "barOptions_Height=29",
                             "barOptions_BtnHeight=23", "barOptions_BtnWidth=23", "btnClose_BtnCaption="})
        EXPECT_TRUE(storedOptions().contains(QString::fromLatin1(line))) << line;

    TfrmTools& second = open();
    EXPECT_TRUE(found::action(second, "mniSmall")->isChecked());
    // Compared with the large height of the first dialog, this shows that reopening in the small
    // state takes the 23 pixels off once, not again on top of a stored size.
    EXPECT_EQ(second.height(), largeHeight - 23);
    EXPECT_EQ(found::child<SpeedBar>(second, "barOptions")->thickness(), 29);
    EXPECT_EQ(found::child<SpeedBar>(second, "barOptions")->buttonSize(), QSize(23, 23));
    EXPECT_EQ(found::child<SpeedItem>(second, "btnClose")->buttonCaption(), "");

    found::action(second, "mniLarge")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(second.height(), largeHeight);
    EXPECT_EQ(found::child<SpeedBar>(second, "barOptions")->thickness(), 52);
    // The captions return although the settings file holds them as empty, so they cannot come from
    // the stored entries.
    EXPECT_EQ(found::child<SpeedItem>(second, "btnClose")->buttonCaption(), "Close");
    EXPECT_EQ(found::child<SpeedItem>(second, "btnCancel")->buttonCaption(), "Cancel");
}

TEST_F(PreferencesDialog, TheButtonStyleReachesAllThreeBarsAndIsKept)
{
    TfrmTools& first = open();
    // The order matters below: index 1 is barFilters, one of the two page bars whose designed
    // options are checked before any style is chosen.
    SpeedBar* bars[] = {found::child<SpeedBar>(first, "barOptions"), found::child<SpeedBar>(first, "barFilters"), found::child<SpeedBar>(first, "barFavFiles")};
    // The page bars start flat without dragging, as designed.
    EXPECT_EQ(bars[1]->optionsText(), "[sbFlatBtns]");
    // The raised style does more than drop the flat flag: a page bar goes from [sbFlatBtns] to
    // [sbAllowDrag], so it gains dragging as well.
    found::action(first, "mniStandard")->trigger();
    for (SpeedBar* bar : bars)
        EXPECT_EQ(bar->optionsText(), "[sbAllowDrag]") << bar->name().toStdString();
    EXPECT_FALSE(found::action(first, "mniExplore")->isChecked());
    leave(Leave::Close);
    EXPECT_TRUE(storedOptions().contains("barFilters_Options=[sbAllowDrag]"));

    TfrmTools& second = open();
    EXPECT_TRUE(found::action(second, "mniStandard")->isChecked());
    // This is read before any style entry is triggered in the new dialog, so the value can only
    // come from the settings file.
    EXPECT_EQ(found::child<SpeedBar>(second, "barFavFiles")->optionsText(), "[sbAllowDrag]");
    found::action(second, "mniExplore")->trigger();
    // Going back to flat adds the flag and keeps dragging, so a page bar does not return to its
    // designed [sbFlatBtns].
    EXPECT_EQ(found::child<SpeedBar>(second, "barFilters")->optionsText(), "[sbAllowDrag,sbFlatBtns]");
}

TEST_F(PreferencesDialog, TheOptionsSectionHoldsEveryStoredEntryAndThePlacement)
{
    // Nothing is changed and the dialog is cancelled, yet the complete section has to be written.
    open();
    leave(Leave::Cancel);
    QStringList keys;
    // Only the part before the first equals sign is kept, so a value that contains one cannot
    // disturb the key. The comparison below is exact and ordered: a new, missing or moved entry
    // fails it.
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
    // This has to be a copy. Close writes into the host's own state, and a reference would end up
    // being compared with itself.
    const OpenDialogState before = m_host.openDialogState;
    // Close comes last, so the expectations after the loop see what it wrote. The Cancel half is
    // proved at the end of the test.
    for (const Leave way : {Leave::Cancel, Leave::Close}) {
        TfrmTools& tools = open();
        found::child<FileNameEdit>(tools, "edtLargeFiles")->setText("/opt/Office/Writer");
        leave(way);
    }
    EXPECT_EQ(m_host.wordProcessorPath, "/opt/Office/Writer");
    // Close without changes on the other pages writes the same values again.
    EXPECT_EQ(m_host.openDialogState.filter, before.filter);
    EXPECT_EQ(m_host.openDialogState.filterIndex, before.filterIndex);
    // The files were given as b, a and come back as a, b: the list is written back in sorted
    // order.
    EXPECT_EQ(m_host.favorites, QStringList({"/docs/a.txt", "/docs/b.txt"}));
    EXPECT_EQ(m_host.dateCaption, "0");
    EXPECT_EQ(m_host.timeCaption, "-1");

    // The host already holds the path typed above, so a different one is needed to show that
    // Cancel leaves it alone.
    m_host.wordProcessorPath = "/usr/bin/abiword";
    found::child<FileNameEdit>(open(), "edtLargeFiles")->setText("/opt/Office/Writer");
    leave(Leave::Cancel);
    EXPECT_EQ(m_host.wordProcessorPath, "/usr/bin/abiword");
}

TEST_F(PreferencesDialog, TheWindowsCloseBoxLeavesAsCancelDoes)
{
    TfrmTools& tools = open();
    found::child<FileNameEdit>(tools, "edtLargeFiles")->setText("/opt/Office/Writer");
    found::action(tools, "mniSmall")->trigger();
    tools.close();
    // The fixture still owns the dialog after close(), unlike after leave(), so its result can be
    // read here.
    EXPECT_EQ(tools.result(), QDialog::Rejected);
    EXPECT_EQ(m_host.wordProcessorPath, "/usr/bin/lowriter");
    // The typed path was dropped, but the button size was stored, just as with the Cancel button.
    EXPECT_TRUE(storedOptions().contains("mniSmall_Checked=True"));
}

TEST_F(PreferencesDialog, TheBrowseButtonEntersTheChosenPathWithItsCase)
{
    TfrmTools& tools = open();
    // The answer is queued before the click because the file dialog is asked for while the click
    // is being handled.
    m_dialogs.answerOpenFile(dialogs::FileAnswer{"/opt/Office Suite/WordPro.bin", 1});
    QTest::mouseClick(found::child<FileNameEdit>(tools, "edtLargeFiles")->browseButton(), Qt::LeftButton);
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    // The current path is split to start the file dialog: "/usr/bin/lowriter" gives the folder
    // "/usr/bin" and the name "lowriter".
    EXPECT_EQ(m_dialogs.requests()[0].file.initialDirectory, "/usr/bin");
    EXPECT_EQ(m_dialogs.requests()[0].file.fileName, "lowriter");
    EXPECT_EQ(found::child<FileNameEdit>(tools, "edtLargeFiles")->text(), "/opt/Office Suite/WordPro.bin");

    // A cancelled dialog leaves the edit alone.
    m_dialogs.answerOpenFile(std::nullopt);
    found::child<FileNameEdit>(tools, "edtLargeFiles")->browse();
    EXPECT_EQ(found::child<FileNameEdit>(tools, "edtLargeFiles")->text(), "/opt/Office Suite/WordPro.bin");
    leave(Leave::Close);
    EXPECT_EQ(m_host.wordProcessorPath, "/opt/Office Suite/WordPro.bin");
}

TEST_F(PreferencesDialog, CancelAfterADateChangeKeepsTheStoredCaptionsButTheNewFormatIsInUse)
{
    TfrmTools& tools = open();
    found::action(tools, "mniDateTime")->trigger();
    clickRow(found::child<QListWidget>(tools, "lstDate"), 3);
    // The click alone changes the format in use, before either button is pressed, which is why
    // Cancel has nothing to take back.
    EXPECT_EQ(m_host.date, 3);
    leave(Leave::Cancel);
    EXPECT_EQ(m_host.date, 3);
    EXPECT_EQ(m_host.time, -1);
    EXPECT_EQ(m_host.dateCaption, "0");
    EXPECT_EQ(m_host.timeCaption, "-1");

    // The next opening shows the format in use; Close stores it.
    TfrmTools& again = open();
    // The row is 3 because the host's current format is read on opening, not its stored caption,
    // which is still "0".
    EXPECT_EQ(listbox::highlighted(found::child<QListWidget>(again, "lstDate")), 3);
    clickRow(found::child<QListWidget>(again, "lstTime"), 1);
    leave(Leave::Close);
    // The date was picked in the cancelled dialog, but this Close stores both captions from the
    // formats in use.
    EXPECT_EQ(m_host.dateCaption, "3");
    EXPECT_EQ(m_host.timeCaption, "1");
}

TEST_F(PreferencesDialog, ASettingsFileThatCannotBeWrittenIsReportedAndTheDialogStillCloses)
{
    // A folder where the settings file should be refuses the write, also to the superuser.
    std::filesystem::create_directory(settingsFile());
    TfrmTools& tools = open();
    found::child<FileNameEdit>(tools, "edtLargeFiles")->setText("/opt/Office/Writer");
    m_dialogs.answerMessage(Button::Ok);
    leave(Leave::Close);
    const auto messages = m_dialogs.messages();
    // The section has many entries, yet the failed write must be reported once, not once for each
    // entry.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, dialogs::MessageKind::Error);
    EXPECT_EQ(messages[0].caption, "Wrenlet+");
    EXPECT_TRUE(messages[0].text.contains("Unable to write to")) << messages[0].text.toStdString();
    // A failed settings write does not stop the page values from reaching the host.
    EXPECT_EQ(m_host.wordProcessorPath, "/opt/Office/Writer");
}
