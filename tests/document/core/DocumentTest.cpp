/*
 * Exercises Document against real files in a temporary folder, without any window: opening,
 * naming, restoring from a recovery copy, saving and counting bytes. Texts are UTF-16 with \n as
 * line break, while the document's format decides the bytes on the disk. A save is a small
 * dialogue: run() stops with an outcome, agree() accepts the question, and the next run() goes on;
 * saveAnswering plays the user for it. Between open and save the tests change the disk behind the
 * document's back to provoke the questions.
 */
#include "document/core/Document.h"

#include "core/RecoveryCopy.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using Naming = Document::Naming;
using Opened = Document::Opened;
using Outcome = Document::Save::Outcome;
using Backup = Document::Save::Backup;
using textfile::Encoding;
using textfile::LineBreak;
using textfile::LoadError;

namespace {

// Runs a save to its end, answering each question it stops at with answer;
// the outcomes in the order they came.
std::vector<Outcome> saveAnswering(Document& document, std::u16string_view text, bool answer,
                                   Backup backup = Backup::None, Document::Save::Result* last = nullptr)
{
    // One Save lives through the whole loop, because agree() refers to the question at which its
    // last run() stopped.
    Document::Save save(document, text, backup);
    std::vector<Outcome> outcomes;
    for (;;) {
        const Document::Save::Result result = save.run();
        outcomes.push_back(result.outcome);
        // Overwritten on each round, so the caller ends up with the result of the last run.
        if (last)
            *last = result;
        // With answer false the first result ends the loop, whatever it is. The size check gives
        // up at the fifth outcome, so a save that kept asking the same question would fail the
        // comparison and not hang the test.
        if (result.outcome == Outcome::Saved || result.outcome == Outcome::Failed || !answer || outcomes.size() > 4)
            return outcomes;
        save.agree();
    }
}

} // namespace

