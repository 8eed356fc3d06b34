/*
 * Drives runs of the spell checker over a memo and compares what they leave: result, text,
 * selection, modified flag, change and ignore lists, and the user dictionary file. A test first
 * queues answers, for message boxes in m_dialogs and for the spell dialog's questions in a
 * RunScript, and then starts the run. Answers are used in order, so they have to match the
 * sequence of questions and boxes that the text brings up. CheckControl() gives a result at once
 * when the run cannot start; otherwise it returns empty and the scan goes on from the event queue.
 * Several tests of the last suite use no script and pass events by hand, to look at the run
 * between two words.
 */
#include "tests/spell/windows/SpellTestSupport.h"

#include "core/TextFile.h"
#include "spell/engine/TDictionary.h"
#include "spell/ProgramDictionary.h"
#include "spell/TEnterEdit.h"
#include "spell/TNewListBox.h"
#include "tests/support/Found.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {

// Ignored and added words still lead to this text; one Change, or one word skipped as too long,
// leads to kComplete instead.
const QString kNoErrors = QStringLiteral("No errors found. Spell checking complete...");
const QString kComplete = QStringLiteral("Spell checking complete.");

// TEST_F takes the suite name from the fixture class, so an empty subclass is enough to give these
// tests a suite of their own.
class SpellRun : public SpellFixture {};

TEST_F(SpellRun, EmptyDocumentShowsTheDialogThenReportsNoErrors)
{
    SpellHost host;
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QString()), RunResult::CompletedNoChanges);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    const dialogs::MessageRequest message = m_dialogs.messages().front();
    EXPECT_EQ(message.kind, dialogs::MessageKind::Information);
    EXPECT_EQ(message.caption, "Information");
    EXPECT_EQ(message.text, kNoErrors);
    // requests() records the modeless spell dialog as well as the boxes, while messages() holds
    // the boxes alone. The dialog being first shows that it came up even though there was no word
    // to ask about.
    EXPECT_EQ(m_dialogs.requests().front().kind, ScriptedDialogs::Kind::Modeless);
    EXPECT_FALSE(host.dlgSpell.dialog()->isVisible());
    EXPECT_FALSE(host.dlgSpell.isRunning());
}

TEST_F(SpellRun, KnownWordsPassAsProgressWithoutAQuestion)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // Covers an accented letter, a line break, a possessive whose base word is known, and a full
    // stop that must not become part of the last word.
    EXPECT_EQ(check(host, QStringLiteral("The café cat sat on\nthe mat's mat.")), RunResult::CompletedNoChanges);
    EXPECT_TRUE(script.words().isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{kNoErrors});
    TMSSpellDlg& dialog = dialogOf(host.dlgSpell);
    EXPECT_EQ(found::child<QLabel>(dialog, "lblFound")->text(), "Word found:");
    // The box keeps the last word read after the run has ended: "mat", without its full stop.
    EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtCurWord")->text(), "mat");
    EXPECT_FALSE(host.memo->isModified());
}

TEST_F(SpellRun, IgnoreAndAddAnswersStillFindNoErrors)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    // The first answer goes to "qzx" and the second to "Blorf"; "the" and "cat" are known and use
    // up none.
    script.ignore().add();
    // Add asks for confirmation in the middle of the run, so its Yes has to be queued ahead of the
    // Ok for the closing message.
    m_dialogs.answerMessage(dialogs::Button::Yes);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("the qzx cat Blorf")), RunResult::CompletedNoChanges);
    EXPECT_EQ(script.words(), (QStringList{"qzx", "Blorf"}));
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    const dialogs::MessageRequest question = m_dialogs.messages()[0];
    EXPECT_EQ(question.kind, dialogs::MessageKind::Confirmation);
    EXPECT_EQ(question.caption, "Confirm");
    EXPECT_EQ(question.text, "Add \"Blorf\" to dictionary?");
    EXPECT_EQ(question.buttons, dialogs::Button::Yes | dialogs::Button::No);
    EXPECT_EQ(m_dialogs.messages()[1].text, kNoErrors);
    EXPECT_EQ(host.memo->text(), "the qzx cat Blorf");
    EXPECT_FALSE(host.memo->isModified());
    // The word is stored in lower case, "Blorf" as "blorf", and its line ends with CR LF.
    EXPECT_EQ(readFile(userDictionaryPath()), "blorf\r\n");

    // The added word is known from now on.
    m_dialogs.clear();
    RunScript again(host.dlgSpell);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // Neither spelling has the case of the word that was added, so this also shows that the lookup
    // ignores case. The script holds no answers because no question may come.
    EXPECT_EQ(check(host, QStringLiteral("blorf BLORF")), RunResult::CompletedNoChanges);
    EXPECT_TRUE(again.words().isEmpty());
}

TEST_F(SpellRun, AddOfAWordThatBecameKnownMeanwhileOnlySaysSo)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script.then([](TMSSpellDlg& dialog) {
        // The word enters the dictionary while the dialog is already asking about it. Add then
        // finds it known and shows an information box in place of the Yes/No question.
        programdictionary::current()->AddWord("zorp");
        found::child<QPushButton>(dialog, "btnAdd")->click();
    });
    // The first Ok closes the "already in dictionary" box, the second the closing message.
    m_dialogs.answerMessage(dialogs::Button::Ok);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("zorp")), RunResult::CompletedNoChanges);
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(m_dialogs.messages()[0].kind, dialogs::MessageKind::Information);
    EXPECT_EQ(m_dialogs.messages()[0].text, "\"zorp\" already in dictionary.");
    EXPECT_EQ(m_dialogs.messages()[1].text, kNoErrors);
}

