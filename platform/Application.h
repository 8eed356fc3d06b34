#pragma once

#include <QApplication>

// The program's application object: its title is "Wrenlet+", and an error that
// escapes an event handler lands in the application's error box instead of
// ending the program.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
