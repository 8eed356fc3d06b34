/*
 * Checks that file names survive the trip between raw bytes on disk and QString even when the
 * bytes are not valid UTF-8. Names go in through fromBytes, fromToolkit or fromUriList and are
 * compared again as bytes with toBytes, since two different names can look alike on screen. Some
 * tests create such files in a temporary folder and so need a file system that accepts arbitrary
 * bytes.
 */
#include "platform/FileName.h"

#include "core/Paths.h"
#include "platform/Dialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString text(const char16_t* units)
{
    return QString::fromUtf16(units);
}

// The name as the toolkit's own file functions decode it.
QString toolkitName(const std::string& bytes)
{
    // Lossy for bytes that are not text: the byte E9 alone comes out as U+FFFD, which is what a
    // file dialog would hand back.
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace

TEST(FileName, EveryNameComesBackByteForByteAndShowsItsLostBytesAsReplacements)
{
    // Each undecodable byte shows as one U+FFFD, so the three bytes of the encoded surrogate give
    // three marks. An empty name counts as text.
    const struct {
        std::string bytes;
        QString shown;
        bool text;
    } cases[] = {
        {"/home/a/notes.txt", QStringLiteral("/home/a/notes.txt"), true},
        {"caf\xc3\xa9.txt", text(u"caf\u00e9.txt"), true},
        // A character beyond U+FFFF whose second unit lies where held bytes do.
        {"\xf0\x90\x82\x80.txt", text(u"\U00010080.txt"), true},
        {"caf\xe9.txt", text(u"caf\uFFFD.txt"), false},
        // An encoded surrogate, an overlong "/" and a cut-off sequence are
        // bytes, not characters.
        {"a\xed\xb3\xa9z", text(u"a\uFFFD\uFFFD\uFFFDz"), false},
        {"\xc0\xaf", text(u"\uFFFD\uFFFD"), false},
        {"x\xe2\x82", text(u"x\uFFFD\uFFFD"), false},
        {"", QString(), true},
    };
    for (const auto& c : cases) {
        const QString name = filename::fromBytes(c.bytes);
        EXPECT_EQ(filename::toBytes(name), c.bytes) << c.shown.toStdString();
        EXPECT_EQ(filename::shown(name), c.shown) << c.shown.toStdString();
        EXPECT_EQ(filename::isText(name), c.text) << c.shown.toStdString();
    }

    // The fixed seed repeats the same names on each run. Lengths run from 0 to 11, and about three
    // quarters of the bytes are 0x80 or above, so broken and partial sequences are common.
    std::mt19937 random(24);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes(random() % 12, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() % 2 ? 0x80 + random() % 0x80 : random() % 0x100);
        ASSERT_EQ(filename::toBytes(filename::fromBytes(bytes)), bytes) << QByteArray::fromStdString(bytes).toHex().toStdString();
    }
}

TEST(FileName, ARelativeNameIsMadeAbsoluteInAFolderThatIsNotText)
{
    const TempFolder folder;
    const std::string odd = folder.file("d\xe9");
    ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
    // The working folder belongs to the whole process, so it is remembered here and restored
    // before the results are compared. getcwd allocates the buffer, which is freed below.
    char* saved = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(odd.c_str()), 0);
    const QString relative = filename::absolute(QStringLiteral("./sub//x.txt"));
    const QString name = filename::absolute(filename::fromBytes("\xe9.txt"));
    ASSERT_EQ(::chdir(saved), 0);
    std::free(saved);

    // The "." and the doubled slash are gone although no folder "sub" exists, so the name is
    // cleaned as text and not looked up on disk.
    EXPECT_EQ(filename::toBytes(relative), odd + "/sub/x.txt");
    EXPECT_EQ(filename::toBytes(name), odd + "/\xe9.txt");
    EXPECT_EQ(filename::absolute(filename::fromBytes("/a/./b/../c\xe9")), filename::fromBytes("/a/c\xe9"));
    // An empty name stays empty instead of turning into the working folder.
    EXPECT_EQ(filename::absolute(QString()), QString());
}

