/*
 * Checks what the program offers at its next start after a session or a save was cut off.
 * RunningProgram runs a second copy of the program until SIGKILL and leaves its emergency copies
 * behind, while saveKilledAt leaves a document torn by a save in place. The fixture then starts
 * the main window in this process over the same state, config and data folders and answers its
 * questions from a script. The order matters: the other process has to be dead before start(),
 * since the copies of a living one are left alone, and the answer has to be queued before start(),
 * since the question comes up during it.
 */
#include "app/TfrmMain.h"
#include "core/Places.h"
#include "document/TfrmEdit.h"
#include "platform/TextArea.h"
#include "tests/support/Found.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <csignal>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// %1 takes the documents joined by a comma and a space: the full path for a file, the title for an
// untitled one.
const QString kQuestion =
    QStringLiteral("Wrenlet+ found unsaved changes from a session that ended unexpectedly: %1\rRestore them?");

// The program with typed documents in a process of its own (see
// RecoveryHelper.cpp), running until it is killed.
class RunningProgram {
public:
    // Kills the helper even when a failed assertion leaves the test early, so none is left
    // running. One test relies on this by ending a block.
    ~RunningProgram() { kill(); }

    // Starts it and waits until its documents have their copies.
    bool start(const std::vector<std::string>& arguments)
    {
        // Carries the helper's standard output back here. This process closes its own write end
        // after the fork; otherwise a helper that died early would never show as the end of the
        // pipe.
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return false;
        // argv points into these strings, so they must not change before the exec.
        std::vector<std::string> copies = arguments;
        std::string program = WRENLET_RECOVERY_HELPER;
        std::vector<char*> argv{program.data()};
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        // The 60 seconds are longer than the 30 the helper itself waits for its copies, so a
        // helper that gives up ends first. Its closed pipe then wakes poll, read returns 0 and
        // started is false.
        pollfd ready{pipeEnds[0], POLLIN, 0};
        // Five characters for "ready" and one zero that is never overwritten and ends the string.
        char said[6] = {};
        const bool started = m_pid > 0 && ::poll(&ready, 1, 60000) == 1 && ::read(pipeEnds[0], said, 5) == 5
            && std::string(said) == "ready";
        ::close(pipeEnds[0]);
        return started;
    }