TEST_F(SpellRun, AddAnsweredNoLeavesTheDictionaryAndGoesOn)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script.add().cancel();
    // Answering No drops the word for this occurrence without remembering it, so the second
    // "blorf" is asked about again and takes the queued cancel.
    m_dialogs.answerMessage(dialogs::Button::No);
    EXPECT_EQ(check(host, QStringLiteral("blorf cat blorf")), RunResult::Cancelled);
    EXPECT_EQ(script.words(), (QStringList{"blorf", "blorf"}));
    EXPECT_EQ(messageTexts(), QStringList{"Add \"blorf\" to dictionary?"});
    EXPECT_EQ(readFile(userDictionaryPath()).find("blorf"), std::string::npos);
}

TEST_F(SpellRun, ChangeReplacesTheWordAndMarksTheDocumentModified)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script.change(QStringLiteral("the"));
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // The second line must come through untouched: "teh" becomes "the" at the start and the line
    // break stays where it was.
    EXPECT_EQ(check(host, QStringLiteral("teh cat\nsat")), RunResult::CompletedWithChanges);
    EXPECT_EQ(host.memo->text(), "the cat\nsat");
    EXPECT_TRUE(host.memo->isModified());
    EXPECT_EQ(messageTexts(), QStringList{kComplete});
}

TEST_F(SpellRun, ChangeThatDiffersOnlyInCaseReplacesNothingButCounts)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    // "teh" against "Teh" in the text is the same word apart from case, so the memo is left as it
    // is, yet the result is still CompletedWithChanges.
    script.change(QStringLiteral("teh"));
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("Teh cat")), RunResult::CompletedWithChanges);
    EXPECT_EQ(host.memo->text(), "Teh cat");
    // A Change counts as a change of the document, replaced or not.
    EXPECT_TRUE(host.memo->isModified());
    EXPECT_EQ(messageTexts(), QStringList{kComplete});
}

TEST_F(SpellRun, ChangeAllAndIgnoreAllHoldForLaterRunsOfTheSameWindowOnly)
{
    // The change and ignore lists belong to this host's component. It stays alive over two runs,
    // while the scripts live in inner blocks so that each run gets a fresh one.
    SpellHost first;
    {
        RunScript script(first.dlgSpell);
        script.changeAll(QStringLiteral("the")).then([](TMSSpellDlg& dialog) { found::child<QPushButton>(dialog, "btnSkipAll")->click(); });
        m_dialogs.answerMessage(dialogs::Button::Ok);
        EXPECT_EQ(check(first, QStringLiteral("teh foo teh foo")), RunResult::CompletedWithChanges);
        // Four words are read but two questions come: the second "teh" and the second "foo" are
        // settled by the lists just filled.
        EXPECT_EQ(script.words(), (QStringList{"teh", "foo"}));
        EXPECT_EQ(first.memo->text(), "the foo the foo");
    }
    // The two change lists run in parallel: the entry at one index of ChangeFromList() is replaced
    // by the entry at the same index of ChangeToList().
    EXPECT_EQ(first.dlgSpell.ChangeFromList(), QStringList{"teh"});
    EXPECT_EQ(first.dlgSpell.ChangeToList(), QStringList{"the"});
    EXPECT_EQ(first.dlgSpell.IgnoreAllList(), QStringList{"foo"});

    {
        // The decisions apply without a question, whatever the case of the word.
        RunScript script(first.dlgSpell);
        m_dialogs.answerMessage(dialogs::Button::Ok);
        // Both replacements come from the lists with no button pressed, so the result is
        // CompletedNoChanges although the text changes and the memo is marked modified. A caller
        // that wants to know whether the text changed has to look at the memo.
        EXPECT_EQ(check(first, QStringLiteral("Teh FOO TEH Foo")), RunResult::CompletedNoChanges);
        EXPECT_TRUE(script.words().isEmpty());
        // The replacement goes in as it was stored: "Teh" and "TEH" both become "the", with no
        // case carried over.
        EXPECT_EQ(first.memo->text(), "the FOO the Foo");
        EXPECT_TRUE(first.memo->isModified());
    }

    // A second component starts with empty lists, so the words settled in the first one are asked
    // about again.
    SpellHost second;
    RunScript script(second.dlgSpell);
    script.ignore().cancel();
    EXPECT_EQ(check(second, QStringLiteral("teh foo")), RunResult::Cancelled);
    EXPECT_EQ(script.words(), (QStringList{"teh", "foo"}));
    EXPECT_EQ(second.memo->text(), "teh foo");
}

TEST_F(SpellRun, SingleLettersAndTokensWithDigitsAreSkipped)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script.ignore();
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // The one queued answer is for "qzx". If a single letter or a token such as "12th" or "v2"
    // were taken for a word, it would use up that answer and show in script.words().
    EXPECT_EQ(check(host, QStringLiteral("x q 1996 12th 7 line2 v2 qzx")), RunResult::CompletedNoChanges);
    EXPECT_EQ(script.words(), QStringList{"qzx"});
}

TEST_F(SpellRun, CancelAtAnUnknownWordRestoresTheSelectionWithoutAMessage)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    // The checks inside this step run while the dialog waits, the one moment when the selection
    // marks the word in question.
    script
        .then([&host](TMSSpellDlg& dialog) {
            // The word in question is the document's selection meanwhile.
            EXPECT_EQ(host.memo->selectedText(), "qzx");
            EXPECT_EQ(found::child<QLabel>(dialog, "lblFound")->text(), "Not found:");
            EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtWord")->text(), "qzx");
            EXPECT_TRUE(host.dlgSpell.isRunning());
            found::child<QPushButton>(dialog, "btnClose")->click();
        });
    host.memo->loadText(QStringLiteral("cat qzx mat"));
    // Selects "at" in "cat". The test loads the memo itself and uses checkMemo(), because the
    // selection has to be in place before the run starts.
    host.memo->setSelection(1, 2);
    host.show();
    EXPECT_EQ(checkMemo(host), RunResult::Cancelled);
    EXPECT_TRUE(m_dialogs.messages().empty());
    // The run moved the selection to "qzx" at position 4 to ask about it; Cancel has to bring back
    // the start and length from before the run.
    EXPECT_EQ(host.memo->selectionStart(), 1);
    EXPECT_EQ(host.memo->selectionLength(), 2);
    EXPECT_FALSE(host.dlgSpell.dialog()->isVisible());
    EXPECT_FALSE(host.dlgSpell.isRunning());
}

