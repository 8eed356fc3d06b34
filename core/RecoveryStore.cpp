#include "core/RecoveryStore.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/FileDescriptor.h"
#include "core/Paths.h"
#include "core/PrivateFolder.h"
#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recovery {
namespace {

constexpr std::string_view kCopySuffix = ".copy";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kDamagedSuffix = ".damaged";
// A copy file is a header and at most three bytes per character.
constexpr std::size_t kLongestCopyFile = 4 * 65536;

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error); !error && entry != std::filesystem::directory_iterator();
         entry.increment(error))
        names.push_back(entry->path().filename().string());
    return names;
}

// A session is named "<process id>-<random hex>"; its copies
// "<session>-<n>.copy".
struct CopyName {
    std::string session;
    long processId = 0;
    long serial = 0;
};

std::optional<CopyName> copyNameOf(std::string_view name)
{
    if (!name.ends_with(kCopySuffix) || name.starts_with("."))
        return std::nullopt;
    name.remove_suffix(kCopySuffix.size());
    const std::size_t lastDash = name.rfind('-');
    const std::size_t firstDash = name.find('-');
    if (lastDash == std::string_view::npos || firstDash == lastDash)
        return std::nullopt;
    CopyName copyName;
    copyName.session = std::string(name.substr(0, lastDash));
    try {
        std::size_t used = 0;
        const std::string process(name.substr(0, firstDash));
        const std::string serial(name.substr(lastDash + 1));
        copyName.processId = std::stol(process, &used);
        if (used != process.size())
            return std::nullopt;
        copyName.serial = std::stol(serial, &used);
        if (used != serial.size())
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return copyName;
}

bool processRunning(long processId)
{
    return processId > 0 && (::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM);
}

void reportIgnored(const std::string& file, const std::string& why)
{
    std::fprintf(stderr, "Wrenlet+: ignored %s: %s\n", file.c_str(), why.c_str());
}

// A copy file as it was found: its bytes, or why it is not read (a link or a
// file that is not the user's own and private: someone else put it there).
struct CopyFile {
    std::optional<std::string> bytes;
    std::string untrusted;
};

CopyFile readCopyFile(const std::string& path)
{
    CopyFile found;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (file.get() < 0) {
        if (errno == ELOOP)
            found.untrusted = "it is a link";
        return found;
    }
    if (::fstat(file.get(), &info) != 0)
        return found;
    found.untrusted = privatefolder::whyNotOwnFile(info);
    if (!found.untrusted.empty())
        return found;
    regularfile::ReadResult read = regularfile::read(file.get(), kLongestCopyFile);
    if (read.error == regularfile::ReadError::None)
        found.bytes = std::move(read.bytes);
    return found;
}

std::string newSessionName()
{
    std::random_device random;
    const unsigned long long token = (static_cast<unsigned long long>(random()) << 32) ^ random();
    char name[64];
    std::snprintf(name, sizeof name, "%ld-%016llx", static_cast<long>(::getpid()), token);
    return name;
}

} // namespace

Store::Store(std::string folder) : m_folder(std::move(folder)), m_session(newSessionName())
{
    // Only a folder of the user's own, closed to everyone else: nobody can
    // then put a link or a copy of theirs where the program reads and writes.
    if (const privatefolder::Outcome outcome = privatefolder::ensure(m_folder); !outcome.usable) {
        const std::string named = m_folder + ": ";
        reportOnce(outcome.problem.starts_with(named) ? outcome.problem.substr(named.size()) : outcome.problem);
        return;
    }
    // The lock file takes its name only once it is locked: a program
    // starting now never finds it unlocked and clears it away.
    const std::string lock = lockFileOf(m_session);
    const std::string unnamed = paths::join(m_folder, "." + m_session + std::string(kLockSuffix));
    const int fd = ::open(unnamed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reportOnce(std::strerror(errno));
        return;
    }
    // Whatever the umask: a lock file of another mode is not trusted.
    if (::fchmod(fd, 0600) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0
        || ::rename(unnamed.c_str(), lock.c_str()) != 0) {
        reportOnce(std::strerror(errno));
        ::close(fd);
        ::unlink(unnamed.c_str());
        return;
    }
    m_lockFd = fd;
}

Store::~Store()
{
    // The copies still waiting are written before the session ends: the
    // windows discard theirs only after finishWrites.
    {
        const std::lock_guard lock(m_queueLock);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    releaseOrphans();
    if (!active())
        return;
    removeSessionFiles(m_session);
    ::close(m_lockFd);
}

std::string Store::lockFileOf(const std::string& session) const
{
    return paths::join(m_folder, session + std::string(kLockSuffix));
}

void Store::reportOnce(const std::string& what)
{
    if (m_reported)
        return;
    m_reported = true;
    std::fprintf(stderr, "Wrenlet+: unsaved changes are not kept in %s: %s\n", m_folder.c_str(), what.c_str());
}

std::string Store::newCopyFile()
{
    return paths::join(m_folder, m_session + "-" + std::to_string(m_nextCopy++) + std::string(kCopySuffix));
}

bool Store::write(const std::string& file, const Copy& copy)
{
    if (!active())
        return false;
    // The unsaved text is for this user's eyes only. A new file takes the
    // copy's name each time, so nothing at that name is written through.
    try {
        atomicfile::replace(file, serialize(copy), 0600);
        return true;
    } catch (const FileError& error) {
        reportOnce(error.what());
        return false;
    }
}

void Store::remove(const std::string& file)
{
    if (active())
        ::unlink(file.c_str());
}

void Store::writeSoon(std::string file, Copy copy)
{
    if (!active())
        return;
    {
        const std::lock_guard lock(m_queueLock);
        const auto waiting = std::find_if(m_queue.begin(), m_queue.end(),
                                          [&file](const auto& queued) { return queued.first == file; });
        if (waiting != m_queue.end())
            waiting->second = std::move(copy);
        else
            m_queue.emplace_back(std::move(file), std::move(copy));
        if (!m_writer.joinable())
            m_writer = std::thread([this] { writeWaitingCopies(); });
    }
    m_queueChanged.notify_all();
}

void Store::finishWrites()
{
    std::unique_lock lock(m_queueLock);
    m_queueChanged.wait(lock, [this] { return m_queue.empty() && !m_writing; });
}

void Store::writeWaitingCopies()
{
    std::unique_lock lock(m_queueLock);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopping, and nothing is left to write
        auto [file, copy] = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        lock.unlock();
        write(file, copy);
        lock.lock();
        m_writing = false;
        m_queueChanged.notify_all();
    }
}

