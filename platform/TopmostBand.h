#pragma once

class QWidget;

// Keeping a window above all others. The state is kept here as well as asked
// of the window system, so that tests can read it; where the window system
// lets no program keep itself on top (Wayland), nothing is changed.
namespace topmostband {

bool supported();
void set(QWidget* window, bool topmost);
bool isSet(const QWidget* window);

} // namespace topmostband
