#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// Building the windows' menus: every item is named as the program names it,
// with its caption, hint and shortcut.
namespace menubuilder {

QAction* item(QMenu* menu, const char* name, const QString& caption, const QString& hint,
              const QKeySequence& shortcut = {});
QAction* checkItem(QMenu* menu, const char* name, const QString& caption, const QString& hint, bool checked);
QMenu* submenu(QMenu* menu, const char* name, const QString& caption, const QString& hint);

// A top-level menu with its merge group and help context.
QMenu* topMenu(QWidget* owner, const char* name, const QString& caption, const QString& hint, int group,
               int helpContext);
int groupOf(const QMenu* menu);

// Runs handler when the item is chosen. A check item's mark is back in the
// state it had before the click when handler runs: the handlers set the marks
// themselves, as the old menu items did.
void onClick(QAction* action, std::function<void()> handler);
int helpContextOf(const QMenu* menu);

} // namespace menubuilder