TEST_F(SpellRun, ClosingTheDialogEndsTheRunAsCancel)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    // Closing the window goes past the buttons, and a run that did not notice would wait for an
    // answer that cannot come.
    script.then([](TMSSpellDlg& dialog) { dialog.close(); });
    EXPECT_EQ(check(host, QStringLiteral("qzx cat")), RunResult::Cancelled);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(SpellRun, CancelPressedDuringTheScanStopsAtTheNextKnownWordOrIsForgottenAtAnUnknownOne)
{
    struct Case {
        const char* text;
        RunResult result;
        QStringList asked;
    };
    // In "cat qzx" the press takes effect at the known "cat", before "qzx" is reached. In "qzx
    // cat" the first word stops the run with a question, which discards the earlier press; the
    // word is then ignored and the run completes.
    for (const Case& c : {Case{"cat qzx", RunResult::Cancelled, {}},
                          Case{"qzx cat", RunResult::CompletedNoChanges, {"qzx"}}}) {
        SCOPED_TRACE(c.text);
        m_dialogs.clear();
        SpellHost host;
        RunScript script(host.dlgSpell);
        // Used in the second case alone; in the first the run ends before a question comes, and
        // the answer stays in the queue.
        script.ignore();
        m_dialogs.answerMessage(dialogs::Button::Ok);
        host.memo->loadText(QString::fromLatin1(c.text));
        host.show();
        // The run scans from the event queue: the button is pressed before the first word is read.
        ASSERT_FALSE(host.dlgSpell.CheckControl(*host.memo));
        ASSERT_TRUE(host.dlgSpell.isRunning());
        // The click reaches the button directly, before finish() lets the event loop run, so it is
        // already noted when the scan reads its first word.
        QTest::mouseClick(found::child<QPushButton>(dialogOf(host.dlgSpell), "btnClose"), Qt::LeftButton);
        EXPECT_EQ(finish(host), c.result);
        EXPECT_EQ(script.words(), c.asked);
        // A cancelled run shows no closing message, a completed one does.
        EXPECT_EQ(m_dialogs.messages().empty(), c.result == RunResult::Cancelled);
    }
}

TEST_F(SpellRun, TextTypedWhileTheDialogWaitsIsCheckedToo)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script
        .then([&host](TMSSpellDlg& dialog) {
            // The word in question is selected at this moment, so typing without moving the cursor
            // first would overwrite "wrng".
            host.memo->moveCursor(QTextCursor::End);
            QTest::keyClicks(host.memo, QStringLiteral(" gamma zzqx"));
            found::child<QPushButton>(dialog, "btnSkip")->click();
        })
        .ignore();
    // The scan must go on to the new end of the text: "gamma" passes as known, and "zzqx" is asked
    // about and takes the second ignore.
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("alpha wrng beta")), RunResult::CompletedNoChanges);
    EXPECT_EQ(script.words(), (QStringList{"wrng", "zzqx"}));
    EXPECT_EQ(host.memo->text(), "alpha wrng beta gamma zzqx");
    EXPECT_TRUE(host.memo->isModified());
}

TEST_F(SpellRun, TextTypedInsideTheWordInQuestionIsReadAgainFromItsStart)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script
        .then([&host](TMSSpellDlg& dialog) {
            // The user mends the word in the document and skips it in the dialog.
            host.memo->setSelection(2, 1);
            // Position 2 with length 1 is the "z" of "caz", so the key turns the word into "cat".
            QTest::keyClicks(host.memo, QStringLiteral("t"));
            found::child<QPushButton>(dialog, "btnSkip")->click();
        });
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("caz sat")), RunResult::CompletedNoChanges);
    // After Skip the run reads again from the start of the word, finds the known "cat" and asks
    // nothing more. Going on from the old end would miss a word mended into another wrong one.
    EXPECT_EQ(script.words(), QStringList{"caz"});
    EXPECT_EQ(host.memo->text(), "cat sat");
}

TEST_F(SpellRun, AnEditMadeJustBeforeCancelKeepsTheDocumentModified)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script.then([&host](TMSSpellDlg& dialog) {
        host.memo->moveCursor(QTextCursor::End);
        // The mark goes after the word, so the edit leaves "qzx" itself alone and changes nothing
        // but the document around it.
        QTest::keyClicks(host.memo, QStringLiteral("!"));
        found::child<QPushButton>(dialog, "btnClose")->click();
    });
    EXPECT_EQ(check(host, QStringLiteral("qzx")), RunResult::Cancelled);
    EXPECT_EQ(host.memo->text(), "qzx!");
    // The edit is the user's own and not part of the run, so ending by Cancel may not put the flag
    // back to its state from before the run.
    EXPECT_TRUE(host.memo->isModified());
}

