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

} // namespace found
