#pragma once

#include "platform/CommandGuard.h"
#include "platform/Glyphs.h"
#include "platform/Hints.h"
#include "platform/SpeedBar.h"

#include <QAction>

#include <initializer_list>

// A window's tool-bar buttons as a table. A button stands for one of the
// window's commands: a click triggers the command's action, the button takes
// the command's hint and follows its enabled state. A button with its own
// handler (one that keeps a down state, or has no menu item) runs that under
// the command guard instead. The glyph is the one named as the button in
// lower case unless a row names another.
template <typename Window>
struct SpeedButton {
    enum class Enabling { FollowsCommand, OwnRule };

    SpeedItem** item;
    const char* section;
    const char* name;
    const char* caption;
    QAction* command = nullptr;
    void (Window::*handler)() = nullptr;
    // Only for a button without a command.
    const char* hint = nullptr;
    Enabling enabling = Enabling::FollowsCommand;
    const char* glyph = nullptr;
};

template <typename Window>
void addSpeedButtons(SpeedBar& bar, Window& window, std::initializer_list<SpeedButton<Window>> buttons)
{
    for (const SpeedButton<Window>& button : buttons) {
        const QString name = QString::fromLatin1(button.name);
        const QString glyph = button.glyph ? QString::fromLatin1(button.glyph) : name.toLower();
        QAction* command = button.command;
        const QString hint = command ? hints::of(command) : QString::fromLatin1(button.hint);
        SpeedItem* item = bar.addItem(QString::fromLatin1(button.section), name, QString::fromLatin1(button.caption),
                                      hint, glyphs::icon(glyph));
        *button.item = item;
        Window* target = &window;
        if (const auto handler = button.handler) {
            QObject::connect(item, &SpeedItem::clicked, target,
                             [target, handler] { commandguard::run(target, [target, handler] { (target->*handler)(); }); });
        } else {
            QObject::connect(item, &SpeedItem::clicked, command, [command] { command->trigger(); });
        }
        if (command && button.enabling == SpeedButton<Window>::Enabling::FollowsCommand) {
            item->setEnabled(command->isEnabled());
            QObject::connect(command, &QAction::changed, item, [item, command] { item->setEnabled(command->isEnabled()); });
        }
    }
}
