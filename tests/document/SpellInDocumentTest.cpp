/*
 * Runs the spell check of a document window inside a real main window, with a small dictionary
 * built for the purpose. A test fills the memo, registers with whenWaiting what the user does at
 * the first stop, queues the message answers, and then starts the run by button or F7. That order
 * matters, because the step and the answers are used while untilTheRunEnds or runWhile pumps
 * events. Afterwards the tests look at the memo, the panels, the recorded messages and which
 * objects still exist.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "document/TfrmEdit.h"
#include "platform/SpeedBar.h"
#include "platform/TextArea.h"
#include "spell/ProgramDictionary.h"
#include "spell/TEnterEdit.h"
#include "spell/TMSSpellDlg.h"
#include "spell/TSpellDlg.h"
#include "tests/support/Found.h"
#include "tools/mkdct/DctBuilder.h"
#include "tools/mkdct/WordList.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>

using dialogs::Button;

namespace {

class SpellInDocument : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // ENGLISH.DCT is in place before a test calls start(). With these five words, "teh" and
        // "qzx" are the words a run stops at.
        MainWindowFixture::SetUp();
        std::string list;
        for (const char* word : {"the", "cat", "sat", "on", "mat"})
            list += std::string(word) + "\n";
        const mkdct::Dictionary dictionary = mkdct::BuildDictionary(mkdct::ReadWordList(list).words);
        std::ofstream(programDirectory() + "/ENGLISH.DCT", std::ios::binary)
            .write(dictionary.bytes.data(), static_cast<std::streamsize>(dictionary.bytes.size()));
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        // The loaded dictionary is reached through free functions and so is not owned by the
        // fixture. It is dropped after the base class has torn down, so that the next test begins
        // without it.
        programdictionary::release();
    }

    static TSpellDlg* spellOf(TfrmEdit* document) { return found::child<TSpellDlg>(document, "dlgSpell"); }
    // The cast is unchecked: it relies on dialog() giving a TMSSpellDlg.
    static TMSSpellDlg* dialogOf(TfrmEdit* document) { return static_cast<TMSSpellDlg*>(spellOf(document)->dialog()); }

    // Lets the event loop run until done() holds, as long as the document's
    // spell check runs.
    static void runWhile(const QPointer<TSpellDlg>& spell, const std::function<bool()>& done)
    {
        // The limit of 100 passes keeps a stuck run from hanging the test, so returning does not
        // prove that done() holds; callers check for themselves. An event may delete the spell
        // object, hence the pointer test on each pass, and done() comes last so that it may use
        // the object.
        for (int pass = 0; pass < 100 && spell && spell->isRunning() && !done(); ++pass)
            processEvents();
    }
    static void untilTheRunEnds(TfrmEdit* document)
    {
        // The document is read here, before any event is handled, so a step may destroy it later.
        // A spell object that is gone counts as an ended run.
        const QPointer<TSpellDlg> spell = spellOf(document);
        runWhile(spell, [] { return false; });
        EXPECT_TRUE(!spell || !spell->isRunning()) << "the spell check does not end";
    }

    // Runs step from the event queue the first time the run waits for the user.
    static void whenWaiting(TfrmEdit* document, std::function<void(TMSSpellDlg&)> step)
    {
        // connect() returns its handle after the lambda has been made, so the lambda holds a
        // shared pointer through which it finds the handle later.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(found::child<TSpellDlg>(document, "dlgSpell"), &TSpellDlg::waitingForUser, document, [=] {
            // Later waits must not run the step again, so the connection goes at the first one.
            QObject::disconnect(*connection);
            QPointer<TMSSpellDlg> dialog(static_cast<TMSSpellDlg*>(found::child<TSpellDlg>(document, "dlgSpell")->dialog()));
            // The zero timer puts the step off until the event loop runs again, after this slot
            // has returned. The step can then click a button or close the window without doing so
            // in the middle of the signal. The guarded pointer covers a dialog destroyed in
            // between.
            QTimer::singleShot(0, [dialog, step] {
                if (dialog)
                    step(*dialog);
            });
        });
    }
};

} // namespace

TEST_F(SpellInDocument, TheSpellButtonCorrectsTheDocument)
{
    start();
    TfrmEdit* document = activeDocument();
    document->memo()->setPlainText("teh cat sat");
    // With the flag cleared here, " Modified" at the end has to come from the replacement.
    document->memo()->document()->setModified(false);
    whenWaiting(document, [](TMSSpellDlg& dialog) {
        EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtCurWord")->text(), "teh");
        dialog.SetReplacement("the");
        found::child<QPushButton>(dialog, "btnReplace")->click();
    });
    // Queued ahead, because the closing message comes up while untilTheRunEnds pumps events. "cat"
    // and "sat" are in the dictionary, so there is no second stop.
    m_dialogs.answerMessage(Button::Ok);
    found::child<SpeedItem>(document, "btnSpell")->click();
    untilTheRunEnds(document);
    EXPECT_EQ(document->memo()->text(), "the cat sat");
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), " Modified");
    ASSERT_FALSE(m_dialogs.messages().empty());
    EXPECT_EQ(m_dialogs.messages().back().text, "Spell checking complete.");
}

TEST_F(SpellInDocument, ClosingTheWindowWhileTheDialogWaitsStillAsksAndEndsTheRun)
{
    start();
    TfrmEdit* document = activeDocument();
    document->memo()->setPlainText("teh cat");
    document->memo()->setModified(true);
    // Guarded pointers turn null when their objects are destroyed, which is what the test checks;
    // the plain document pointer is of no use after the close.
    QPointer<TfrmEdit> watched(document);
    QPointer<TSpellDlg> spell = spellOf(document);
    QPointer<TMSSpellDlg> dialog;
    whenWaiting(document, [this, document, &dialog](TMSSpellDlg& shown) {
        dialog = &shown;
        // The answer must be queued before closeHostWindow(), which raises the question about the
        // modified text.
        m_dialogs.answerMessage(Button::No);
        document->closeHostWindow();
    });
    found::child<SpeedItem>(document, "btnSpell")->click();
    untilTheRunEnds(document);
    // One more pass handles what the closing left in the queue before the pointers are checked.
    processEvents();
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(spell.isNull());
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(programdictionary::current(), nullptr);
    // Exactly one message, the save question: a run cut short does not also report that it is
    // complete.
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_TRUE(m_dialogs.messages().front().text.endsWith("Save Changes to 'untitled.txt'?"));
    EXPECT_TRUE(main().documentWindows().isEmpty());
}

TEST_F(SpellInDocument, ClosingTheMainWindowWhileTheDialogWaits)
{
    start();
    TfrmEdit* document = activeDocument();
    document->memo()->setPlainText("teh cat");
    // An unmodified document raises no save question, so no answer is queued.
    document->memo()->document()->setModified(false);
    whenWaiting(document, [this](TMSSpellDlg&) { main().close(); });
    found::child<SpeedItem>(document, "btnSpell")->click();
    untilTheRunEnds(document);
    EXPECT_FALSE(main().isVisible());
    // Destroying the main window here makes its destruction after an interrupted run part of the
    // test.
    m_main.reset();
}

TEST_F(SpellInDocument, TheCaretPanelFollowsTheWordInQuestionAndTheSelectionGivenBack)
{
    start();
    TfrmEdit* document = activeDocument();
    auto* memo = document->findChild<TextArea*>(QStringLiteral("mmoMemo"));
    auto* caret = document->findChild<QLabel*>(QStringLiteral("pnlTypeEdit"));
    ASSERT_TRUE(memo && caret);
    memo->setPlainText("the cat\nsat on qzx mat");
    memo->setSelection(4, 0);
    QString duringTheWait;
    whenWaiting(document, [&](TMSSpellDlg& dialog) {
        // Read before the click, since closing the dialog gives the old selection back. "sat on "
        // takes seven characters, so "qzx" starts at 2:8.
        duringTheWait = caret->text();
        found::child<QPushButton>(dialog, "btnClose")->click();
    });
    document->findChild<SpeedItem*>(QStringLiteral("btnSpell"))->click();
    untilTheRunEnds(document);
    EXPECT_EQ(duringTheWait, "2:8");
    EXPECT_EQ(caret->text(), "1:5");
}

TEST_F(SpellInDocument, F7ChecksTheDocumentThatHasTheFocus)
{
    start();
    TfrmEdit* first = activeDocument();
    // Both documents hold "teh", so a check of the wrong one would change its text.
    first->memo()->setPlainText("teh cat");
    found::child<QAction>(main(), "mniNew")->trigger();
    processEvents();
    TfrmEdit* second = activeDocument();
    ASSERT_NE(second, first);
    second->memo()->setPlainText("teh mat");
    // The user took the button off the bar; its key stays.
    found::child<SpeedItem>(second, "btnSpell")->setVisible(false);
    // Keyboard focus needs an active window, so the test waits for it before giving the memo the
    // focus.
    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    second->memo()->setFocus(Qt::OtherFocusReason);

    whenWaiting(second, [](TMSSpellDlg& dialog) {
        dialog.SetReplacement("the");
        found::child<QPushButton>(dialog, "btnReplace")->click();
    });
    m_dialogs.answerMessage(Button::Ok);
    // The key goes to the window and not to a widget, so the focus decides which document it
    // reaches.
    QTest::keyClick(main().windowHandle(), Qt::Key_F7);
    untilTheRunEnds(second);
    EXPECT_EQ(second->memo()->text(), "the mat");
    EXPECT_EQ(first->memo()->text(), "teh cat") << "only the focused document is checked";
}

TEST_F(SpellInDocument, TheDialogStepsAsideWhileAnotherDocumentIsActiveAndTheRunWaitsForItsReturn)
{
    start();
    TfrmEdit* first = activeDocument();
    first->memo()->setPlainText("teh cat qzx mat");
    const QPointer<TSpellDlg> spell = spellOf(first);
    found::child<SpeedItem>(first, "btnSpell")->click();
    // Here the test itself plays the user, so it pumps events up to the wait and no further.
    runWhile(spell, [&spell] { return spell->isWaitingForUser(); });
    ASSERT_TRUE(spell->isWaitingForUser());
    TMSSpellDlg* dialog = dialogOf(first);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtCurWord")->text(), "teh");

    found::child<QAction>(main(), "mniNew")->trigger();
    processEvents();
    TfrmEdit* second = activeDocument();
    ASSERT_NE(second, first);
    EXPECT_FALSE(dialog->isVisible()) << "it would act on a document out of sight";
    EXPECT_TRUE(spell->isWaitingForUser());

    // The document's parent widget is its MDI subwindow. Were it not, the cast would give null and
    // no subwindow would be activated.
    found::child<QMdiArea>(main(), "mdiArea")->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtCurWord")->text(), "teh");
    EXPECT_EQ(first->memo()->selectedText(), "teh");

    // The run goes on from the word where it waited.
    dialog->SetReplacement("the");
    QTest::mouseClick(found::child<QPushButton>(dialog, "btnReplace"), Qt::LeftButton);
    processEvents();
    // "cat" is known, so the next stop after "teh" is "qzx".
    ASSERT_TRUE(spell->isWaitingForUser());
    EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtCurWord")->text(), "qzx");
    // Skipping "qzx" leaves just the known word "mat", so the click leads to the closing message
    // and its answer has to be ready.
    m_dialogs.answerMessage(Button::Ok);
    QTest::mouseClick(found::child<QPushButton>(dialog, "btnSkip"), Qt::LeftButton);
    untilTheRunEnds(first);
    EXPECT_EQ(first->memo()->text(), "the cat qzx mat");
    EXPECT_EQ(second->memo()->text(), "");
    EXPECT_EQ(m_dialogs.messages().back().text, "Spell checking complete.");
}