TEST_F(SpellRun, AModifiedDocumentStaysModifiedAndTheCloseQuerySeesItDuringTheWait)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script.then([&host](TMSSpellDlg& dialog) {
        // Read while the run is waiting: a run that cleared the flag for the meantime would hide
        // unsaved text from a close query.
        EXPECT_TRUE(host.memo->isModified());
        found::child<QPushButton>(dialog, "btnSkip")->click();
    });
    m_dialogs.answerMessage(dialogs::Button::Ok);
    host.memo->loadText(QStringLiteral("the qzx cat"));
    // Set after the text is loaded, so that loading cannot alter the flag the test relies on.
    host.memo->setModified(true);
    host.show();
    EXPECT_EQ(checkMemo(host), RunResult::CompletedNoChanges);
    EXPECT_TRUE(host.memo->isModified());
}

TEST_F(SpellRun, AMissingDictionaryIsReportedAndKeepsTheModifiedState)
{
    std::remove(dictionaryPath().c_str());
    // Both states are tried, since a run that fails to start must neither set the flag nor clear
    // it.
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "not modified");
        m_dialogs.clear();
        SpellHost host;
        m_dialogs.answerMessage(dialogs::Button::Ok);
        host.memo->loadText(QStringLiteral("teh cat"));
        host.memo->setModified(modified);
        // The result is there without an event being handled: with no dictionary the run ends
        // inside the call.
        EXPECT_EQ(host.dlgSpell.CheckControl(*host.memo), RunResult::Cancelled);
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_EQ(m_dialogs.messages().front().kind, dialogs::MessageKind::Error);
        EXPECT_EQ(m_dialogs.messages().front().text.toStdString(),
                  "Error opening dictionary " + programDirectory() + "/ENGLISH.DCT");
        EXPECT_EQ(host.memo->isModified(), modified);
        // A failed opening leaves no dictionary behind, so the second pass has to try the file
        // again and reports it again.
        EXPECT_EQ(programdictionary::current(), nullptr);
        EXPECT_FALSE(host.dlgSpell.dialog()->isVisible());
    }
}

TEST_F(SpellRun, AnUnreadableDictionaryEndsTheRunInTheErrorBox)
{
    // Opening with trunc and closing at once leaves a file of zero bytes: it exists, but holds no
    // dictionary to read.
    std::ofstream(dictionaryPath(), std::ios::binary | std::ios::trunc);
    SpellHost host;
    m_dialogs.answerMessage(dialogs::Button::Ok);
    host.memo->loadText(QStringLiteral("teh cat"));
    // Selects "cat", which is compared at the end to show that the failure leaves the selection
    // alone.
    host.memo->setSelection(4, 3);
    host.show();
    EXPECT_EQ(host.dlgSpell.CheckControl(*host.memo), RunResult::Cancelled);
    // The owner is told of the end exactly once, even though CheckControl() has also returned the
    // result.
    EXPECT_EQ(host.results, std::vector<RunResult>{RunResult::Cancelled});
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().kind, dialogs::MessageKind::Error);
    EXPECT_EQ(m_dialogs.messages().front().caption, "Wrenlet+");
    EXPECT_FALSE(host.dlgSpell.isRunning());
    EXPECT_FALSE(host.dlgSpell.dialog()->isVisible());
    EXPECT_FALSE(host.memo->isModified());
    EXPECT_EQ(host.memo->selectedText(), "cat");
}

TEST_F(SpellRun, ADictionaryFolderNamedByTheComponentIsUsedAsItStands)
{
    const std::string folder = documents().file("Dict Folder");
    // Stops the test if the folder cannot be made, as the dictionary could not be written into it.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    writeDictionary(folder + "/Words.dct", {"zebra"});
    SpellHost host;
    host.dlgSpell.SetDictionaryPath(QString::fromStdString(folder));
    host.dlgSpell.SetDictionaryName(QStringLiteral("Words.dct"));
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("zebra")), RunResult::CompletedNoChanges);
    // The folder was set without a closing slash and is given back with one; the mixed case of the
    // name and the space in the path are kept.
    EXPECT_EQ(host.dlgSpell.DictionaryPath().toStdString(), folder + "/");
    EXPECT_EQ(host.dlgSpell.DictionaryName(), "Words.dct");
}

TEST_F(SpellRun, TheDictionaryNameIsFormedOnceFromTheLanguage)
{
    SpellHost host;
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // The result is of no interest here. The run is needed because the component forms its
    // dictionary name and path while running, when the owner has set neither.
    check(host, QStringLiteral("cat"));
    EXPECT_EQ(host.dlgSpell.DictionaryName(), "ENGLISH.DCT");
    EXPECT_EQ(host.dlgSpell.DictionaryPath().toStdString(), programDirectory() + "/");
}

TEST_F(SpellRun, ReplacementsGrowingTheTextPastTheCopysRoomAllLand)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    const QString longer = QStringLiteral("quintessentially");
    script.changeAll(longer);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // 1,203 characters go in: 100 lines of 12 and a last "cat". Each of the 400 replacements puts
    // 16 characters in place of 2, so the text ends at 6,803, more than five times its size. A
    // word written to a wrong position would show in the comparison below.
    const QString text = QStringLiteral("zq zq zq zq\n").repeated(100) + QStringLiteral("cat");
    EXPECT_EQ(check(host, text), RunResult::CompletedWithChanges);
    // One question settles all 400 words, the later ones through the change list.
    EXPECT_EQ(script.words(), QStringList{"zq"});
    const QString line = QStringList(4, longer).join(QLatin1Char(' ')) + QLatin1Char('\n');
    EXPECT_EQ(host.memo->text(), line.repeated(100) + QStringLiteral("cat"));
}

