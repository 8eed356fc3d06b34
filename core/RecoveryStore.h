#pragma once

#include "core/RecoveryCopy.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The folder of emergency copies, shared by every running program of the
// user. Each program is one session: it holds a lock (flock) on its own lock
// file for as long as it runs, and names its copies after the session. A
// session whose lock nobody holds (or, when its lock file is gone, whose
// process is gone) ended unexpectedly; its copies are orphans that the next
// program offers back. A program never reads another running program's
// copies.
namespace recovery {

// One orphaned copy found at start.
struct Orphan {
    std::string file; // the copy file
    Copy copy;
};

class Store {
public:
    // Opens the folder (made private to the user; an existing one only while
    // it is the user's own, closed to others first) and this program's
    // session. When that fails, no copies are kept: one line naming the
    // folder goes to stderr and everything else is silently a no-op.
    explicit Store(std::string folder);
    // Ends the session: the lock is released and its lock file removed once
    // no copy of the session is left.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool active() const { return m_lockFd >= 0; }
    const std::string& folder() const { return m_folder; }

    // A name for the copies of one more document of this session.
    std::string newCopyFile();
    // Replaces the copy in file by a new file of mode 0600 (a link at the
    // name is replaced, never followed); false when it cannot be written
    // (stderr hears of it once per session).
    bool write(const std::string& file, const Copy& copy);
    // Removes a copy of this session; a missing one is fine.
    void remove(const std::string& file);
    // Writes the copy on the store's own thread, after the copies asked for
    // before it (a newer copy of the same file that still waits replaces
    // the older): each copy is flushed to the disk, and a slow disk must not
    // hold up the typing that made the copy due.
    void writeSoon(std::string file, Copy copy);
    // Returns once every copy asked for by writeSoon is written.
    void finishWrites();

    // The copies that sessions no longer running left behind, in the order
    // they were made. Damaged copies are skipped with a line on stderr and
    // renamed aside (name + ".damaged") so that they are not read again.
    // Copies and lock files that are links, another user's or not mode 0600
    // are ignored, with a line on stderr each.
    // The sessions found stay locked by this store until discardOrphans or
    // releaseOrphans, so that another program starting now leaves them alone.
    std::vector<Orphan> takeOrphans();
    // The user chose not to restore, or they are restored: the orphans and
    // their sessions' files go.
    void discardOrphans();
    // Keeps the orphans for the next start.
    void releaseOrphans();

private:
    struct HeldSession {
        std::string name;
        int lockFd = -1;
    };

    void reportOnce(const std::string& what);
    std::string lockFileOf(const std::string& session) const;
    // Locks a session that no running program holds; -1 when it is running.
    int lockOrphanedSession(const std::string& session) const;
    void removeSessionFiles(const std::string& session) const;
    void writeWaitingCopies();

    std::string m_folder;
    std::string m_session;
    int m_lockFd = -1;
    int m_nextCopy = 1;
    bool m_reported = false;
    std::vector<HeldSession> m_heldSessions;
    std::vector<std::string> m_orphanFiles;

    // The copies waiting for the writing thread, which starts with the first.
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<std::pair<std::string, Copy>> m_queue;
    bool m_writing = false; // a copy taken off the queue is being written
    bool m_stopping = false;
    std::thread m_writer;
};

} // namespace recovery