TEST(Document, OpeningNamesTheDocumentOnlyWhenThereIsOne)
{
    TempFolder folder;
    folder.write("notes.txt", "one\r\ntwo");
    // One byte over the capacity, the smallest file that is too large.
    folder.write("big.txt", std::string(Document::kCapacity + 1, 'a'));
    // The length is given because a string made from the bare literal would end at the first zero
    // byte, and the zeros are what the file needs to contain.
    folder.write("image.bin", std::string("GIF\0\0", 5));
    std::filesystem::create_directory(folder.file("folder"));
    struct Case {
        const char* name;
        // Matters for a missing file: "gone.txt" is refused or started as new depending on it. A
        // file that is too large and a folder fail even with StartNew, so neither is mistaken for
        // a new document.
        Document::MissingFile missing;
        Opened outcome;
        LoadError reason;
        Naming naming; // after the open, from a document that had none
        std::u16string text;
    };
    // The first case also shows the conversion on loading: "one\r\ntwo" on the disk arrives as
    // "one\ntwo".
    const Case cases[] = {
        {"notes.txt", Document::MissingFile::Refuse, Opened::Opened, LoadError::None, Naming::Named, u"one\ntwo"},
        {"gone.txt", Document::MissingFile::Refuse, Opened::Refused, LoadError::Missing, Naming::LoadFailed, u""},
        {"gone.txt", Document::MissingFile::StartNew, Opened::NewFile, LoadError::None, Naming::Named, u""},
        {"big.txt", Document::MissingFile::StartNew, Opened::TooLarge, LoadError::TooLarge, Naming::LoadFailed, u""},
        {"image.bin", Document::MissingFile::Refuse, Opened::Refused, LoadError::Binary, Naming::LoadFailed, u""},
        {"folder", Document::MissingFile::StartNew, Opened::Refused, LoadError::NotAFile, Naming::LoadFailed, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so after a failed open the path and name must still be
        // empty.
        Document document;
        const Document::OpenResult result = document.open(folder.file(c.name), c.missing);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(document.naming(), c.naming);
        EXPECT_FALSE(document.isModified());
        if (c.naming == Naming::Named) {
            EXPECT_EQ(document.path(), folder.file(c.name));
            EXPECT_EQ(document.name(), c.name);
        } else {
            EXPECT_EQ(document.path(), "") << "a failed open leaves the document as it was";
            EXPECT_EQ(document.name(), "");
        }
    }

    // The file's own line breaks and encoding are what a save writes back.
    Document document;
    // The text handed out has plain \n breaks, so the format is the one place that remembers CR
    // LF.
    document.open(folder.file("notes.txt"));
    EXPECT_EQ(document.format().lineBreak, LineBreak::CrLf);
    EXPECT_EQ(document.format().encoding, Encoding::Utf8);
}

TEST(Document, UntitledRestoredAndRenamedDocuments)
{
    TempFolder folder;
    Document document;
    // An untitled document does have a path, the folder plus "untitled.txt", but describe() leaves
    // it out. Code that needs to know whether a file was chosen has to ask isUntitled(), not test
    // path() for being empty.
    document.makeUntitled(folder.path());
    EXPECT_TRUE(document.isUntitled());
    EXPECT_EQ(document.name(), "untitled.txt");
    EXPECT_EQ(document.path(), folder.file("untitled.txt"));
    EXPECT_EQ(document.describe().path, "") << "an emergency copy of an untitled document names no file";

    // Saving under a name that an existing file has writes over that file:
    // the user agreed to it in the save dialog.
    folder.write("taken.txt", "old");
    document.rename(folder.file("taken.txt"));
    EXPECT_EQ(document.naming(), Naming::Named);
    // No question would be agreed to here, so a lone Saved shows that none was asked.
    EXPECT_EQ(saveAnswering(document, u"new", false), std::vector{Outcome::Saved});
    EXPECT_EQ(readFile(folder.file("taken.txt")), "new");

    recovery::Copy copy;
    copy.path = folder.file("notes.txt");
    copy.format = {Encoding::Windows1252, LineBreak::Cr};
    Document restored;
    restored.restore(copy, folder.path());
    EXPECT_EQ(restored.naming(), Naming::Named);
    EXPECT_EQ(restored.name(), "notes.txt");
    // The restored text is not yet in its file, so the document counts as modified from the start.
    EXPECT_TRUE(restored.isModified());
    EXPECT_EQ(restored.format().encoding, Encoding::Windows1252);
    EXPECT_EQ(restored.describe().path, copy.path);
    // Its file had no file when the copy was made: one made since is not replaced unasked.
    folder.write("notes.txt", "made meanwhile");
    EXPECT_EQ(saveAnswering(restored, u"restored", false), std::vector{Outcome::ChangedOnDisk});
    EXPECT_EQ(readFile(copy.path), "made meanwhile");

    // A copy without a path stands for a document that was untitled; the folder passed to
    // restore() then serves for its name.
    copy.path.clear();
    Document draft;
    draft.restore(copy, folder.path());
    EXPECT_TRUE(draft.isUntitled());
    EXPECT_TRUE(draft.isModified());
}

TEST(Document, ASaveStopsAtEachQuestionAndGoesOnOnlyWhenTheUserAgrees)
{
    struct Case {
        const char* name;
        std::string contents;         // the file as opened; empty: no file yet
        std::function<void(const TempFolder&)> meanwhile; // what happens on the disk before the save
        std::u16string text;
        std::vector<Outcome> agreed;  // the outcomes when every question is answered Yes
        std::string written;          // what the file then holds
        // The file to read back. It differs from the opened name in the link case, where a save to
        // notes.txt goes through the link and creates elsewhere.txt.
        const char* writtenTo = "notes.txt";
    };
    // The byte E9 alone is not valid UTF-8, so that file is taken as Windows-1252. U+4E2D does not
    // fit there, and after Yes the whole text is written as UTF-8: é becomes C3 A9 and the other
    // character E4 B8 AD. In the remaining cases with a question the disk no longer matches what
    // the document saw when it was opened, be it a changed file, a missing one or a new one.
    const Case cases[] = {
        {"a plain save", "old", nullptr, u"new", {Outcome::Saved}, "new"},
        {"a character Windows-1252 cannot hold", "caf\xE9", nullptr, u"caf\u00E9 \u4E2D",
         {Outcome::Unencodable, Outcome::Saved}, "caf\xC3\xA9 \xE4\xB8\xAD"},
        {"changed by another program", "old", [](const TempFolder& f) { f.write("notes.txt", "theirs, longer"); },
         u"mine", {Outcome::ChangedOnDisk, Outcome::Saved}, "mine"},
        {"removed by another program", "old", [](const TempFolder& f) { ::unlink(f.file("notes.txt").c_str()); },
         u"mine", {Outcome::ChangedOnDisk, Outcome::Saved}, "mine"},
        {"a new name another program took meanwhile", "", [](const TempFolder& f) { f.write("notes.txt", "theirs"); },
         u"mine", {Outcome::ChangedOnDisk, Outcome::Saved}, "mine"},
        {"a new name that became a link to a file not there", "",
         [](const TempFolder& f) { ::symlink(f.file("elsewhere.txt").c_str(), f.file("notes.txt").c_str()); },
         u"mine", {Outcome::ChangedOnDisk, Outcome::Saved}, "mine", "elsewhere.txt"},
    };
    for (const Case& c : cases) {
        // Both answers start from a new folder and document, so the save made with Yes cannot
        // affect the other round.
        for (const bool answer : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (answer ? ", answered Yes" : ", answered No"));
            TempFolder folder;
            const std::string path = folder.file("notes.txt");
            if (!c.contents.empty())
                folder.write("notes.txt", c.contents);
            Document document;
            // Opened and NewFile are both fine here, since cases with empty contents have no file
            // yet.
            ASSERT_NE(document.open(path, Document::MissingFile::StartNew).outcome, Opened::Refused);
            // A copy, taken because agreeing to the encoding question changes the document's
            // format, while refusing it must not.
            const textfile::Format format = document.format();
            document.setModified(true);
            if (c.meanwhile)
                c.meanwhile(folder);
            // Read after the other program's change, so that answering No is checked against their
            // contents and not against the file as opened. Where the file is missing, the same
            // reading before and after is compared.
            const std::string before = readFile(folder.file(c.writtenTo));
            const std::vector<Outcome> outcomes = saveAnswering(document, c.text, answer);
            // A case with a single outcome asks nothing, so it ends in a save under either answer.
            if (answer || c.agreed.size() == 1) {
                EXPECT_EQ(outcomes, c.agreed);
                EXPECT_EQ(readFile(folder.file(c.writtenTo)), c.written);
                EXPECT_FALSE(document.isModified());
                // The next save expects the file this one wrote, and asks nothing.
                EXPECT_EQ(saveAnswering(document, c.text, false), std::vector{Outcome::Saved});
            } else {
                // The save stops at its first question, and the modified flag stays set because
                // the text is still unsaved.
                EXPECT_EQ(outcomes, std::vector{c.agreed.front()});
                EXPECT_EQ(readFile(folder.file(c.writtenTo)), before) << "nothing is written";
                EXPECT_TRUE(document.isModified());
                EXPECT_EQ(document.format().encoding, format.encoding);
            }
        }
    }
}

