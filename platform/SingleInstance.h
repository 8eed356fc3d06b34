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
        // No socket can be had (no runtime folder): run on, alone.
        Unavailable,
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/wrenlet-<user id>-<display>; empty when there is no
    // usable runtime folder (the socket is never put in a shared folder).
    // Needs the application object, which knows the display.
    static QString socketPath();

    // Hands files (absolute paths) to the program listening at path, or
    // starts listening there when none does; a socket left by a program that
    // was killed is taken over.
    Start start(const QString& path, const QStringList& files);

signals:
    // Another start handed these files over (possibly none).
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
