#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// One program per user and display: the first start listens on a local
// socket in the user's runtime folder, and a later start hands its files to
// it instead of opening a main window of its own.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        // This program listens now: it is the one that runs.
        Listening,
        // The running program took the files: this one should end.
        HandedOver,
        // A program listens but did not take the files in time.
        NoAnswer,
        // The program listening there is another user's: it was told
        // nothing, and this one runs on, alone.
        AnotherUser,
        // No socket can be had (no runtime folder): run on, alone.
        Unavailable,
    };

    struct Place {
        // Empty when there is no usable runtime folder.
        QString path;
        // Why a runtime folder that is set is not used, for the one line
        // that says so; empty when it is used or none is set.
        QString problem;
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/wrenlet-<user id>-<display>, used only while that
    // folder is this user's alone (the system makes it so): the socket is
    // never put where another user could reach it or plant one. Without
    // $XDG_RUNTIME_DIR there is none. Needs the application object, which
    // knows the display.
    static Place socketPlace();

    // Hands files (absolute paths) to the program listening at path, or
    // starts listening there when none does; a socket left by a program that
    // was killed is taken over. Files go only to a program of this user's.
    Start start(const QString& path, const QStringList& files);

signals:
    // Another start of this user's handed these files over (possibly none).
    // A request whose paths are all empty or relative is not passed on.
    void filesReceived(const QStringList& files);

private:
    // Listens at path; false with errno set when the socket cannot be had.
    bool listenAt(const QString& path);
    void acceptConnections();
    // Stops listening and takes the socket's name away, so that a later
    // start runs on its own.
    void stopListening();

    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
    QString m_path;
};
