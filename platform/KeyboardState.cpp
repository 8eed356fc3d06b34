#include "KeyboardState.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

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

} // namespace

std::optional<Toggles> read()
{
    if (overrideState().active)
        return overrideState().toggles;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return std::nullopt;
    Toggles toggles;
    toggles.numLock = indicator(x11->display(), "Num Lock");
    toggles.capsLock = indicator(x11->display(), "Caps Lock");
    return toggles;
}

void setOverride(std::optional<Toggles> toggles)
{
    overrideState().active = toggles.has_value();
    if (toggles)
        overrideState().toggles = *toggles;
}

} // namespace keyboardstate
