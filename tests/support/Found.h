#pragma once

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QString>

#include <stdexcept>
#include <string>

// Tests reach a window's controls the way the user names them: by object
// name. A window's own child is one whose nearest enclosing main window or
// dialog is that window, so the main window's "mniNew" is never a document
// window's item of the same name.
//
// A control that is not there ends the test at once: the lookup throws
// found::Missing, which GoogleTest reports with the name that was missed,
// instead of handing a null pointer to the next line.
namespace found {

struct Missing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline const QObject* ownerOf(const QObject* object)
{
    for (const QObject* parent = object->parent(); parent; parent = parent->parent())
        if (qobject_cast<const QMainWindow*>(parent) || qobject_cast<const QDialog*>(parent))
            return parent;
    return nullptr;
}

[[noreturn]] inline void missing(const char* what, const char* name, const QObject* where)
{
    std::string text = std::string("no ") + what + " named " + name;
    if (where && !where->objectName().isEmpty())
        text += " in " + where->objectName().toStdString();
    throw Missing(text);
}

template <typename T>
T* child(const QObject* window, const char* name)
{
    for (T* candidate : window->findChildren<T*>(QString::fromLatin1(name)))
        if (ownerOf(candidate) == window)
            return candidate;
    missing("control", name, window);
}

template <typename T>
T* child(const QObject& window, const char* name)
{
    return child<T>(&window, name);
}

inline QAction* action(const QObject* window, const char* name)
{
    return child<QAction>(window, name);
}

inline QAction* action(const QObject& window, const char* name)
{
    return child<QAction>(&window, name);
}

inline QMenu* menu(const QObject* window, const char* name)
{
    return child<QMenu>(window, name);
}

inline QMenu* menu(const QObject& window, const char* name)
{
    return child<QMenu>(&window, name);
}

// An item as the user reaches it from menu: among its items or those of the
// submenus it shows, whichever window owns them. Null when there is none, so
// that a test can check that an item is gone.
inline QAction* reachable(const QMenu* menu, const char* name)
{
    for (QAction* item : menu->actions()) {
        if (item->objectName() == QLatin1String(name))
            return item;
        if (item->menu() && item->menu() != menu)
            if (QAction* found = reachable(item->menu(), name))
                return found;
    }
    return nullptr;
}

// A submenu that menu shows, by name.
inline QMenu* submenu(const QMenu* menu, const char* name)
{
    QAction* item = reachable(menu, name);
    if (!item || !item->menu())
        missing("submenu", name, menu);
    return item->menu();
}

} // namespace found
