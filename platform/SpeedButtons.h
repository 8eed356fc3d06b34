#pragma once

#include "platform/SpeedBar.h"

#include <QAction>

#include <functional>
#include <initializer_list>

class QWidget;

// A window's tool-bar buttons as a table. Each button stands for one of the
// window's commands: it takes the command's hint, shows the command's enabled
// state and check mark, and pressing it triggers the command. A row with a
// press of its own runs that instead, under the command guard, where the
// button means more than the menu item (an alignment button that is down
// goes up). The glyph is the one named as the button in lower case unless a
// row names another.
struct SpeedButton {
    SpeedItem** item;
    const char* section;
    const char* name;
    const char* caption;
    QAction* command;
    std::function<void()> press = {};
    const char* glyph = nullptr;
};

// window is the parent of the command guard's error box.
void addSpeedButtons(SpeedBar& bar, QWidget& window, std::initializer_list<SpeedButton> buttons);