TEST_F(SpellRun, AReplacementThatDoesNotFitIsToldAndTheRunGoesOn)
{
    QString text = QStringLiteral("qzx ");
    // Four characters stand before the dots and four after them, so kCapacity less 8 dots fill the
    // document to the last byte. The dots are not words and bring no questions.
    text += QString(static_cast<qsizetype>(textfile::kCapacity) - text.size() - 4, QLatin1Char('.'));
    text += QStringLiteral(" qzx");
    ASSERT_EQ(static_cast<std::size_t>(text.size()), textfile::kCapacity);
    // The replacement is 13 characters longer than "qzx", while the document has no byte to spare.
    const QString refusal = QStringLiteral("\"qzx\" cannot be changed to \"quintessentially\": "
                                           "the document would hold more than 32,758 bytes.");
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Change All" : "Change");
        m_dialogs.clear();
        SpellHost host;
        RunScript script(host.dlgSpell);
        if (all)
            script.changeAll(QStringLiteral("quintessentially"));
        else
            script.change(QStringLiteral("quintessentially"));
        script.ignore();
        // One Ok is for the refusal and the other for the closing message.
        m_dialogs.answerMessage(dialogs::Button::Ok);
        m_dialogs.answerMessage(dialogs::Button::Ok);
        // The refused Change still counts in the result and in the closing message, but the text
        // and the modified flag stay as they were.
        EXPECT_EQ(check(host, text), RunResult::CompletedWithChanges);
        // The second "qzx" is asked about even after Change All, because a refused replacement is
        // not entered in the change list. Otherwise the refusal would come up again for each later
        // occurrence.
        EXPECT_EQ(script.words(), (QStringList{"qzx", "qzx"}));
        EXPECT_EQ(host.memo->text(), text);
        EXPECT_FALSE(host.memo->isModified());
        ASSERT_EQ(m_dialogs.messages().size(), 2u);
        EXPECT_EQ(m_dialogs.messages()[0].kind, dialogs::MessageKind::Warning);
        EXPECT_EQ(m_dialogs.messages()[0].text.toStdString(), refusal.toStdString());
        EXPECT_EQ(m_dialogs.messages()[1].text, kComplete);
        EXPECT_TRUE(host.dlgSpell.ChangeFromList().isEmpty());
    }
}

TEST_F(SpellRun, AChangeAfterAnEditElsewhereDuringTheWaitLandsAndTheRunGoesOn)
{
    std::vector<std::string> words = kTestWords;
    // Makes the words around the errors known, so that the questions are "wrold", "teh" and "qqqz"
    // and no others. The file has to be written before the run opens it.
    words.insert(words.end(), {"abc", "xyz", "end", "world"});
    writeDictionary(dictionaryPath(), words);
    SpellHost host;
    RunScript script(host.dlgSpell);
    script
        .then([&host](TMSSpellDlg& dialog) {
            // The click puts the cursor into the text and drops the selection of the word in
            // question; the run must find the word again without it.
            QTest::mouseClick(host.memo->viewport(), Qt::LeftButton);
            QTest::keyClick(host.memo, Qt::Key_Home, Qt::ControlModifier);
            // Two characters at the front move "wrold" from position 4 to 6. Replacing at the old
            // position would damage "abc" and its neighbour.
            QTest::keyClicks(host.memo, QStringLiteral("X "));
            dialog.SetReplacement(QStringLiteral("world"));
            found::child<QPushButton>(dialog, "btnReplace")->click();
        })
        .ignore()
        .ignore();
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("abc wrold xyz teh end qqqz")), RunResult::CompletedWithChanges);
    // The scan goes on behind the replaced word in the shifted text, and the typed "X" is skipped
    // as a single letter.
    EXPECT_EQ(script.words(), (QStringList{"wrold", "teh", "qqqz"}));
    EXPECT_EQ(host.memo->text(), "X abc world xyz teh end qqqz");
    EXPECT_EQ(messageTexts(), QStringList{kComplete});
}

TEST_F(SpellRun, AnAddedPossessiveAndItsBaseWordPassFromThenOn)
{
    SpellHost host;
    {
        RunScript script(host.dlgSpell);
        script.add();
        m_dialogs.answerMessage(dialogs::Button::Yes);
        m_dialogs.answerMessage(dialogs::Button::Ok);
        EXPECT_EQ(check(host, QStringLiteral("Zorbex's cat Zorbex ZORBEX'S")), RunResult::CompletedNoChanges);
        // Adding "Zorbex's" makes its base word known, so the plain "Zorbex" and the capital
        // "ZORBEX'S" after it pass in the same run.
        EXPECT_EQ(script.words(), QStringList{"Zorbex's"});
    }
    // The base word is what the file holds; the possessive is derived from it at lookup and has no
    // line of its own.
    EXPECT_EQ(readFile(userDictionaryPath()), "zorbex\r\n");
    // Lets go of the loaded dictionary, so that the next run has to take the word from the file
    // and not from memory.
    programdictionary::release();
    RunScript again(host.dlgSpell);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("Zorbex zorbex's")), RunResult::CompletedNoChanges);
    EXPECT_TRUE(again.words().isEmpty());
}

TEST_F(SpellRun, TheUserWordsAreWrittenOnlyAfterARunThatAddedOne)
{
    // Another program's file: a save would sort it and end its lines with CR LF.
    const std::string theirs = "Zeta\nalpha\n";
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // run reads it.
    std::ofstream(userDictionaryPath(), std::ios::binary) << theirs;
    SpellHost host;
    {
        RunScript script(host.dlgSpell);
        script.cancel();
        EXPECT_EQ(check(host, QStringLiteral("qzx")), RunResult::Cancelled);
    }
    {
        RunScript script(host.dlgSpell);
        script.ignore();
        m_dialogs.answerMessage(dialogs::Button::Ok);
        EXPECT_EQ(check(host, QStringLiteral("qzx")), RunResult::CompletedNoChanges);
    }
    // Compared byte for byte after a cancelled and a completed run: bare LF endings and unsorted
    // lines show that nothing was saved.
    EXPECT_EQ(readFile(userDictionaryPath()), theirs);

    RunScript script(host.dlgSpell);
    script.add();
    m_dialogs.answerMessage(dialogs::Button::Yes);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("qzx")), RunResult::CompletedNoChanges);
    // The save sorts without regard to case, as byte order would put "Zeta" first. The words
    // already there keep their spelling, and the lines now end with CR LF.
    EXPECT_EQ(readFile(userDictionaryPath()), "alpha\r\nqzx\r\nZeta\r\n");
}

