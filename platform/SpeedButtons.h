#pragma once

#include "CommandGuard.h"
#include "SpeedBar.h"

#include "Glyphs.h"

#include <initializer_list>

// A window's tool-bar buttons as a table: each row names the button, its
// section, caption and hint, and the window's handler that a click runs
// under the command guard. The glyph is the one named as the button in lower case
// unless a row names another.
template <typename Window>
struct SpeedButton {
    SpeedItem** item;
    const char* section;
    const char* name;
    const char* caption;
    const char* hint;
    void (Window::*handler)();
    const char* glyph = nullptr;
};

template <typename Window>
void addSpeedButtons(SpeedBar& bar, Window& window, std::initializer_list<SpeedButton<Window>> buttons)
{
    for (const SpeedButton<Window>& button : buttons) {
        const QString name = QString::fromLatin1(button.name);
        const QString glyph = button.glyph ? QString::fromLatin1(button.glyph) : name.toLower();
        *button.item = bar.addItem(QString::fromLatin1(button.section), name, QString::fromLatin1(button.caption),
                                   QString::fromLatin1(button.hint),
                                   glyphs::icon(glyph));
        Window* target = &window;
        const auto handler = button.handler;
        QObject::connect(*button.item, &SpeedItem::clicked, target,
                         [target, handler] { commandguard::run(target, [target, handler] { (target->*handler)(); }); });
    }
}
