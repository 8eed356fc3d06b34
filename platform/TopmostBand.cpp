#include "platform/TopmostBand.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace topmostband {
namespace {

constexpr char kProperty[] = "wrenletTopmost";

} // namespace

bool supported()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void set(QWidget* window, bool topmost)
{
    if (!window || !supported())
        return;
    window->setProperty(kProperty, topmost);
    if (QWindow* handle = window->windowHandle()) {
        // The window system changes the band in place; the window is not re-created.
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    } else {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    }
}

bool isSet(const QWidget* window)
{
    return window && window->property(kProperty).toBool();
}

} // namespace topmostband
