/*
 * Drives the main window and its document windows through menu actions and tool bar buttons, and
 * checks that the bars, the menu marks and the settings file agree. Each test opens the windows
 * with start(), finds widgets and actions by object name, acts on them, and then reads the widgets
 * or a ProfileFile opened on settingsFile(). When the file is read matters: the edit bar's style
 * is written as soon as it is chosen, while the main bar's style and the edit bar's layout are
 * looked for only after a window has closed. Windows opened later must show what the earlier ones
 * were given.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "core/ProfileFile.h"
#include "document/TfrmEdit.h"
#include "platform/SpeedBar.h"
#include "platform/TextArea.h"
#include "tests/support/Found.h"

#include <filesystem>

namespace {

// A document window opened without stored settings has this style;
// ChoosingTheCheckedEditStyleWritesNothing relies on it.
const SpeedBar::Options kExplore = SpeedBar::AllowDrag | SpeedBar::FlatButtons;
// Differs from kExplore only in lacking FlatButtons, and is stored as "[sbAllowDrag]".
const SpeedBar::Options kStandard = SpeedBar::AllowDrag;

} // namespace

TEST_F(MainWindowFixture, TheEditBarStyleReachesEveryWindowAndTheNextOne)
{
    start();
    TfrmEdit* first = activeDocument();
    TfrmEdit* second = main().NewChild();
    processEvents();
    // The choice is made in the second window, so the first one shows what travels between windows
    // (the bar's options) and what does not (the menu mark).
    found::action(second, "mniEStandard")->trigger();
    EXPECT_EQ(found::child<SpeedBar>(first, "barEdit")->options(), kStandard);
    EXPECT_EQ(found::child<SpeedBar>(second, "barEdit")->options(), kStandard);
    EXPECT_TRUE(found::action(second, "mniEStandard")->isChecked());
    // Only the clicked window's menu moves its mark.
    EXPECT_TRUE(found::action(first, "mniEExplore")->isChecked());
    EXPECT_FALSE(found::action(first, "mniEStandard")->isChecked());
    // Both windows are still open here, so these values must come from the choice itself and not
    // from a window closing.
    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("Edit Form", "barEdit_Options", ""), "[sbAllowDrag]");
    EXPECT_EQ(stored.readString("Edit Form", "mniEExplore_Checked", ""), "False");
    EXPECT_EQ(stored.readString("Edit Form", "mniEStandard_Checked", ""), "True");
    // The other window's IExplorer item is already checked: choosing it does nothing.
    found::action(first, "mniEExplore")->trigger();
    // Had the first window's item acted, this bar would be back at kExplore.
    EXPECT_EQ(found::child<SpeedBar>(second, "barEdit")->options(), kStandard);

    TfrmEdit* third = main().NewChild();
    EXPECT_EQ(found::child<SpeedBar>(third, "barEdit")->options(), kStandard);
    // The new window's marks follow the style in force, not the first window's menu, which still
    // has IExplorer checked.
    EXPECT_TRUE(found::action(third, "mniEStandard")->isChecked());
    EXPECT_FALSE(found::action(third, "mniEExplore")->isChecked());
}

TEST_F(MainWindowFixture, ChoosingTheCheckedEditStyleWritesNothing)
{
    start();
    found::action(activeDocument(), "mniEExplore")->trigger();
    // A start without settings creates no file, so a file found here would have been written by
    // the trigger.
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    EXPECT_EQ(found::child<SpeedBar>(activeDocument(), "barEdit")->options(), kExplore);
}

TEST_F(MainWindowFixture, TheMainBarStyleFromADocumentWindow)
{
    start();
    TfrmEdit* document = activeDocument();
    found::action(document, "mniMStandard")->trigger();
    EXPECT_EQ(found::child<SpeedBar>(main(), "barTool")->options(), kStandard);
    // The same choice has an item in each menu, mniMStandard in the document window and
    // mniStandard in the main one, and both must end up checked.
    EXPECT_TRUE(found::action(main(), "mniStandard")->isChecked());
    EXPECT_FALSE(found::action(main(), "mniExplore")->isChecked());
    EXPECT_TRUE(found::action(document, "mniMStandard")->isChecked());
    // Nothing is written at once; the windows' storages keep it when they close.
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    // The main window has to close before the file is read: its own section and the document
    // window's are both stored on the way out.
    closeMain();
    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("Main Form", "barTool_Options", ""), "[sbAllowDrag]");
    EXPECT_EQ(stored.readString("Edit Form", "mniMStandard_Checked", ""), "True");
}

TEST_F(MainWindowFixture, TheMainBarStyleFromTheMainMenuShowsInNewDocumentWindows)
{
    start();
    found::action(main(), "mniStandard")->trigger();
    // The window is opened after the choice, so it must take its marks from the main bar's present
    // style while it is being set up.
    TfrmEdit* document = main().NewChild();
    EXPECT_TRUE(found::action(document, "mniMStandard")->isChecked());
    EXPECT_FALSE(found::action(document, "mniMExplore")->isChecked());
}

TEST_F(MainWindowFixture, TheEditButtonsFollowTheMenuItems)
{
    start();
    TfrmEdit* document = activeDocument();
    // With an empty document all six commands are off, and their buttons with them.
    const char* const followers[] = {"btnCut", "btnCopy", "btnDelete", "btnFind", "btnReplace", "btnSelectAll"};
    for (const char* name : followers)
        EXPECT_FALSE(found::child<SpeedItem>(document, name)->isEnabled()) << name;
    memoOf(document)->setPlainText("some text");
    memoOf(document)->setSelection(0, 4);
    EXPECT_FALSE(found::child<SpeedItem>(document, "btnCut")->isEnabled()) << "a selection is noticed at the next click or change";
    // Setting the selection from code refreshes nothing, so the refresh that a click or change
    // would bring is asked for here.
    document->updateActions();
    for (const char* name : followers)
        EXPECT_TRUE(found::child<SpeedItem>(document, name)->isEnabled()) << name;
    // The button's hint keeps its trailing bar character, but the tool tip on its action must not
    // show it.
    EXPECT_EQ(found::child<SpeedItem>(document, "btnSpell")->hint(), "Spell Check (F7)|");
    EXPECT_EQ(found::child<SpeedItem>(document, "btnSpell")->action()->toolTip(), "Spell Check (F7)");
}

TEST_F(MainWindowFixture, TheEditBarLayoutSurvivesTheWindow)
{
    start();
    TfrmEdit* document = activeDocument();
    found::child<SpeedItem>(document, "btnSpell")->setVisible(false);
    found::child<SpeedBar>(document, "barEdit")->setPosition(SpeedBar::Bottom);
    // One click must reach three stored values: the text's alignment, the button's down state and
    // the menu item's mark.
    found::child<SpeedItem>(document, "btnCenter")->click();
    // Only the document window closes. The main window stays open, so the values read below were
    // stored by this close alone.
    document->closeHostWindow();
    processEvents();
    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("TfrmEditbarEdit", "Position", ""), "2");
    // Hidden buttons are not counted: the table in the last test lists 18 document buttons, and
    // without btnSpell 17 remain.
    EXPECT_EQ(stored.readString("TfrmEditbarEdit", "Count", ""), "17");
    EXPECT_EQ(stored.readString("Edit Form", "mmoMemo_Alignment", ""), "taCenter");
    EXPECT_EQ(stored.readString("Edit Form", "btnCenter_Down", ""), "True");
    EXPECT_EQ(stored.readString("Edit Form", "mniCenter_Checked", ""), "True");
    TfrmEdit* next = main().NewChild();
    processEvents();
    EXPECT_FALSE(found::child<SpeedItem>(next, "btnSpell")->isVisible());
    EXPECT_EQ(found::child<SpeedBar>(next, "barEdit")->position(), SpeedBar::Bottom);
    EXPECT_EQ(memoOf(next)->alignment(), TextArea::Alignment::Center);
    EXPECT_TRUE(found::child<SpeedItem>(next, "btnCenter")->isDown());
    EXPECT_TRUE(found::action(next, "mniCenter")->isChecked());
    // Left must lose its mark when Center is restored, or two alignments would show as chosen.
    EXPECT_FALSE(found::action(next, "mniLeft")->isChecked());
}

TEST_F(MainWindowFixture, ChoosingTheRestoredEditStyleWritesNothing)
{
    // Starts with Standard as the stored style, the reverse of the marks a window has without
    // settings.
    writeSettings("[Edit Form]\nbarEdit_Options=[sbAllowDrag]\nmniEExplore_Checked=False\nmniEStandard_Checked=True\n");
    start();
    processEvents();
    // Time and size are taken after the window has opened, so that anything written during the
    // start does not count against the trigger.
    const auto before = std::filesystem::last_write_time(settingsFile());
    const auto size = std::filesystem::file_size(settingsFile());
    found::action(activeDocument(), "mniEStandard")->trigger();
    EXPECT_TRUE(found::action(activeDocument(), "mniEStandard")->isChecked());
    EXPECT_FALSE(found::action(activeDocument(), "mniEExplore")->isChecked());
    EXPECT_EQ(std::filesystem::last_write_time(settingsFile()), before);
    // The size backs up the time, which could stay equal if a rewrite followed within the file
    // system's time resolution.
    EXPECT_EQ(std::filesystem::file_size(settingsFile()), size);
    // The other item must still work after the restore: choosing it changes the bar and moves the
    // mark.
    found::action(activeDocument(), "mniEExplore")->trigger();
    EXPECT_EQ(found::child<SpeedBar>(activeDocument(), "barEdit")->options(), kExplore);
    EXPECT_FALSE(found::action(activeDocument(), "mniEStandard")->isChecked());
}

TEST_F(MainWindowFixture, ACustomisedEditBarReachesEveryWindowAndSurvivesExitWithThreeOpen)
{
    start();
    TfrmEdit* first = activeDocument();
    TfrmEdit* second = main().NewChild();
    processEvents();
    // The user takes Print off the second window's bar and puts Find first.
    SpeedBar* bar = found::child<SpeedBar>(second, "barEdit");
    bar->item("btnPrint")->setVisible(false);
    bar->moveItem(bar->item("btnFind"), 0);
    // The arrangement names the visible buttons in bar order, so a hidden button drops out and a
    // moved one changes place.
    const QStringList customised = bar->arrangement();
    // These two checks stop the test if the customising did not take; otherwise the comparisons
    // between windows could pass on an unchanged layout.
    ASSERT_EQ(customised.value(0), "btnFind");
    ASSERT_FALSE(customised.contains("btnPrint"));
    EXPECT_EQ(found::child<SpeedBar>(first, "barEdit")->arrangement(), customised);

    // A window opened now has it too, and a change made there reaches the others.
    TfrmEdit* third = main().NewChild();
    processEvents();
    EXPECT_EQ(found::child<SpeedBar>(third, "barEdit")->arrangement(), customised);
    found::child<SpeedBar>(third, "barEdit")->item("btnSpell")->setVisible(false);
    QStringList final = customised;
    // The expected list is worked out from the earlier one, so the order set in the second window
    // must survive the change made in the third.
    final.removeAll("btnSpell");
    EXPECT_EQ(found::child<SpeedBar>(first, "barEdit")->arrangement(), final);
    EXPECT_EQ(found::child<SpeedBar>(second, "barEdit")->arrangement(), final);

    // Whichever window closes last, Exit stores the user's layout.
    closeMain();
    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("TfrmEditbarEdit", "Count", ""), std::to_string(final.size()));
    // Stored buttons are numbered from 1, and the value starts with the item's name. Eight
    // characters take in the comma, so a longer name beginning with btnFind would not match.
    EXPECT_EQ(stored.readString("TfrmEditbarEdit", "Button1", "").substr(0, 8), "btnFind,");
    // A second start reads the file back, which shows that the stored layout can be restored as
    // well as written.
    start();
    EXPECT_EQ(found::child<SpeedBar>(activeDocument(), "barEdit")->arrangement(), final);
}

TEST_F(MainWindowFixture, EveryToolBarButtonShowsItsCommandsEnabledStateAndMark)
{
    start();
    TfrmEdit* document = activeDocument();
    TfrmMain* frame = &main();
    struct Row {
        QObject* window;
        const char* button;
        const char* command;
    };
    // Each row pairs a button with the command it must follow. The names do not always correspond:
    // btnSpell goes with keySpell and btnOptions with mniTools.
    const Row rows[] = {
        {document, "btnSave", "mniSave"},           {document, "btnSaveAs", "mniSaveAs"},
        {document, "btnPrint", "mniPrint"},         {document, "btnClose", "mniClose"},
        {document, "btnCut", "mniCut"},             {document, "btnCopy", "mniCopy"},
        {document, "btnPaste", "mniPaste"},         {document, "btnDelete", "mniDelete"},
        {document, "btnSelectAll", "mniSelectAll"}, {document, "btnDateTime", "mniDateTime"},
        {document, "btnSpell", "keySpell"},         {document, "btnLeft", "mniLeft"},
        {document, "btnCenter", "mniCenter"},       {document, "btnRight", "mniRight"},
        {document, "btnWordWrap", "mniWordWrap"},   {document, "btnFont", "mniFont"},
        {document, "btnFind", "mniFind"},           {document, "btnReplace", "mniReplace"},
        {frame, "btnNew", "mniNew"},                {frame, "btnOpen", "mniOpen"},
        {frame, "btnPrintSetup", "mniPrinterSetup"}, {frame, "btnExit", "mniExit"},
        {frame, "btnCascade", "mniCascade"},        {frame, "btnTile", "mniTile"},
        {frame, "btnArrangeAll", "mniArrangeIcons"}, {frame, "btnOptions", "mniTools"},
        {frame, "btnHelp", "mniContents"},          {frame, "btnSearchHelp", "mniSearchForHelp"},
        {frame, "btnHowHelp", "mniHowtoUseHelp"},   {frame, "btnWhatsNew", "mniWhatsNew"},
        {frame, "btnAbout", "mniAbout"},
    };
    QStringList covered;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        covered << row.button;
        SpeedItem* button = found::child<SpeedItem>(row.window, row.button);
        QAction* command = found::action(row.window, row.command);
        const bool enabled = command->isEnabled();
        // The opposite state comes first, so both steps are real changes: an enabled command goes
        // to false, then back to true, and ends as it was found.
        for (const bool state : {!enabled, enabled}) {
            command->setEnabled(state);
            EXPECT_EQ(button->isEnabled(), state);
        }
        EXPECT_EQ(button->action()->isCheckable(), command->isCheckable());
        // The mark is tested only for commands that have one; the line above has already checked
        // that button and command agree on that.
        if (!command->isCheckable())
            continue;
        const bool checked = command->isChecked();
        for (const bool state : {!checked, checked}) {
            command->setChecked(state);
            EXPECT_EQ(button->isDown(), state);
        }
    }
    // Guards the table itself: a button added to either bar without a row above fails here by
    // name.
    for (const SpeedBar* bar : {found::child<SpeedBar>(document, "barEdit"), found::child<SpeedBar>(main(), "barTool")})
        for (const SpeedItem* item : bar->items())
            EXPECT_TRUE(covered.contains(item->name())) << item->name().toStdString() << " has no row";
}
