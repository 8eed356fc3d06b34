/*
 * Turns a window's table of buttons into items on the speed bar. Each row's item is handed back
 * through the row's item pointer, shows the state of its command, and is wired either to the row's
 * own press or to the command itself.
 */
#include "platform/SpeedButtons.h"

#include "platform/CommandGuard.h"
#include "platform/Glyphs.h"
#include "platform/Hints.h"

#include <QWidget>

void addSpeedButtons(SpeedBar& bar, QWidget& window, std::initializer_list<SpeedButton> buttons)
{
    for (const SpeedButton& button : buttons) {
        const QString name = QString::fromLatin1(button.name);
        const QString glyph = button.glyph ? QString::fromLatin1(button.glyph) : name.toLower();
        QAction* command = button.command;
        SpeedItem* item = bar.addItem(QString::fromLatin1(button.section), name, QString::fromLatin1(button.caption),
                                      hints::of(command), glyphs::icon(glyph));
        *button.item = item;
        item->showStateOf(command);
        if (button.press) {
            // The lambda keeps its own copy of press, since the table's rows need not outlive this
            // call.
            QObject::connect(item, &SpeedItem::clicked, &window,
                             [parent = &window, press = button.press] { commandguard::run(parent, press); });
        } else {
            // With the command as context, the connection ends when the command is destroyed.
            QObject::connect(item, &SpeedItem::clicked, command, [command] { command->trigger(); });
        }
    }
}