TEST(Document, TheQuestionsSayWhatTheUserIsAskedAbout)
{
    TempFolder folder;
    const std::string path = folder.write("notes.txt", "caf\xE9");
    Document document;
    document.open(path);
    Document::Save::Result last;
    saveAnswering(document, u"ab\u4E2D", false, Backup::None, &last);
    // Positions count from 0: "a" and "b" fit, the character at index 2 does not.
    EXPECT_EQ(last.position, 2u) << "the first character its encoding cannot hold";

    // "mine" fits the encoding, so the change on the disk is the one thing left to ask about. The
    // refused save before it wrote nothing.
    folder.write("notes.txt", "changed on the disk");
    saveAnswering(document, u"mine", false, Backup::None, &last);
    EXPECT_EQ(last.message, path + " has been changed by another program since it was opened.");
    EXPECT_TRUE(last.fileThere);
    EXPECT_EQ(last.linkTarget, "");

    // link.txt does not exist at the open, so the document is a new file. The link made afterwards
    // points to a target that is missing too.
    Document named;
    named.open(folder.file("link.txt"), Document::MissingFile::StartNew);
    ::symlink(folder.file("target.txt").c_str(), folder.file("link.txt").c_str());
    saveAnswering(named, u"mine", false, Backup::None, &last);
    EXPECT_EQ(last.outcome, Outcome::ChangedOnDisk);
    EXPECT_EQ(last.linkTarget, folder.file("target.txt")) << "Yes writes there: the user is told where";
    // The link itself exists, but fileThere speaks of the file behind it.
    EXPECT_FALSE(last.fileThere);
}

TEST(Document, TheBackupHoldsThePreviousContentsOrTheUserChoosesToGoWithout)
{
    TempFolder folder;
    const std::string path = folder.write("notes.txt", "first");
    Document document;
    document.open(path);
    // The backup takes the document's name with the extension replaced, notes.BAK, and holds what
    // the file contained just before this save.
    EXPECT_EQ(saveAnswering(document, u"second", false, Backup::Make), std::vector{Outcome::Saved});
    EXPECT_EQ(readFile(folder.file("notes.BAK")), "first");
    EXPECT_EQ(readFile(path), "second");
    EXPECT_EQ(saveAnswering(document, u"third", false, Backup::None), std::vector{Outcome::Saved});
    // A backup made by the third save would hold "second".
    EXPECT_EQ(readFile(folder.file("notes.BAK")), "first") << "no backup asked for, none made";

    // A folder holds the backup's name: the user is asked, and No writes nothing.
    std::filesystem::remove(folder.file("notes.BAK"));
    // The old backup was removed first because a directory cannot be created under a name that a
    // file has.
    std::filesystem::create_directory(folder.file("notes.BAK"));
    Document::Save::Result last;
    EXPECT_EQ(saveAnswering(document, u"fourth", false, Backup::Make, &last), std::vector{Outcome::NoBackup});
    EXPECT_NE(last.message.find(folder.file("notes.BAK")), std::string::npos) << last.message;
    EXPECT_EQ(readFile(path), "third");
    // Yes means saving without a backup, so the same save then goes through and the folder keeps
    // its name.
    EXPECT_EQ(saveAnswering(document, u"fourth", true, Backup::Make), (std::vector{Outcome::NoBackup, Outcome::Saved}));
    EXPECT_EQ(readFile(path), "fourth");
}

