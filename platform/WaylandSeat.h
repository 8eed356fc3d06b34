#pragma once

// Qt's Wayland platform asks the compositor's text-input through the seat's
// keyboard, and fails on a compositor that has no seat at all (a headless
// or kiosk session): the first key or focus change in a text field ends the
// program. These run before the application object exists.
namespace waylandseat {

enum class Seat { Present, Absent, Unknown };

// Whether the compositor the program would connect to (WAYLAND_DISPLAY)
// offers a seat; Unknown when there is no compositor to ask.
Seat probe();

// When the program is about to run on Wayland and the compositor offers no
// seat, has Qt use its own compose input in the place of the compositor's
// text-input. A choice of input method the user made (QT_IM_MODULE) stands.
void guardTextInput();

} // namespace waylandseat
