/*
 * Checks finding and replacing in a document window by triggering its menu actions and emitting
 * the dialogs' request signals, then reading back the text, the selection and the messages shown.
 * Answers to message boxes are queued in m_dialogs beforehand, because a box comes up while the
 * trigger or signal is still running. A search goes on from the current selection and leaves its
 * match selected, so successive requests in one test build on each other. Dialogs are looked up by
 * name inside their own document, which keeps those of two open documents apart.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "document/FindDialog.h"
#include "document/ReplaceDialog.h"
#include "document/TfrmEdit.h"
#include "platform/TextArea.h"
#include "platform/TopmostBand.h"
#include "tests/support/Found.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

using dialogs::Button;

namespace {

// Starts the main window for each test and keeps the document that is active then. Tests that open
// more documents hold their own pointers, since edit does not follow the active window.
class FindReplace : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, and the document can only be fetched once start() has
        // run.
        MainWindowFixture::SetUp();
        start();
        edit = activeDocument();
    }
    // The selection is set after the text, so that caret counts positions in the new text. Its
    // length of 0 leaves a bare caret for the search to start from.
    void setText(const QString& text, int caret = 0)
    {
        memoOf(edit)->setPlainText(text);
        memoOf(edit)->setSelection(caret, 0);
    }
    int selectionStart() const { return memoOf(edit)->selectionStart(); }
    // Gives an empty string when no message was shown, so a comparison fails cleanly instead of
    // calling back() on an empty list.
    std::string lastMessage() const
    {
        const auto messages = m_dialogs.messages();
        return messages.empty() ? std::string() : messages.back().text.toStdString();
    }

    TfrmEdit* edit = nullptr;
};

} // namespace

TEST_F(FindReplace, FindNextWalksTheOccurrencesAndReportsTheEnd)
{
    setText("one two one");
    found::action(edit, "mniFind")->trigger();
    EXPECT_TRUE(found::child<FindDialog>(edit, "dlgFind")->isVisible());
    found::child<FindDialog>(edit, "dlgFind")->setFindText("one");
    emit found::child<FindDialog>(edit, "dlgFind")->findRequested();
    // A match that begins right at the caret counts, so the first search from 0 finds the first
    // word.
    EXPECT_EQ(selectionStart(), 0);
    EXPECT_EQ(memoOf(edit)->selectionLength(), 3);
    found::action(edit, "mniFindNext")->trigger();
    // The search goes on behind the selected match: "one two " is 8 characters long, so the second
    // "one" starts at 8.
    EXPECT_EQ(selectionStart(), 8);
    // No match is left behind position 8. The next search shows its message before trigger()
    // returns, so the answer has to be queued here.
    m_dialogs.answerMessage(Button::Ok);
    found::action(edit, "mniFindNext")->trigger();
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"one\".");
    EXPECT_EQ(m_dialogs.messages().back().kind, dialogs::MessageKind::Information);
    EXPECT_EQ(m_dialogs.messages().back().caption, "Information");
    EXPECT_FALSE(found::child<FindDialog>(edit, "dlgFind")->isVisible());
    EXPECT_EQ(selectionStart(), 8) << "nothing found leaves the selection";
}

TEST_F(FindReplace, SearchCases)
{
    // One search from a given caret position. The three flags become the dialog's options, and
    // expected is the start of the selected match.
    struct Case {
        const char* text;
        int caret;
        const char* search;
        bool up, matchCase, wholeWord;
        int expected; // -1: not found
    };
    // Upwards, a match must lie before the caret: from 11 the one at 8 is found, from 8 the one at
    // 0. For whole words, "catalog" and "cat1" are passed over because a letter or digit follows,
    // while the hyphen in "cat-dog" ends the word. "cat dog cat" expects 8, not the match at the
    // very start. The last two rows show that ignoring case covers accented letters as well.
    const Case cases[] = {
        {"one two one", 11, "one", true, false, false, 8},
        {"one two one", 8, "one", true, false, false, 0},
        {"one two one", 0, "ONE", false, false, false, 0},
        {"one two one", 0, "ONE", false, true, false, -1},
        {"catalog cat", 0, "cat", false, false, true, 8},
        {"cat dog cat", 0, "cat", false, false, true, 8},
        {" cat1 cat", 0, "cat", false, false, true, 6},
        {" cat-dog", 0, "cat", false, false, true, 1},
        {"caf\u00e9 CAF\u00c9", 0, "CAF\u00c9", false, false, false, 0},
        {"caf\u00e9", 0, "CAF\u00c9", false, true, false, -1},
    };
    for (const Case& c : cases) {
        // Converting from UTF-8 makes an accented letter one position in the text, although it
        // takes two bytes in the table.
        setText(QString::fromUtf8(c.text), c.caret);
        found::action(edit, "mniFind")->trigger();
        found::child<FindDialog>(edit, "dlgFind")->setFindText(QString::fromUtf8(c.search));
        // All three options are set in every round, as the same document serves all rows and would
        // otherwise be searched with choices from the row before.
        find::FindOptions options;
        options.direction = c.up ? find::Direction::Up : find::Direction::Down;
        options.caseMatch = c.matchCase ? find::CaseMatch::MatchCase : find::CaseMatch::IgnoreCase;
        options.wordMatch = c.wholeWord ? find::WordMatch::WholeWord : find::WordMatch::AnyText;
        found::child<FindDialog>(edit, "dlgFind")->setOptions(options);
        // Only a row without a match queues an answer, so a message in any other row meets no
        // scripted reply.
        if (c.expected < 0)
            m_dialogs.answerMessage(Button::Ok);
        emit found::child<FindDialog>(edit, "dlgFind")->findRequested();
        if (c.expected >= 0) {
            EXPECT_EQ(selectionStart(), c.expected) << c.text << " / " << c.search;
        } else {
            // The message quotes the search text as it was typed, in its own upper and lower case.
            EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"" + std::string(c.search) + "\".") << c.text;
        }
    }
}

TEST_F(FindReplace, ReopeningFindPutsTheCaretInFindWhatAndF3ThereFindsTheNext)
{
    setText("one two one");
    QAction* find = found::action(edit, "mniFind");
    find->trigger();
    auto* dialog = found::child<FindDialog>(edit, "dlgFind");
    auto* findWhat = found::child<QLineEdit>(dialog, "edtFind");
    auto* cancel = found::child<QWidget>(dialog, "btnCancel");
    QTest::keyClicks(findWhat, "one");
    // Takes the focus away from the edit box first. Otherwise the check after the second trigger
    // would hold even if reopening did nothing.
    cancel->setFocus();
    find->trigger();
    EXPECT_EQ(dialog->focusWidget(), findWhat);
    EXPECT_EQ(findWhat->selectedText(), "one");
    dialog->close();
    // The same again for a dialog that was closed in between, not merely left open.
    cancel->setFocus();
    find->trigger();
    EXPECT_EQ(dialog->focusWidget(), findWhat);

    // F3 typed in the dialog walks the matches as Find Next does.
    QTest::keyClick(findWhat, Qt::Key_F3);
    // Reopening the dialog did not move the caret in the document, so the first F3 still finds the
    // match at 0.
    EXPECT_EQ(selectionStart(), 0);
    // Sent to a check box this time: F3 has to work from whichever control has the focus, not just
    // from the edit box.
    QTest::keyClick(found::child<QWidget>(dialog, "chkMatchCase"), Qt::Key_F3);
    EXPECT_EQ(selectionStart(), 8);
    EXPECT_EQ(memoOf(edit)->selectionLength(), 3);
    EXPECT_EQ(findWhat->text(), "one") << "F3 types nothing";
}

TEST_F(FindReplace, TheDialogsBelongToTheirWindowAndStepAsideWhileAnotherIsActive)
{
    // Writes a file, opens it through the recent-files path and returns its window. Events are
    // processed before asking for the active document, so that the switch of windows has taken
    // effect.
    const auto openFile = [this](const char* name, const char* text) {
        main().RunMRU(QString::fromStdString(documents().write(name, text)));
        processEvents();
        return activeDocument();
    };
    TfrmEdit* notes = openFile("notes.txt", "a a a");
    found::action(notes, "mniReplace")->trigger();
    auto* notesReplace = found::child<ReplaceDialog>(notes, "dlgReplace");
    ASSERT_TRUE(notesReplace->isVisible());
    EXPECT_EQ(notesReplace->windowTitle(), "Replace - notes.txt");
    notesReplace->setTexts("a", "b");
    // The dialog taking the focus keeps it on the screen.
    QApplication::setActiveWindow(notesReplace);
    processEvents();
    EXPECT_TRUE(notesReplace->isVisible());

    TfrmEdit* other = openFile("other.txt", "a a");
    EXPECT_FALSE(notesReplace->isVisible()) << "it would act on a document out of sight";
    found::action(other, "mniReplace")->trigger();
    auto* otherReplace = found::child<ReplaceDialog>(other, "dlgReplace");
    EXPECT_EQ(otherReplace->windowTitle(), "Replace - other.txt");
    // The replacement differs from the "b" in the other dialog, so the resulting text shows which
    // dialog's entries were used.
    otherReplace->setTexts("a", "c");
    emit otherReplace->replaceRequested(ReplaceDialog::Mode::ReplaceAll);
    EXPECT_EQ(memoOf(other)->text(), "c c");
    // Both texts hold the same search word, so a replace that reached the wrong document would
    // show here.
    EXPECT_EQ(memoOf(notes)->text(), "a a a");
    EXPECT_FALSE(notes->document().isModified());

    // The document sits inside its MDI subwindow, so its parent is what the MDI area can activate.
    found::child<QMdiArea>(main(), "mdiArea")->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(notes->parentWidget()));
    processEvents();
    EXPECT_TRUE(notesReplace->isVisible());
    EXPECT_FALSE(otherReplace->isVisible());
    EXPECT_EQ(notesReplace->findText(), "a") << "it keeps what was typed in it";

    // A new name reaches the caption.
    m_dialogs.answerSaveFile(dialogs::FileAnswer{QString::fromStdString(documents().file("renamed.txt")), 1});
    // The answer queued above names the new file. The caption has to follow while the dialog stays
    // open, without the dialog being opened again.
    found::action(notes, "mniSaveAs")->trigger();
    EXPECT_EQ(notesReplace->windowTitle(), "Replace - renamed.txt");
}

// Nothing has been searched for in this document yet, so Find Next runs with an empty search text.
// It reports that as not found, quoting nothing, rather than matching at the caret.
TEST_F(FindReplace, FindNextBeforeAnySearchReportsTheEmptySearch)
{
    setText("text");
    m_dialogs.answerMessage(Button::Ok);
    found::action(edit, "mniFindNext")->trigger();
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"\".");
}

TEST_F(FindReplace, ReplaceReplacesTheSelectedOccurrenceAndSelectsTheNext)
{
    setText("ONE two one");
    // The selected "ONE" differs from the search text only in case. Although match case is
    // switched on below, the selection is still expected to be replaced.
    memoOf(edit)->setSelection(0, 3);
    found::action(edit, "mniReplace")->trigger();
    found::child<ReplaceDialog>(edit, "dlgReplace")->setTexts("one", "1");
    found::child<QCheckBox>(found::child<ReplaceDialog>(edit, "dlgReplace"), "chkMatchCase")->setChecked(true);
    emit found::child<ReplaceDialog>(edit, "dlgReplace")->replaceRequested(ReplaceDialog::Mode::ReplaceOne);
    EXPECT_EQ(memoOf(edit)->text(), "1 two one");
    // After the replacement the text is "1 two one", where the next match starts at 1 + 1 + 3 + 1
    // = 6.
    EXPECT_EQ(selectionStart(), 6);
    EXPECT_EQ(memoOf(edit)->selectionLength(), 3);
    EXPECT_EQ(found::child<QLabel>(edit, "pnlModified")->text(), " Modified");

    // The last one: replaced, then the plain box, and the dialog closes.
    m_dialogs.answerMessage(Button::Ok);
    // Acts on the match at 6 that the first request left selected. No other match follows it, so
    // this request also brings up the message.
    emit found::child<ReplaceDialog>(edit, "dlgReplace")->replaceRequested(ReplaceDialog::Mode::ReplaceOne);
    EXPECT_EQ(memoOf(edit)->text(), "1 two 1");
    ASSERT_FALSE(m_dialogs.messages().empty());
    EXPECT_EQ(m_dialogs.messages().back().kind, dialogs::MessageKind::Plain);
    EXPECT_EQ(m_dialogs.messages().back().caption, "wrenlet");
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"one\".");
    EXPECT_FALSE(found::child<ReplaceDialog>(edit, "dlgReplace")->isVisible());
}

TEST_F(FindReplace, ReplaceAllIsOneStepAndShowsNothing)
{
    setText("a a");
    found::action(edit, "mniReplace")->trigger();
    // The replacement contains the search text. A pass that searched its own output again would go
    // on growing the text; the expected "aa aa" has each original match replaced once.
    found::child<ReplaceDialog>(edit, "dlgReplace")->setTexts("a", "aa");
    emit found::child<ReplaceDialog>(edit, "dlgReplace")->replaceRequested(ReplaceDialog::Mode::ReplaceAll);
    EXPECT_EQ(memoOf(edit)->text(), "aa aa");
    EXPECT_TRUE(m_dialogs.messages().empty());
    memoOf(edit)->undo();
    EXPECT_EQ(memoOf(edit)->text(), "a a") << "one undo step takes every replacement back";
}

TEST_F(FindReplace, AltAReplacesAllBeforeTheKeyIsDone)
{
    setText("a a");
    found::action(edit, "mniReplace")->trigger();
    auto* replace = found::child<ReplaceDialog>(edit, "dlgReplace");
    replace->setTexts("a", "b");
    QApplication::setActiveWindow(replace);
    // The Alt shortcut is meant for the active window, so the key must not be sent before the
    // dialog has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(replace));
    QTest::keyClick(replace, Qt::Key_A, Qt::AltModifier);
    // No events are processed between the key and this check, so a replacement put off to a later
    // event would fail it.
    EXPECT_EQ(memoOf(edit)->text(), "b b");
}

TEST_F(FindReplace, ReplaceAllStopsAtTheCapacity)
{
    // 32,750 bytes; each replacement adds two, so four fit and the fifth does not.
    setText(QString(32740, QLatin1Char('x')) + QStringLiteral(" b b b b b"));
    found::action(edit, "mniReplace")->trigger();
    found::child<ReplaceDialog>(edit, "dlgReplace")->setTexts("b", "bbb");
    m_dialogs.answerMessage(Button::Ok);
    emit found::child<ReplaceDialog>(edit, "dlgReplace")->replaceRequested(ReplaceDialog::Mode::ReplaceAll);
    // 32,750 + 4 × 2 = 32,758, which fills the document exactly. A fifth replacement would need
    // 32,760.
    EXPECT_EQ(memoOf(edit)->byteSize(), 32758u);
    EXPECT_EQ(memoOf(edit)->text().count(QStringLiteral("bbb")), 4);
    // The user learns that it stopped, and where: the match that did not fit is selected.
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages()[0].caption, "Information");
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rReplaced 4 of 5: the document is full.");
    EXPECT_EQ(memoOf(edit)->selectedText(), "b");

    // A single Replace that does not fit keeps its match and says why in the panel.
    m_dialogs.clear();
    // Empties the panel first, so that the text checked below can only come from the Replace that
    // follows.
    main().ShowAppHint(QString());
    // Works on the fifth match, which Replace All left selected. Replacing it would again need two
    // bytes more than there is room for.
    emit found::child<ReplaceDialog>(edit, "dlgReplace")->replaceRequested(ReplaceDialog::Mode::ReplaceOne);
    EXPECT_EQ(memoOf(edit)->selectedText(), "b");
    EXPECT_EQ(memoOf(edit)->byteSize(), 32758u);
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_EQ(found::child<QLabel>(main(), "pnlInformation")->text(), " The document is full (32,758 bytes)");
}

TEST_F(FindReplace, FindFromTheReplaceDialogClosesOnlyTheFindDialog)
{
    setText("nothing here");
    found::action(edit, "mniFind")->trigger();
    found::action(edit, "mniReplace")->trigger();
    // The text does not occur in the document, so the search has to end in the message that closes
    // a dialog.
    found::child<ReplaceDialog>(edit, "dlgReplace")->setTexts("absent", "");
    m_dialogs.answerMessage(Button::Ok);
    emit found::child<ReplaceDialog>(edit, "dlgReplace")->findRequested();
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"absent\".");
    EXPECT_FALSE(found::child<FindDialog>(edit, "dlgFind")->isVisible());
    EXPECT_TRUE(found::child<ReplaceDialog>(edit, "dlgReplace")->isVisible());
}

TEST_F(FindReplace, StayOnTopIsOutWhileTheDialogsAreInUse)
{
    found::action(main(), "mniStayOnTop")->trigger();
    setText("one two");
    found::action(edit, "mniFind")->trigger();
    // Opening the dialog already takes the main window out of the topmost band, before anything is
    // searched.
    EXPECT_FALSE(topmostband::isSet(&main()));
    found::child<FindDialog>(edit, "dlgFind")->setFindText("two");
    emit found::child<FindDialog>(edit, "dlgFind")->findRequested();
    EXPECT_FALSE(topmostband::isSet(&main())) << "a successful find does not restore it";
    m_dialogs.answerMessage(Button::Ok);
    // The "two" at the end of the text is still selected, so this second search finds nothing more
    // and shows its message. Answering it is what brings the topmost state back.
    emit found::child<FindDialog>(edit, "dlgFind")->findRequested();
    EXPECT_TRUE(topmostband::isSet(&main())) << "after its message it does";
}
