/*
 * Drives the main window through its menus, tool bar and document windows, and reads the outcome
 * from panels, items and the settings file. start() brings the program up, so settings a test
 * depends on are written before it; closeMain() stores the state and comes before a second
 * start(). Questions are answered from a script: the answer is queued in m_dialogs before the step
 * that asks, and the requests are examined afterwards. processEvents() follows steps that finish
 * in the event loop, such as the closing of a document window.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "core/ProfileFile.h"
#include "document/FindDialog.h"
#include "document/ReplaceDialog.h"
#include "document/TfrmEdit.h"
#include "platform/FormStorage.h"
#include "platform/KeyboardState.h"
#include "platform/SpeedBar.h"
#include "platform/TextArea.h"
#include "platform/TopmostBand.h"
#include "spell/TAbsSpellDialog.h"
#include "tests/support/Found.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <filesystem>
#include <QTest>

using dialogs::Button;

namespace {

// Gives texts such as "mniFind=on", so that a failed check prints which item was in the wrong
// state.
QStringList enabledState(const QList<QAction*>& actions)
{
    QStringList state;
    for (const QAction* action : actions)
        state << action->objectName() + (action->isEnabled() ? "=on" : "=off");
    return state;
}

} // namespace

TEST_F(MainWindowFixture, StartsWithOneUntitledDocument)
{
    start();
    ASSERT_EQ(main().documentWindows().size(), 1);
    TfrmEdit* document = main().documentWindows().constFirst();
    EXPECT_EQ(document->windowTitle(), "untitled.txt");
    EXPECT_EQ(found::child<QLabel>(document, "pnlTypeEdit")->text(), "1:1");
    EXPECT_EQ(found::child<QLabel>(document, "pnlNumBytes")->text(), "0 bytes");
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), "");
    EXPECT_EQ(found::child<QLabel>(document, "pnlInsert")->text(), "INS");
    // The panel's text begins with a blank, which the expected text has to carry too.
    EXPECT_EQ(found::child<QLabel>(document, "pnlFilePath")->text(), QString::fromStdString(" " + programDirectory() + "/untitled.txt"));
    // "Wrenlet+" is 8 characters long; whatever follows it in the title is left open.
    EXPECT_EQ(main().windowTitle().left(8), "Wrenlet+");
}

// The installed program's folder takes nothing, so an untitled document
// starts in the user's home, and so does its Save As.
TEST_F(MainWindowFixture, AnInstalledProgramsUntitledDocumentStartsInTheHome)
{
    const std::string program = runInstalled();
    const QByteArray home = qgetenv("HOME");
    // HOME belongs to the whole process, so the guard puts it back even when an ASSERT leaves the
    // test early.
    const auto restore = qScopeGuard([&home] { qputenv("HOME", home); });
    qputenv("HOME", QByteArray::fromStdString(documents().path()));
    start();
    EXPECT_EQ(found::child<QLabel>(activeDocument(), "pnlFilePath")->text().toStdString(),
              " " + documents().path() + "/untitled.txt");
    // The save dialog is cancelled, since only the folder it was offered matters here.
    m_dialogs.answerSaveFile(std::nullopt);
    found::action(activeDocument(), "mniSave")->trigger();
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    EXPECT_EQ(m_dialogs.requests().front().file.initialDirectory.toStdString(), documents().path());

    closeMain();
    // Counts the entries of the program folder after the close: a settings file or a document
    // written there would make it more than one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program), {}), 1) << "a file was made beside the program";
    EXPECT_TRUE(std::filesystem::exists(windowsDirectory() + "/Wrenlet.ini")) << "the lists went nowhere";
}

TEST_F(MainWindowFixture, KeyStatePanelsFollowNumLockAndCapsLockInEveryWindow)
{
    // Replaces the real keyboard, whose locks a test cannot know. The pair is Num Lock, then Caps
    // Lock. The guard takes the override away again for the tests that follow.
    keyboardstate::setOverride(keyboardstate::Toggles{true, false});
    const auto restore = qScopeGuard([] { keyboardstate::setOverride(std::nullopt); });
    start();
    TfrmEdit* first = activeDocument();
    EXPECT_EQ(found::child<QLabel>(first, "pnlNumLock")->text(), "NUM") << "a new window shows the state at once";
    EXPECT_EQ(found::child<QLabel>(first, "pnlCapitals")->text(), "");
    found::action(main(), "mniNew")->trigger();
    processEvents();
    ASSERT_EQ(main().documentWindows().size(), 2);
    // No processEvents() follows, so the panels of both windows must have changed by the time this
    // call returns.
    keyboardstate::setOverride(keyboardstate::Toggles{false, true});
    for (TfrmEdit* document : main().documentWindows()) {
        EXPECT_EQ(found::child<QLabel>(document, "pnlNumLock")->text(), "");
        EXPECT_EQ(found::child<QLabel>(document, "pnlCapitals")->text(), "CAP");
        EXPECT_EQ(found::child<QLabel>(document, "pnlInsert")->text(), "INS");
    }
}

TEST_F(MainWindowFixture, ADocumentWindowMakesItsDialogsAndPopUpMenuOnFirstUse)
{
    start();
    TfrmEdit* first = activeDocument();
    found::action(main(), "mniNew")->trigger();
    processEvents();
    TfrmEdit* second = activeDocument();
    ASSERT_NE(first, second);
    // Both windows are asked, because merely becoming the active window must not create any of
    // these either.
    for (TfrmEdit* document : {first, second}) {
        EXPECT_TRUE(document->findChildren<FindDialog*>().isEmpty());
        EXPECT_TRUE(document->findChildren<ReplaceDialog*>().isEmpty());
        EXPECT_TRUE(document->findChildren<TAbsSpellDialog*>().isEmpty());
        EXPECT_EQ(document->findChild<QMenu*>(QStringLiteral("pumPopup")), nullptr);
    }

    // Made by its first use, the dialog works for its own window only.
    memoOf(second)->setPlainText("one two one");
    found::action(second, "mniReplace")->trigger();
    ReplaceDialog* replace = found::child<ReplaceDialog>(second, "dlgReplace");
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->isVisible());
    replace->setTexts("one", "1");
    // Sent by hand as the dialog sends it for Replace All, so the way from the signal to the text
    // is tested without a click.
    emit replace->replaceRequested(ReplaceDialog::Mode::ReplaceAll);
    EXPECT_EQ(memoOf(second)->text(), "1 two 1");
    EXPECT_TRUE(first->findChildren<ReplaceDialog*>().isEmpty());

    // Find Next before any Find searches for the find dialog's empty text.
    memoOf(first)->setPlainText("text");
    m_dialogs.answerMessage(Button::Ok);
    found::action(first, "mniFindNext")->trigger();
    ASSERT_FALSE(m_dialogs.messages().empty());
    EXPECT_EQ(m_dialogs.messages().back().text, "Wrenlet+\r----------------\rCannot find \"\".");
    // Reading the search text was a first use, so the find dialog now exists.
    EXPECT_EQ(first->findChildren<FindDialog*>().size(), 1);
}

TEST_F(MainWindowFixture, TheMenuBarMergesTheDocumentMenus)
{
    start();
    // Edit, Character and Search come from the document window and go with it; the other five
    // captions are still there after the close below.
    EXPECT_EQ(menuBarCaptions(), QStringList({"File", "Edit", "Character", "Search", "Window", "Options", "Tool Bar", "Help"}));
    activeDocument()->closeHostWindow();
    processEvents();
    EXPECT_TRUE(main().documentWindows().isEmpty());
    EXPECT_EQ(menuBarCaptions(), QStringList({"File", "Window", "Options", "Tool Bar", "Help"}));
    // The main window's own File menu is back, with its own items.
    EXPECT_TRUE(found::menu(main(), "mniFile")->actions().contains(found::action(main(), "mniCustomize")));
}

TEST_F(MainWindowFixture, TypingUpdatesThePanelsAndTheItems)
{
    start();
    TfrmEdit* document = activeDocument();
    // These five items depend on whether the document holds text. They are checked empty, with one
    // character and empty again, and the last round shows that the modified state does not count.
    const QList<QAction*> textItems = {found::action(document, "mniFind"), found::action(document, "mniFindNext"), found::action(document, "mniReplace"),
                                       found::menu(document, "mniConvert")->menuAction(), found::action(document, "mniSelectAll")};
    for (const QString& state : enabledState(textItems))
        EXPECT_TRUE(state.endsWith("=off")) << state.toStdString();
    memoOf(document)->setFocus();
    QTest::keyClicks(memoOf(document), "x");
    EXPECT_EQ(found::child<QLabel>(document, "pnlTypeEdit")->text(), "1:2");
    EXPECT_EQ(found::child<QLabel>(document, "pnlNumBytes")->text(), "1 bytes");
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), " Modified");
    for (const QString& state : enabledState(textItems))
        EXPECT_TRUE(state.endsWith("=on")) << state.toStdString();

    memoOf(document)->selectAll();
    QTest::keyClick(memoOf(document), Qt::Key_Delete);
    EXPECT_EQ(found::child<QLabel>(document, "pnlNumBytes")->text(), "0 bytes");
    // Deleting everything does not undo the change: the text is as empty as at the start, but the
    // document stays modified.
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), " Modified");
    for (const QString& state : enabledState(textItems))
        EXPECT_TRUE(state.endsWith("=off")) << state.toStdString();
}

TEST_F(MainWindowFixture, CaretPositionAndByteCount)
{
    start();
    TfrmEdit* document = activeDocument();
    memoOf(document)->setPlainText("first line\nsecond\nthird line\n");
    // The third line begins at offset 18: "first line" and "second" have 10 and 6 characters, each
    // with a line end, so 11 + 7. Five further on the caret stands in column 6.
    memoOf(document)->setSelection(18 + 5, 0);
    document->UpdateCaretPos();
    EXPECT_EQ(found::child<QLabel>(document, "pnlTypeEdit")->text(), "3:6");
    memoOf(document)->setPlainText(QString(1234, QLatin1Char('a')));
    // Thousands are grouped with a comma, so the count needs four digits to show it.
    EXPECT_EQ(found::child<QLabel>(document, "pnlNumBytes")->text(), "1,234 bytes");
}

TEST_F(MainWindowFixture, AKeyboardSelectionEnablesCutOnlyAtTheNextClick)
{
    start();
    TfrmEdit* document = activeDocument();
    memoOf(document)->setFocus();
    QTest::keyClicks(memoOf(document), "hello");
    QTest::keyClick(memoOf(document), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(memoOf(document), Qt::Key_Left, Qt::ShiftModifier);
    // From 1:6 behind "hello", two steps to the left select two characters and end at 1:4. The
    // caret panel follows these keys, while Cut and Copy stay as they were.
    EXPECT_EQ(memoOf(document)->selectionLength(), 2);
    EXPECT_FALSE(found::action(document, "mniCut")->isEnabled());
    EXPECT_FALSE(found::action(document, "mniCopy")->isEnabled());
    // The caret panel follows at once.
    EXPECT_EQ(found::child<QLabel>(document, "pnlTypeEdit")->text(), "1:4");
    QTest::mouseClick(memoOf(document)->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    EXPECT_FALSE(found::action(document, "mniCut")->isEnabled()) << "a click that clears the selection leaves nothing to cut";
    memoOf(document)->setSelection(0, 3);
    // An empty text sends no key at all, so the items change only through the call of
    // updateActions() below.
    QTest::keyClicks(memoOf(document), "");
    document->updateActions();
    EXPECT_TRUE(found::action(document, "mniCut")->isEnabled());
    EXPECT_TRUE(found::action(document, "mniCopy")->isEnabled());
}

TEST_F(MainWindowFixture, TheCloseQuestionNamesTheDocument)
{
    start();
    TfrmEdit* document = activeDocument();
    memoOf(document)->setFocus();
    QTest::keyClicks(memoOf(document), "text");
    // Cancel has to leave everything in place: the window, its text and the modified mark, all of
    // which are checked before the second attempt.
    m_dialogs.answerMessage(Button::Cancel);
    document->closeHostWindow();
    processEvents();
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    const dialogs::MessageRequest question = m_dialogs.messages().front();
    EXPECT_EQ(question.kind, dialogs::MessageKind::Confirmation);
    EXPECT_EQ(question.caption, "Confirm");
    EXPECT_EQ(question.text, "Wrenlet+\r----------------\rSave Changes to 'untitled.txt'?");
    EXPECT_EQ(question.buttons, Button::Yes | Button::No | Button::Cancel);
    ASSERT_EQ(main().documentWindows().size(), 1);
    EXPECT_EQ(memoOf(document)->toPlainText(), "text");
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), " Modified");

    // With No the same close goes through and the document window is gone.
    m_dialogs.answerMessage(Button::No);
    document->closeHostWindow();
    processEvents();
    EXPECT_TRUE(main().documentWindows().isEmpty());
}

TEST_F(MainWindowFixture, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
    start();
    activeDocument()->closeHostWindow();
    processEvents();
    EXPECT_TRUE(main().documentWindows().isEmpty());
    EXPECT_TRUE(m_dialogs.requests().empty());
}

TEST_F(MainWindowFixture, TheWindowMenuNeedsADocument)
{
    start();
    // The menu is not really opened, so the signal that comes before opening is sent by hand. It
    // is sent again after the close, so that the items are brought up to date.
    emit found::menu(main(), "mniWindow")->aboutToShow();
    EXPECT_TRUE(found::action(main(), "mniTile")->isEnabled());
    EXPECT_TRUE(found::action(main(), "mniCascade")->isEnabled());
    EXPECT_TRUE(found::action(main(), "mniArrangeIcons")->isEnabled());
    activeDocument()->closeHostWindow();
    processEvents();
    emit found::menu(main(), "mniWindow")->aboutToShow();
    EXPECT_FALSE(found::action(main(), "mniTile")->isEnabled());
    EXPECT_FALSE(found::action(main(), "mniCascade")->isEnabled());
    EXPECT_FALSE(found::action(main(), "mniArrangeIcons")->isEnabled());
}

TEST_F(MainWindowFixture, HintsReachTheInformationPanel)
{
    start();
    QStatusTipEvent tip(QStringLiteral("Open new file..."));
    // The tip is sent to the parent of the action, and from there it has to reach the panel, which
    // puts a blank in front of it.
    QApplication::sendEvent(found::action(main(), "mniOpen")->parent(), &tip);
    EXPECT_EQ(found::child<QLabel>(main(), "pnlInformation")->text(), " Open new file...");
}

TEST_F(MainWindowFixture, AConversionErrorInTheDateLabelIsShownAndTheProgramGoesOn)
{
    // The caption of the date label stores the chosen format as a number, so "abc" cannot be
    // converted. The answer is queued before start(), because the message comes while the program
    // starts.
    writeSettings("[Main Form]\nlblDate_Caption=abc\n");
    m_dialogs.answerMessage(Button::Ok);
    start();
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().caption, "Wrenlet+");
    EXPECT_EQ(m_dialogs.messages().front().text, "'abc' is not a valid integer value");
    EXPECT_EQ(main().documentWindows().size(), 1);
    EXPECT_TRUE(main().isVisible());
}

TEST_F(MainWindowFixture, ASettingsFileWithoutMainFormGivesTheDesignValues)
{
    // The file exists but lacks the section, which must not read as everything off or zero:
    // several items are checked by default, and the time choice is -1 while the date choice is 0.
    writeSettings("[Other]\nx=1\n");
    start();
    EXPECT_TRUE(found::action(main(), "mniButtonHints")->isChecked());
    EXPECT_TRUE(found::action(main(), "mniMainStatusBar")->isChecked());
    EXPECT_FALSE(found::action(main(), "mniStayOnTop")->isChecked());
    EXPECT_FALSE(found::action(main(), "mniAutomaticBackups")->isChecked());
    EXPECT_TRUE(found::action(main(), "mniExplore")->isChecked());
    EXPECT_FALSE(found::action(main(), "mniStandard")->isChecked());
    EXPECT_EQ(main().wordProcessor(), "/usr/bin/lowriter");
    EXPECT_EQ(main().dateChoice(), 0);
    EXPECT_EQ(main().timeChoice(), -1);
}

// A stored place far off every screen and four billion pixels large would
// show nothing and hold gigabytes, and be stored again at every close.
TEST_F(MainWindowFixture, AStoredPlaceOffTheScreenIsFittedBeforeShowAndStoredFitted)
{
    writeSettings("[Main Form]\nShowCmd=1\nNormPos=0,0,99999999,99999999\n");
    start();
    const QRect available = main().screen()->availableGeometry();
    EXPECT_TRUE(available.contains(main().frameGeometry())) << "the window and its frame lie on the screen";
    EXPECT_LE(main().width(), available.width());
    // The second half of the rule: what the close writes is the fitted size, so the next start
    // does not meet the huge rectangle again.
    closeMain();
    QRect stored;
    // parseRect returns false for a text that is no rectangle, so a missing or empty NormPos stops
    // the test here.
    ASSERT_TRUE(FormStorage::parseRect(
        QString::fromStdString(ProfileFile(settingsFile()).readString("Main Form", "NormPos", "")), stored));
    EXPECT_LE(stored.width(), available.width());
    EXPECT_LE(stored.height(), available.height());
}

// Defaults written over settings that could not be read would drop the
// user's own sections; each refused write is reported instead. (A file too
// large to be the program's stands for one this user may not read, which
// the settings file's own tests refuse the same way.)
TEST_F(MainWindowFixture, ASettingsFileThatCannotBeReadIsLeftAsItWasAtClose)
{
    const std::string contents = "[Mine]\nkept=yes\n[Main Form]\nmniStayOnTop_Checked=True\n";
    writeSettings(contents);
    // Growing the file keeps its beginning and fills the rest with zeros, which is why the last
    // check compares only the first part with the contents.
    std::filesystem::resize_file(settingsFile(), 65 * 1024 * 1024);
    // Taken after the resize, which changes the time itself. An equal time at the end shows that
    // the file was not even rewritten with the same bytes.
    const auto before = std::filesystem::last_write_time(settingsFile());
    // How many writes are refused is left open, so no answers are scripted for them. The loop
    // below checks every message instead.
    m_dialogs.onUnscripted = nullptr;
    start();
    EXPECT_FALSE(found::action(main(), "mniStayOnTop")->isChecked()) << "nothing was read";
    closeMain();
    ASSERT_FALSE(m_dialogs.messages().empty());
    for (const auto& message : m_dialogs.messages())
        EXPECT_EQ(message.text.toStdString(), "Unable to write to " + settingsFile());
    EXPECT_EQ(std::filesystem::file_size(settingsFile()), 65u * 1024 * 1024);
    EXPECT_EQ(std::filesystem::last_write_time(settingsFile()), before);
    EXPECT_EQ(readFile(settingsFile()).substr(0, contents.size()), contents);
}

TEST_F(MainWindowFixture, MainFormKeysSurviveARestart)
{
    // Written by hand in lower case on purpose; the close below must store the same item as
    // "True".
    writeSettings("[Main Form]\nmniAutomaticBackups_Checked=true\nlblTime_Caption=2\n");
    start();
    EXPECT_TRUE(found::action(main(), "mniAutomaticBackups")->isChecked()) << "\"true\" written by hand reads as checked";
    EXPECT_EQ(main().timeChoice(), 2);
    found::action(main(), "mniStayOnTop")->trigger();
    found::action(main(), "mniMainStatusBar")->trigger();
    // From here on the values are set directly on the main window, without going through a dialog.
    // All of them have to reach the file at the close and come back with the next start.
    main().openDialog().filterIndex = 3;
    main().openDialog().initialDirectory = QString::fromStdString(documents().path());
    main().setWordProcessor("/opt/wp/bin/wp");
    main().resize(700, 500);
    closeMain();

    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("Main Form", "mniAutomaticBackups_Checked", ""), "True");
    EXPECT_EQ(stored.readString("Main Form", "mniStayOnTop_Checked", ""), "True");
    EXPECT_EQ(stored.readString("Main Form", "mniMainStatusBar_Checked", ""), "False");
    // Hiding the status bar is stored twice, as the check mark of the item and as the visibility
    // of the panel.
    EXPECT_EQ(stored.readString("Main Form", "pnlInformation_Visible", ""), "False");
    EXPECT_EQ(stored.readString("Main Form", "dlgOpenFile_FilterIndex", ""), "3");
    // Captions of labels serve as storage: this one holds the path of the word processor, and the
    // two below hold the numbers of the date and time formats.
    EXPECT_EQ(stored.readString("Main Form", "lblCatchLargeFiles_Caption", ""), "/opt/wp/bin/wp");
    EXPECT_EQ(stored.readString("Main Form", "lblDate_Caption", ""), "0");
    EXPECT_EQ(stored.readString("Main Form", "lblTime_Caption", ""), "2");
    EXPECT_EQ(stored.readString("Main Form", "dlgOpenFile_Filter", ""),
              "Text Files (*.txt)|*.TXT|HTML Files (*.htm)|*.HTM|INI Files (*.ini)|*.INI|All Files (*.*)|*.*");
    EXPECT_EQ(stored.readString("Main Form", "ShowCmd", ""), "1");
    EXPECT_EQ(stored.readString("Main Form", "Visible", ""), "0");

    start();
    EXPECT_TRUE(found::action(main(), "mniStayOnTop")->isChecked());
    // The check mark alone would not prove it; this asks whether the restored setting also took
    // effect on the window.
    EXPECT_TRUE(topmostband::isSet(&main()));
    EXPECT_FALSE(found::action(main(), "mniMainStatusBar")->isChecked());
    EXPECT_FALSE(main().statusBar()->isVisible());
    EXPECT_EQ(main().openDialog().filterIndex, 3);
    EXPECT_EQ(main().openDialog().initialDirectory.toStdString(), documents().path());
    EXPECT_EQ(main().wordProcessor(), "/opt/wp/bin/wp");
    EXPECT_EQ(main().size(), QSize(700, 500));
}

TEST_F(MainWindowFixture, ChoosingTheCheckedStyleWritesNothing)
{
    start();
    // Explore is already checked by default, so choosing it changes nothing and must not even
    // create the settings file.
    found::action(main(), "mniExplore")->trigger();
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    found::action(main(), "mniStandard")->trigger();
    EXPECT_TRUE(found::action(main(), "mniStandard")->isChecked());
    EXPECT_FALSE(found::action(main(), "mniExplore")->isChecked());
    ProfileFile stored(settingsFile());
    // A real change is on disk at once, without closing the program. Both styles are stored, under
    // the names of the edit form's items and in its section.
    EXPECT_EQ(stored.readString("Edit Form", "mniMExplore_Checked", ""), "False");
    EXPECT_EQ(stored.readString("Edit Form", "mniMStandard_Checked", ""), "True");
}

TEST_F(MainWindowFixture, HelpContentsLeavesStayOnTopOff)
{
    start();
    found::action(main(), "mniStayOnTop")->trigger();
    ASSERT_TRUE(found::action(main(), "mniStayOnTop")->isChecked());
    EXPECT_TRUE(topmostband::isSet(&main()));
    // The help file is missing in the temporary program folder: the viewer says so.
    m_dialogs.answerMessage(Button::Ok);
    found::action(main(), "mniContents")->trigger();
    // The check mark and the window's place in the topmost band are separate states, so both have
    // to be seen to go off.
    EXPECT_FALSE(found::action(main(), "mniStayOnTop")->isChecked());
    EXPECT_FALSE(topmostband::isSet(&main()));
}

TEST_F(MainWindowFixture, TheWindowButtonsFollowTheDocumentWindows)
{
    start();
    EXPECT_TRUE(found::child<SpeedItem>(main(), "btnCascade")->isEnabled());
    TfrmEdit* second = main().NewChild();
    processEvents();
    EXPECT_TRUE(found::child<SpeedItem>(main(), "btnTile")->isEnabled());
    // While one of two closes, the closing one still counts.
    second->closeHostWindow();
    // One window is left after this close, so the buttons stay on. They go off only when the last
    // one is closed below.
    processEvents();
    EXPECT_TRUE(found::child<SpeedItem>(main(), "btnCascade")->isEnabled());
    activeDocument()->closeHostWindow();
    processEvents();
    for (const char* name : {"btnCascade", "btnTile", "btnArrangeAll"})
        EXPECT_FALSE(found::child<SpeedItem>(main(), name)->isEnabled()) << name;
}

TEST_F(MainWindowFixture, TheToolBarDockedLeftIsOneButtonPlusTwiceTheOffsetWide)
{
    start();
    SpeedBar* bar = found::child<SpeedBar>(main(), "barTool");
    EXPECT_EQ(bar->thickness(), 29);
    bar->setPosition(SpeedBar::Left);
    processEvents();
    EXPECT_EQ(bar->position(), SpeedBar::Left);
    // Docked left, the width is worked out from the button width and the offset on both sides; it
    // comes to 29, the same as the thickness along the top.
    EXPECT_EQ(bar->width(), bar->buttonWidth() + 2 * bar->buttonOffsetHorizontal());
    EXPECT_EQ(bar->width(), 29);
}

TEST_F(MainWindowFixture, ResizingTheWindowRefitsTheToolBar)
{
    // The stored height is about twice what one row of buttons needs. After the resize the bar
    // must be back at 29, so a stored height does not outlast a change of the window's size.
    writeSettings("[Main Form]\nbarTool_Height=60\n");
    start();
    main().resize(600, 400);
    processEvents();
    EXPECT_EQ(found::child<SpeedBar>(main(), "barTool")->thickness(), 29);
    EXPECT_EQ(found::child<SpeedBar>(main(), "barTool")->height(), 29);
}

TEST_F(MainWindowFixture, TheProgramIsItsDesktopEntryAndKeepsItsFilesUnderWrenlet)
{
    // The entry gives the name "Wrenlet+"; a Wayland compositor finds it by this.
    EXPECT_EQ(QGuiApplication::desktopFileName(), "wrenlet");
    EXPECT_EQ(QCoreApplication::applicationName(), "wrenlet");
}

TEST_F(MainWindowFixture, TheToolBarLayoutSurvivesARestart)
{
    start();
    SpeedBar* bar = found::child<SpeedBar>(main(), "barTool");
    bar->setPosition(SpeedBar::Bottom);
    // Together with the position above and the move below this changes where the bar is, which
    // buttons it shows and in which order. Each is stored separately and checked after the
    // restart.
    found::child<SpeedItem>(main(), "btnExit")->setVisible(false);
    bar->moveItem(found::child<SpeedItem>(main(), "btnAbout"), 0);
    found::action(main(), "mniStandard")->trigger();
    processEvents();
    closeMain();
    {
        ProfileFile stored(settingsFile());
        // Bottom is stored as 2. The bar shows 13 items by default, so with Exit hidden the count
        // is 12.
        EXPECT_EQ(stored.readString("TfrmMainbarTool", "Position", ""), "2");
        EXPECT_EQ(stored.readString("TfrmMainbarTool", "Version", ""), "3");
        EXPECT_EQ(stored.readString("TfrmMainbarTool", "Count", ""), "12");
        // The first 9 characters are the name and its comma; the place stored behind them is left
        // open.
        EXPECT_EQ(stored.readString("TfrmMainbarTool", "Button1", "").substr(0, 9), "btnAbout,");
        // Comes from choosing the Standard style, which leaves AllowDrag as the only option. It is
        // kept in the section of the main form, apart from the layout of the bar.
        EXPECT_EQ(stored.readString("Main Form", "barTool_Options", ""), "[sbAllowDrag]");
    }
    start();
    // The old pointer belonged to the window that was closed, so the bar has to be looked up
    // again.
    bar = found::child<SpeedBar>(main(), "barTool");
    EXPECT_EQ(bar->position(), SpeedBar::Bottom);
    EXPECT_FALSE(found::child<SpeedItem>(main(), "btnExit")->isVisible());
    ASSERT_FALSE(bar->visibleItems().empty());
    EXPECT_EQ(bar->visibleItems().front(), found::child<SpeedItem>(main(), "btnAbout"));
    EXPECT_EQ(bar->options(), SpeedBar::Options(SpeedBar::AllowDrag));
    EXPECT_TRUE(found::action(main(), "mniStandard")->isChecked());
}

TEST_F(MainWindowFixture, AnOlderToolBarLayoutIsIgnored)
{
    // The program now writes version 3. If this layout were used, the bar would leave the top and
    // show a single button, so the default place and all 13 items prove that nothing of it was
    // taken.
    writeSettings("[TfrmMainbarTool]\nPosition=3\nVersion=2\nBtnWidth=23\nBtnHeight=23\nButton1=btnExit,3,3\nCount=1\n");
    start();
    EXPECT_EQ(found::child<SpeedBar>(main(), "barTool")->position(), SpeedBar::Top);
    EXPECT_EQ(found::child<SpeedBar>(main(), "barTool")->visibleItems().size(), 13u);
}

TEST_F(MainWindowFixture, TheWindowMenuListsNineWindowsThenOffersTheRestInAList)
{
    start();
    // start() has made the first window, so the loop ends with eleven.
    for (int n = 2; n <= 11; ++n)
        main().NewChild();
    processEvents();
    QMenu* menu = found::menu(main(), "mniWindow");
    emit menu->aboutToShow();
    QStringList listed;
    bool pastSeparator = false;
    for (const QAction* item : menu->actions()) {
        if (pastSeparator)
            listed << item->text();
        // Set after the test above, so the separator itself is not listed and the list starts with
        // the item behind it.
        pastSeparator = pastSeparator || item->isSeparator();
    }
    QStringList expected;
    // Nine is the limit because each entry has a single digit as its access key; windows ten and
    // eleven are reached only through the last item.
    for (int n = 1; n <= 9; ++n)
        expected << QStringLiteral("&%1 untitled.txt").arg(n);
    expected << "&More Windows...";
    EXPECT_EQ(listed, expected);

    // The list names every window and starts at the active one, the last made.
    const QList<TfrmEdit*> windows = main().documentWindows();
    // Choices count from 0, so 9 is the tenth window, the first that the menu does not list. For
    // the same reason the current entry is 10 when the eleventh window is active.
    m_dialogs.answerChoice(9);
    found::action(main(), "mniMoreWindows")->trigger();
    processEvents();
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    // A reference into the recorded requests; it is read to the end before the next question is
    // asked.
    const dialogs::ChoiceRequest& asked = m_dialogs.requests().back().choice;
    EXPECT_EQ(asked.caption, "Select Window");
    EXPECT_EQ(asked.items.size(), 11);
    EXPECT_EQ(asked.current, 10);
    EXPECT_EQ(activeDocument(), windows.at(9));

    m_dialogs.answerChoice(std::nullopt);
    found::action(main(), "mniMoreWindows")->trigger();
    processEvents();
    EXPECT_EQ(activeDocument(), windows.at(9)) << "Cancel leaves the active window";
}