TEST_F(SpellRun, TheTypographicApostropheJoinsWordsAndAReplacementKeepsIt)
{
    std::vector<std::string> words = kTestWords;
    words.insert(words.end(), {"doesn't", "haven't"});
    writeDictionary(dictionaryPath(), words);
    SpellHost host;
    RunScript script(host.dlgSpell);
    script.change(QStringLiteral("haven't"));
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("cat doesn\u2019t haven\u2019tt")), RunResult::CompletedWithChanges);
    // The dialog shows the word with the plain apostrophe, the form the dictionary uses.
    EXPECT_EQ(script.words(), QStringList{"haven'tt"});
    // The answer was given with a plain apostrophe; the typographic one in the document survives
    // the replacement.
    EXPECT_EQ(host.memo->text(), QStringLiteral("cat doesn\u2019t haven\u2019t"));
}

TEST_F(SpellRun, AWordTooLongIsToldAndTheRunChecksTheWordsAfterIt)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    // Both answers are for the words after the long one, which brings up a message box and no
    // question in the dialog.
    script.ignore().ignore();
    m_dialogs.answerMessage(dialogs::Button::Ok);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    const QString sixty = QStringLiteral("é").repeated(60);
    EXPECT_EQ(check(host, QStringLiteral("cat ") + sixty + QStringLiteral(" qwikc wrold")), RunResult::CompletedNoChanges);
    EXPECT_EQ(script.words(), (QStringList{"qwikc", "wrold"}));
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(m_dialogs.messages()[0].kind, dialogs::MessageKind::Error);
    // The box quotes the first 50 of the 60 letters. They are accented to show that the cut counts
    // letters and does not split one.
    EXPECT_EQ(m_dialogs.messages()[0].text,
              QStringLiteral("Skipping a word too long to check (Invalid word): \r") + sixty.left(50));
    // Not every word was checked: the run cannot say it found no errors.
    EXPECT_EQ(m_dialogs.messages()[1].text, kComplete);
}

TEST_F(SpellRun, AutoSuggestOffersTheBestSuggestionInTheReplacementBox)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script
        .then([](TMSSpellDlg& dialog) {
            // The replacement box already holds the best suggestion, with the capital of "Helo"
            // carried over, so pressing Change at once writes "Halo".
            EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtWord")->text(), "Halo");
            EXPECT_EQ(found::child<TNewListBox>(dialog, "lstSuggest")->count(), 7);
            found::child<QPushButton>(dialog, "btnReplace")->click();
        })
        .then([](TMSSpellDlg& dialog) {
            // No suggestion: the box keeps the word and the list stays empty.
            EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtWord")->text(), "qzx");
            EXPECT_EQ(found::child<TNewListBox>(dialog, "lstSuggest")->count(), 0);
            found::child<QPushButton>(dialog, "btnSkip")->click();
        });
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("Helo qzx")), RunResult::CompletedWithChanges);
    EXPECT_EQ(host.memo->text(), "Halo qzx");
}

TEST_F(SpellRun, AnAutoCorrectListFeedsTheChangeLists)
{
    const std::string list = programDirectory() + "/fixes.txt";
    // Two of the five lines are usable. A line without "=", one with nothing before it and one
    // with nothing after it must be passed over without ending the reading, since
    // "recieve=receive" comes last.
    std::ofstream(list, std::ios::binary) << "teh=the\r\nno pair here\r\n=lost\r\nlost=\r\nrecieve=receive\r\n";
    SpellHost host;
    // The bare file name is looked up in the program's folder, where the test has just written it.
    host.dlgSpell.SetAutoCorrectList(QStringLiteral("fixes.txt"));
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // No question comes: the pair from the file acts like an earlier Change All, matching "Teh"
    // without regard to case, and like it does not count in the result.
    EXPECT_EQ(check(host, QStringLiteral("Teh cat")), RunResult::CompletedNoChanges);
    EXPECT_EQ(host.memo->text(), "the cat");
    EXPECT_EQ(host.dlgSpell.ChangeFromList(), (QStringList{"teh", "recieve"}));
    EXPECT_EQ(host.dlgSpell.ChangeToList(), (QStringList{"the", "receive"}));
}

TEST_F(SpellRun, AMissingAutoCorrectListIsReportedAndTheRunGoesOn)
{
    SpellHost host;
    host.dlgSpell.SetAutoCorrectList(QStringLiteral("missing.txt"));
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // The second Ok is for the closing message: a missing list costs its corrections but does not
    // stop the run.
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("cat")), RunResult::CompletedNoChanges);
    EXPECT_EQ(messageTexts(), (QStringList{"missing.txt file not found.", kNoErrors}));
}

TEST_F(SpellRun, AControlThatIsNoTextAreaIsRefused)
{
    SpellHost host;
    QLineEdit edit;
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // The refusal comes back at once as CompletedNoChanges, so the result alone does not tell it
    // from a run that found nothing; the error box does.
    EXPECT_EQ(host.dlgSpell.CheckControl(edit), RunResult::CompletedNoChanges);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().kind, dialogs::MessageKind::Error);
    EXPECT_EQ(m_dialogs.messages().front().text, "Error : Unknown control.");
}

