#include "platform/KeyboardState.h"

#include "platform/ApplicationWide.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>

namespace keyboardstate {
namespace {

struct Override {
    bool active = false;
    Toggles toggles;
};

Override& overrideState()
{
    static Override value;
    return value;
}

Display* x11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool indicator(Display* display, const char* name)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}

// The indicators' events have no timer behind them; a server that cannot
// send them is asked this often.
constexpr int kPollMilliseconds = 100;

} // namespace

std::optional<Toggles> read()
{
    if (overrideState().active)
        return overrideState().toggles;
    Display* display = x11Display();
    if (!display)
        return std::nullopt;
    Toggles toggles;
    toggles.numLock = indicator(display, "Num Lock");
    toggles.capsLock = indicator(display, "Caps Lock");
    return toggles;
}

void setOverride(std::optional<Toggles> toggles)
{
    overrideState().active = toggles.has_value();
    if (toggles)
        overrideState().toggles = *toggles;
    Watcher::instance().refresh();
}

// Hears the X server's indicator-state events among the events Qt receives.
class Watcher::EventFilter : public QAbstractNativeEventFilter {
public:
    EventFilter(Watcher& watcher, int eventBase) : m_watcher(watcher), m_eventBase(eventBase) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Every keyboard-extension event shares one type; its second byte says which.
        if ((event->response_type & 0x7F) == m_eventBase && event->pad0 == XkbIndicatorStateNotify)
            m_watcher.refresh();
        return false;
    }

private:
    Watcher& m_watcher;
    int m_eventBase;
};

Watcher& Watcher::instance()
{
    return applicationWide<Watcher>([](QObject* parent) { return new Watcher(parent); });
}

Watcher::Watcher(QObject* parent) : QObject(parent)
{
    m_toggles = read();
    Display* display = x11Display();
    if (!display)
        return; // no keyboard state to follow
    int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)
        && XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask, XkbIndicatorStateNotifyMask)) {
        XFlush(display);
        m_filter = std::make_unique<EventFilter>(*this, eventBase);
        qGuiApp->installNativeEventFilter(m_filter.get());
        return;
    }
    // Only while one of the program's windows is active: nothing runs while
    // the user works in another program, and activation reads the keys anew.
    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMilliseconds);
    connect(m_poll, &QTimer::timeout, this, &Watcher::refresh);
    const auto follow = [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            refresh();
            m_poll->start();
        } else {
            m_poll->stop();
        }
    };
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, follow);
    follow(QGuiApplication::applicationState());
}

Watcher::~Watcher()
{
    if (m_filter && qGuiApp)
        qGuiApp->removeNativeEventFilter(m_filter.get());
}

void Watcher::refresh()
{
    const std::optional<Toggles> now = read();
    if (now == m_toggles)
        return;
    m_toggles = now;
    emit changed();
}

} // namespace keyboardstate
