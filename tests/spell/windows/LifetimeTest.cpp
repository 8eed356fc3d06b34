/*
 * Ends spelling runs from outside while they wait: by cancelling, by starting another run, or by
 * deleting the window that holds them. RunScript supplies the steps taken each time the dialog
 * waits, while the check call sits in the event loop and returns the run's result afterwards.
 * QPointers show whether windows, dialogs and text areas were really destroyed, since they turn
 * null with their object. Several tests also check the program's shared dictionary, which is freed
 * when a host window goes and opened again on demand.
 */
#include "tests/spell/windows/SpellTestSupport.h"

#include "core/TextFile.h"
#include "spell/ProgramDictionary.h"
#include "spell/TNewListBox.h"
#include "tests/support/Found.h"
#include "tests/support/WhileAsked.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ctime>

namespace {

// Adds nothing to the fixture but a suite name of its own and a base for the parameterised tests
// below.
class SpellRunLifetime : public SpellFixture {};

TEST_F(SpellRunLifetime, CancelRunEndsAWaitingRunAsCancel)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script.then([&host](TMSSpellDlg&) {
        EXPECT_TRUE(host.dlgSpell.isRunning());
        host.dlgSpell.cancelRun();
    });
    host.memo->loadText(QStringLiteral("cat qzx"));
    host.memo->setSelection(0, 3);
    host.show();
    EXPECT_EQ(checkMemo(host), RunResult::Cancelled);
    EXPECT_FALSE(host.dlgSpell.isRunning());
    EXPECT_TRUE(m_dialogs.messages().empty());
    // The run had gone on to "qzx", so the user's selection has to be put back when it is
    // cancelled.
    EXPECT_EQ(host.memo->selectedText(), "cat");
    EXPECT_FALSE(host.dlgSpell.dialog()->isVisible());
    // Cancelling with no run active must do no harm.
    host.dlgSpell.cancelRun();
}

TEST_F(SpellRunLifetime, StartingAnotherRunCancelsTheWaitingOneAndBeginsAfresh)
{
    SpellHost host;
    RunScript script(host.dlgSpell);
    script
        .then([&host](TMSSpellDlg&) {
            // The Spell Check button again, while the dialog waits: the first run is over at once.
            EXPECT_FALSE(host.dlgSpell.CheckControl(*host.memo));
            // The first run's result is already there when CheckControl returns, so the old run
            // ends before the new one starts and not alongside it.
            EXPECT_EQ(host.results, std::vector<RunResult>{RunResult::Cancelled});
            EXPECT_TRUE(host.dlgSpell.isRunning());
        })
        .cancel();
    EXPECT_EQ(check(host, QStringLiteral("qzx cat")), RunResult::Cancelled);
    // The new run began from the start of the text.
    EXPECT_EQ(script.words(), (QStringList{"qzx", "qzx"}));
    EXPECT_EQ(host.results.size(), 2u);
    EXPECT_FALSE(host.dlgSpell.isRunning());
}

// The ways a document window goes away while its run waits.
enum class Ending { Delete, DeleteLater, CloseDeletingOnClose };

class WindowGoesAway : public SpellRunLifetime, public testing::WithParamInterface<Ending> {};

TEST_P(WindowGoesAway, WhileTheDialogWaitsTheRunEndsTouchingNothing)
{
    QPointer<SpellHost> host = new SpellHost;
    // Only the closing case sets this attribute; without it, close() would just hide the window.
    host->setAttribute(Qt::WA_DeleteOnClose, GetParam() == Ending::CloseDeletingOnClose);
    QPointer<TAbsSpellDialog> dialog = host->dlgSpell.dialog();
    QPointer<TextArea> memo = host->memo;
    bool waited = false;
    const Ending ending = GetParam();
    QObject::connect(&host->dlgSpell, &TSpellDlg::waitingForUser, host, [&waited, host, ending] {
        waited = true;
        // The zero timer puts the ending off until the signal's handlers have returned, so the
        // window is not destroyed in the middle of its own signal.
        QTimer::singleShot(0, [host, ending] {
            switch (ending) {
            case Ending::Delete:
                delete host.data();
                break;
            case Ending::DeleteLater:
                host->deleteLater();
                break;
            case Ending::CloseDeletingOnClose:
                host->close();
                break;
            }
        });
    });
    EXPECT_EQ(check(*host, QStringLiteral("cat qzx mat")), RunResult::Cancelled);
    // Qt holds deferred deletes back until control returns to a suitable event loop level, so they
    // are sent here by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(host.isNull());
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(memo.isNull());
    EXPECT_EQ(programdictionary::current(), nullptr);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Endings, WindowGoesAway,
                         testing::Values(Ending::Delete, Ending::DeleteLater, Ending::CloseDeletingOnClose));