TEST(FileName, TheDialogsLossyNameFindsTheFileItShowed)
{
    const TempFolder folder;
    const std::string odd = folder.write("caf\xe9.txt", "x");
    const std::string oddFolder = folder.file("d\xe9");
    ASSERT_EQ(::mkdir(oddFolder.c_str(), 0700), 0);
    const std::string plain = folder.write("plain.txt", "x");
    // Both show as "tw?.txt": the dialog's name cannot tell which was meant.
    folder.write("tw\xe8.txt", "x");
    folder.write("tw\xe9.txt", "x");

    // A replacement character is traced back to a real byte only when one entry fits. In oddFolder
    // the folder is found though new.txt does not exist yet; "new" with U+FFFD matches nothing and
    // keeps the character; the "tw" name matches two files, so it also keeps it rather than
    // picking one.
    const struct {
        std::string given;    // the name's bytes on disk or as typed
        std::string expected; // what the program opens or saves
    } cases[] = {
        {odd, odd},
        {plain, plain},
        {oddFolder + "/new.txt", oddFolder + "/new.txt"},
        {folder.file("new\xef\xbf\xbd.txt"), folder.file("new\xef\xbf\xbd.txt")},
        {folder.file("tw\xe8.txt"), folder.file("tw\xef\xbf\xbd.txt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filename::toBytes(filename::fromToolkit(toolkitName(c.given))), c.expected) << c.expected;

    // Through the real open dialog, as the user picks the entry it lists.
    dialogs::install(nullptr);
    // openFile blocks until the dialog closes, so the user's part is queued first and runs inside
    // the dialog's own event loop.
    QTimer::singleShot(0, [&odd] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(toolkitName(odd));
        // A dialog that calls the file missing says so in a box of its own.
        QTimer::singleShot(1000, dialog, [dialog] {
            // The box is modal above the dialog and has to go first. Rejecting both lets openFile
            // return without an answer, so the test fails instead of hanging.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
            dialog->reject();
        });
        // As the Open button does.
        static_cast<QDialog*>(dialog)->accept();
    });
    dialogs::FileRequest request;
    request.caption = QStringLiteral("Open");
    request.initialDirectory = QString::fromStdString(folder.path());
    const std::optional<dialogs::FileAnswer> answer = dialogs::current().openFile(nullptr, request);
    ASSERT_TRUE(answer.has_value());
    // The dialog was given only the lossy name, yet the answer holds the original byte E9.
    EXPECT_EQ(filename::toBytes(answer->path), odd);
}

TEST(FileName, DroppedFilesAreTheBytesTheirLinksName)
{
    // The last byte stays zero, so the name is terminated even if gethostname cuts it short.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const QByteArray list = QByteArray("# dropped by a file manager\r\n")
                            + "file:///srv/notes/caf%E9.txt\r\n"
                            + "file:///srv/notes/caf%C3%A9%20b.txt\r\n"
                            + "file://localhost/srv/notes/a%23b.txt?query#part\r\n"
                            + "file://" + host + "/srv/notes/here.txt\n"
                            + "file://elsewhere.example/srv/notes/there.txt\r\n"
                            + "https://example.com/page.txt\r\n"
                            + "file:/srv/notes/raw\xe9.txt\r\n";
    // Five of the eight lines remain, in their order. The comment, the other host's file and the
    // web link are dropped; an empty host, localhost and this machine's name all count as local.
    // %23 becomes a "#" in the name, while a literal "?" or "#" ends the path.
    QStringList expected;
    for (const char* bytes : {"/srv/notes/caf\xe9.txt", "/srv/notes/caf\xc3\xa9 b.txt", "/srv/notes/a#b.txt", "/srv/notes/here.txt",
                              "/srv/notes/raw\xe9.txt"})
        expected << filename::fromBytes(bytes);
    EXPECT_EQ(filename::fromUriList(list), expected);
}
