#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <functional>
#include <unistd.h>

namespace {

// A request is a 4-byte length (big-endian) and the paths in UTF-8, each
// ended by a NUL, which no path holds. The answer is one byte.
constexpr quint32 kMaxRequestBytes = 4 * 1024 * 1024;
constexpr char kTaken = 'K';
constexpr int kConnectMilliseconds = 1000;
// The running program may be busy loading a file; a longer silence means it
// hangs, and the user is told rather than left waiting.
constexpr int kAnswerMilliseconds = 10000;

QByteArray encodeRequest(const QStringList& files)
{
    QByteArray body;
    for (const QString& file : files) {
        body += QFile::encodeName(file);
        body += '\0';
    }
    QByteArray request(4, '\0');
    qToBigEndian(static_cast<quint32>(body.size()), request.data());
    return request + body;
}

QString displayName()
{
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform == QLatin1String("xcb"))
        display = qEnvironmentVariable("DISPLAY");
    else if (platform.startsWith(QLatin1String("wayland")))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    QString name = platform + display;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '.' && c != '_' && c != '-')
            c = '_';
    return name;
}

enum class Connection { Handed, NotListening, NoAnswer };

Connection handOver(const QString& path, const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMilliseconds))
        return Connection::NotListening;
    socket.write(encodeRequest(files));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kAnswerMilliseconds))
            return Connection::NoAnswer;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kAnswerMilliseconds)) {
            // Closed unanswered: the program was ending, and this one runs instead.
            return socket.state() == QLocalSocket::UnconnectedState ? Connection::NotListening
                                                                    : Connection::NoAnswer;
        }
    }
    char answer = 0;
    socket.getChar(&answer);
    return answer == kTaken ? Connection::Handed : Connection::NoAnswer;
}

// Reads the request of one connection as it arrives; answers and closes it
// once whole. A malformed request closes the connection unanswered.
class Request : public QObject {
public:
    explicit Request(QLocalSocket* socket) : QObject(socket), m_socket(socket)
    {
        connect(socket, &QLocalSocket::readyRead, this, [this] { read(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        read();
    }

    std::function<void(const QStringList&)> deliver;

private:
    void read()
    {
        m_bytes += m_socket->readAll();
        if (m_bytes.size() < 4)
            return;
        const qsizetype length = qFromBigEndian<quint32>(m_bytes.constData());
        if (length > kMaxRequestBytes) {
            m_socket->abort();
            return;
        }
        if (m_bytes.size() - 4 < length)
            return;
        const QByteArray body = m_bytes.mid(4);
        if (body.size() > length || (!body.isEmpty() && !body.endsWith('\0'))) {
            m_socket->abort();
            return;
        }
        QStringList files;
        for (const QByteArray& name : body.split('\0').mid(0, body.count('\0')))
            files << QFile::decodeName(name);
        m_bytes.clear();
        disconnect(m_socket, &QLocalSocket::readyRead, this, nullptr);
        // Answered first: the other start may end while the files load.
        m_socket->putChar(kTaken);
        m_socket->flush();
        m_socket->disconnectFromServer();
        deliver(files);
    }

    QLocalSocket* m_socket;
    QByteArray m_bytes;
};

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo folder(runtime);
    if (!runtime.startsWith('/') || !folder.isDir() || folder.ownerId() != ::getuid())
        return {};
    return QDir(runtime).filePath(QStringLiteral("wrenlet-%1-%2").arg(::getuid()).arg(displayName()));
}

SingleInstance::Start SingleInstance::start(const QString& path, const QStringList& files)
{
    if (path.isEmpty())
        return Start::Unavailable;
    // Two rounds: a program that started at the same moment may win the
    // socket between our attempt to reach it and our attempt to listen.
    for (int round = 0; round < 2; ++round) {
        switch (handOver(path, files)) {
        case Connection::Handed: return Start::HandedOver;
        case Connection::NoAnswer: return Start::NoAnswer;
        case Connection::NotListening: break;
        }
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(path)) {
            m_server = server;
            connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
            // Once the program is ending, a later start runs on its own
            // rather than wait for an answer that never comes.
            if (QCoreApplication* application = QCoreApplication::instance())
                connect(application, &QCoreApplication::aboutToQuit, server, &QLocalServer::close);
            return Start::Listening;
        }
        const bool inUse = server->serverError() == QAbstractSocket::AddressInUseError;
        delete server;
        if (!inUse)
            return Start::Unavailable;
        // Nobody answered at the socket, so a killed program left it: take it
        // over (the next round first asks once more, for a program that
        // started meanwhile).
        QLocalServer::removeServer(path);
    }
    return Start::Unavailable;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto* request = new Request(socket);
        request->deliver = [this](const QStringList& files) { emit filesReceived(files); };
    }
}
