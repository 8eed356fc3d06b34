/*
 * Checks opening and saving documents against real files in a test folder, comparing their bytes,
 * the window's labels and the exact text of questions and errors. Most tests open a file, type
 * into it, change something on the disk and then save. Answers are queued in m_dialogs before the
 * action that asks, in the order the dialogs will appear, and m_dialogs is cleared before an
 * action whose messages are counted. Tests that depend on file permissions or a full disk run the
 * action through runUnprivileged() and report by a result code, because the superuser is not bound
 * by permissions.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "document/TfrmEdit.h"
#include "platform/TextArea.h"
#include "platform/TopmostBand.h"
#include "tests/support/Found.h"
#include "tests/support/WhileAsked.h"

#include <QLabel>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using dialogs::Button;

namespace {

// Helpers for opening and typing, and the wording of the two questions that several tests compare
// in full.
class LoadSave : public MainWindowFixture {
protected:
    // Opens path through the recent-files path, which checks nothing first.
    TfrmEdit* open(const std::string& path)
    {
        main().RunMRU(QString::fromStdString(path));
        processEvents();
        return activeDocument();
    }

    // Moves the caret to the end first and then sends real key events, so the text is added behind
    // what was loaded and the document becomes modified as it does for a user.
    void typeAtEnd(TfrmEdit* document, const QString& text)
    {
        QTextCursor cursor = memoOf(document)->textCursor();
        cursor.movePosition(QTextCursor::End);
        memoOf(document)->setTextCursor(cursor);
        QTest::keyClicks(memoOf(document), text);
    }

    // The path is part of the question, so it must be the same string the file was opened with.
    // The line breaks are single \r characters.
    std::string largeFileQuestion(const std::string& path) const
    {
        return "Wrenlet+\r----------------\r" + path + " is larger than 32k. Would you like to use \rlowriter to edit this file?";
    }

    // Used both for a file that was changed and for one that appeared under a name that had none,
    // as both get the same wording.
    std::string changedFileQuestion(const std::string& path) const
    {
        return "Wrenlet+\r----------------\r" + path + " has been changed by another program since it was opened.\rOverwrite it?";
    }
};

} // namespace

TEST_F(LoadSave, TheCapacityIs32758Bytes)
{
    start();
    // Done before the large file is opened, because the question then offers to hand the file to a
    // word processor.
    installWordProcessor();
    // Exactly at the limit: the file opens without any question.
    const std::string fits = documents().write("fits.txt", std::string(32758, 'a'));
    TfrmEdit* document = open(fits);
    EXPECT_EQ(document->windowTitle(), "fits.txt");
    EXPECT_EQ(found::child<QLabel>(document, "pnlNumBytes")->text(), "32,758 bytes");
    EXPECT_TRUE(m_dialogs.requests().empty());

    // One byte over the limit is enough to bring up the question.
    const std::string large = documents().write("large.txt", std::string(32759, 'a'));
    m_dialogs.answerMessage(Button::Cancel);
    open(large);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().text.toStdString(), largeFileQuestion(large));
    EXPECT_EQ(m_dialogs.messages().front().buttons, Button::Ok | Button::Cancel);
    // Whatever the answer, the file enters the recent list.
    EXPECT_EQ(main().recentFiles().constFirst().toStdString(), large);
}

TEST_F(LoadSave, FilesComeBackByteForByte)
{
    // Holds all 128 bytes from 0x80 to 0xFF. Such a run is not valid UTF-8, so the file has to be
    // read in a single-byte encoding, and each byte must survive the round trip.
    std::string windows1252;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        windows1252 += static_cast<char>(byte);
    struct Case {
        const char* name;
        std::string contents;
        std::string afterEdit; // what a typed "!" at the end gives
    };
    // The mixed file has two CRLF breaks and one LF, and after the edit all three are CRLF. The
    // UTF-16 rows give their lengths because the zero bytes would otherwise end the string early.
    // There a typed "!" adds two bytes, so 10 becomes 12 and 8 becomes 10. Byte order marks have
    // to come back as they were.
    const Case cases[] = {
        {"lf.txt", "one\ntwo\n", "one\ntwo\n!"},
        {"crlf.txt", "one\r\ntwo\r\n", "one\r\ntwo\r\n!"},
        {"cr.txt", "one\rtwo\r", "one\rtwo\r!"},
        {"mixed.txt", "a\r\nb\r\nc\nd", "a\r\nb\r\nc\r\nd!"},
        {"bom.txt", "\xEF\xBB\xBFh\xC3\xA9llo\n", "\xEF\xBB\xBFh\xC3\xA9llo\n!"},
        {"ansi.txt", "caf\xE9 " + windows1252 + "\r\n", "caf\xE9 " + windows1252 + "\r\n!"},
        {"utf16le.txt", std::string("\xFF\xFEh\0\xE9\0\r\0\n\0", 10), std::string("\xFF\xFEh\0\xE9\0\r\0\n\0!\0", 12)},
        {"utf16be.txt", std::string("\xFE\xFF\0h\0\n\x4E\x2D", 8), std::string("\xFE\xFF\0h\0\n\x4E\x2D\0!", 10)},
    };
    start();
    for (const Case& c : cases) {
        const std::string path = documents().write(c.name, c.contents);
        TfrmEdit* document = open(path);
        document->mniSaveClick();
        // The mixed file is left out here, as its line breaks do not all come back as they were.
        // Its row checks the result after the edit instead.
        if (std::string(c.name) != "mixed.txt") {
            EXPECT_EQ(readFile(path), c.contents) << c.name << " after an unchanged save";
        }
        typeAtEnd(document, "!");
        document->mniSaveClick();
        EXPECT_EQ(readFile(path), c.afterEdit) << c.name;
        EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), "") << c.name;
        // The label counts the bytes of the file, not characters: the little-endian UTF-16 file
        // shows 12, including its byte order mark.
        EXPECT_EQ(found::child<QLabel>(document, "pnlNumBytes")->text().toStdString(),
                  std::to_string(c.afterEdit.size()) + " bytes") << c.name;
    }
    EXPECT_TRUE(m_dialogs.requests().empty());
}

TEST_F(LoadSave, AFileHoldingANulIsRefusedWithItsName)
{
    start();
    // The length of 12 is 6 + 2 + 4. Without it the string would end at the first zero byte and
    // the file would hold no NUL at all.
    const std::string path = documents().write("image.bin", std::string("GIF89a\0\0text", 12));
    m_dialogs.answerMessage(Button::Ok);
    open(path);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().text.toStdString(),
              "Wrenlet+\r----------------\r" + path + " holds binary data.\rWrenlet+ opens text files only.");
    // No window stays for it: the untitled one of the start is all there is.
    ASSERT_EQ(main().documentWindows().size(), 1);
    EXPECT_EQ(activeDocument()->windowTitle(), "untitled.txt");
    EXPECT_TRUE(main().recentFiles().isEmpty());
    // Refusing the file must not have altered it.
    EXPECT_EQ(readFile(path), std::string("GIF89a\0\0text", 12));
}

// The superuser may write any file, yet a document made read-only is not
// replaced: the folder's permission does not count.
TEST_F(LoadSave, AReadOnlyDocumentIsRefusedInAWritableFolder)
{
    start();
    const std::string path = documents().write("locked.txt", "original");
    ::chmod(path.c_str(), 0444);
    // Opening works because the file may still be read; its mode matters only when the save comes.
    TfrmEdit* document = open(path);
    typeAtEnd(document, "!");
    // Drops whatever opening the file may have recorded, so that the count below covers the save
    // alone.
    m_dialogs.clear();
    m_dialogs.answerMessage(Button::Ok);
    document->mniSaveClick();
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().text.toStdString(), "Cannot create file " + path);
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), " Modified");
    EXPECT_EQ(readFile(path), "original");
}

// A main window kept on top would cover what a save asks or reports.
TEST_F(LoadSave, ASavesQuestionsComeOutOfTheTopmostBand)
{
    start();
    found::action(main(), "mniStayOnTop")->trigger();
    const std::string path = documents().write("notes.txt", "mine");
    TfrmEdit* document = open(path);
    typeAtEnd(document, "!");
    // Changed behind the window's back after it was opened, which is what makes the save ask.
    documents().write("notes.txt", "theirs, meanwhile");
    // Starts as true, so the check below also fails if the question is never asked and the
    // function never runs.
    bool topmostWhileAsked = true;
    WhileAsked asked(m_dialogs, [&] { topmostWhileAsked = topmostband::isSet(&main()); });
    // Put in front of m_dialogs so the band can be looked at while the question is open. The
    // scripted answers and the record of messages still belong to m_dialogs.
    dialogs::install(&asked);
    m_dialogs.answerMessage(Button::No);
    document->mniSaveClick();
    // Put back before asked goes out of scope, so no dialog is later sent to an object that is
    // gone.
    dialogs::install(&m_dialogs);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_FALSE(topmostWhileAsked);
    EXPECT_TRUE(topmostband::isSet(&main())) << "back once answered";
}

TEST_F(LoadSave, AFileChangedByAnotherProgramIsOverwrittenOnlyWhenTheUserSaysSo)
{
    // No must leave the other program's contents and keep the document modified; Yes must write
    // the window's text and clear the mark.
    const struct {
        Button answer;
        std::string fileHolds;
        QString modified;
    } cases[] = {
        {Button::No, "theirs\n", " Modified"},
        {Button::Yes, "mine!", ""},
    };
    start();
    for (const auto& c : cases) {
        const std::string path = documents().write("shared.txt", "mine");
        TfrmEdit* document = open(path);
        // Typed before the other file takes over the name, so both sides have changes and a silent
        // save would lose one of them.
        typeAtEnd(document, "!");
        // Another program saves its own way: a new file renamed over the name.
        documents().write("theirs.tmp", "theirs\n");
        ::rename(documents().file("theirs.tmp").c_str(), path.c_str());

        m_dialogs.clear();
        m_dialogs.answerMessage(c.answer);
        document->mniSaveClick();
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_EQ(m_dialogs.messages().front().text.toStdString(), changedFileQuestion(path));
        EXPECT_EQ(m_dialogs.messages().front().buttons, Button::Yes | Button::No);
        EXPECT_EQ(readFile(path), c.fileHolds);
        EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), c.modified);

        // Once overwritten, the file is this window's again: no more questions.
        if (c.answer == Button::Yes) {
            // The save itself changed the file on the disk. If the window did not take note of
            // that, the next save would wrongly see a foreign change.
            m_dialogs.clear();
            typeAtEnd(document, "?");
            document->mniSaveClick();
            EXPECT_TRUE(m_dialogs.messages().empty());
            EXPECT_EQ(readFile(path), "mine!?");
        }
    }
}

// A name that had no file when the window took it: the command line's new
// file, a Save As that did not go through. A file another program makes there
// meanwhile is someone's work too.
TEST_F(LoadSave, AFileMadeUnderANewDocumentsNameIsReplacedOnlyWhenTheUserSaysSo)
{
    // The first two rows name a missing file when the program is asked to open it. The third gets
    // its name from a Save As that fails, and so covers a name that was taken without ever being
    // written.
    const struct {
        const char* name;
        bool viaSaveAs;
        Button answer;
        std::string fileHolds;
        QString modified;
    } cases[] = {
        {"new-no.txt", false, Button::No, "theirs\n", " Modified"},
        {"new-yes.txt", false, Button::Yes, "mine", ""},
        {"later/saved-as.txt", true, Button::No, "theirs\n", " Modified"},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = documents().file(c.name);
        TfrmEdit* document = nullptr;
        if (c.viaSaveAs) {
            // The first save fails (its folder is not there yet); the name stays the window's.
            document = main().NewChild();
            QTest::keyClicks(memoOf(document), "mine");
            // The name is chosen first and the failure is reported second, so the answers are
            // queued in that order.
            m_dialogs.answerSaveFile(dialogs::FileAnswer{QString::fromStdString(path), 1});
            m_dialogs.answerMessage(Button::Ok);
            document->mniSaveAsClick();
            ASSERT_EQ(document->windowTitle(), "saved-as.txt");
            // Now the folder exists, so the other program's file can be written there and the
            // second save could succeed.
            std::filesystem::create_directory(documents().file("later"));
        } else {
            // Naming a missing file succeeds and gives an empty window that bears the name.
            ASSERT_TRUE(main().openNamedFiles({QString::fromStdString(path)}));
            document = activeDocument();
            QTest::keyClicks(memoOf(document), "mine");
        }
        // Written only after the window has taken the name, since a file that was there before
        // would simply have been opened.
        documents().write(c.name, "theirs\n");

        m_dialogs.clear();
        m_dialogs.answerMessage(c.answer);
        document->mniSaveClick();
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_EQ(m_dialogs.messages().front().text.toStdString(), changedFileQuestion(path));
        EXPECT_EQ(readFile(path), c.fileHolds);
        EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), c.modified);
    }
}

TEST_F(LoadSave, BackupsHoldThePreviousVersion)
{
    start();
    const std::string path = documents().write("notes.txt", "first\n");
    TfrmEdit* document = open(path);
    typeAtEnd(document, "x");
    document->mniSaveClick();
    EXPECT_FALSE(std::filesystem::exists(documents().file("notes.BAK"))) << "backups are off by default";

    found::action(main(), "mniAutomaticBackups")->trigger();
    typeAtEnd(document, "y");
    document->mniSaveClick();
    // The backup takes the document's name with .BAK in place of its extension, and holds what the
    // save before this one wrote.
    EXPECT_EQ(readFile(documents().file("notes.BAK")), "first\nx");
    EXPECT_EQ(readFile(path), "first\nxy");
    typeAtEnd(document, "z");
    document->mniSaveClick();
    // The older backup is replaced, so just one earlier version is kept: "first\nx" is gone.
    EXPECT_EQ(readFile(documents().file("notes.BAK")), "first\nxy");
    EXPECT_EQ(readFile(path), "first\nxyz");

    // A document whose name is its own backup name is saved anew, with no backup.
    const std::string own = documents().write("old.BAK", "before");
    // The backup name made from old.BAK is old.BAK again. Backups are still switched on here, so
    // the save has to notice that the two are the same.
    document = open(own);
    typeAtEnd(document, "!");
    document->mniSaveClick();
    EXPECT_EQ(readFile(own), "before!");
}

// A backup name the program may not take: the user decides whether the save
// goes on without it. No writes nothing.
TEST_F(LoadSave, ABackupThatCannotBeMadeIsAskedAboutAndNoKeepsTheDocumentModified)
{
    start();
    found::action(main(), "mniAutomaticBackups")->trigger();
    const std::string backup = documents().file("notes.BAK");
    // The file the planted link leads to. It is read at the end of each round, to show that no
    // backup was written through the link.
    const std::string secret = documents().write("secret.txt", "keys\n");
    // Each row plants its own obstacle and gives the reason the question must state. The functions
    // refer to backup and secret, so those have to be declared first.
    const struct {
        const char* what;
        bool needsSuperuser;
        std::function<void()> plant;
        std::string reason;
    } cases[] = {
        {"a folder at the backup name", false, [&] { std::filesystem::create_directory(backup); },
         "something other than a file is at that name"},
        {"another user's link at the backup name", true,
         [&] {
             ::symlink(secret.c_str(), backup.c_str());
             // lchown() changes the owner of the link itself; chown() would follow it and change
             // the file it leads to.
             [[maybe_unused]] const int ignored = ::lchown(backup.c_str(), 65533, 65533);
         },
         "another user's link is at that name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving a link to another user takes superuser rights, so without them this row is
        // skipped and the other still runs.
        if (skippedWithoutSuperuser(c.needsSuperuser, c.what, "make another user's link"))
            continue;
        // Clears the obstacle of the row before, whether it is a folder or a link. For a link only
        // the link goes, not its target.
        std::filesystem::remove_all(backup);
        const std::string path = documents().write("notes.txt", "first\n");
        c.plant();
        TfrmEdit* document = open(path);
        const std::string question = "Wrenlet+\r----------------\rCannot create the backup " + backup + ": " + c.reason
            + ".\rSave " + path + " without a backup?";
        // No comes first and writes nothing, so its "x" stays in the window. The round with Yes
        // adds a second one, which is why the file then holds "first\nxx".
        for (const Button answer : {Button::No, Button::Yes}) {
            typeAtEnd(document, "x");
            m_dialogs.clear();
            m_dialogs.answerMessage(answer);
            document->mniSaveClick();
            ASSERT_EQ(m_dialogs.messages().size(), 1u);
            EXPECT_EQ(m_dialogs.messages().front().text.toStdString(), question);
            EXPECT_EQ(m_dialogs.messages().front().caption, "Confirm");
            EXPECT_EQ(m_dialogs.messages().front().buttons, Button::Yes | Button::No);
            EXPECT_EQ(readFile(path), answer == Button::Yes ? "first\nxx" : "first\n");
            EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(),
                      answer == Button::Yes ? "" : " Modified");
        }
        EXPECT_EQ(readFile(secret), "keys\n");
        // The last answer was Yes, so the document is unmodified and closes without a question
        // that has no answer queued.
        document->closeHostWindow();
        processEvents();
    }
}

// A link another program put at a new document's name: the question says
// where Yes would write.
TEST_F(LoadSave, TheQuestionAboutALinkAtTheNameNamesWhereItLeads)
{
    start();
    const std::string secret = documents().write("secret.txt", "keys\n");
    // One link leads to a file that exists and one to a name with no file, which changes the last
    // line of the question from Overwrite to Create.
    const struct {
        const char* name;
        std::string target;
        Button answer;
        std::string question;
        std::string targetHolds;
    } cases[] = {
        {"to-existing.txt", secret, Button::No,
         "\rIt is a link to " + secret + ".\rOverwrite " + secret + "?", "keys\n"},
        {"to-missing.txt", documents().file("missing.txt"), Button::Yes,
         "\rIt is a link to " + documents().file("missing.txt") + ".\rCreate " + documents().file("missing.txt") + "?",
         "mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = documents().file(c.name);
        // At this point the name is free; the link is made only after the text was typed, so the
        // window took the name without a file.
        ASSERT_TRUE(main().openNamedFiles({QString::fromStdString(path)}));
        TfrmEdit* document = activeDocument();
        QTest::keyClicks(memoOf(document), "mine");
        ASSERT_EQ(::symlink(c.target.c_str(), path.c_str()), 0);

        m_dialogs.clear();
        m_dialogs.answerMessage(c.answer);
        document->mniSaveClick();
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_EQ(m_dialogs.messages().front().text.toStdString(),
                  "Wrenlet+\r----------------\r" + path + " has been changed by another program since it was opened."
                      + c.question);
        // Reads the target, not the link's own name. No leaves its contents alone, and Yes creates
        // the missing file through the link.
        EXPECT_EQ(readFile(c.target), c.targetHolds);
        EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(),
                  c.answer == Button::Yes ? "" : " Modified");
    }
}

TEST_F(LoadSave, SavingAnUntitledDocumentAsksForAName)
{
    start();
    TfrmEdit* document = activeDocument();
    QTest::keyClicks(memoOf(document), "new text");
    // An answer without a value is a cancelled dialog. The save then ends with the title and the
    // modified mark as they were.
    m_dialogs.answerSaveFile(std::nullopt);
    document->mniSaveClick();
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    // An untitled document offers a pattern, not its window title, as the file name.
    EXPECT_EQ(m_dialogs.requests().front().file.fileName, "*.txt");
    EXPECT_EQ(m_dialogs.requests().front().file.filter, main().openDialog().filter);
    EXPECT_EQ(document->windowTitle(), "untitled.txt");
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), " Modified");

    // A file really named untitled.txt can be saved.
    const std::string path = documents().file("untitled.txt");
    m_dialogs.answerSaveFile(dialogs::FileAnswer{QString::fromStdString(path), 1});
    // The title is still untitled.txt, so the window must know by more than its title that it has
    // no file yet.
    document->mniSaveClick();
    EXPECT_EQ(readFile(path), "new text");
    EXPECT_EQ(document->windowTitle(), "untitled.txt");
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), "");
    EXPECT_EQ(found::child<QLabel>(document, "pnlFilePath")->text().toStdString(), " " + path);
    // The next open dialog starts in the folder of that save.
    EXPECT_EQ(main().openDialog().initialDirectory.toStdString(), documents().path());
    // Save As does not add to the recent list.
    EXPECT_TRUE(main().recentFiles().isEmpty());
}

TEST_F(LoadSave, ANameWithoutExtensionStaysWithout)
{
    start();
    TfrmEdit* document = activeDocument();
    QTest::keyClicks(memoOf(document), "x");
    const std::string path = documents().file("README");
    // The chosen name has to be used as it is; no .txt may be added to it.
    m_dialogs.answerSaveFile(dialogs::FileAnswer{QString::fromStdString(path), 1});
    document->mniSaveAsClick();
    EXPECT_EQ(readFile(path), "x");
    EXPECT_EQ(document->windowTitle(), "README");
}

TEST_F(LoadSave, SaveAsOntoAnExistingFileAsksBeforeReplacingIt)
{
    start();
    const std::string other = documents().write("other.txt", "keep me");
    TfrmEdit* document = activeDocument();
    QTest::keyClicks(memoOf(document), "new");
    // Used for both attempts, and also compared with the name the dialog offers the second time.
    const dialogs::FileAnswer chosen{QString::fromStdString(other), 1};

    // No goes back to the dialog, which offers the same name; cancelling there writes nothing.
    m_dialogs.answerSaveFile(chosen);
    // The answers are taken in the order they are queued: the chosen name, No to the question,
    // then cancelling the dialog that comes back.
    m_dialogs.answerMessage(Button::No);
    m_dialogs.answerSaveFile(std::nullopt);
    document->mniSaveAsClick();
    const auto& requests = m_dialogs.requests();
    // The save dialog, the question and the save dialog again, at positions 0, 1 and 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].message.caption, "Confirm");
    EXPECT_EQ(requests[1].message.text.toStdString(),
              "Wrenlet+\r----------------\r" + other + " already exists.\rReplace it?");
    EXPECT_EQ(requests[1].message.buttons, Button::Yes | Button::No);
    EXPECT_EQ(requests[2].kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(requests[2].file.fileName, chosen.path);
    EXPECT_EQ(readFile(other), "keep me");
    EXPECT_EQ(document->windowTitle(), "untitled.txt");
    EXPECT_TRUE(document->document().isModified());

    m_dialogs.clear();
    m_dialogs.answerSaveFile(chosen);
    m_dialogs.answerMessage(Button::Yes);
    document->mniSaveAsClick();
    // Just the dialog and the question: after Yes the save goes through without asking for a name
    // again.
    EXPECT_EQ(m_dialogs.requests().size(), 2u);
    EXPECT_EQ(readFile(other), "new");
    EXPECT_EQ(document->windowTitle(), "other.txt");
    EXPECT_FALSE(document->document().isModified());
}

TEST_F(LoadSave, AFailedSaveKeepsTheFileAndTheModifiedMark)
{
    start();
    // Needed because the save below runs as another user, who has to get at the folder to reach
    // the file at all.
    documents().openToOthers();
    const std::string path = documents().write("locked.txt", "original");
    ::chmod(path.c_str(), 0444);
    ::chmod(documents().path().c_str(), 0555);
    // Opened and edited before the rights are dropped, so that only the save runs without them.
    TfrmEdit* document = open(path);
    typeAtEnd(document, "!");
    // The outcome comes back as a number: 0 is success, 1 a missing or different error message, 2
    // a lost modified mark, and -1 means the rights could not be dropped. The failure is forced by
    // the file and its folder both being read-only.
    const int result = runUnprivileged([&] {
        m_dialogs.clear();
        // No answer is queued for the error message, so the handler for unscripted dialogs is
        // taken away before the save.
        m_dialogs.onUnscripted = nullptr;
        document->mniSaveClick();
        const auto messages = m_dialogs.messages();
        if (messages.size() != 1 || messages.front().caption != "Wrenlet+"
            || !messages.front().text.startsWith("Cannot create file"))
            return 1;
        return found::child<QLabel>(document, "pnlModified")->text() == " Modified" ? 0 : 2;
    });
    ::chmod(documents().path().c_str(), 0777);
    // The folder is made writable again before this line, as a failed ASSERT leaves the test at
    // once and the folder would stay locked.
    ASSERT_NE(result, -1) << "could not drop privileges";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), "original");
}

// A write error on either path keeps the file and the backup name, and the
// next save, once there is room, expects the file as the failed one left it
// (a write in place moved its time): it asks nothing.
TEST_F(LoadSave, AWriteErrorKeepsTheFileAndTheBackupNameAndTheNextSaveAsksNothing)
{
    start();
    found::action(main(), "mniAutomaticBackups")->trigger();
    documents().openToOthers();
    // The second row gives the file a second hard link. Renaming a new file over it would separate
    // the two names, so this one is written in place, and both ways of saving meet the same write
    // error.
    const struct {
        const char* what;
        const char* secondName;
    } cases[] = {
        {"renamed over", nullptr},
        {"written in place, for its second name", "second-name.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = documents().write("full.txt", "original");
        if (c.secondName) {
            // The link is made before the document is opened, so the window knows the file in this
            // state and the link does not count as a change.
            ASSERT_EQ(::link(path.c_str(), documents().file(c.secondName).c_str()), 0);
        }
        // As root, the test has just created the file as root's own. It is handed over so that the
        // unprivileged save may write it.
        if (runningAsRoot()) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << "the saving user's own file";
        }
        TfrmEdit* document = open(path);
        // Together with the 8 bytes of "original" this makes 2,008 bytes, well past the limit of
        // 1,000 set below, while a backup of the 8 bytes still fits.
        typeAtEnd(document, QString(2000, QLatin1Char('x')));
        // A file-size limit makes every write past it fail, as a full disk does.
        const int result = runUnprivileged([&] {
            // By default this signal ends the process when a write passes the limit. Ignored, it
            // lets the write fail with an error the program can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit is lowered. An unprivileged process may raise it again as far as
            // the hard limit, and the second half of this test relies on that.
            rlimit limit{1000, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            m_dialogs.clear();
            m_dialogs.onUnscripted = nullptr;
            document->mniSaveClick();
            const auto messages = m_dialogs.messages();
            if (messages.size() != 1 || !messages.front().text.startsWith("Cannot write file")) {
                for (const auto& message : messages)
                    std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
                return 1;
            }
            // Whichever way the file was written, the old contents must be back by the time the
            // error has been shown.
            if (found::child<QLabel>(document, "pnlModified")->text() != " Modified" || readFile(path) != "original")
                return 2;
            // Only the document, its backup and the second name may be in the folder. Anything
            // else, such as a half-written new file, counts as left behind.
            for (const auto& entry : std::filesystem::directory_iterator(documents().path())) {
                const std::string name = entry.path().filename();
                if (name != "full.txt" && name != "full.BAK" && (!c.secondName || name != c.secondName)) {
                    std::fprintf(stderr, "left behind: %s\n", name.c_str());
                    return 3;
                }
            }
            // The disk has room again.
            limit.rlim_cur = RLIM_INFINITY;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            m_dialogs.clear();
            // The same window saves again without being reopened, so it must accept the file as
            // the failed save left it, including a changed time.
            document->mniSaveClick();
            for (const auto& message : m_dialogs.messages())
                std::fprintf(stderr, "asked: %s\n", qPrintable(message.text));
            return m_dialogs.messages().empty() && !document->document().isModified() ? 0 : 4;
        });
        ASSERT_NE(result, -1);
        EXPECT_EQ(result, 0) << "1: the save did not fail, 2: it changed the file, 3: it left a file behind, "
                                "4: the next save asked";
        // Read by the parent process: the file on the disk is shared with the child, while the
        // state of the document in memory is not.
        EXPECT_EQ(readFile(path), "original" + std::string(2000, 'x'));
        // Saved by the child; this process's window still holds its changes.
        memoOf(document)->document()->setModified(false);
        // The mark was cleared just above, so closing does not ask about changes that have already
        // been written.
        document->closeHostWindow();
        processEvents();
        // Both rows use the same names, so the next one needs them free. Removing second-name.txt
        // in the first row simply fails, as it was not made.
        for (const char* name : {"full.txt", "full.BAK", "second-name.txt"})
            ::unlink(documents().file(name).c_str());
    }
}

TEST_F(LoadSave, WhatIsNotATextFileIsRefusedNamingTheReasonAndLeavesNoWindow)
{
    start();
    // A named pipe with no writer: opening it for reading in the ordinary way would wait for one,
    // so the test would hang if the kind of file were not checked first.
    const std::string fifo = documents().file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never comes to an end, so it has to be refused by its kind and not after an
    // attempt to read it all.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {documents().path(), "It is a folder, not a file."},
        {fifo, "It is a device or other special file, not a text file."},
        {"/dev/zero", "It is a device or other special file, not a text file."},
        {documents().file("missing.txt"), "There is no such file."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        m_dialogs.clear();
        // The file is chosen first and the error answered second; both happen inside OpenChild().
        m_dialogs.answerOpenFile(dialogs::FileAnswer{QString::fromStdString(test.path), 1});
        m_dialogs.answerMessage(Button::Ok);
        main().OpenChild();
        processEvents();
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_EQ(m_dialogs.messages().front().kind, dialogs::MessageKind::Error);
        EXPECT_EQ(m_dialogs.messages().front().text.toStdString(),
                  "Wrenlet+\r----------------\r" + test.path + " could not be opened.\r" + test.reason);
        // The untitled window of the start is all there is, and nothing entered the recent list.
        ASSERT_EQ(main().documentWindows().size(), 1);
        EXPECT_EQ(activeDocument()->windowTitle(), "untitled.txt");
        EXPECT_TRUE(main().recentFiles().isEmpty());
    }
}

TEST_F(LoadSave, AFileThisUserMayNotReadIsRefusedAsSuch)
{
    start();
    documents().openToOthers();
    // With mode 0 not even the owner may read the file. The superuser still could, so the opening
    // is done without those rights.
    const std::string secret = documents().write("secret.txt", "x");
    ::chmod(secret.c_str(), 0);
    // Returns 1 for a wrong number of messages, 2 for a different text and 3 if a window was left
    // behind. The checks are return codes because they run without privileges, apart from the test
    // itself.
    const int result = runUnprivileged([&] {
        m_dialogs.clear();
        m_dialogs.onUnscripted = nullptr;
        m_dialogs.answerMessage(Button::Ok);
        main().RunMRU(QString::fromStdString(secret));
        const auto messages = m_dialogs.messages();
        if (messages.size() != 1)
            return 1;
        if (messages.front().text.toStdString() !=
            "Wrenlet+\r----------------\r" + secret + " could not be opened.\rYou have no permission to read it.")
            return 2;
        return main().documentWindows().size() == 1 ? 0 : 3;
    });
    ASSERT_NE(result, -1) << "could not drop privileges";
    EXPECT_EQ(result, 0);
}

TEST_F(LoadSave, ACharacterTheEncodingCannotHoldIsNeverDroppedSilently)
{
    start();
    // A lone \xE9 at the end is not valid UTF-8, so the file is taken to be in a single-byte
    // encoding, one that cannot hold every character.
    const std::string path = documents().write("latin.txt", "caf\xE9");
    TfrmEdit* document = open(path);
    QTextCursor cursor = memoOf(document)->textCursor();
    cursor.movePosition(QTextCursor::End);
    memoOf(document)->setTextCursor(cursor);
    // Inserts two characters given in UTF-8, with no key events involved. The second, a check
    // mark, has no place in the Windows code page of this file.
    memoOf(document)->replaceSelection(QString::fromUtf8("\xE2\x82\xAC\xE2\x9C\x93"));
    // Cancelling must write nothing at all, not a version with the character left out or replaced.
    m_dialogs.answerMessage(Button::Cancel);
    document->mniSaveClick();
    EXPECT_EQ(readFile(path), "caf\xE9");
    EXPECT_EQ(found::child<QLabel>(document, "pnlModified")->text(), " Modified");
    m_dialogs.answerMessage(Button::Yes);
    document->mniSaveClick();
    // After Yes the whole file is UTF-8: the old \xE9 has become \xC3\xA9, and no byte order mark
    // is put in front.
    EXPECT_EQ(readFile(path), "caf\xC3\xA9\xE2\x82\xAC\xE2\x9C\x93");
}

TEST_F(LoadSave, AFileTooLargeLeavesNoWindowBehindWhateverTheAnswer)
{
    start();
    installWordProcessor();
    // Kept so that the check below compares the window itself, not merely the number of windows:
    // the first one must not have been swapped for another.
    TfrmEdit* before = activeDocument();
    const std::string large = documents().write("large.txt", std::string(40000, 'a'));
    // Ok hands the file over and Cancel drops it, but neither may open a window here or keep the
    // file out of the recent list.
    for (const Button answer : {Button::Cancel, Button::Ok}) {
        SCOPED_TRACE(answer == Button::Ok ? "OK" : "Cancel");
        m_dialogs.clear();
        m_dialogs.answerOpenFile(dialogs::FileAnswer{QString::fromStdString(large), 1});
        m_dialogs.answerMessage(answer);
        main().OpenChild();
        processEvents();
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        ASSERT_EQ(main().documentWindows().size(), 1);
        EXPECT_EQ(activeDocument(), before);
        EXPECT_EQ(main().recentFiles().constFirst().toStdString(), large);
    }
    // Checked after both answers, so handing the file over has not changed it either.
    EXPECT_EQ(readFile(large), std::string(40000, 'a'));
}

TEST_F(LoadSave, CancellingTheSaveDialogOfTheCloseQuestionKeepsTheWindow)
{
    start();
    TfrmEdit* document = activeDocument();
    QTest::keyClicks(memoOf(document), "unsaved work");
    // Closing asks twice: whether to save, answered with Yes, and then for a name, as the document
    // is untitled. Cancelling the second has to stop the close as well, or the text would be lost.
    m_dialogs.answerMessage(Button::Yes);
    m_dialogs.answerSaveFile(std::nullopt);
    document->closeHostWindow();
    processEvents();
    ASSERT_EQ(main().documentWindows().size(), 1);
    EXPECT_EQ(memoOf(document)->text(), "unsaved work");

    const std::string path = documents().file("kept.txt");
    // Each attempt to close asks anew, so both answers are queued again. With a name given, the
    // file is written and the window goes.
    m_dialogs.answerMessage(Button::Yes);
    m_dialogs.answerSaveFile(dialogs::FileAnswer{QString::fromStdString(path), 1});
    document->closeHostWindow();
    processEvents();
    EXPECT_TRUE(main().documentWindows().isEmpty());
    EXPECT_EQ(readFile(path), "unsaved work");
}
