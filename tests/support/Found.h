#pragma once

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QString>

#include <gtest/gtest.h>

// Tests reach a window's controls the way the user names them: by object
// name. A window's own child is one whose nearest enclosing main window or
// dialog is that window, so the main window's "mniNew" is never a document
// window's item of the same name.
namespace found {

inline const QObject* ownerOf(const QObject* object)
{
    for (const QObject* parent = object->parent(); parent; parent = parent->parent())
        if (qobject_cast<const QMainWindow*>(parent) || qobject_cast<const QDialog*>(parent))
            return parent;
    return nullptr;
}

template <typename T>
T* child(const QObject* window, const char* name)
{
    for (T* candidate : window->findChildren<T*>(QString::fromLatin1(name)))
        if (ownerOf(candidate) == window)
            return candidate;
    ADD_FAILURE() << "no control named " << name;
    return nullptr;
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
// submenus it shows, whichever window owns them.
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
        ADD_FAILURE() << "no submenu named " << name;
    return item ? item->menu() : nullptr;
}

} // namespace found
