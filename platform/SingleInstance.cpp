#include "platform/SingleInstance.h"

#include "core/FileDescriptor.h"
#include "core/Paths.h"
#include "core/PrivateFolder.h"
#include "platform/FileName.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A request is a 4-byte length (big-endian) and the paths as the system's
// bytes, each ended by a NUL, which no path holds. The answer is one byte.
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
        body += QByteArray::fromStdString(filename::toBytes(file));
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

// The socket address of path; false when the path does not fit one.
bool addressOf(const QString& path, sockaddr_un& address)
{
    const std::string name = filename::toBytes(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.data(), name.size());
    return true;
}

void setTimeout(int fd, int option, int milliseconds)
{
    timeval time{};
    time.tv_sec = milliseconds / 1000;
    time.tv_usec = (milliseconds % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, option, &time, sizeof time);
}

// True when the process at the other end of the socket is this user's.
bool peerIsOwnUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
           && peer.uid == ::geteuid();
}

enum class Connection { Handed, NotListening, NoAnswer, AnotherUser };

Connection handOver(const QString& path, const QStringList& files)
{
    sockaddr_un address{};
    if (!addressOf(path, address))
        return Connection::NotListening;
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int fd = socket.get();
    if (fd < 0)
        return Connection::NotListening;
    // A listener whose queue is full makes the connect wait, at most this long.
    setTimeout(fd, SO_SNDTIMEO, kConnectMilliseconds);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == EAGAIN || errno == EINPROGRESS ? Connection::NoAnswer : Connection::NotListening;
    // Asked before a byte goes out: the paths are no other user's business.
    if (!peerIsOwnUser(fd))
        return Connection::AnotherUser;
    setTimeout(fd, SO_SNDTIMEO, kAnswerMilliseconds);
    setTimeout(fd, SO_RCVTIMEO, kAnswerMilliseconds);
    const QByteArray request = encodeRequest(files);
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd, request.constData() + sent, static_cast<std::size_t>(request.size() - sent),
                                 MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            // Closed unread: the program was ending, and this one runs instead.
            return errno == EPIPE || errno == ECONNRESET ? Connection::NotListening : Connection::NoAnswer;
        sent += n;
    }
    char answer = 0;
    ssize_t n = 0;
    do
        n = ::recv(fd, &answer, 1, 0);
    while (n < 0 && errno == EINTR);
    if (n == 0 || (n < 0 && errno == ECONNRESET))
        // Closed unanswered: the program was ending, and this one runs instead.
        return Connection::NotListening;
    if (n < 0)
        return Connection::NoAnswer;
    return answer == kTaken ? Connection::Handed : Connection::NoAnswer;
}

// Reads the request of one connection as it arrives; answers and closes it
// once whole. A malformed request closes the connection unanswered.
class Request : public QObject {
public:
    Request(int fd, QObject* parent)
        : QObject(parent), m_socket(fd), m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { read(); });
    }

    std::function<void(const QStringList&)> deliver;

private:
    void read()
    {
        const int fd = m_socket.get();
        char buffer[16384];
        bool ended = false;
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0) {
                ended = true;
                break;
            }
            m_bytes.append(buffer, n);
            if (m_bytes.size() > 4 + qsizetype(kMaxRequestBytes)) {
                finish();
                return;
            }
        }
        const qsizetype length = m_bytes.size() < 4 ? -1 : qsizetype(qFromBigEndian<quint32>(m_bytes.constData()));
        if (length > qsizetype(kMaxRequestBytes)) {
            finish();
            return;
        }
        if (length < 0 || m_bytes.size() - 4 < length) {
            // The rest is still to come, unless the other start has gone.
            if (ended)
                finish();
            return;
        }
        const QByteArray body = m_bytes.mid(4);
        if (body.size() > length || (!body.isEmpty() && !body.endsWith('\0'))) {
            finish();
            return;
        }
        // The other start made every path absolute; an empty or relative one
        // would open whatever this program's folder holds, so it opens nothing.
        QStringList files;
        bool refused = false;
        for (const QByteArray& name : body.split('\0').mid(0, body.count('\0'))) {
            if (name.startsWith('/'))
                files << filename::fromBytes(name.toStdString());
            else
                refused = true;
        }
        // Answered first: the other start may end while the files load.
        ::send(fd, &kTaken, 1, MSG_NOSIGNAL);
        finish();
        if (!files.isEmpty() || !refused)
            deliver(files);
    }

    // Closes the connection once; the object goes when the event loop turns.
    void finish()
    {
        if (m_socket.get() < 0)
            return;
        m_notifier->setEnabled(false);
        m_socket.close();
        deleteLater();
    }

    FileDescriptor m_socket;
    QSocketNotifier* m_notifier;
    QByteArray m_bytes;
};

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    stopListening();
}

SingleInstance::Place SingleInstance::socketPlace()
{
    // The XDG rules ignore a relative value, as if none was set.
    const std::string runtime = qgetenv("XDG_RUNTIME_DIR").toStdString();
    if (!runtime.starts_with('/'))
        return {};
    // The system makes this folder for the session; one that is not closed
    // to others is not changed here (it may be a shared folder set by
    // mistake), only left alone.
    if (!privatefolder::isPrivate(runtime))
        return {{}, QStringLiteral("the runtime folder %1 is not this user's alone").arg(filename::fromBytes(runtime))};
    const QString name = QStringLiteral("wrenlet-%1-%2").arg(::getuid()).arg(displayName());
    return {filename::fromBytes(paths::join(runtime, filename::toBytes(name))), {}};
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
        case Connection::AnotherUser: return Start::AnotherUser;
        case Connection::NotListening: break;
        }
        if (listenAt(path)) {
            // Once the program is ending, a later start runs on its own
            // rather than wait for an answer that never comes.
            if (QCoreApplication* application = QCoreApplication::instance())
                connect(application, &QCoreApplication::aboutToQuit, this, [this] { stopListening(); });
            return Start::Listening;
        }
        if (errno != EADDRINUSE)
            return Start::Unavailable;
        // Nobody answered at the socket, so a killed program left it: take it
        // over (the next round first asks once more, for a program that
        // started meanwhile). Only a socket is removed, never a file.
        const std::string name = filename::toBytes(path);
        struct stat left {};
        if (::lstat(name.c_str(), &left) != 0 || !S_ISSOCK(left.st_mode))
            return Start::Unavailable;
        ::unlink(name.c_str());
    }
    return Start::Unavailable;
}

bool SingleInstance::listenAt(const QString& path)
{
    sockaddr_un address{};
    if (!addressOf(path, address)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The socket is the user's alone from the moment it has a name: its mode
    // comes from the socket, not from the umask alone.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    m_listener = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { acceptConnections(); });
    return true;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Another user's process is not heard (root included): it could
        // make this user's program open, and later save, a file of its choice.
        if (!peerIsOwnUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* request = new Request(fd, this);
        request->deliver = [this](const QStringList& files) { emit filesReceived(files); };
    }
}

void SingleInstance::stopListening()
{
    if (m_listener < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_listener);
    m_listener = -1;
    ::unlink(filename::toBytes(m_path).c_str());
}
