#include "tests/support/MainWindowFixture.h"

#include "app/HandedFiles.h"
#include "app/TfrmMain.h"
#include "core/FileDescriptor.h"
#include "document/TfrmEdit.h"
#include "platform/FileName.h"
#include "platform/SingleInstance.h"
#include "tests/support/Found.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WhileAsked.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The real program started beside a main window of the test, which listens
// as a running program would: what a second start hands over shows up here.
namespace {

// The address of the socket at path.
sockaddr_un socketAddress(const QString& path)
{
    // Zeroed first, so the path stays null-terminated whatever its length.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    // Strictly less, to leave room for the terminating null. The function returns a value, so the
    // check cannot be a fatal one; the copy below is therefore bounded as well.
    EXPECT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
    std::copy_n(name.begin(), std::min(name.size(), qsizetype(sizeof address.sun_path - 1)), address.sun_path);
    return address;
}

// A hand-over request as a later start sends it: the length, then each
// path's bytes ended by a NUL.
QByteArray requestOf(const std::vector<std::string>& paths)
{
    QByteArray body;
    for (const std::string& path : paths)
        body += QByteArray::fromStdString(path) + '\0';
    QByteArray request(4, '\0');
    qToBigEndian(static_cast<quint32>(body.size()), request.data());
    return request + body;
}

// The user "nobody", for the tests that need a second user.
constexpr uid_t kNobody = 65534;

class ProgramStart : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_runtime.path()));
        m_socket = SingleInstance::socketPlace().path;
        ASSERT_FALSE(m_socket.isEmpty());
    }
    void TearDown() override
    {
        for (const auto& process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
        m_processes.clear();
        m_instance.reset();
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        MainWindowFixture::TearDown();
    }

    // The test's main window, listening for later starts.
    void startListening(const QStringList& arguments = {})
    {
        start(arguments);
        m_instance = std::make_unique<SingleInstance>();
        ASSERT_EQ(m_instance->start(m_socket, {}), SingleInstance::Start::Listening);
        openHandedFiles(*m_instance, main());
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_runtime.path()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(m_home.file("config")));
        environment.insert("XDG_DATA_HOME", QString::fromStdString(m_home.file("data")));
        environment.insert("XDG_STATE_HOME", QString::fromStdString(m_home.file("state")));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    QProcess& launch(const QStringList& arguments, const QProcessEnvironment& environment,
                     const QString& program = QStringLiteral(WRENLET_PROGRAM))
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(QString::fromStdString(documents().path()));
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted());
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }
    QProcess& launch(const QStringList& arguments) { return launch(arguments, environment()); }

    // Handles this program's events until done() or the time is up.
    template <typename Done>
    static bool waitFor(Done done, int milliseconds = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    static bool waitForEnd(QProcess& process, int milliseconds = 15000)
    {
        return waitFor([&process] { return process.state() == QProcess::NotRunning; }, milliseconds);
    }
    // Waits for a line on the process's stderr that holds text; all it said.
    static QByteArray waitForComplaint(QProcess& process, const QByteArray& text)
    {
        QByteArray said;
        waitFor([&] {
            said += process.readAllStandardError();
            return said.contains(text) || process.state() == QProcess::NotRunning;
        });
        return said + process.readAllStandardError();
    }

    // Sends a request of this user's to the socket and ends it; the one-byte
    // answer, or 0 when the connection closed unanswered.
    char send(const QByteArray& request) const
    {
        const FileDescriptor client(::socket(AF_UNIX, SOCK_STREAM, 0));
        EXPECT_GE(client.get(), 0);
        const sockaddr_un address = socketAddress(m_socket);
        EXPECT_EQ(::connect(client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::send(client.get(), request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL),
                  request.size());
        ::shutdown(client.get(), SHUT_WR);
        char answer = 0;
        ssize_t got = -1;
        EXPECT_TRUE(waitFor([&] {
            got = ::recv(client.get(), &answer, 1, MSG_DONTWAIT);
            return got >= 0;
        })) << request.toHex().toStdString();
        return got == 1 ? answer : 0;
    }

    QStringList documentPaths() const
    {
        QStringList paths;
        // The paths are read from the label each document window shows, in the order of
        // documentWindows(); tests compare whole lists and so depend on that order.
        for (TfrmEdit* window : m_main->documentWindows())
            paths << found::child<QLabel>(window, "pnlFilePath")->text().trimmed();
        return paths;
    }
    QString documentPath(const std::string& name) const { return QString::fromStdString(documents().file(name)); }

    // A start after this one hands its file to the listening main window.
    void expectALaterStartHandsItsFileOver()
    {
        documents().write("after.txt", "x\n");
        // A relative name, which the child has to complete from its own working folder before the
        // paths can match.
        QProcess& next = launch({"after.txt"});
        ASSERT_TRUE(waitForEnd(next));
        EXPECT_EQ(next.exitCode(), 0);
        // A handed file is expected as the last window, behind those already open.
        EXPECT_EQ(documentPaths().constLast(), documentPath("after.txt"));
    }

    // Holds the socket; shared by this process and its children.
    TempFolder m_runtime;
    // Holds the configuration and data folders of the launched programs only.
    TempFolder m_home;
    QString m_socket;
    // Null until startListening(); resetting it ends the listening and removes the socket.
    std::unique_ptr<SingleInstance> m_instance;

private:
    QByteArray m_savedRuntime;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

TEST_F(ProgramStart, HelpAndVersionAnswerWithoutADisplay)
{
    QProcessEnvironment bare = environment();
    // Without these variables a child has no display named to it and no offscreen platform to fall
    // back on, so the options must be answered without one.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        bare.remove(variable);
    const struct {
        const char* option;
        QString start;
    } cases[] = {
        {"--help", "Usage: wrenlet [OPTION]... [--] [FILE]...\n"},
        {"--version", QStringLiteral("Wrenlet+ %1\n").arg(WRENLET_VERSION)},
    };
    for (const auto& c : cases) {
        QProcess& process = launch({c.option}, bare);
        ASSERT_TRUE(waitForEnd(process)) << c.option;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.option;
        EXPECT_EQ(process.exitCode(), 0) << c.option;
        // Only the beginning is compared, so the help may go on after the usage line.
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).startsWith(c.start)) << c.option;
        EXPECT_EQ(process.readAllStandardError(), "") << c.option;
    }
}

