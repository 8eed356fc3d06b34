#include "platform/MenuBuilder.h"

#include "platform/CommandGuard.h"
#include "platform/Hints.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTimer>

#include <memory>

namespace menubuilder {

namespace {

QAction* named(QAction* action, const char* name, const QString& hint, const QKeySequence& shortcut)
{
    action->setObjectName(QString::fromLatin1(name));
    hints::set(action, hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

} // namespace

QAction* item(QMenu* menu, const char* name, const QString& caption, const QString& hint,
              const QKeySequence& shortcut)
{
    return named(menu->addAction(caption), name, hint, shortcut);
}

QAction* checkItem(QMenu* menu, const char* name, const QString& caption, const QString& hint, bool checked)
{
    QAction* action = item(menu, name, caption, hint);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

QMenu* submenu(QMenu* menu, const char* name, const QString& caption, const QString& hint)
{
    QMenu* child = menu->addMenu(caption);
    // The menu and the action that stands for it in its parent share one name, so a lookup by name
    // finds either.
    child->setObjectName(QString::fromLatin1(name));
    child->menuAction()->setObjectName(QString::fromLatin1(name));
    hints::set(child->menuAction(), hint);
    return child;
}

QMenu* topMenu(QWidget* owner, const char* name, const QString& caption, const QString& hint, int group,
               int helpContext)
{
    // Menus live as long as their window, whether or not the menu bar shows them.
    auto* menu = new QMenu(caption, owner);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    hints::set(menu->menuAction(), hint);
    menu->setProperty("menuGroup", group);
    menu->setProperty("helpContext", helpContext);
    return menu;
}

int groupOf(const QMenu* menu)
{
    // A menu without the property gives 0, as an invalid QVariant converts to 0.
    return menu->property("menuGroup").toInt();
}

int helpContextOf(const QMenu* menu)
{
    return menu->property("helpContext").toInt();
}

int helpContextAround(const QMenu* menu)
{
    // A submenu has its parent menu as parent widget, so the climb reaches the nearest menu with a
    // context of its own. The cast gives null at the window and ends the loop. isValid() tells a
    // property never set from one set to 0.
    for (; menu; menu = qobject_cast<const QMenu*>(menu->parentWidget()))
        if (menu->property("helpContext").isValid())
            return helpContextOf(menu);
    return 0;
}

void onClick(QAction* action, std::function<void()> handler)
{
    // Qt has already flipped a checkable item here, so the flip is undone before the handler runs:
    // the handler finds the old state and must set the new mark itself if the command succeeds.
    QObject::connect(action, &QAction::triggered, action, [action, handler = std::move(handler)](bool checked) {
        // Qt has toggled the mark already; the handler decides it (see the header).
        if (action->isCheckable())
            action->setChecked(!checked);
        handler();
    });
}

namespace {

// Runs handler when the user moves the choice to action; choosing the item
// already checked does nothing, as it changes nothing.
void onChosen(QAction* action, std::function<void()> handler)
{
    // Qt checks the chosen item before it reports the trigger, so the item
    // notes that it was just checked and the trigger then knows it moved. A
    // mark set by the program (a stored setting) is forgotten once the event
    // loop turns, so choosing that item later still changes nothing.
    auto justChecked = std::make_shared<bool>(false);
    // Both connections share the flag through the shared_ptr, which lives as long as either lambda
    // does.
    QObject::connect(action, &QAction::toggled, action, [action, justChecked](bool on) {
        *justChecked = on;
        // With the action as context, the timer's call is dropped if the action is deleted first.
        if (on)
            QTimer::singleShot(0, action, [justChecked] { *justChecked = false; });
    });
    QObject::connect(action, &QAction::triggered, action, [justChecked, handler = std::move(handler)] {
        if (!*justChecked)
            return;
        *justChecked = false;
        handler();
    });
}

void equip(QWidget* window, QAction* action, const Command& command)
{
    if (command.mark != Mark::None) {
        action->setCheckable(true);
        // The mark is set before onChosen connects to toggled, so the starting state is not
        // mistaken for a choice by the user.
        action->setChecked(command.mark == Mark::On);
    }
    if (command.choice)
        command.choice->addAction(action);
    if (command.action)
        *command.action = action;
    if (!command.handler)
        return;
    // The handler is copied into the lambda, as the Command may be a temporary that ends with the
    // call.
    auto guarded = [parent = window, handler = command.handler] { commandguard::run(parent, handler); };
    if (command.choice)
        onChosen(action, std::move(guarded));
    else
        onClick(action, std::move(guarded));
}

} // namespace

void addCommands(QWidget* window, QMenu* menu, std::initializer_list<Command> commands)
{
    for (const Command& command : commands) {
        // An entry without a name stands for a separator.
        if (!command.name) {
            menu->addSeparator();
            continue;
        }
        equip(window, item(menu, command.name, command.caption, command.hint, command.shortcut), command);
    }
}

QAction* addCommand(QWidget* window, const Command& command)
{
    // The window owns the action, not a menu, so it can be placed in several menus with
    // addActions.
    QAction* action = named(new QAction(command.caption, window), command.name, command.hint, command.shortcut);
    equip(window, action, command);
    return action;
}

QActionGroup* choice(QWidget* window)
{
    auto* group = new QActionGroup(window);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    return group;
}

void addActions(QMenu* menu, std::initializer_list<QAction*> actions)
{
    for (QAction* action : actions) {
        // A null pointer in the list marks the place of a separator.
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
}

QAction* twin(QWidget* window, const char* name, const QString& caption, QAction* command)
{
    QAction* action = named(new QAction(caption, window), name, hints::of(command), command->shortcut());
    const auto follow = [action, command] { action->setEnabled(command->isEnabled()); };
    follow();
    QObject::connect(command, &QAction::changed, action, follow);
    QObject::connect(action, &QAction::triggered, command, [command] { command->trigger(); });
    return action;
}

} // namespace menubuilder
