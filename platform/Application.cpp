#include "platform/Application.h"

#include "platform/ButtonAccelerators.h"
#include "platform/CommandGuard.h"
#include "platform/SharedStyle.h"
#include "platform/WaylandSeat.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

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
    Q_INIT_RESOURCE(glyphs);
    // The name keeps the settings folder. The desktop entry names the program
    // "Wrenlet+" to the task bar; no display name is set, since Qt would add
    // it to every window's caption.
    setApplicationName(QStringLiteral("wrenlet"));
    setDesktopFileName(QStringLiteral("wrenlet"));
    Q_INIT_RESOURCE(window_icon);
    QIcon icon;
    // Read as PNG by name: an icon's file whose format is guessed loads every
    // image plugin to ask it.
    for (const int size : {16, 32, 64, 128}) {
        QImageReader reader(QStringLiteral(":/window-icon/wrenlet-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImageReader(&reader));
    }
    setWindowIcon(icon);
    sharedstyle::install();
    buttonaccelerators::pressAtOnce(*this);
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