int Store::lockOrphanedSession(const std::string& session) const
{
    const std::string lock = lockFileOf(session);
    if (!paths::exists(lock)) {
        // Without its lock file the process id is all there is to go by; a
        // process of that id may be another program, so it counts as running.
        const auto dash = session.find('-');
        if (processRunning(std::atol(session.substr(0, dash).c_str())))
            return -1;
    }
    int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0)
            ::fchmod(fd, 0600);
    }
    if (fd < 0) {
        if (errno == ELOOP)
            reportIgnored(lock, "it is a link");
        return -1;
    }
    struct stat info {};
    const std::string untrusted = ::fstat(fd, &info) == 0 ? privatefolder::whyNotOwnFile(info) : std::strerror(errno);
    if (!untrusted.empty())
        reportIgnored(lock, untrusted);
    if (!untrusted.empty() || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<Orphan> Store::takeOrphans()
{
    releaseOrphans();
    if (!active())
        return {};
    std::map<std::string, std::vector<CopyName>> sessions;
    std::vector<std::string> locks;
    for (const std::string& name : namesIn(m_folder)) {
        const auto copyName = copyNameOf(name);
        if (copyName && copyName->session != m_session)
            sessions[copyName->session].push_back(*copyName);
        else if (name.ends_with(kLockSuffix) && !name.starts_with("."))
            locks.push_back(name.substr(0, name.size() - kLockSuffix.size()));
    }
    // A program killed with no document modified leaves only its lock file.
    for (const std::string& session : locks) {
        if (session == m_session || sessions.count(session))
            continue;
        if (const int fd = lockOrphanedSession(session); fd >= 0) {
            ::unlink(lockFileOf(session).c_str());
            ::close(fd);
        }
    }

    struct Found {
        timespec started{};
        std::string session;
        std::vector<CopyName> copies;
    };
    std::vector<Found> found;
    for (auto& [session, copies] : sessions) {
        const int fd = lockOrphanedSession(session);
        if (fd < 0)
            continue;
        m_heldSessions.push_back({session, fd});
        struct stat info {};
        ::fstat(fd, &info);
        std::sort(copies.begin(), copies.end(), [](const CopyName& a, const CopyName& b) { return a.serial < b.serial; });
        found.push_back({info.st_mtim, session, std::move(copies)});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.started.tv_sec != b.started.tv_sec)
            return a.started.tv_sec < b.started.tv_sec;
        if (a.started.tv_nsec != b.started.tv_nsec)
            return a.started.tv_nsec < b.started.tv_nsec;
        return a.session < b.session;
    });

    std::vector<Orphan> orphans;
    for (const Found& session : found) {
        for (const CopyName& copyName : session.copies) {
            const std::string file =
                paths::join(m_folder, copyName.session + "-" + std::to_string(copyName.serial) + std::string(kCopySuffix));
            const CopyFile found = readCopyFile(file);
            if (!found.untrusted.empty()) {
                reportIgnored(file, found.untrusted);
                continue;
            }
            auto copy = found.bytes ? parse(*found.bytes) : std::nullopt;
            if (!copy) {
                const std::string aside = file + std::string(kDamagedSuffix);
                std::fprintf(stderr, "Wrenlet+: skipped a damaged copy of unsaved changes, kept as %s\n", aside.c_str());
                ::rename(file.c_str(), aside.c_str());
                continue;
            }
            m_orphanFiles.push_back(file);
            orphans.push_back({file, std::move(*copy)});
        }
    }
    return orphans;
}

void Store::discardOrphans()
{
    for (const std::string& file : m_orphanFiles)
        ::unlink(file.c_str());
    m_orphanFiles.clear();
    for (const HeldSession& session : m_heldSessions)
        removeSessionFiles(session.name);
    releaseOrphans();
}

void Store::releaseOrphans()
{
    for (const HeldSession& session : m_heldSessions)
        ::close(session.lockFd);
    m_heldSessions.clear();
    m_orphanFiles.clear();
}

void Store::removeSessionFiles(const std::string& session) const
{
    // What a write killed half-way left: hidden temporaries of the copies.
    const std::string temporaries = "." + session + "-";
    bool copiesLeft = false;
    for (const std::string& name : namesIn(m_folder)) {
        if (name.starts_with(temporaries))
            ::unlink(paths::join(m_folder, name).c_str());
        else if (const auto copyName = copyNameOf(name); copyName && copyName->session == session)
            copiesLeft = true;
    }
    // Copies still there (a document window that went without being
    // closed) are offered at the next start: the unlocked lock file says so.
    if (!copiesLeft)
        ::unlink(lockFileOf(session).c_str());
}

} // namespace recovery
