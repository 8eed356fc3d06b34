/*
 * Drives the main window through the ways a file can reach it: command-line arguments, a drop, the
 * recent list and a menu item. Each test puts real files on disk, starts the window and then reads
 * titles, memo text, the recent list and the recorded messages. Answers to dialogs are queued
 * before the call that raises them, because nobody is there to click. Tests on what is remembered
 * between runs call closeMain() first and then read the list file, which is written at closing.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "core/ProfileFile.h"
#include "document/TfrmEdit.h"
#include "platform/FileName.h"
#include "platform/TextArea.h"
#include "preferences/FileNameEdit.h"
#include "preferences/TfrmTools.h"
#include "tests/support/Found.h"

#include <QElapsedTimer>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QThread>

#include <QTest>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using dialogs::Button;

namespace {

// Short cuts over the fixture for making documents, seeding the list file and reading the recent
// entries on the menu.
class OpeningFiles : public MainWindowFixture {
protected:
    // Returns the path of the new file, which tests compare with what the program shows. The
    // default contents serve where only the name matters; contents with NUL bytes need a
    // std::string built with an explicit length.
    std::string file(const std::string& name, const std::string& contents = "text\n")
    {
        return documents().write(name, contents);
    }
    // Replaces the whole list file. The temporary stream closes at the end of the statement, so
    // the text is on disk before the next call. To be read as the starting list it must be written
    // before start().
    void writeList(const std::string& contents) const
    {
        std::ofstream(listFile(), std::ios::binary) << contents;
    }
    // Needs a started window. Reads each item's data and not its text, since the text has its
    // ampersands doubled for the menu.
    QStringList visibleRecentItems() const
    {
        QStringList items;
        // The eight items exist even when the list is shorter; the spare ones are hidden and left
        // out here.
        for (int n = 1; n <= 8; ++n)
            if (QAction* item = found::action(m_main.get(), ("mniMRU" + std::to_string(n)).c_str()); item->isVisible())
                items << item->data().toString();
        return items;
    }
};

} // namespace

TEST_F(OpeningFiles, OneArgumentOpensThatFile)
{
    const std::string path = file("notes.txt", "hello\n");
    start({QString::fromStdString(path)});
    ASSERT_EQ(main().documentWindows().size(), 1);
    TfrmEdit* document = activeDocument();
    EXPECT_EQ(document->windowTitle(), "notes.txt");
    EXPECT_EQ(memoOf(document)->text(), "hello\n");
    // The label puts one space before the path.
    EXPECT_EQ(found::child<QLabel>(document, "pnlFilePath")->text().toStdString(), " " + path);
    EXPECT_EQ(main().recentFiles(), QStringList{QString::fromStdString(path)});
    // Opening a file also moves the Open dialog to that file's directory.
    EXPECT_EQ(main().openDialog().initialDirectory.toStdString(), documents().path());
}

TEST_F(OpeningFiles, SeveralArgumentsOpenEachInOrder)
{
    const QString first = QString::fromStdString(file("first.txt", "one\n"));
    const QString second = QString::fromStdString(file("second.txt", "two\n"));
    // Given in the reverse of the order they were written and of the alphabet, so only the order
    // of the arguments can produce the expected titles.
    start({second, first});
    QStringList titles;
    for (TfrmEdit* window : main().documentWindows())
        titles << window->windowTitle();
    EXPECT_EQ(titles, (QStringList{"second.txt", "first.txt"}));
    // The last argument's window ends up active.
    EXPECT_EQ(memoOf(activeDocument())->text(), "one\n");
    // The newest comes first, so the recent list runs opposite to the windows.
    EXPECT_EQ(main().recentFiles(), (QStringList{first, second}));
}

// Started elsewhere, Reopen must open the same file.
TEST_F(OpeningFiles, ARelativePathOnTheCommandLineEntersTheRecentListOnceAndWhole)
{
    std::filesystem::create_directories(documents().file("r"));
    const std::string path = file("r/f.txt", "relative\n");
    // The working directory belongs to the whole process. It is changed only around start(), where
    // the relative name is resolved, and put back before any check so that later tests are not
    // affected.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(documents().path());
    start({QStringLiteral("r/f.txt")});
    std::filesystem::current_path(before);
    EXPECT_EQ(memoOf(activeDocument())->text(), "relative\n");
    EXPECT_EQ(main().recentFiles(), QStringList{QString::fromStdString(path)});
    closeMain();
    ProfileFile list(listFile());
    EXPECT_EQ(list.readString("MRUS", "mniMRU1", ""), path);
    // An empty second entry shows that the file was not listed twice, once as typed and once
    // whole.
    EXPECT_EQ(list.readString("MRUS", "mniMRU2", ""), "");
}

TEST_F(OpeningFiles, AMissingFileOnTheCommandLineStartsThatFileAndSaveCreatesIt)
{
    // Only forms the path; nothing is created, as the exists() check below confirms.
    const std::string path = documents().file("absent.txt");
    start({QString::fromStdString(path)});
    EXPECT_TRUE(m_dialogs.requests().empty());
    ASSERT_EQ(main().documentWindows().size(), 1);
    TfrmEdit* document = activeDocument();
    EXPECT_EQ(document->windowTitle(), "absent.txt");
    EXPECT_EQ(found::child<QLabel>(document, "pnlFilePath")->text().toStdString(), " " + path);
    EXPECT_EQ(found::child<QLabel>(document, "pnlNumBytes")->text(), "0 bytes");
    EXPECT_TRUE(memoOf(document)->text().isEmpty());
    EXPECT_FALSE(document->document().isModified());
    // Opening alone leaves the disk untouched; the file appears with the first save.
    EXPECT_FALSE(std::filesystem::exists(path));

    QTest::keyClicks(memoOf(document), "new words");
    document->mniSaveClick();
    // The document already has its path, so saving asks for no name.
    EXPECT_TRUE(m_dialogs.requests().empty());
    EXPECT_EQ(readFile(path), "new words");
    EXPECT_FALSE(document->document().isModified());
}

// Both cases end like a start without files: one error, one untitled document and an empty recent
// list. A missing file is different, since it becomes a new document without any message.
TEST_F(OpeningFiles, WhatCannotOpenOnTheCommandLineIsToldAndTheEmptyDocumentStandsReady)
{
    const std::string folder = documents().file("a folder");
    std::filesystem::create_directory(folder);
    // Six letters and two NULs make the length of 8. Without it the string would end at the first
    // NUL and the file would hold plain text.
    const std::string binary = file("picture.gif", std::string("GIF89a\0\0", 8));
    const struct {
        std::string path;
        std::string told;
    } cases[] = {
        {folder, " could not be opened.\rIt is a folder, not a file."},
        {binary, " holds binary data.\rWrenlet+ opens text files only."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        // Drops the messages of the previous round, so that the count of one below is this round's
        // own.
        m_dialogs.clear();
        m_dialogs.answerMessage(Button::Ok);
        start({QString::fromStdString(test.path)});
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_EQ(m_dialogs.messages().front().kind, dialogs::MessageKind::Error);
        EXPECT_EQ(m_dialogs.messages().front().text.toStdString(), "Wrenlet+\r----------------\r" + test.path + test.told);
        ASSERT_EQ(main().documentWindows().size(), 1);
        EXPECT_EQ(activeDocument()->windowTitle(), "untitled.txt");
        EXPECT_TRUE(main().recentFiles().isEmpty());
        closeMain();
    }
}

TEST_F(OpeningFiles, ATooLargeFileOnTheCommandLineStillBringsTheQuestion)
{
    // 40000 bytes against the limit of 32k, which is 32768.
    const std::string path = file("big.txt", std::string(40000, 'x'));
    m_dialogs.answerMessage(Button::Cancel);
    start({QString::fromStdString(path)});
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_TRUE(m_dialogs.messages().front().text.contains(QString::fromStdString(path) + " is larger than 32k"));
    // Nothing of the file stays behind: the empty document of a start without files stands ready.
    ASSERT_EQ(main().documentWindows().size(), 1);
    EXPECT_EQ(activeDocument()->windowTitle(), "untitled.txt");
    // Unlike a folder or a binary file, a file declined for its size still enters the recent list.
    EXPECT_EQ(main().recentFiles().constFirst().toStdString(), path);
}

// Each round starts afresh with a word processor that does not exist, then opens a file too large
// for a document window. Naming another leads to a second question: the answers used are Ok, the
// preferences dialog, then Cancel, which gives two questions in all. The other two rounds stop
// after the first.
TEST_F(OpeningFiles, AWordProcessorThatIsNotInstalledIsNamedAndThePreferencesAreOffered)
{
    const std::string large = file("big.txt", std::string(40000, 'x'));
    const std::string missing = documents().file("no-such-program");
    const struct {
        const char* name;
        Button answer;          // to the question that the word processor is missing
        bool nameAnother;       // in the preferences, if they open
        std::size_t questions;  // asked in all
        bool preferencesShown;
    } cases[] = {
        {"Cancel: nothing more", Button::Cancel, false, 1, false},
        {"OK, another named: the usual offer follows for it", Button::Ok, true, 2, true},
        {"OK, none named: nothing more", Button::Ok, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.clear();
        start();
        main().setWordProcessor(QString::fromStdString(missing));
        // A script that does nothing, made executable so that it passes as an installed program.
        const std::string another = documents().write("another wp", "#!/bin/sh\nexit 0\n");
        ::chmod(another.c_str(), 0755);
        // Set from inside the dialog's answer, which captures it by reference; it stays false when
        // the preferences never open.
        bool preferencesShown = false;
        m_dialogs.answerMessage(c.answer);
        // Queued only where the dialog is expected, because an answer left over would fail the
        // unusedAnswers() check.
        if (c.answer == Button::Ok)
            m_dialogs.answerModal([&](QDialog& dialog) {
                // The cast is unchecked and relies on the preferences being the modal dialog that
                // opens here.
                auto& tools = static_cast<TfrmTools&>(dialog);
                preferencesShown = true;
                // The preferences open straight at the page where the word processor is named.
                EXPECT_EQ(found::child<QTabWidget>(tools, "nbkTools")->currentIndex(), TfrmTools::TabWordProcessor);
                EXPECT_TRUE(found::action(tools, "mniWordPro")->isChecked());
                if (!c.nameAnother)
                    return dialogs::ModalResult::Rejected;
                found::child<FileNameEdit>(tools, "edtLargeFiles")->setText(QString::fromStdString(another));
                tools.btnCloseClick();
                return dialogs::ModalResult::Accepted;
            });
        // Answers the usual offer for the newly named program, so that it is not launched.
        if (c.nameAnother)
            m_dialogs.answerMessage(Button::Cancel);
        main().RunMRU(QString::fromStdString(large));
        processEvents();

        const auto messages = m_dialogs.messages();
        // An assertion and not an expectation, because the lines below index into the messages.
        ASSERT_EQ(messages.size(), c.questions);
        EXPECT_EQ(messages[0].kind, dialogs::MessageKind::Confirmation);
        EXPECT_EQ(messages[0].caption.toStdString(), "Confirm");
        EXPECT_EQ(messages[0].buttons, Button::Ok | Button::Cancel);
        EXPECT_EQ(messages[0].text.toStdString(), "Wrenlet+\r----------------\r" + large +
                                                      " is larger than 32k, and the word processor " + missing +
                                                      " is not installed.\rWould you like to choose another in the "
                                                      "Preferences?");
        if (c.questions > 1) {
            EXPECT_TRUE(messages[1].text.endsWith("\ranother wp to edit this file?")) << messages[1].text.toStdString();
        }
        EXPECT_EQ(preferencesShown, c.preferencesShown);
        EXPECT_EQ(m_dialogs.unusedAnswers(), 0u);
        // The one window is the untitled document from start().
        ASSERT_EQ(main().documentWindows().size(), 1) << "no window stays for the file";
        EXPECT_EQ(main().recentFiles().constFirst().toStdString(), large);
        closeMain();
    }
}

TEST_F(OpeningFiles, OkHandsTheFileToTheWordProcessorAsItsOneArgument)
{
    const std::string record = documents().file("arguments.out");
    const std::string program = documents().write("fake wp", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + record + "'\n");
    ::chmod(program.c_str(), 0755);
    // The spaces, quotes and semicolon would break the name apart if it went through a shell
    // command line unquoted.
    const std::string large = file("big \"quoted\"; name.txt", std::string(40000, 'x'));
    start();
    main().setWordProcessor(QString::fromStdString(program));
    m_dialogs.answerMessage(Button::Ok);
    main().RunMRU(QString::fromStdString(large));
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_TRUE(m_dialogs.messages().front().text.endsWith("\rfake wp to edit this file?"));
    QElapsedTimer waited;
    waited.start();
    // The word processor runs as its own process, so the test polls for its output for up to five
    // seconds. It waits for contents and not for existence, because the shell creates the file
    // empty before the loop prints.
    while (readFile(record).empty() && waited.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_EQ(readFile(record), "[" + large + "]\n");
    EXPECT_EQ(main().recentFiles().constFirst().toStdString(), large);
}

// The literal for the broken program is written in two pieces because E is a hex digit and would
// otherwise be taken into the \x7f escape. Its length of 11 is that one byte and the ten
// characters after it.
TEST_F(OpeningFiles, AWordProcessorThatCannotStartIsReported)
{
    const std::string large = file("big.txt", std::string(40000, 'x'));
    start();
    // There, and marked to run, but no program a system can start.
    const std::string broken = documents().write("broken-program", std::string("\x7f" "ELF broken", 11));
    ::chmod(broken.c_str(), 0755);
    main().setWordProcessor(QString::fromStdString(broken));
    // The first Ok accepts the offer to use the word processor, the second closes the error that
    // follows.
    m_dialogs.answerMessage(Button::Ok);
    m_dialogs.answerMessage(Button::Ok);
    main().RunMRU(QString::fromStdString(large));
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(m_dialogs.messages().back().kind, dialogs::MessageKind::Error);
    EXPECT_TRUE(m_dialogs.messages().back().text.contains("could not be started"));
}

TEST_F(OpeningFiles, DroppedFilesOpenInTheirOrder)
{
    start();
    QStringList paths;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        paths << QString::fromStdString(file(name));
    // Hands over the paths directly, without drag and drop events.
    main().AppMessage(paths);
    processEvents();
    const QList<TfrmEdit*> windows = main().documentWindows();
    // The untitled document from start() stays at index 0, so the three files take 1 to 3.
    ASSERT_EQ(windows.size(), 4);
    EXPECT_EQ(windows.at(1)->windowTitle(), "a.txt");
    EXPECT_EQ(windows.at(2)->windowTitle(), "b.txt");
    EXPECT_EQ(windows.at(3)->windowTitle(), "c.txt");
    EXPECT_EQ(main().recentFiles().constFirst(), paths.constLast());
}

// A failure in the middle of the list does not stop the rest. The folder and the missing file each
// bring one message, in the order of the paths. A missing file is an error here, while on the
// command line it starts a new document.
TEST_F(OpeningFiles, ADroppedFolderOrMissingFileIsToldWhileTheOthersOpen)
{
    start();
    const std::string folder = documents().file("sub");
    std::filesystem::create_directory(folder);
    const QStringList paths = {QString::fromStdString(file("a.txt")), QString::fromStdString(folder),
                               QString::fromStdString(documents().file("gone.txt")),
                               QString::fromStdString(file("b.txt"))};
    m_dialogs.answerMessage(Button::Ok);
    m_dialogs.answerMessage(Button::Ok);
    main().AppMessage(paths);
    processEvents();
    const auto messages = m_dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.endsWith("sub could not be opened.\rIt is a folder, not a file."));
    EXPECT_TRUE(messages[1].text.endsWith("gone.txt could not be opened.\rThere is no such file."));
    QStringList titles;
    for (TfrmEdit* window : main().documentWindows())
        titles << window->windowTitle();
    EXPECT_EQ(titles, QStringList({"untitled.txt", "a.txt", "b.txt"}));
    // Newest first, and the two that failed are not listed.
    EXPECT_EQ(main().recentFiles(), QStringList({paths[3], paths[0]}));
}

TEST_F(OpeningFiles, TheRecentListKeepsTheNewestEight)
{
    start();
    QStringList opened;
    for (int i = 1; i <= 9; ++i) {
        // Prepending keeps the expected list newest first. After nine rounds it runs from file9 to
        // file1, and its first eight end at file2, so file1 has dropped out.
        opened.prepend(QString::fromStdString(file("file" + std::to_string(i) + ".txt")));
        main().RunMRU(opened.constFirst());
    }
    EXPECT_EQ(main().recentFiles(), opened.mid(0, 8));
    EXPECT_EQ(visibleRecentItems(), opened.mid(0, 8));
    // Reopening the fourth moves it to the top.
    const QString fourth = main().recentFiles().at(3);
    found::action(main(), "mniMRU4")->trigger();
    EXPECT_EQ(main().recentFiles().constFirst(), fourth);
    EXPECT_EQ(main().recentFiles().mid(1, 3), opened.mid(0, 3));
    closeMain();
    ProfileFile list(listFile());
    EXPECT_EQ(list.readString("MRUS", "mniMRU1", ""), fourth.toStdString());
    // The last place is still file2, as before the reopening.
    EXPECT_EQ(list.readString("MRUS", "mniMRU8", ""), opened.at(7).toStdString());
}

// The divider is present from the start but hidden, and shows once a fifth entry gives it
// something to divide. Both the main window's menu and the document's own File menu are checked.
TEST_F(OpeningFiles, TheDividerStandsAfterTheFourthEntry)
{
    start();
    for (int i = 1; i <= 4; ++i)
        main().RunMRU(QString::fromStdString(file("f" + std::to_string(i) + ".txt")));
    EXPECT_FALSE(found::action(main(), "mniMRUDiv")->isVisible());
    QMenu* documentFile = found::menu(activeDocument(), "mniFile");
    ASSERT_NE(found::reachable(documentFile, "mniMRUDiv"), nullptr);
    EXPECT_FALSE(found::reachable(documentFile, "mniMRUDiv")->isVisible());
    main().RunMRU(QString::fromStdString(file("f5.txt")));
    EXPECT_TRUE(found::action(main(), "mniMRUDiv")->isVisible());
    // The menu is looked up again because f5.txt has opened a new active document. Qt sends this
    // signal just before a menu opens; the test never opens the menu, so it emits the signal
    // itself.
    emit found::menu(activeDocument(), "mniFile")->aboutToShow();
    EXPECT_TRUE(found::reachable(found::menu(activeDocument(), "mniFile"), "mniMRUDiv")->isVisible());
}

TEST_F(OpeningFiles, ARemovedFileIsReportedAndStaysListed)
{
    const std::string path = file("gone.txt");
    start();
    main().RunMRU(QString::fromStdString(path));
    // Removed only after it was opened and listed, so the menu item points at nothing.
    std::remove(path.c_str());
    // Yes is the only button this warning has.
    m_dialogs.answerMessage(Button::Yes);
    found::reachable(found::menu(activeDocument(), "mniFile"), "mniMRU1")->trigger();
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().kind, dialogs::MessageKind::Warning);
    EXPECT_EQ(m_dialogs.messages().front().caption, "Warning");
    EXPECT_EQ(m_dialogs.messages().front().buttons, dialogs::Buttons(Button::Yes));
    EXPECT_EQ(m_dialogs.messages().front().text.toStdString(),
              "Wrenlet+\r----------------\r" + path + " could not be loaded.\rPath and/or file information is incorrect.");
    // The failed attempt does not take the entry off the list.
    EXPECT_EQ(main().recentFiles().constFirst().toStdString(), path);
}

TEST_F(OpeningFiles, APathWithAnAmpersandShowsAsItselfAndOpensItself)
{
    const std::string path = file("Tom & Jerry.txt", "cat and mouse");
    start();
    main().RunMRU(QString::fromStdString(path));
    // A single ampersand in a menu caption marks the accelerator letter, so it is doubled to show
    // as itself.
    EXPECT_EQ(found::action(main(), "mniMRU1")->text().toStdString(), documents().path() + "/Tom && Jerry.txt");
    // With its window closed, the file has to be opened again from the path the item holds, where
    // the ampersand must be single.
    activeDocument()->closeHostWindow();
    found::action(main(), "mniMRU1")->trigger();
    EXPECT_EQ(activeDocument()->windowTitle(), "Tom & Jerry.txt");
    EXPECT_EQ(memoOf(activeDocument())->text(), "cat and mouse");
}

TEST_F(OpeningFiles, TheListFileKeepsWhatItDoesNotRewrite)
{
    const std::string a = file("a.txt"), b = file("b.txt");
    // The second entry is empty on purpose. The /old paths are listed as read; an entry is not
    // dropped for want of its file.
    writeList("[MRUS]\nmniMRU1=" + a + "\nmniMRU2=\nmniMRU3=" + b + "\nmniMRU4=/old/four\nmniMRU5=/old/five\n"
              "[Favorite Files]\nmniFav01=" + b + "\n");
    start();
    // The gap closes: the third entry becomes the second.
    EXPECT_EQ(main().recentFiles(), QStringList({QString::fromStdString(a), QString::fromStdString(b), "/old/four", "/old/five"}));
    EXPECT_EQ(main().favoriteFiles(), QStringList{QString::fromStdString(b)});
    EXPECT_TRUE(found::action(main(), "mniFav01")->isVisible());
    closeMain();
    ProfileFile list(listFile());
    EXPECT_EQ(list.readString("MRUS", "mniMRU2", ""), b);
    // Closing up the gap moves /old/five from the fifth place to the fourth, and the file is
    // rewritten with the new numbering.
    EXPECT_EQ(list.readString("MRUS", "mniMRU4", ""), "/old/five");
    EXPECT_EQ(list.readString("Favorite Files", "mniFav01", ""), b);
    // The default "unset" tells a line that is missing from one that is there but empty: unused
    // favourite places are written out as empty.
    EXPECT_EQ(list.readString("Favorite Files", "mniFav08", "unset"), "");
}

// The list file is changed while the program runs with three entries. Closing writes places 1 to 3
// and leaves places 4 and 8 alone.
TEST_F(OpeningFiles, ThreeEntriesLeaveTheLinesBehindThemAsTheyWere)
{
    start();
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        main().RunMRU(QString::fromStdString(file(name)));
    // Lines the program did not read stay as they are.
    writeList("[MRUS]\nmniMRU4=/kept/four\nmniMRU8=/kept/eight\n");
    closeMain();
    ProfileFile list(listFile());
    EXPECT_EQ(list.readString("MRUS", "mniMRU1", ""), documents().file("three.txt"));
    EXPECT_EQ(list.readString("MRUS", "mniMRU4", ""), "/kept/four");
    EXPECT_EQ(list.readString("MRUS", "mniMRU8", ""), "/kept/eight");
}

TEST_F(OpeningFiles, WhatsNewOpensTheReadmeBesideTheProgram)
{
    std::ofstream(programDirectory() + "/readme.txt") << "what is new\n";
    start();
    found::action(main(), "mniWhatsNew")->trigger();
    EXPECT_EQ(activeDocument()->windowTitle(), "readme.txt");
    // The readme is opened like any other document and so joins the recent list.
    EXPECT_EQ(main().recentFiles().constFirst().toStdString(), programDirectory() + "/readme.txt");
}

// Names in Latin-1 on a UTF-8 system: each opens and saves its own file,
// whichever way it came, and shows its lost byte as U+FFFD.
TEST_F(OpeningFiles, ANameThatIsNotUtf8OpensAndSavesItsOwnFile)
{
    // The byte E9 standing alone is not valid UTF-8. The letter or dot after each escape is no hex
    // digit, so the escape ends where it should.
    const std::string named = file("caf\xe9.txt", "named\n");
    const std::string dropped = file("d\xe9pos.txt", "dropped\n");
    const std::string saved = documents().file("n\xe9w.txt");
    // fromStdString would decode the name as UTF-8 and lose the byte; fromBytes keeps enough to
    // find the file again.
    start({filename::fromBytes(named)});

    QMimeData links;
    // Only the directory is passed through the encoder, with its slashes kept; the file name is
    // already encoded, as the single byte %E9.
    links.setData(QStringLiteral("text/uri-list"),
                  "file://" + QUrl::toPercentEncoding(QString::fromStdString(documents().path()), "/") + "/d%E9pos.txt\r\n");
    // Dropped as a file manager drops it, with the byte percent-encoded.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &links, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &links, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main(), &drop);
    processEvents();

    main().NewChild();
    // The new document has no path yet, so its first save asks for one.
    m_dialogs.answerSaveFile(dialogs::FileAnswer{filename::fromBytes(saved), 1});
    QTest::keyClicks(memoOf(activeDocument()), "typed");
    found::action(activeDocument(), "mniSave")->trigger();
    // No untitled window is among them, since the start was given a file.
    ASSERT_EQ(main().documentWindows().size(), 3);

    const struct {
        std::string path;
        QString title;
        std::string edited;
    } cases[] = {
        {named, QString::fromUtf16(u"caf\uFFFD.txt"), "more named\n"},
        {dropped, QString::fromUtf16(u"d\uFFFDpos.txt"), "more dropped\n"},
        {saved, QString::fromUtf16(u"n\uFFFDw.txt"), "more typed"},
    };
    // The windows stand in the order they were opened, which is the order of the cases.
    for (int i = 0; i < 3; ++i) {
        TfrmEdit* document = main().documentWindows().at(i);
        const auto& c = cases[i];
        // The path keeps the original byte while the title shows the replacement character.
        EXPECT_EQ(document->document().path(), c.path);
        EXPECT_EQ(document->windowTitle(), c.title);
        // Puts the caret at the start, so that the typed word comes before the old text: "typed"
        // becomes "more typed".
        memoOf(document)->setSelection(0, 0);
        QTest::keyClicks(memoOf(document), "more ");
        found::action(document, "mniSave")->trigger();
        EXPECT_EQ(readFile(c.path), c.edited) << c.title.toStdString();
    }
    // A save under the name as displayed would have left a fourth file in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(documents().path()), {}), 3) << "another file was made";
    // The streamed text is evaluated only when the check fails, which is when there is a first
    // message to read.
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front().text.toStdString();
}

// A list file edited by hand may name a file that is not UTF-8: its entry
// shows the lost byte as U+FFFD and opens that very file.
TEST_F(OpeningFiles, AListedNameThatIsNotUtf8OpensItsOwnFile)
{
    const std::string path = file("caf\xe9.txt", "listed\n");
    // The name goes into the list file as its raw bytes, not converted to UTF-8.
    writeList("[MRUS]\nmniMRU1=" + path + "\n");
    start();
    QAction* item = found::action(m_main.get(), "mniMRU1");
    EXPECT_EQ(item->text(), QString::fromStdString(documents().path()) + QString::fromUtf16(u"/caf\uFFFD.txt"));
    item->trigger();
    // The path is compared byte for byte, so a name rebuilt from the item's caption would not
    // match.
    EXPECT_EQ(activeDocument()->document().path(), path);
    EXPECT_EQ(memoOf(activeDocument())->text(), "listed\n");
}