TEST_F(SpellRunLifetime, AWindowGoneBeforeThePostedScanLeavesNothingBehind)
{
    QPointer<SpellHost> host = new SpellHost;
    host->memo->loadText(QStringLiteral("cat qzx"));
    host->show();
    EXPECT_FALSE(host->dlgSpell.CheckControl(*host->memo));
    QPointer<TAbsSpellDialog> dialog = host->dlgSpell.dialog();
    // CheckControl has returned without scanning, and the window goes before the event loop runs.
    // handlePostedEvents then gives anything still queued its chance to run against the deleted
    // window.
    delete host.data();
    handlePostedEvents();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(programdictionary::current(), nullptr);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(SpellRunLifetime, AWindowGoneWhileAMessageOfTheRunIsShownLeavesNothingBehind)
{
    // The add question, a replacement that does not fit, the end message.
    struct Case {
        const char* name;
        QString text;
        std::function<void(RunScript&)> answers;
    };
    // The text fills the capacity exactly: 4 characters for "qzx " and dots for the rest. Changing
    // "qzx" to the 16 letters of "quintessentially" would need 13 more, so the run has to show its
    // message.
    const QString full =
        QStringLiteral("qzx ") + QString(static_cast<qsizetype>(textfile::kCapacity) - 4, QLatin1Char('.'));
    const Case cases[] = {
        {"add question", QStringLiteral("qzx cat"), [](RunScript& script) { script.add(); }},
        {"does not fit", full, [](RunScript& script) { script.change(QStringLiteral("quintessentially")); }},
        {"end message", QStringLiteral("qzx cat"), [](RunScript& script) { script.ignore(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count of one message below belongs to this case
        // alone.
        m_dialogs.clear();
        QPointer<SpellHost> host = new SpellHost;
        QPointer<TextArea> memo = host->memo;
        // The window goes away while the box waits for the answer, as the box's own event loop allows.
        WhileAsked goneMeanwhile(m_dialogs, [host] { delete host.data(); });
        // Installed by pointer, so m_dialogs must be put back before goneMeanwhile goes out of
        // scope at the end of the loop body.
        dialogs::install(&goneMeanwhile);
        RunScript script(host->dlgSpell);
        c.answers(script);
        m_dialogs.answerMessage(dialogs::Button::Yes);
        EXPECT_EQ(check(*host, c.text), RunResult::Cancelled);
        dialogs::install(&m_dialogs);
        handlePostedEvents();
        EXPECT_TRUE(host.isNull());
        EXPECT_TRUE(memo.isNull());
        EXPECT_EQ(programdictionary::current(), nullptr);
        EXPECT_EQ(m_dialogs.messages().size(), 1u);
        // The add question is answered with Yes, but the window is gone by then, so the word must
        // not reach the user dictionary.
        EXPECT_EQ(readFile(userDictionaryPath()).find("qzx"), std::string::npos);
    }
}

TEST_F(SpellRunLifetime, ClosingTheMainWindowWhileADocumentWaitsEndsTheRun)
{
    QPointer<QMainWindow> main = new QMainWindow;
    auto* area = new QMdiArea;
    main->setCentralWidget(area);
    auto* first = new SpellHost;
    auto* second = new SpellHost;
    area->addSubWindow(first);
    area->addSubWindow(second);
    main->show();
    RunScript script(second->dlgSpell);
    // Qt's parent links carry the delete from the main window through the area to both hosts,
    // including the one whose run is waiting in this very step.
    script.then([main](TMSSpellDlg&) { delete main.data(); });
    second->memo->loadText(QStringLiteral("qzx"));
    EXPECT_EQ(checkMemo(*second), RunResult::Cancelled);
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(programdictionary::current(), nullptr);
}

TEST_F(SpellRunLifetime, AnotherWindowClosingFreesTheDictionaryAndTheRunOpensItAgain)
{
    SpellHost host;
    auto* other = new SpellHost;
    RunScript script(host.dlgSpell);
    script.then([other](TMSSpellDlg& dialog) {
        // The dictionary is freed although this host is still in a run. Suggest must therefore
        // fetch it again and not use a pointer kept from before.
        delete other;
        EXPECT_EQ(programdictionary::current(), nullptr);
        found::child<QPushButton>(dialog, "btnSuggest")->click();
        EXPECT_GT(found::child<TNewListBox>(dialog, "lstSuggest")->count(), 0);
        found::child<QPushButton>(dialog, "btnSkip")->click();
    });
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(check(host, QStringLiteral("Helo cat")), RunResult::CompletedNoChanges);
    EXPECT_NE(programdictionary::current(), nullptr);
}

TEST_F(SpellRunLifetime, AWaitingRunUsesNoTimeOfItsOwn)
{
    // Nothing of the run is queued while it waits: the event loop sleeps
    // until the user does something.
    SpellHost host;
    RunScript script(host.dlgSpell);
    // Starts above the limit, so the test fails if the step below is never reached.
    double cpuSeconds = 1;
    script.then([&cpuSeconds](TMSSpellDlg& dialog) {
        const std::clock_t cpuAtWait = std::clock();
        // qWait keeps the event loop running for 0.3 seconds. A run that kept queueing work would
        // use processor time for most of that, and the limit is set at half of it.
        QTest::qWait(300);
        cpuSeconds = static_cast<double>(std::clock() - cpuAtWait) / CLOCKS_PER_SEC;
        found::child<QPushButton>(dialog, "btnClose")->click();
    });
    EXPECT_EQ(check(host, QStringLiteral("qzx")), RunResult::Cancelled);
    EXPECT_LT(cpuSeconds, 0.15);
}

} // namespace