    // As the power going or the program being shot: no clean-up at all.
    void kill()
    {
        // Besides covering a second call or a failed fork, this guard matters because the system's
        // kill takes 0 or -1 as a whole group of processes, not as one.
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        // waitpid has reaped the process, so its number may be given to another one; forgetting it
        // keeps the destructor from signalling that.
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

class Recovery : public MainWindowFixture {
protected:
    // The helper's places and its command line: FILE, TEXT and TEXT2.
    std::vector<std::string> helperArguments(const std::string& file, const std::string& text,
                                             const std::string& untitledText = {}) const
    {
        // The order has to match argv[1] to argv[7] of the helper.
        std::vector<std::string> arguments{places::stateHome(),  places::configHome(), places::dataHome(),
                                           windowsDirectory(), programDirectory(),   file,
                                           text};
        // Left out altogether when empty, because the helper opens a second document as soon as an
        // eighth argument is there, whatever it holds.
        if (!untitledText.empty())
            arguments.push_back(untitledText);
        return arguments;
    }

    // Filters by the ending, so other files in the folder do not disturb the counts.
    static QStringList copyFiles()
    {
        return QDir(QString::fromStdString(places::recoveryDirectory())).entryList({QStringLiteral("*.copy")}, QDir::Files);
    }

    // Runs the event loop until the folder holds count copies.
    static bool waitForCopies(int count)
    {
        // The window under test lives in this process, so the wait has to keep its event loop
        // turning; a plain sleep would hold up the work it waits for. Comparing for equality lets
        // it wait for a falling number too.
        QElapsedTimer waited;
        waited.start();
        while (copyFiles().size() != count) {
            if (waited.elapsed() > 20000)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    // Goes in at the caret, which is at the start of a document just opened: "more " lands before
    // "text".
    static void type(TfrmEdit* window, const QString& text)
    {
        QTest::keyClicks(window->findChild<TextArea*>(QStringLiteral("mmoMemo")), text);
    }

    // Leaves two copies behind, one of a changed file and one of an untitled draft, and returns
    // the path of the file. It returns a value, so it has to use EXPECT, as the fatal ASSERT
    // macros work only in functions returning void.
    std::string crashWithNotesAndADraft()
    {
        // The single byte E9 is not valid UTF-8 here and the breaks are CR LF, so a restore that
        // forgot the encoding or the break style would show.
        const std::string notes = documents().write("notes.txt", "caf\xe9 au lait\r\nsecond line\r\n");
        RunningProgram program;
        EXPECT_TRUE(program.start(helperArguments(notes, "Hot ", "draft one")));
        program.kill();
        return notes;
    }
};

} // namespace

// Follows two documents from the kill through the question and the restored windows to a save, and
// checks that the name, format and modified state come back along with the text.
TEST_F(Recovery, AfterAKillYesGivesBackEachDocumentAsItWas)
{
    const std::string notes = crashWithNotesAndADraft();
    const QStringList leftBehind = copyFiles();
    ASSERT_EQ(leftBehind.size(), 2);

    m_dialogs.answerMessage(dialogs::Button::Yes);
    start();
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    const dialogs::MessageRequest question = m_dialogs.messages().front();
    EXPECT_EQ(question.text, kQuestion.arg(QString::fromStdString(notes) + QStringLiteral(", untitled.txt")));
    EXPECT_EQ(question.caption, QStringLiteral("Confirm"));
    EXPECT_EQ(question.buttons, dialogs::Button::Yes | dialogs::Button::No | dialogs::Button::Cancel);

    // The restored documents, and no empty one besides them.
    const QList<TfrmEdit*> windows = main().documentWindows();
    ASSERT_EQ(windows.size(), 2);
    TfrmEdit* restored = windows[0];
    EXPECT_EQ(restored->windowTitle(), QStringLiteral("notes.txt"));
    EXPECT_EQ(restored->document().path(), notes);
    // The memo holds LF breaks whatever the file uses; the CR LF lives on in the document's format
    // until it is saved.
    EXPECT_EQ(memoOf(restored)->text(), QStringLiteral("Hot caf\u00e9 au lait\nsecond line\n"));
    EXPECT_TRUE(restored->document().isModified());
    EXPECT_EQ(found::child<QLabel>(restored, "pnlModified")->text(), QStringLiteral(" Modified"));
    EXPECT_EQ(restored->document().format().encoding, textfile::Encoding::Windows1252);
    EXPECT_EQ(restored->document().format().lineBreak, textfile::LineBreak::CrLf);
    TfrmEdit* draft = windows[1];
    EXPECT_TRUE(draft->document().isUntitled());
    EXPECT_EQ(draft->windowTitle(), QStringLiteral("untitled.txt"));
    EXPECT_EQ(memoOf(draft)->text(), QStringLiteral("draft one"));
    EXPECT_TRUE(draft->document().isModified());

    // The old copies are gone; the restored documents have copies of their own.
    const QStringList now = copyFiles();
    // Same number as before but with new names, so the restored text stays protected until it is
    // saved while the dead session's copies are used up.
    EXPECT_EQ(now.size(), 2);
    for (const QString& file : leftBehind)
        EXPECT_FALSE(now.contains(file)) << file.toStdString();

    // Saved, the document is the file it was, in its own encoding and breaks.
    restored->mniSaveClick();
    EXPECT_EQ(readFile(notes), "Hot caf\xe9 au lait\r\nsecond line\r\n");
    // Saving removed the copy of notes.txt; the one left belongs to the draft.
    EXPECT_EQ(copyFiles().size(), 1);
}

TEST_F(Recovery, ARestoredDocumentWhoseFileChangedSinceAsksBeforeItIsSaved)
{
    // A loaded file that another program rewrote, and a new name from the
    // command line that another program has made a file at since.
    const struct {
        const char* name;
        bool existed;
    } cases[] = {{"notes.txt", true}, {"fresh.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // write makes the file, while file only gives a path in the folder, so in the second case
        // the helper starts on a name with no file behind it.
        const std::string path = c.existed ? documents().write(c.name, "mine\n") : documents().file(c.name);
        {
            // The end of this block kills the helper, before the file is rewritten and before the
            // main window starts.
            RunningProgram program;
            ASSERT_TRUE(program.start(helperArguments(path, "Hot ")));
        }
        documents().write(c.name, "Another program wrote this.\n");

        m_dialogs.answerMessage(dialogs::Button::Yes);
        start();
        TfrmEdit* restored = main().documentWindows().constFirst();
        // Answers the question that the save is about to ask; the Yes before it was used up by the
        // question at the start.
        m_dialogs.answerMessage(dialogs::Button::No);
        restored->mniSaveClick();
        // The restore question and the overwrite question. The clear at the end of the loop lets
        // the second case count from zero again.
        ASSERT_EQ(m_dialogs.messages().size(), 2u);
        EXPECT_TRUE(m_dialogs.messages().back().text.endsWith(
            QStringLiteral("has been changed by another program since it was opened.\rOverwrite it?")))
            << m_dialogs.messages().back().text.toStdString();
        EXPECT_EQ(readFile(path), "Another program wrote this.\n");
        EXPECT_TRUE(restored->document().isModified());
        // The document is still modified, so closing asks about it; No lets it close without
        // touching the file.
        m_dialogs.answerMessage(dialogs::Button::No);
        closeMain();
        m_dialogs.clear();
    }
}

// Three starts over one crash. The messages are not cleared between them, so the count shows which
// starts asked: 1 after Cancel, 2 after No, and still 2 after the last.
TEST_F(Recovery, CancelKeepsTheCopiesForTheNextStartAndNoDiscardsThem)
{
    crashWithNotesAndADraft();

    m_dialogs.answerMessage(dialogs::Button::Cancel);
    start();
    // Cancel opens the usual empty document and restores nothing.
    ASSERT_EQ(main().documentWindows().size(), 1);
    EXPECT_TRUE(memoOf(main().documentWindows().front())->text().isEmpty());
    closeMain();
    EXPECT_EQ(copyFiles().size(), 2);

    m_dialogs.answerMessage(dialogs::Button::No);
    start();
    EXPECT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_TRUE(memoOf(main().documentWindows().front())->text().isEmpty());
    EXPECT_TRUE(copyFiles().isEmpty());
    closeMain();

    // Nothing is left to offer.
    start();
    EXPECT_EQ(m_dialogs.messages().size(), 2u);
}

// The helper stays alive through the first start and close, and neither may offer or remove its
// copy.
TEST_F(Recovery, ASecondProgramLeavesARunningProgramsCopiesAlone)
{
    const std::string notes = documents().write("notes.txt", "text\n");
    RunningProgram first;
    ASSERT_TRUE(first.start(helperArguments(notes, "typed ")));

    start(); // an unscripted question would fail the test
    EXPECT_EQ(copyFiles().size(), 1);
    closeMain();
    EXPECT_EQ(copyFiles().size(), 1);

    first.kill();
    m_dialogs.answerMessage(dialogs::Button::No);
    start();
    // Counts both starts: the one beside the living program asked nothing, and the one after its
    // death asked once.
    EXPECT_EQ(m_dialogs.messages().size(), 1u);
}

// Goes through the ways a copy becomes needless: a save, an undo back to the saved text, and a
// close with the changes given up. Each step first waits for a copy, or its absence afterwards
// would prove nothing.
TEST_F(Recovery, ADocumentSavedOrClosedByTheUsersAnswerLeavesNoCopy)
{
    const std::string notes = documents().write("notes.txt", "text\n");
    start({QString::fromStdString(notes)});
    TfrmEdit* window = activeDocument();

    type(window, QStringLiteral("more "));
    ASSERT_TRUE(waitForCopies(1));
    window->mniSaveClick();
    EXPECT_TRUE(copyFiles().isEmpty());

    // Undoing back to the saved text needs no copy either.
    type(window, QStringLiteral("x"));
    ASSERT_TRUE(waitForCopies(1));
    QTest::keyClick(window->findChild<TextArea*>(QStringLiteral("mmoMemo")), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(copyFiles().isEmpty());

    type(window, QStringLiteral("unsaved "));
    ASSERT_TRUE(waitForCopies(1));
    m_dialogs.answerMessage(dialogs::Button::Cancel);
    window->closeHostWindow();
    processEvents();
    EXPECT_EQ(copyFiles().size(), 1) << "a close the user cancelled keeps the copy";
    m_dialogs.answerMessage(dialogs::Button::No);
    window->closeHostWindow();
    processEvents();
    EXPECT_TRUE(copyFiles().isEmpty());
    closeMain();
    // Looks at each visible entry and not just at *.copy, so nothing else of the session may stay
    // in the folder either.
    EXPECT_TRUE(QDir(QString::fromStdString(places::recoveryDirectory())).isEmpty());
}

TEST_F(Recovery, DamagedCopiesAreSkippedWithALineOnStderr)
{
    const QString folder = QString::fromStdString(places::recoveryDirectory());
    QDir().mkpath(folder);
    // Copies of a session whose process is gone, without a lock file.
    const std::string session = folder.toStdString() + "/99999999-00000000000000ab";
    // Breaks off inside the header, right after "path: ". The stream is a temporary that closes at
    // the end of the statement, so the bytes are in the file before the program starts.
    std::ofstream(session + "-1.copy") << "Wrenlet+ emergency copy\nversion: 1\nprocess: 99999999\npath: ";
    // Does not begin like a copy at all. The literal is split because E is a hexadecimal digit and
    // would otherwise be read as part of the escape.
    std::ofstream(session + "-2.copy") << "\x7f" "ELF junk";
    for (const char* copy : {"-1.copy", "-2.copy"})
        ::chmod((session + copy).c_str(), 0600);

    // Capturing has to begin before start(), because the lines are written while the program looks
    // for copies.
    testing::internal::CaptureStderr();
    start(); // no question: nothing whole was found
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStderr()).split(QLatin1Char('\n'));
    // One line for each damaged file.
    EXPECT_EQ(lines.filter(QStringLiteral("skipped a damaged copy")).size(), 2) << lines.join('\n').toStdString();
    ASSERT_EQ(main().documentWindows().size(), 1);
    EXPECT_TRUE(copyFiles().isEmpty());
}

namespace {

// The save helper (SaveHelper.cpp) saving text over path with a second name,
// so in place, killed at point; its records go where this program looks.
bool saveKilledAt(const std::string& path, const std::string& text, const char* point)
{
    // Passes no "backup" argument, so the save makes no notes.BAK. The result is true only for a
    // death by SIGKILL; a save that ended by itself or a failed exec gives false.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_STATE_HOME", places::stateHome().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", places::configHome().c_str(), 1);
        ::setenv("WRENLET_STOP_AT", point, 1);
        ::execl(WRENLET_SAVE_HELPER, WRENLET_SAVE_HELPER, "document", path.c_str(), text.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Separate from kQuestion: it speaks of one file that may be damaged, not of typed text that was
// never saved.
QString interruptedSaveQuestion(const std::string& path)
{
    return QStringLiteral("Wrenlet+\r----------------\rA save of %1 was interrupted and the file may be damaged.\r"
                          "Put back the text it held before that save?")
        .arg(QString::fromStdString(path));
}

} // namespace

// Killed at each point of a save in place: where the file is left torn the
// next start asks, and Yes puts the old text back whole under both names;
// where it is whole, nothing is asked and nothing is left behind.
TEST_F(Recovery, ASaveInPlaceKilledHalfWayIsOfferedBackAtTheNextStart)
{
    const char* const points[] = {"in-place-start",       "in-place-reserved", "in-place-copied",
                                  "in-place-backup-made", "in-place-written",  "in-place-synced"};
    const std::string oldText = "The first version.\nIts second line, which is long.\n";
    int tornFiles = 0;
    // One text shorter than the old one and one longer, which begins with the whole old text.
    for (const std::string& newText : {std::string("Short.\n"), oldText + "And a third line.\n"}) {
        for (const char* point : points) {
            SCOPED_TRACE(newText.substr(0, 6) + ", killed at " + point);
            const std::string path = documents().write("notes.txt", oldText);
            // The documents folder is kept across the rounds, and link fails when the name is
            // already there, so the last round's second name goes first.
            const std::string other = documents().file("other.txt");
            ::unlink(other.c_str());
            ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
            ASSERT_TRUE(saveKilledAt(path, newText, point));
            const std::string left = readFile(path);
            // Decided from the bytes on disk and not from the point's name, so the test does not
            // fix which points tear the file.
            const bool torn = left != oldText && left != newText;
            tornFiles += torn;

            // Queued only where a question is due. For a whole file no answer is ready, and a
            // question would fail the test.
            if (torn)
                m_dialogs.answerMessage(dialogs::Button::Yes);
            start();
            if (torn) {
                ASSERT_EQ(m_dialogs.messages().size(), 1u);
                EXPECT_EQ(m_dialogs.messages().front().text, interruptedSaveQuestion(path));
                EXPECT_EQ(m_dialogs.messages().front().buttons,
                          dialogs::Button::Yes | dialogs::Button::No | dialogs::Button::Cancel);
                EXPECT_EQ(readFile(path), oldText);
                // The old text has to be put back in place as well; a rename would mend one name
                // and leave the other torn.
                EXPECT_EQ(readFile(other), oldText) << "the second name was split off";
            } else {
                EXPECT_TRUE(m_dialogs.messages().empty());
                EXPECT_EQ(readFile(path), left);
            }
            // The safety copy's name begins with a dot, so QDir lists it only with the Hidden
            // flag.
            EXPECT_EQ(QDir(QString::fromStdString(documents().path())).entryList(QDir::Hidden | QDir::Files).filter(
                          QStringLiteral(".notes.txt.")),
                      QStringList()) << "a safety copy was left";
            closeMain();
            m_dialogs.clear();
        }
    }
    // Without this the test would pass even if no kill tore the file and the offer was never
    // tried.
    EXPECT_GT(tornFiles, 0) << "no point of the save left the file torn";
}

// The counterpart to the Yes above: Cancel keeps the offer open for another start, while No ends
// it and leaves the torn bytes alone.
TEST_F(Recovery, CancelKeepsAnInterruptedSaveForTheNextStartAndNoLeavesTheFileAsItIs)
{
    const std::string oldText = "The first version.\nIts second line, which is long.\n";
    const std::string path = documents().write("notes.txt", oldText);
    ASSERT_EQ(::link(path.c_str(), documents().file("other.txt").c_str()), 0);
    ASSERT_TRUE(saveKilledAt(path, "Short.\n", "in-place-written"));
    const std::string torn = readFile(path);

    m_dialogs.answerMessage(dialogs::Button::Cancel);
    start();
    closeMain();
    m_dialogs.answerMessage(dialogs::Button::No);
    start();
    // The second question proves that Cancel kept the record of the interrupted save.
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(m_dialogs.messages().back().text, interruptedSaveQuestion(path));
    EXPECT_EQ(readFile(path), torn);
    closeMain();

    // Nothing is left to offer.
    start();
    EXPECT_EQ(m_dialogs.messages().size(), 2u);
}