TEST(Document, AFailedSaveSaysWhyAndKeepsTheDocumentModified)
{
    TempFolder folder;
    const std::string path = folder.write("locked.txt", "original");
    Document document;
    document.open(path);
    // Not even the superuser replaces a document made read-only.
    ::chmod(path.c_str(), 0444);
    document.setModified(true);
    Document::Save::Result last;
    // Agreement is offered, yet the save fails at once: a read-only file is an error and not a
    // question.
    EXPECT_EQ(saveAnswering(document, u"changed", true, Backup::None, &last), std::vector{Outcome::Failed});
    EXPECT_EQ(last.message, "Cannot create file " + path);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(readFile(path), "original");

    // A lone half of a surrogate pair has no form in any encoding.
    ::chmod(path.c_str(), 0644);
    // Yes to the encoding question normally moves the text to an encoding that holds it. There is
    // none for half a pair, so the second run fails, and the file must keep its old contents
    // although the user agreed.
    EXPECT_EQ(saveAnswering(document, u"lone \xD800", true), (std::vector{Outcome::Unencodable, Outcome::Failed}));
    EXPECT_EQ(readFile(path), "original");
}

TEST(Document, TheCapacityCountsBytesAsSaved)
{
    struct Case {
        textfile::Format format;
        std::u16string text;
        std::size_t size;
    };
    // The sums follow the order of the bytes. For UTF-16 LE with CR LF, "a\nb" takes 2 for the
    // byte order mark, 2 for a, 4 for the break and 2 for b, so 10. The last case shows that an
    // empty text still costs the mark.
    const Case cases[] = {
        {{Encoding::Utf8, LineBreak::Lf}, u"a\nb", 3},
        {{Encoding::Utf8, LineBreak::CrLf}, u"a\nb", 4},
        {{Encoding::Utf8WithBom, LineBreak::Cr}, u"\u00E9\n", 3 + 2 + 1},
        {{Encoding::Windows1252, LineBreak::CrLf}, u"\u00E9\n\n", 1 + 4},
        {{Encoding::Utf16Le, LineBreak::CrLf}, u"a\nb", 2 + 2 + 4 + 2},
        {{Encoding::Utf16Be, LineBreak::Lf}, u"", 2},
    };
    for (const Case& c : cases) {
        Document document;
        document.setFormat(c.format);
        EXPECT_EQ(document.sizeOf(c.text), c.size);
        // Counted by lines, as the text area counts: the lines' bytes and the breaks between.
        std::size_t lineBytes = 0;
        std::size_t breaks = 0;
        std::size_t from = 0;
        for (std::size_t at = c.text.find(u'\n'); at != std::u16string::npos; at = c.text.find(u'\n', from)) {
            // A piece is a line without its break, and pieceSize() must not count a byte order
            // mark, or a text of several lines would pay for it several times.
            lineBytes += document.pieceSize(std::u16string_view(c.text).substr(from, at - from));
            ++breaks;
            from = at + 1;
        }
        // The rest after the last break, or the whole text if there is none. For "é\n\n" the
        // pieces measure 1, 0 and 0 bytes.
        lineBytes += document.pieceSize(std::u16string_view(c.text).substr(from));
        // This overload adds the breaks and the mark: 1 byte of lines and 2 breaks of 2 bytes make
        // 5 in Windows-1252 with CR LF.
        EXPECT_EQ(document.sizeOf(lineBytes, breaks), c.size);
    }
    // The limit is inclusive: 32758 bytes fit and one more does not.
    EXPECT_TRUE(Document::holds(32758));
    EXPECT_FALSE(Document::holds(32759));
    EXPECT_EQ(Document::roomLeft(32000), 758u);
    EXPECT_EQ(Document::roomLeft(40000), 0u) << "a text over the capacity has no room, not a huge one";
}
