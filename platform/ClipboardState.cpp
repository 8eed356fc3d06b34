#include "platform/ClipboardState.h"

#include "platform/ApplicationWide.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace clipboardstate {
namespace {

// How long the clipboard's owner has to tell what it holds.
constexpr int kOwnerTimeoutMilliseconds = 1000;

bool isTextTarget(const char* name)
{
    const QByteArray target(name);
    return target == "UTF8_STRING" || target == "STRING" || target == "TEXT" || target == "COMPOUND_TEXT" ||
           target.startsWith("text/plain") || target == "text/uri-list";
}

// Whether the owner of the X clipboard offers text, asked on a connection
// of this program's own: Qt's answer first lists every image format the
// program could read, which loads every image plugin there is. Empty when
// the question cannot be put this way (no X display, an owner that does not
// list its formats).
std::optional<bool> x11ClipboardHoldsText()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return std::nullopt;
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(DisplayString(x11->display())),
                                                              XCloseDisplay);
    if (!display)
        return std::nullopt;
    const Atom clipboard = XInternAtom(display.get(), "CLIPBOARD", False);
    if (XGetSelectionOwner(display.get(), clipboard) == None)
        return false;
    const Window window = XCreateSimpleWindow(display.get(), DefaultRootWindow(display.get()), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(display.get(), "WRENLET_CLIPBOARD_TARGETS", False);
    XConvertSelection(display.get(), clipboard, XInternAtom(display.get(), "TARGETS", False), property, window,
                      CurrentTime);
    XFlush(display.get());
    // An owner that never answers holds nothing to paste.
    const QDeadlineTimer deadline(kOwnerTimeoutMilliseconds);
    XEvent event;
    while (!XCheckTypedWindowEvent(display.get(), window, SelectionNotify, &event)) {
        if (deadline.hasExpired())
            return false;
        pollfd readable{ConnectionNumber(display.get()), POLLIN, 0};
        ::poll(&readable, 1, static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    if (event.xselection.property == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.get(), window, property, 0, 1024, True, XA_ATOM, &type, &format, &count, &left,
                           &data) != Success ||
        type != XA_ATOM || format != 32) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    std::vector<char*> names(count, nullptr);
    const bool named = count == 0 || XGetAtomNames(display.get(), reinterpret_cast<Atom*>(data),
                                                   static_cast<int>(count), names.data()) != 0;
    XFree(data);
    bool text = false;
    for (char* name : names) {
        if (!name)
            continue;
        text = text || isTextTarget(name);
        XFree(name);
    }
    if (!named)
        return std::nullopt;
    return text;
}

} // namespace

Watcher& Watcher::instance()
{
    return applicationWide<Watcher>([](QObject* parent) { return new Watcher(parent); });
}

Watcher::Watcher(QObject* parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { forget(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            forget();
    });
}

bool Watcher::hasText()
{
    if (m_hasText)
        return *m_hasText;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // What this program put there is at hand; another program's is asked for.
    if (!clipboard->ownsClipboard())
        m_hasText = x11ClipboardHoldsText();
    if (!m_hasText) {
        const QMimeData* data = clipboard->mimeData();
        m_hasText = data && data->hasText();
    }
    return *m_hasText;
}

void Watcher::forget()
{
    // An empty optional means "not asked yet", which is different from a stored false.
    m_hasText.reset();
}

} // namespace clipboardstate
