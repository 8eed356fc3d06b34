#include "platform/Application.h"

#include "platform/CommandGuard.h"
#include "platform/WaylandSeat.h"

#include <QIcon>

#include <exception>

namespace {

// What must be settled before Qt connects to the display.
int& beforeConnecting(int& argc)
{
    waylandseat::guardTextInput();
    return argc;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(beforeConnecting(argc), argv)
{
    Q_INIT_RESOURCE(icons);
    // The name keeps the settings folder and the desktop entry; the display
    // name titles message boxes and the task bar entry.
    setApplicationName(QStringLiteral("wrenlet"));
    setApplicationDisplayName(QStringLiteral("Wrenlet+"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/wrenlet.svg")));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        commandguard::showError(nullptr, QString::fromUtf8(error.what()));
    } catch (...) {
        commandguard::showError(nullptr, QStringLiteral("Unknown error"));
    }
    return false;
}
