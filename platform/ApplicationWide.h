#pragma once

#include <QCoreApplication>
#include <QPointer>

// The one object of its kind for the whole program, made by make(parent) on
// first use. The application object owns it, so that it goes with it; a new
// application object (a test's) gets a new one.
template <typename T, typename Make>
T& applicationWide(Make make)
{
    static QPointer<T> object;
    if (!object)
        object = make(QCoreApplication::instance());
    return *object;
}
