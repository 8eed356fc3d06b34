#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "document/TfrmEdit.h"
#include "platform/Dialogs.h"
#include "platform/TextArea.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Set for the child run that takes place inside the compositor's session.
constexpr const char* kSessionVariable = "WRENLET_WAYLAND_SESSION";

// Qt's Wayland platform, when it is installed beside the others.
bool waylandPlatformInstalled()
{
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        // A library path without a platforms folder gives an empty list and is passed over.
        const QDir platforms(folder + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland*.so")}).isEmpty())
            return true;
    }
    return false;
}

// A headless compositor with no input devices, and so no keyboard or
// pointer of a seat, in a runtime folder of its own.
class HeadlessWeston {
public:
    HeadlessWeston()
    {
        ::chmod(m_runtime.path().c_str(), 0700);
        // The process number gives each test run a socket name of its own.
        m_socket = QStringLiteral("wrenlet-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        m_weston.setProcessEnvironment(environment);
        // Merged so that output() also shows weston's error messages when it does not start.
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        // Returns at once; the socket appears later, which is what ready() waits for.
        m_weston.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"),
                                                 QStringLiteral("--socket=") + m_socket,
                                                 QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")});
    }

    ~HeadlessWeston()
    {
        // Asks politely first and kills after five seconds. The last wait reaps a killed process
        // before the members, the runtime folder among them, are destroyed.
        m_weston.terminate();
        if (!m_weston.waitForFinished(5000))
            m_weston.kill();
        m_weston.waitForFinished(5000);
    }

    // Waits until the compositor takes clients; false when it did not start.
    bool ready()
    {
        // Up to 200 looks, 50 ms apart, make ten seconds. A compositor that has already ended
        // stops the wait early.
        for (int waited = 0; waited < 10000; waited += 50) {
            if (QFileInfo::exists(runtimeFolder() + QLatin1Char('/') + m_socket))
                return true;
            if (m_weston.state() == QProcess::NotRunning)
                return false;
            // Handles events while waiting, so that the state of the process is kept up to date.
            QTest::qWait(50);
        }
        return false;
    }

    QString runtimeFolder() const { return QString::fromStdString(m_runtime.path()); }
    QString socket() const { return m_socket; }
    // Takes what has been read so far out of the process; a second call gives only newer output.
    QString output() { return QString::fromLocal8Bit(m_weston.readAll()); }

private:
    TempFolder m_runtime;
    QString m_socket;
    QProcess m_weston;
};

// Chooses path in the next file dialog as soon as it is shown.
void chooseInFileDialog(const QString& path)
{
    // Has to be started before the dialog is opened, because the call that opens it does not
    // return until it is closed. The timer then fires inside the dialog's own event loop.
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog && dialog->isVisible()) {
                dialog->selectFile(path);
                // accept() is protected in QFileDialog but public in QDialog. It is virtual, so
                // the file dialog's own version still runs.
                static_cast<QDialog*>(dialog)->accept();
                // Deleted later, not at once, as this code runs from the timer's own signal.
                // Deletion also ends the polling, so only one dialog is answered.
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start();
}

using WaylandSmoke = MainWindowFixture;

} // namespace

TEST_F(WaylandSmoke, OpensEditsSavesAndExitsInAHeadlessCompositor)
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
        GTEST_SKIP() << "weston is not installed";
    if (!waylandPlatformInstalled())
        GTEST_SKIP() << "Qt's Wayland platform (qt6-wayland) is not installed";
    HeadlessWeston weston;
    if (!weston.ready())
        GTEST_SKIP() << "weston did not start headless: " << weston.output().toStdString();

    QProcess session;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kSessionVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.socket());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston.runtimeFolder());
    environment.remove(QStringLiteral("DISPLAY"));
    // The Wayland client library keeps its connection's allocations until the
    // process ends; in the sanitizer build those are not this program's leaks.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer.isEmpty() ? QStringLiteral("detect_leaks=0") : sanitizer + QStringLiteral(":detect_leaks=0"));
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=WaylandSmoke.DISABLED_SessionRun"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(session.waitForFinished(60000)) << "the program hung under Wayland";
    const QString printed = QString::fromLocal8Bit(session.readAll());
    EXPECT_EQ(session.exitStatus(), QProcess::NormalExit) << printed.toStdString();
    EXPECT_EQ(session.exitCode(), 0) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QLatin1String("[  PASSED  ] 1 test"))) << printed.toStdString();
}

// The part of the test above that runs inside the compositor's session,
// in a process of its own; disabled, so that no test run lists it beside
// the others. It starts the program on one file, opens a second through
// the real file dialog (File > Open), types into it, saves it and exits.
TEST_F(WaylandSmoke, DISABLED_SessionRun)
{
    if (!qEnvironmentVariableIsSet(kSessionVariable))
        GTEST_SKIP() << "runs inside the Wayland session of OpensEditsSavesAndExitsInAHeadlessCompositor";
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    const std::string first = documents().write("first.txt", "first\n");
    const std::string second = documents().write("second.txt", "second\n");

    start({QString::fromStdString(first)});
    TfrmEdit* document = activeDocument();
    ASSERT_NE(document, nullptr);
    memoOf(document)->setFocus();
    QTest::keyClicks(memoOf(document), "typed ");

    dialogs::install(nullptr);
    chooseInFileDialog(QString::fromStdString(second));
    QAction* open = document->findChild<QAction*>(QStringLiteral("mniOpen"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    processEvents();
    dialogs::install(&m_dialogs);

    TfrmEdit* opened = activeDocument();
    ASSERT_NE(opened, document);
    ASSERT_EQ(opened->windowTitle(), "second.txt");
    memoOf(opened)->moveCursor(QTextCursor::End);
    QTest::keyClicks(memoOf(opened), "more");
    opened->findChild<QAction*>(QStringLiteral("mniSave"))->trigger();
    EXPECT_EQ(readFile(second), "second\nmore");

    m_dialogs.answerMessage(dialogs::Button::No);
    closeMain();
    EXPECT_EQ(readFile(first), "first\n") << "the first document was left unsaved";
}