TEST_F(SpellRun, NoSuggestionsIsRefusedAndBecomesOne)
{
    SpellHost host;
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // The setter itself shows the box, which is why the Ok is queued before this call.
    host.dlgSpell.SetSuggestions(0);
    EXPECT_EQ(host.dlgSpell.Suggestions(), 1);
    // The dialog, made when a run first shows it, takes the count.
    host.dlgSpell.ShowDialog();
    ASSERT_NE(host.dlgSpell.dialog(), nullptr);
    EXPECT_EQ(host.dlgSpell.dialog()->SuggestionCount(), 1);
    EXPECT_EQ(messageTexts(), QStringList{"Invlid number of suggestions."});
}

TEST_F(SpellRun, WithoutTheCompletionMessageTheRunEndsQuietly)
{
    SpellHost host;
    host.dlgSpell.SetShowCompletedDialog(false);
    // No answer is queued, as no box may come up.
    EXPECT_EQ(check(host, QStringLiteral("cat")), RunResult::CompletedNoChanges);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

} // namespace

namespace {

class SpellDialogPlace : public SpellFixture {};

TEST_F(SpellDialogPlace, TheDialogIsCentredAndAutoShiftMovesItAwayFromTheWord)
{
    SpellHost host;
    // Puts the memo at the top of the screen, so that the word in question lies in the upper half.
    host.move(0, 0);
    host.dlgSpell.SetAutoShift(true);
    RunScript script(host.dlgSpell);
    script.then([&host](TMSSpellDlg& dialog) {
        const QRect screen = dialog.screen()->geometry();
        EXPECT_EQ(dialog.x(), screen.width() / 2 - dialog.width() / 2);
        // The word sits in the upper half of the screen: the dialog goes to the bottom.
        EXPECT_EQ(dialog.y(), screen.height() - dialog.height() - 10);
        // One pixel below the middle counts as the lower half, so the dialog goes to the top, 10
        // pixels from the edge.
        host.dlgSpell.ShiftDialog(screen.height() / 2 + 1);
        EXPECT_EQ(dialog.y(), 10);
        // Zero leaves the dialog where it is. Taken as a position in the upper half, it would send
        // the dialog to the bottom.
        host.dlgSpell.ShiftDialog(0);
        EXPECT_EQ(dialog.y(), 10);
        found::child<QPushButton>(dialog, "btnClose")->click();
    });
    EXPECT_EQ(check(host, QStringLiteral("qzx")), RunResult::Cancelled);
}

} // namespace

namespace {

class SpellRunStates : public SpellFixture {
protected:
    static QString shownWord(TSpellDlg& component)
    {
        return found::child<TEnterEdit>(dialogOf(component), "edtCurWord")->text();
    }
    // A press of one of the dialog's buttons, and its delivery by the event loop.
    static void press(TSpellDlg& component, const char* button)
    {
        // The click alone does not move the run on; the answer is taken up when the posted events
        // are handled.
        QTest::mouseClick(found::child<QPushButton>(dialogOf(component), button), Qt::LeftButton);
        handlePostedEvents();
    }
};

TEST_F(SpellRunStates, TheRunWaitsInItsStateAndEachButtonResumesIt)
{
    SpellHost host;
    // "wrld" appears twice, so that the last press, Change All, has to settle the second one
    // without stopping and then end the run.
    host.memo->loadText(QStringLiteral("qzx teh blorf wrld cat wrld"));
    host.show();
    // The call returns at once; the scan comes from the event queue.
    EXPECT_FALSE(host.dlgSpell.CheckControl(*host.memo));
    EXPECT_TRUE(host.dlgSpell.isRunning());
    EXPECT_FALSE(host.dlgSpell.isWaitingForUser());
    EXPECT_TRUE(dialogOf(host.dlgSpell).isVisible());
    handlePostedEvents();

    // Each press takes the run to its next word, or to its end.
    struct Press {
        const char* button;
        const char* replacement; // typed into the box first, when set
        const char* nextWord;    // where the run waits next; none: it ended
    };
    // Yes confirms adding "blorf" at the third press, Ok closes the message after the fourth.
    m_dialogs.answerMessage(dialogs::Button::Yes);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    const Press presses[] = {
        {"btnSkip", nullptr, "teh"},
        {"btnReplace", "the", "blorf"},
        {"btnAdd", nullptr, "wrld"},
        {"btnReplaceAll", "word", nullptr},
    };
    EXPECT_TRUE(host.dlgSpell.isWaitingForUser());
    EXPECT_EQ(shownWord(host.dlgSpell), "qzx");
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        if (p.replacement)
            dialogOf(host.dlgSpell).SetReplacement(QString::fromLatin1(p.replacement));
        press(host.dlgSpell, p.button);
        // A press that leads to another word leaves the run waiting there; the last one, with no
        // next word, leaves it ended.
        EXPECT_EQ(host.dlgSpell.isWaitingForUser(), p.nextWord != nullptr);
        if (p.nextWord) {
            EXPECT_EQ(shownWord(host.dlgSpell), p.nextWord);
            EXPECT_EQ(host.memo->selectedText(), p.nextWord) << "the word in question is selected";
        }
    }
    EXPECT_FALSE(host.dlgSpell.isRunning());
    EXPECT_EQ(host.results, std::vector<RunResult>{RunResult::CompletedWithChanges});
    EXPECT_EQ(host.memo->text(), "qzx the blorf word cat word");
    EXPECT_EQ(messageTexts(), (QStringList{"Add \"blorf\" to dictionary?", kComplete}));
    EXPECT_FALSE(dialogOf(host.dlgSpell).isVisible());

    // A press after the run is over does nothing.
    press(host.dlgSpell, "btnSkip");
    EXPECT_EQ(host.results.size(), 1u);
}