TEST_F(ProgramStart, AnUnknownOptionOrNoDisplayEndsWithAStatusAndALineNeverAnAbort)
{
    QProcessEnvironment bare = environment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        bare.remove(variable);
    QProcessEnvironment silent = bare;
    // A display that is named but has no server behind it.
    silent.insert("DISPLAY", ":9917");
    const struct {
        QStringList arguments;
        QProcessEnvironment environment;
        int status;
        QString firstLine;
    } cases[] = {
        {{"--bogus", "a.txt"}, environment(), 2, "wrenlet: unknown option --bogus"},
        {{"a.txt"}, bare, 1, "wrenlet: cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {{"--new-instance", "a.txt"}, silent, 1, "wrenlet: cannot open a display (:9917 did not answer)"},
    };
    for (const auto& c : cases) {
        QProcess& process = launch(c.arguments, c.environment);
        ASSERT_TRUE(waitForEnd(process)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), c.status) << c.arguments.join(' ').toStdString();
        const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split('\n');
        EXPECT_TRUE(lines.contains(c.firstLine)) << lines.join('|').toStdString();
    }
}

TEST_F(ProgramStart, ASecondStartHandsItsFilesToTheRunningMainWindowInOrder)
{
    documents().write("b.txt", "bee\n");
    documents().write("-reverse", "a file named like an option\n");
    startListening();
    const QStringList before = documentPaths();

    // The first -reverse is the toolkit's option; after "--" it is a file.
    // Relative names are the second start's: they reach us whole.
    QProcess& second = launch({"b.txt", "-reverse", "--", "-reverse"});
    ASSERT_TRUE(waitForEnd(second));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    const QStringList expected = before + QStringList{documentPath("b.txt"), documentPath("-reverse")};
    EXPECT_EQ(documentPaths(), expected);
    EXPECT_EQ(memoOf(activeDocument())->text(), "a file named like an option\n");
}

// Whatever another process of the user writes to the socket, nothing opens
// from a malformed request, the running program goes on, and it still takes
// the files of a later start.
TEST_F(ProgramStart, MalformedRequestsOpenNothing)
{
    startListening();
    const qsizetype windows = main().documentWindows().size();
    const QByteArray requests[] = {
        QByteArray::fromHex("ffffffff") + "far more than announced is allowed",
        QByteArray::fromHex("00000005") + "a.txt",      // the last path not ended
        QByteArray::fromHex("00000002") + "x\0y",       // more than announced
        QByteArray::fromHex("0000"),                     // cut inside the length
    };
    // The program closes each connection unanswered.
    for (const QByteArray& request : requests)
        EXPECT_EQ(send(request), 0) << request.toHex().toStdString();
    EXPECT_EQ(main().documentWindows().size(), windows);

    expectALaterStartHandsItsFileOver();
}

