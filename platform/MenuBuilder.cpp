#include "MenuBuilder.h"

#include "Hints.h"

#include <QAction>
#include <QMenu>

namespace menubuilder {

QAction* item(QMenu* menu, const char* name, const QString& caption, const QString& hint,
              const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    hints::set(action, hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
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
    return menu->property("menuGroup").toInt();
}

int helpContextOf(const QMenu* menu)
{
    return menu->property("helpContext").toInt();
}


void onClick(QAction* action, std::function<void()> handler)
{
    QObject::connect(action, &QAction::triggered, action, [action, handler = std::move(handler)](bool checked) {
        if (action->isCheckable())
            action->setChecked(!checked);
        handler();
    });
}

} // namespace menubuilder
