#include "tests/platform/x11/X11Support.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The tests of this program run on a real X server: a virtual one (Xvfb)
// that the program starts for itself, under the program's own application
// object. Without Xvfb the tests skip.
namespace {

// An Xvfb of its own; it picks a free display number and writes it once it is ready.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        // Servers started side by side (this program's tests run at once, and
        // other tests start servers of their own) may pick the same number, and
        // then Qt could not connect and would end the whole program: a server
        // that does not take a connection is given up and another started.
        for (int attempt = 0; attempt < 5 && m_name.empty(); ++attempt) {
            start();
            if (m_name.empty() || !accepts(m_name)) {
                stop();
                m_name.clear();
            }
        }
    }

    ~VirtualDisplay() { stop(); }

    // The display's name, empty when Xvfb did not start.
    const std::string& name() const { return m_name; }

private:
    void start()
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

    static bool accepts(const std::string& name)
    {
        Display* display = XOpenDisplay(name.c_str());
        if (!display)
            return false;
        XCloseDisplay(display);
        return true;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    std::string m_name;
};

} // namespace

std::string missingForX11(const char* tool)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return "no X server: Xvfb did not start";
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        return std::string(tool) + " is not installed";
    return {};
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
