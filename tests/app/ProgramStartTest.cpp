#include "tests/support/MainWindowFixture.h"

#include "app/HandedFiles.h"
#include "app/TfrmMain.h"
#include "core/FileDescriptor.h"
#include "document/TfrmEdit.h"
#include "platform/SingleInstance.h"
#include "tests/support/Found.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WhileAsked.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>

// The real program started beside a main window of the test, which listens
// as a running program would: what a second start hands over shows up here.
namespace {

// The address of the socket at path.
sockaddr_un socketAddress(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    EXPECT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
    std::copy_n(name.begin(), std::min(name.size(), qsizetype(sizeof address.sun_path - 1)), address.sun_path);
    return address;
}

class ProgramStart : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_runtime.path()));
        m_socket = SingleInstance::socketPath();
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
    void startListening()
    {
        start();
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
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    QProcess& launch(const QStringList& arguments, const QProcessEnvironment& environment)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(QString::fromStdString(documents().path()));
        process->start(WRENLET_PROGRAM, arguments);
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

    QStringList documentPaths() const
    {
        QStringList paths;
        for (TfrmEdit* window : m_main->documentWindows())
            paths << found::child<QLabel>(window, "pnlFilePath")->text().trimmed();
        return paths;
    }
    QString documentPath(const std::string& name) const { return QString::fromStdString(documents().file(name)); }

    // A start after this one hands its file to the listening main window.
    void expectALaterStartHandsItsFileOver()
    {
        documents().write("after.txt", "x\n");
        QProcess& next = launch({"after.txt"});
        ASSERT_TRUE(waitForEnd(next));
        EXPECT_EQ(next.exitCode(), 0);
        EXPECT_EQ(documentPaths().constLast(), documentPath("after.txt"));
    }

    TempFolder m_runtime;
    TempFolder m_home;
    QString m_socket;
    std::unique_ptr<SingleInstance> m_instance;

private:
    QByteArray m_savedRuntime;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

TEST_F(ProgramStart, HelpAndVersionAnswerWithoutADisplay)
{
    QProcessEnvironment bare = environment();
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
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).startsWith(c.start)) << c.option;
        EXPECT_EQ(process.readAllStandardError(), "") << c.option;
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
    EXPECT_EQ(activeDocument()->memo()->text(), "a file named like an option\n");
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
    for (const QByteArray& request : requests) {
        const FileDescriptor client(::socket(AF_UNIX, SOCK_STREAM, 0));
        ASSERT_GE(client.get(), 0);
        const sockaddr_un address = socketAddress(m_socket);
        ASSERT_EQ(::connect(client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::send(client.get(), request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL),
                  request.size());
        ::shutdown(client.get(), SHUT_WR);
        // The program closes the connection unanswered.
        char answer = 0;
        ssize_t got = -1;
        ASSERT_TRUE(waitFor([&] {
            got = ::recv(client.get(), &answer, 1, MSG_DONTWAIT);
            return got >= 0;
        })) << request.toHex().toStdString();
        EXPECT_EQ(got, 0) << request.toHex().toStdString();
    }
    EXPECT_EQ(main().documentWindows().size(), windows);

    expectALaterStartHandsItsFileOver();
}

TEST_F(ProgramStart, ASecondStartWithoutFilesGivesAnEmptyDocument)
{
    startListening();
    QProcess& second = launch({});
    ASSERT_TRUE(waitForEnd(second));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(main().documentWindows().size(), 2);
}

TEST_F(ProgramStart, TheSocketOfAKilledProgramIsTakenOver)
{
    QProcess& first = launch({"--"});
    ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(m_socket); })) << "the program never listened";
    first.kill();
    ASSERT_TRUE(waitForEnd(first));
    ASSERT_TRUE(QFileInfo::exists(m_socket)) << "the killed program left no socket behind";

    startListening();
    expectALaterStartHandsItsFileOver();
}

TEST_F(ProgramStart, TheSocketIsTheUsersAloneAndGoesWithTheProgram)
{
    startListening();
    EXPECT_EQ(QFileInfo(m_socket).permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions()) << "others may reach the socket";
    m_instance.reset();
    EXPECT_FALSE(QFileInfo::exists(m_socket));

    // Only a socket left by a killed program is taken over, never a file.
    {
        QFile file(m_socket);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    SingleInstance instance;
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
    EXPECT_FALSE(waitForEnd(separate, 2000)) << "the separate program ended: "
                                             << separate.readAllStandardError().toStdString();
    EXPECT_EQ(documentPaths(), before);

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
    ASSERT_EQ(::listen(silent, 4), 0);
    QProcess& second = launch({"x.txt"});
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
    QTest::keyClicks(activeDocument()->memo(), "unsaved");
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
