#include "Application.h"

#include "CommandGuard.h"

#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("wrenlet"));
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