TEST_F(SpellRunStates, TwoPressesAtOneWordCountOnce)
{
    SpellHost host;
    host.memo->loadText(QStringLiteral("qzx cat wrld"));
    host.show();
    EXPECT_FALSE(host.dlgSpell.CheckControl(*host.memo));
    handlePostedEvents();
    ASSERT_EQ(shownWord(host.dlgSpell), "qzx");
    QPushButton* ignore = found::child<QPushButton>(dialogOf(host.dlgSpell), "btnSkip");
    QTest::mouseClick(ignore, Qt::LeftButton);
    // Both clicks come before an event is handled. If the second were kept as well, it would skip
    // "wrld", which the user has not yet seen.
    QTest::mouseClick(ignore, Qt::LeftButton);
    handlePostedEvents();
    EXPECT_TRUE(host.dlgSpell.isWaitingForUser());
    EXPECT_EQ(shownWord(host.dlgSpell), "wrld");
    // The run is still waiting at "wrld" and is ended here, before the host goes away.
    host.dlgSpell.cancelRun();
}

TEST_F(SpellRunStates, SuggestionsComeFromTheSourceTheOwnerChose)
{
    SpellHost host;
    std::vector<std::pair<std::string, unsigned>> asked;
    host.dlgSpell.SetSuggestionSource([&asked](spell::TDictionary&, std::string_view word, unsigned maxCount) {
        // The view is copied into a string, because the list is read after the call that supplied
        // the word has returned.
        asked.emplace_back(word, maxCount);
        // The byte E9 is "é" in Windows-1252, the encoding in which the source hands back its
        // suggestions.
        return std::vector<std::string>{"zeta", "caf\xE9"};
    });
    host.dlgSpell.SetSuggestions(3);
    RunScript script(host.dlgSpell);
    script.then([&asked](TMSSpellDlg& dialog) {
        // Offered when the word was shown, and again for the Suggest button with what the box holds.
        EXPECT_EQ(dialog.GetReplacement(), "zeta");
        dialog.SetReplacement(QStringLiteral("caf\u00E9s"));
        found::child<QPushButton>(dialog, "btnSuggest")->click();
        // The source is given the word in the dictionary's form: lower case, with "é" as the DOS
        // code page byte 82 and not the E9 it returns. The 3 is the count set by SetSuggestions().
        EXPECT_EQ(asked, (std::vector<std::pair<std::string, unsigned>>{{"helo", 3}, {"caf\x82s", 3}}));
        EXPECT_EQ(dialog.GetReplacement(), "zeta");
        EXPECT_EQ(found::child<TNewListBox>(dialog, "lstSuggest")->item(1)->text(), QStringLiteral("caf\u00E9"));

        // Completions of what is typed come from the dictionary through the run.
        dialog.SetReplacement(QStringLiteral("hel"));
        // Setting the text does not ask for completions; the release of a key in the box does, and
        // L fits the last letter of "hel".
        QTest::keyRelease(found::child<TEnterEdit>(dialog, "edtWord"), Qt::Key_L);
        const TNewListBox* list = found::child<TNewListBox>(dialog, "lstSuggest");
        ASSERT_EQ(list->count(), 3);
        // "held" can come only from the dictionary, as the chosen source would have put "zeta"
        // first.
        EXPECT_EQ(list->item(0)->text(), "held");
        found::child<QPushButton>(dialog, "btnClose")->click();
    });
    EXPECT_EQ(check(host, QStringLiteral("helo")), RunResult::Cancelled);
}

TEST_F(SpellRunStates, WhileAsideTheRunHoldsWhereItIsScanningOrWaiting)
{
    SpellHost host;
    host.memo->loadText(QStringLiteral("cat qzx mat wrld"));
    host.show();
    EXPECT_FALSE(host.dlgSpell.CheckControl(*host.memo));
    TMSSpellDlg& dialog = dialogOf(host.dlgSpell);

    // Aside while it scans: nothing is read until the window is back.
    host.dlgSpell.stepAside();
    EXPECT_FALSE(dialog.isVisible());
    handlePostedEvents();
    // A second round shows that the scan is held, and not merely put off to the next pass of the
    // event loop.
    handlePostedEvents();
    EXPECT_TRUE(host.dlgSpell.isRunning());
    EXPECT_FALSE(host.dlgSpell.isWaitingForUser());
    // This is the box's text before a word has been read; "cat" here would mean that the scan had
    // gone on.
    EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtCurWord")->text(), "BadWord");
    host.dlgSpell.comeBack();
    EXPECT_TRUE(dialog.isVisible());
    handlePostedEvents();
    ASSERT_TRUE(host.dlgSpell.isWaitingForUser());
    EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtCurWord")->text(), "qzx");

    // Aside while it waits: hiding the dialog is no Cancel.
    host.dlgSpell.stepAside();
    EXPECT_FALSE(dialog.isVisible());
    handlePostedEvents();
    EXPECT_TRUE(host.dlgSpell.isWaitingForUser());
    host.dlgSpell.comeBack();
    EXPECT_TRUE(dialog.isVisible());
    // The question is still open after coming back, and one press answers it as usual.
    press(host.dlgSpell, "btnSkip");
    EXPECT_EQ(found::child<TEnterEdit>(dialog, "edtCurWord")->text(), "wrld");

    // Hidden by anything else, a waiting dialog ends the run as Cancel.
    dialog.hide();
    handlePostedEvents();
    EXPECT_FALSE(host.dlgSpell.isRunning());
    EXPECT_EQ(host.results, std::vector<RunResult>{RunResult::Cancelled});
    EXPECT_TRUE(m_dialogs.messages().empty());
}

} // namespace