TEST_F(ProgramStart, ASecondStartWithoutFilesGivesAnEmptyDocument)
{
    startListening();
    QProcess& second = launch({});
    ASSERT_TRUE(waitForEnd(second));
    EXPECT_EQ(second.exitCode(), 0);
    // One document from the test's own start, one from the second start.
    EXPECT_EQ(main().documentWindows().size(), 2);
}

TEST_F(ProgramStart, TheSocketOfAKilledProgramIsTakenOver)
{
    // This child is the listening program; the test's own instance is started only after it is
    // dead.
    QProcess& first = launch({"--"});
    ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(m_socket); })) << "the program never listened";
    // A killed process runs no cleanup, so its socket file stays behind. The check two lines down
    // makes sure of that, or there would be nothing to take over.
    first.kill();
    ASSERT_TRUE(waitForEnd(first));
    ASSERT_TRUE(QFileInfo::exists(m_socket)) << "the killed program left no socket behind";

    startListening();
    expectALaterStartHandsItsFileOver();
}

TEST_F(ProgramStart, TheSocketIsTheUsersAloneAndGoesWithTheProgram)
{
    startListening();
    // Masks out reading and writing for the owner; whatever bit remains, for the group, for others
    // or for execution, fails the check. Qt reports the owner's rights under both Owner and User
    // on Unix, so both are masked.
    EXPECT_EQ(QFileInfo(m_socket).permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions()) << "others may reach the socket";
    m_instance.reset();
    EXPECT_FALSE(QFileInfo::exists(m_socket));

    // Only a socket left by a killed program is taken over, never a file.
    {
        // The inner scope closes the file, so its content is on disk before the instance meets it.
        QFile file(m_socket);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    SingleInstance instance;
    // With an ordinary file in the way, the start has to give up, and the content read below must
    // be what was written.
    EXPECT_EQ(instance.start(m_socket, {}), SingleInstance::Start::Unavailable);
    QFile file(m_socket);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

TEST_F(ProgramStart, NewInstanceRunsAProgramOfItsOwnAndLeavesTheSocketAlone)
{
    documents().write("own.txt", "x\n");
    documents().write("handed.txt", "y\n");
    startListening();
    const QStringList before = documentPaths();

    QProcess& separate = launch({"--new-instance", "own.txt"});
    // Here the wait is meant to time out: a start that handed its file over would end by itself.
    // Events are handled during the two seconds, so a file handed over by mistake would show in
    // the next check.
    EXPECT_FALSE(waitForEnd(separate, 2000)) << "the separate program ended: "
                                             << separate.readAllStandardError().toStdString();
    EXPECT_EQ(documentPaths(), before);

    // Run while the separate program is still alive, to show that the socket still leads to the
    // test's window.
    QProcess& next = launch({"handed.txt"});
    ASSERT_TRUE(waitForEnd(next));
    EXPECT_EQ(next.exitCode(), 0);
    const QStringList expected = before + QStringList{documentPath("handed.txt")};
    EXPECT_EQ(documentPaths(), expected);
}

TEST_F(ProgramStart, AProgramThatDoesNotAnswerIsReportedAsAFailure)
{
    // A program that listens but never takes a connection.
    const FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM, 0));
    const int silent = listener.get();
    ASSERT_GE(silent, 0);
    const sockaddr_un address = socketAddress(m_socket);
    ASSERT_EQ(::bind(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Connections are queued by the kernel and never accepted, so the child can connect but waits
    // in vain for an answer.
    ASSERT_EQ(::listen(silent, 4), 0);
    QProcess& second = launch({"x.txt"});
    // Twice the usual limit, as the child first has to give up waiting by its own clock.
    ASSERT_TRUE(waitForEnd(second, 30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("--new-instance"));
}

// Files handed over while the user answers the exit's questions are the
// newer wish: they stay open, and the program with them.
TEST_F(ProgramStart, FilesHandedOverDuringTheExitQuestionsKeepTheProgramRunning)
{
    documents().write("late.txt", "late\n");
    startListening();
    QTest::keyClicks(memoOf(activeDocument()), "unsaved");
    int secondExit = -1;
    WhileAsked asked(m_dialogs, [this, &secondExit] {
        QProcess& second = launch({"late.txt"});
        ASSERT_TRUE(waitFor([this] { return documentPaths().contains(documentPath("late.txt")); }));
        ASSERT_TRUE(waitForEnd(second));
        secondExit = second.exitCode();
    });
    dialogs::install(&asked);
    m_dialogs.answerMessage(dialogs::Button::No);
    const bool closed = m_main->close();
    dialogs::install(&m_dialogs);

    EXPECT_EQ(secondExit, 0);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(documentPaths().contains(documentPath("late.txt")));
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_TRUE(m_dialogs.messages().front().text.contains("Save Changes"));
}

// The paths of a request are the other start's, made absolute there: an
// empty or relative one would name a file of this program's folder.
TEST_F(ProgramStart, EmptyAndRelativePathsOpenNothing)
{
    documents().write("notes.txt", "in the running program's folder\n");
    const std::string wanted = documents().write("wanted.txt", "x\n");
    startListening();
    const QStringList before = documentPaths();
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(documents().path());
    const std::vector<std::string> refused[] = {{""}, {"notes.txt"}, {"", "./notes.txt"}};
    for (const auto& paths : refused)
        EXPECT_EQ(send(requestOf(paths)), 'K') << "the request itself is sound";
    const char mixed = send(requestOf({"", "notes.txt", wanted}));
    std::filesystem::current_path(saved);
    processEvents();

    EXPECT_EQ(mixed, 'K');
    EXPECT_EQ(documentPaths(), before + QStringList{QString::fromStdString(wanted)});
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front().text.toStdString();
}

// "caf\xe9.txt" in Latin-1: a later start hands its bytes over, and the
// document saves to that file, not to one named with the replacement.
TEST_F(ProgramStart, ANameThatIsNotUtf8IsHandedOverAndSavedByItsBytes)
{
    const std::string file = documents().write("caf\xe9.txt", "old\n");
    startListening();
    // The shell makes the byte: the name cannot pass through a QString.
    QProcess& second = launch({"-c", "exec \"$0\" \"$(printf 'caf\\351.txt')\"", WRENLET_PROGRAM}, environment(),
                              QStringLiteral("/bin/sh"));
    ASSERT_TRUE(waitForEnd(second));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    TfrmEdit* document = main().documentWindows().constLast();
    EXPECT_EQ(document->document().path(), file);
    EXPECT_EQ(document->windowTitle(), QString::fromUtf16(u"caf\uFFFD.txt"));
    EXPECT_EQ(found::child<QLabel>(document, "pnlFilePath")->text(),
              QLatin1Char(' ') + QString::fromStdString(documents().path()) + QString::fromUtf16(u"/caf\uFFFD.txt"));
    ASSERT_EQ(memoOf(document)->text(), "old\n");
    memoOf(document)->setSelection(0, 0);
    QTest::keyClicks(memoOf(document), "new ");
    found::action(document, "mniSave")->trigger();

    EXPECT_EQ(readFile(file), "new old\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(documents().path()), {}), 1) << "a second file was made";
    EXPECT_FALSE(main().recentFiles().contains(filename::fromBytes(document->document().path()))) << "the list file holds text, not these bytes";
}

// Another user (root here) reaches the socket where its folder and the
// socket were opened to others: what it sends is not heard.
TEST_F(ProgramStart, AnotherUsersRequestIsNotHeard)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs a second user: runs as root only, where the other user is nobody";
    const std::string planted = documents().write("planted.txt", "x\n");
    startListening();
    const QStringList before = documentPaths();
    ASSERT_EQ(::chmod(m_runtime.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(filename::toBytes(m_socket).c_str(), 0666), 0);
    const QByteArray request = requestOf({planted});
    const int sent = runUnprivileged([&] {
        const FileDescriptor client(::socket(AF_UNIX, SOCK_STREAM, 0));
        const sockaddr_un address = socketAddress(m_socket);
        if (::connect(client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 1;
        return ::send(client.get(), request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL)
                       == request.size() ? 0 : 2;
    });
    ASSERT_EQ(sent, 0) << "1: no connection, 2: the request did not go out";
    waitFor([] { return false; }, 1000);

    EXPECT_EQ(documentPaths(), before);
    // Closed again, the folder takes this user's later start.
    ASSERT_EQ(::chmod(m_runtime.path().c_str(), 0700), 0);
    expectALaterStartHandsItsFileOver();
}

// Another user listens at this user's socket name (root can put it there):
// the start tells it nothing and runs a program of its own.
TEST_F(ProgramStart, AnotherUsersListenerIsToldNothingAndTheStartRunsItsOwnProgram)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs a second user: runs as root only, where the starting user is nobody";
    TempFolder area;
    area.openToOthers();
    const std::string runtime = area.file("run");
    const std::string home = area.file("home");
    for (const std::string& folder : {runtime, home}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    }
    const QString socket = QString::fromStdString(runtime) + QStringLiteral("/wrenlet-%1-offscreen").arg(kNobody);
    const FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
    const sockaddr_un address = socketAddress(socket);
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.get(), 4), 0);
    // Reachable, as its owner may make it: only the peer's user tells.
    ASSERT_EQ(::chmod(filename::toBytes(socket).c_str(), 0666), 0);

    QProcessEnvironment environment = this->environment();
    environment.insert("HOME", QString::fromStdString(home));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(variable);
    QProcess& start = launch({"--reuid=65534", "--regid=65534", "--clear-groups", WRENLET_PROGRAM,
                              QString::fromStdString(area.file("secret-plan.txt"))},
                             environment, QStringLiteral("setpriv"));
    const QByteArray said = waitForComplaint(start, "another user");
    EXPECT_TRUE(said.contains(filename::toBytes(socket).c_str())) << said.toStdString();
    EXPECT_FALSE(waitForEnd(start, 2000)) << "the start did not run its own program: " << said.toStdString();

    // It connected, asked who listens, and went without a word.
    const FileDescriptor connection(::accept(listener.get(), nullptr, nullptr));
    ASSERT_GE(connection.get(), 0) << "the start never came";
    char byte = 0;
    EXPECT_EQ(::recv(connection.get(), &byte, 1, MSG_DONTWAIT), 0) << "the listener was told something";
}

// The system's runtime folder is the user's alone; one open to others is
// not used (nor changed), and the program runs alone.
TEST_F(ProgramStart, ARuntimeFolderOpenToOthersIsNotUsed)
{
    ASSERT_EQ(::chmod(m_runtime.path().c_str(), 0777), 0);
    QProcess& first = launch({"a.txt"});
    const QByteArray said = waitForComplaint(first, "runtime folder");
    EXPECT_TRUE(said.contains(("the runtime folder " + m_runtime.path() + " is not this user's alone").c_str()))
        << said.toStdString();
    EXPECT_EQ(said.count("wrenlet:"), 1) << said.toStdString();
    EXPECT_FALSE(waitForEnd(first, 2000)) << "the program did not run on its own";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_runtime.path()), {}), 0) << "a socket was made";
    struct stat folder {};
    ASSERT_EQ(::stat(m_runtime.path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0777u) << "the system's folder was changed";
}

// However a document window comes (the command line, a later start's
// hand-over, Open, New, Reopen, or a file that is refused or too large) and
// however it goes (Close, the close box, the close question answered No or
// Yes, the program's exit), no window object stays behind it.
TEST_F(ProgramStart, EveryWayInAndOutOfADocumentWindowLeavesNoneBehind)
{
    const std::string named = documents().write("named.txt", "from the command line\n");
    const std::string handed = documents().write("handed.txt", "handed over\n");
    const std::string chosen = documents().write("chosen.txt", "chosen in the open dialog\n");
    const std::string binary = documents().write("binary.bin", std::string("\0\1", 2));
    const std::string large = documents().write("large.txt", std::string(Document::kCapacity + 1, 'x'));
    startListening({QString::fromStdString(named)});
    installWordProcessor();

    // Every document window there is, wherever it might have been left.
    const auto alive = [] {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets())
            count += qobject_cast<TfrmEdit*>(widget) ? 1 : 0;
        return count;
    };
    struct Window {
        QPointer<TfrmEdit> document;
        QPointer<QMdiSubWindow> frame;
        QPointer<TextArea> text;
        bool gone() const { return document.isNull() && frame.isNull() && text.isNull(); }
    };
    QList<TfrmEdit*> known;
    // The window the last step opened.
    const auto opened = [&](const char* way) {
        processEvents();
        SCOPED_TRACE(way);
        const QList<TfrmEdit*> windows = main().documentWindows();
        EXPECT_EQ(windows.size(), known.size() + 1);
        EXPECT_EQ(alive(), windows.size());
        TfrmEdit* window = windows.constLast();
        EXPECT_FALSE(known.contains(window));
        known = windows;
        return Window{window, qobject_cast<QMdiSubWindow*>(window->parentWidget()), memoOf(window)};
    };

    const Window fromCommandLine = opened("command line");
    EXPECT_NE(send(requestOf({handed})), 0) << "the running program takes the files";
    const Window handedOver = opened("hand-over");
    m_dialogs.answerOpenFile(dialogs::FileAnswer{QString::fromStdString(chosen), 1});
    found::action(main(), "mniOpen")->trigger();
    const Window fromOpen = opened("Open");
    found::action(main(), "mniNew")->trigger();
    const Window fromNew = opened("New");
    found::action(main(), "mniMRU1")->trigger();
    const Window reopened = opened("Reopen");
    EXPECT_EQ(reopened.document->document().path(), chosen);

    // A file that does not open leaves no window, whatever the user answers.
    for (const std::string& refused : {binary, large}) {
        m_dialogs.answerOpenFile(dialogs::FileAnswer{QString::fromStdString(refused), 1});
        m_dialogs.answerMessage(dialogs::Button::Ok);
        found::action(main(), "mniOpen")->trigger();
        processEvents();
        EXPECT_EQ(main().documentWindows(), known) << refused;
        EXPECT_EQ(alive(), known.size()) << refused;
    }

    found::action(fromCommandLine.document, "mniClose")->trigger();
    processEvents();
    EXPECT_TRUE(fromCommandLine.gone()) << "Close";

    QTest::keyClicks(handedOver.text, "changed");
    m_dialogs.answerMessage(dialogs::Button::Cancel);
    found::action(handedOver.document, "mniClose")->trigger();
    processEvents();
    ASSERT_FALSE(handedOver.document.isNull()) << "Cancel keeps the window";
    m_dialogs.answerMessage(dialogs::Button::No);
    found::action(handedOver.document, "mniClose")->trigger();
    processEvents();
    EXPECT_TRUE(handedOver.gone()) << "the close question answered No";
    EXPECT_EQ(readFile(handed), "handed over\n");

    fromOpen.frame->close();
    processEvents();
    EXPECT_TRUE(fromOpen.gone()) << "the close box";

    QTest::keyClicks(fromNew.text, "new text");
    m_dialogs.answerMessage(dialogs::Button::Yes);
    m_dialogs.answerSaveFile(dialogs::FileAnswer{QString::fromStdString(documents().file("saved.txt")), 1});
    found::action(fromNew.document, "mniClose")->trigger();
    processEvents();
    EXPECT_TRUE(fromNew.gone()) << "the close question answered Yes";
    EXPECT_EQ(readFile(documents().file("saved.txt")), "new text");

    QTest::keyClicks(reopened.text, "unsaved");
    m_dialogs.answerMessage(dialogs::Button::No);
    QPointer<TfrmMain> program(&main());
    closeMain();
    EXPECT_TRUE(program.isNull());
    EXPECT_TRUE(reopened.gone()) << "the program's exit";
    EXPECT_EQ(alive(), 0);
}

// A start shows its window drawing no SVG and reading no picture of unnamed
// format: neither the SVG nor the printing library, nor an image plugin, is
// in the started program; printing brings its module in later.
TEST_F(ProgramStart, AStartMapsNoSvgOrPrintingLibraryAndNoImagePlugin)
{
    documents().write("notes.txt", "Some notes\n");
    documents().write("later.txt", "More\n");
    QProcess& first = launch({"notes.txt"});
    ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(m_socket); })) << "the program listens";
    // A later start is taken once the first has its windows up and drawn.
    QProcess& later = launch({"later.txt"});
    ASSERT_TRUE(waitForEnd(later));
    ASSERT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    QTest::qWait(200);

    QFile maps(QStringLiteral("/proc/%1/maps").arg(first.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    ASSERT_TRUE(mapped.contains("libQt6Widgets")) << "the maps of the program itself";
    for (const char* library : {"libQt6Svg", "libQt6PrintSupport", "libwrenlet-print", "/imageformats/", "/iconengines/"})
        EXPECT_FALSE(mapped.contains(library)) << library;
}
