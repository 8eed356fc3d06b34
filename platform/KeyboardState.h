#pragma once

#include <optional>

// The toggle keys' state, for the status bar. Known on an X11 display (the
// keyboard's indicators); elsewhere unknown.
namespace keyboardstate {

struct Toggles {
    bool numLock = false;
    bool capsLock = false;
};

std::optional<Toggles> read();

// Tests replace the reading; nullopt goes back to the real keyboard.
void setOverride(std::optional<Toggles> toggles);

} // namespace keyboardstate
