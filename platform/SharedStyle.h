#pragma once

#include <QString>

// The application's style with its standard icons (the buttons of a window
// frame and of a tool bar's overflow, a message box's picture) made once for
// the whole program: Qt's own style makes them anew for every window that
// asks, and for some reads Qt's picture files without naming their format,
// which loads every image plugin at start.
namespace sharedstyle {

// Puts the application's style, of the kind it is now, under the shared
// icons. Does nothing when that kind cannot be made again by its name.
void install();

// The name of the application's style kind, as QStyleFactory::create takes
// it; the shared style itself has none of its own.
QString styleName();

} // namespace sharedstyle
