/*
 * Checks that document commands can be reached from the keyboard, by sending key events and
 * looking at the menu, the selection and the dialogs that result. Each test starts the program,
 * gives the text the focus through focusedText() and then sends its keys with press(). That order
 * matters, because the keys go to the main window and reach the text only while it has the focus.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "document/TfrmEdit.h"
#include "platform/SpeedBar.h"
#include "platform/TextArea.h"
#include "tests/support/Found.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

// Commands reached from the keyboard alone, with key events as the
// keyboard sends them: through the main window to the focused text.
class DocumentKeyboard : public MainWindowFixture {
protected:
    // Returns the active document's text after making the main window active and focusing it. An
    // inactive window would not pass keys on to the text, hence the wait before setFocus().
    TextArea& focusedText()
    {
        main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
        auto* text = activeDocument()->findChild<TextArea*>(QStringLiteral("mmoMemo"));
        text->setFocus(Qt::OtherFocusReason);
        processEvents();
        return *text;
    }

    // Sends the key to the native window instead of a widget, so that Qt's own routing and
    // shortcuts take part. Processing events afterwards lets a menu open or close before the
    // caller checks it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(main().windowHandle(), key, modifiers);
        processEvents();
    }
};

} // namespace

TEST_F(DocumentKeyboard, ShiftF10OpensThePopUpMenuAtTheCaret)
{
    start();
    TextArea& text = focusedText();
    QTest::keyClicks(&text, "some words");
    text.moveCursor(QTextCursor::Start);
    press(Qt::Key_F10, Qt::ShiftModifier);
    // The pop-up menu is made when first asked for.
    auto* popup = activeDocument()->findChild<QMenu*>(QStringLiteral("pumPopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    // At the caret, not wherever the mouse pointer happens to be.
    const QRect caret(text.viewport()->mapToGlobal(text.cursorRect().topLeft()), text.cursorRect().size());
    // Horizontal and vertical distance together may be at most two caret heights, which leaves
    // room for the menu's exact placement.
    EXPECT_LE((popup->pos() - caret.center()).manhattanLength(), 2 * caret.height());
    popup->close();
    processEvents();
    EXPECT_EQ(text.toPlainText(), "some words") << "the key typed nothing";
}

TEST_F(DocumentKeyboard, CtrlARunsSelectAllSoTheCommandsOnTheSelectionFollow)
{
    start();
    TextArea& text = focusedText();
    QTest::keyClicks(&text, "some words");
    // Confirms the starting state: with nothing selected the commands are disabled, so finding
    // them enabled later is due to Ctrl+A.
    for (const char* name : {"mniCut", "mniCopy", "mniDelete"})
        ASSERT_FALSE(found::action(activeDocument(), name)->isEnabled()) << name;
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text.selectionLength(), 10);
    for (const char* name : {"mniCut", "mniCopy", "mniDelete"})
        EXPECT_TRUE(found::action(activeDocument(), name)->isEnabled()) << name;
    EXPECT_TRUE(found::child<SpeedItem>(activeDocument(), "btnCut")->isEnabled());
}

TEST_F(DocumentKeyboard, EachPopUpItemRunsByItsOwnLetter)
{
    start();
    TextArea& text = focusedText();
    QTest::keyClicks(&text, "some words");
    // Opens the menu anew for each letter, since choosing an item closes it. A failed ASSERT
    // leaves only this lambda, not the whole test.
    const auto choose = [&](Qt::Key letter) {
        press(Qt::Key_F10, Qt::ShiftModifier);
        QMenu* popup = found::menu(activeDocument(), "pumPopup");
        ASSERT_TRUE(popup->isVisible());
        QTest::keyClick(popup, letter);
        processEvents();
        EXPECT_FALSE(popup->isVisible()) << "the letter chose an item";
    };
    // An answer without a value cancels the font dialog. The request is recorded all the same.
    m_dialogs.answerFont(std::nullopt);
    choose(Qt::Key_F);
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    EXPECT_EQ(m_dialogs.requests().back().kind, ScriptedDialogs::Kind::Font);
    choose(Qt::Key_I);
    // The requests are not cleared in between, so the font request still counts and the find
    // dialog is the second.
    ASSERT_EQ(m_dialogs.requests().size(), 2u);
    EXPECT_EQ(m_dialogs.requests().back().kind, ScriptedDialogs::Kind::Modeless) << "the find dialog";
}
