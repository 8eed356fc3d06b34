#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QActionGroup;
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

// Runs handler when the item is chosen. A check item's handler finds the mark
// as it was before the click and sets it itself: the mark is the command's
// state, and only the handler knows the new one (Default Windows Notepad
// moves it once its files are written; an alignment item keeps it when
// chosen again).
void onClick(QAction* action, std::function<void()> handler);
int helpContextOf(const QMenu* menu);
// The help context of the top-level menu that holds menu, which may be that
// menu or one of its submenus; 0 when it has none.
int helpContextAround(const QMenu* menu);

enum class Mark { None, Off, On };

// One command of a window, made once: the same action is then put on the
// pop-up menu and behind the tool bar's button. A row without a name is a
// separator.
struct Command {
    QAction** action = nullptr;
    const char* name = nullptr;
    QString caption;
    QString hint;
    QKeySequence shortcut = {};
    // Runs under the command guard. A check item's handler sets its mark
    // itself (see onClick); a choice item's runs after the mark has moved.
    std::function<void()> handler = {};
    Mark mark = Mark::None;
    // The exclusive choice this item belongs to.
    QActionGroup* choice = nullptr;
};

// Adds the commands to menu in order; window is the parent of error boxes.
void addCommands(QWidget* window, QMenu* menu, std::initializer_list<Command> commands);
// Makes a command that window owns and no menu shows yet (one of a menu
// that is made when first used).
QAction* addCommand(QWidget* window, const Command& command);

// An exclusive choice between check items (the tool bar styles, the button
// sizes); its handlers run only when the choice changes.
QActionGroup* choice(QWidget* window);

// Puts existing actions on a menu, in order; a null entry is a separator.
void addActions(QMenu* menu, std::initializer_list<QAction*> actions);

// An item of a second menu that stands for command under a caption of its
// own, so that the menu can give each item a letter of its own: it shows the
// command's hint, shortcut and enabled state, and choosing it triggers the
// command. window owns it.
QAction* twin(QWidget* window, const char* name, const QString& caption, QAction* command);

} // namespace menubuilder
