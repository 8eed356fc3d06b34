#include "platform/Application.h"
#include "platform/KeyboardState.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The keyboard's indicators on a real X server: a virtual one (Xvfb) that this
// test program starts for itself, with keys pressed through xdotool.
namespace {

// An Xvfb of its own; it picks a free display number and writes it once it is ready.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // A busy machine (a whole test run side by side) may take its time to
        // start the server; closing the pipe early would make it fail.
        pollfd wait{ready[0], POLLIN, 0};
        char number[16] = {};
        if (m_pid > 0 && poll(&wait, 1, 60000) == 1 && read(ready[0], number, sizeof number - 1) > 0)
            m_name = ":" + std::string(number, std::strcspn(number, "\n"));
        close(ready[0]);
    }

    ~VirtualDisplay()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    // The display's name, empty when Xvfb did not start.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

void pressKey(const char* key)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}), 0);
}

} // namespace

TEST(KeyboardStateX11, FollowsNumLockAndCapsLockWithoutATimer)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X server: Xvfb did not start";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed to press the keys";

    keyboardstate::Watcher& watcher = keyboardstate::Watcher::instance();
    ASSERT_TRUE(watcher.toggles().has_value()) << "an X display has a keyboard state";
    const keyboardstate::Toggles start = *watcher.toggles();
    for (const QTimer* timer : watcher.findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive()) << "the server's events tell the changes; nothing asks it in between";

    struct Step {
        const char* key;
        keyboardstate::Toggles expected;
    };
    const Step steps[] = {
        {"Caps_Lock", {start.numLock, !start.capsLock}},
        {"Num_Lock", {!start.numLock, !start.capsLock}},
        {"Caps_Lock", {!start.numLock, start.capsLock}},
        {"Num_Lock", start},
    };
    for (const Step& step : steps) {
        QSignalSpy changed(&watcher, &keyboardstate::Watcher::changed);
        pressKey(step.key);
        EXPECT_TRUE(changed.wait(5000)) << step.key << " was pressed but no change came";
        ASSERT_TRUE(watcher.toggles().has_value());
        EXPECT_EQ(watcher.toggles()->numLock, step.expected.numLock) << "after " << step.key;
        EXPECT_EQ(watcher.toggles()->capsLock, step.expected.capsLock) << "after " << step.key;
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    VirtualDisplay display;
    std::unique_ptr<Application> application;
    if (!display.name().empty()) {
        ::setenv("DISPLAY", display.name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        application = std::make_unique<Application>(argc, argv);
    }
    const int result = RUN_ALL_TESTS();
    application.reset();
    return result;
}
