/*
 * Replaces a file's contents by filling a new file beside it and renaming that over the old name.
 * write() follows links first, then creates the temporary file, fills it, gives it the old mode
 * and owner, flushes and closes it, makes the backup and renames. The order matters: the data must
 * be complete before the rename, and the backup must be taken while the target still names the old
 * contents. TemporaryFile removes the leftover when a step throws, and the fault points let a test
 * stop between the steps.
 */
#include "AtomicFile.h"

#include "Errors.h"
#include "FaultInjection.h"
#include "Paths.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile {
namespace {

constexpr int kMaxLinkDepth = 40;

std::string folderOf(const std::string& path)
{
    const std::string folder = paths::initialDirectoryOf(path);
    return folder.empty() ? std::string(".") : folder;
}

mode_t defaultNewFileMode()
{
    // The mask can only be read by setting it, hence the two calls. mkostemp makes files with mode
    // 0600, so write() gives a new file this mode instead: a mask of 022 yields 0666 & ~022 =
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void makeFolders(const std::string& folder)
{
    if (folder.empty() || paths::exists(folder))
        return;
    // Parents first, since mkdir makes one level only. Its result goes unchecked: if the folder is
    // still missing, mkostemp in write() fails and reports it.
    makeFolders(folderOf(folder));
    ::mkdir(folder.c_str(), 0777);
}

bool writeAll(int fd, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of nothing sets no errno, and the callers build their message from it.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

[[noreturn]] void failWrite(const std::string& path, int error)
{
    throw FileError("Cannot write file " + path + ": " + std::strerror(error));
}

// Removes the temporary file unless the write went through.
class TemporaryFile {
public:
    TemporaryFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    bool close()
    {
        // Linux gives the descriptor up even when close reports an error, so it is forgotten
        // either way and the destructor cannot close a number reused since.
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0;
    }
    void commit() { m_committed = true; }

private:
    int m_fd;
    std::string m_path;
    bool m_committed = false;
};

void syncFolder(const std::string& folder)
{
    // A rename changes the folder, so the folder needs its own flush. Failure is ignored because
    // the new file is already in place.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The previous contents under the backup name. Failures are silent: a save
// never stops for want of a backup.
void makeBackup(const std::string& target, const std::string& backupPath)
{
    // With both names the same, the unlink below would remove the file itself.
    if (backupPath == target || resolveLinks(backupPath) == target)
        return;
    ::unlink(backupPath.c_str());
    // The link shares the old file's inode; the later rename gives the target name a new one and
    // leaves the old contents here.
    if (::link(target.c_str(), backupPath.c_str()) == 0)
        return;
    // File systems without hard links: copy the old contents instead.
    const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(in);
    try {
        // Default options carry no backup path, so this call makes no backup of its own.
        write(backupPath, contents);
    } catch (const FileError&) {
    }
}

void writeInPlace(const std::string& path, const std::string& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw FileError("Cannot create file " + path);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        failWrite(path, error);
    }
    if (::close(fd) != 0)
        failWrite(path, errno);
}

} // namespace

std::string resolveLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        char buffer[PATH_MAX + 1];
        const ssize_t length = ::readlink(current.c_str(), buffer, PATH_MAX);
        if (length <= 0)
            return current;
        std::string link(buffer, static_cast<std::size_t>(length));
        // A relative link counts from the folder that holds the link, not from the current
        // directory.
        current = link.front() == '/' ? link : paths::join(paths::folderPart(current), link);
    }
    return current;
}

void write(const std::string& path, std::string_view bytes, const Options& options)
{
    // File operations use target, so a link stays a link; messages name the path the caller gave.
    const std::string target = resolveLinks(path);
    const std::string folder = folderOf(target);
    if (options.createFolders)
        makeFolders(folder);

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        throw FileError("Cannot create file " + path);
    fault::point("save-start");

    // In the same folder because rename cannot cross file systems. mkostemp writes the name it
    // chose over the X's in pattern.
    std::string pattern = paths::join(folder, "." + std::string(paths::fileNamePart(target)) + ".XXXXXX");
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (existed && ::access(target.c_str(), W_OK) == 0
            && (error == EACCES || error == EPERM || error == EROFS)) {
            writeInPlace(path, target, bytes);
            return;
        }
        throw FileError("Cannot create file " + path);
    }
    TemporaryFile temporary(fd, pattern);

    if (!writeAll(temporary.fd(), bytes))
        failWrite(path, errno);
    fault::point("save-written");

    ::fchmod(temporary.fd(), existed ? (old.st_mode & 07777) : defaultNewFileMode());
    if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only the superuser may hand a file back to its owner; others keep theirs.
        [[maybe_unused]] const int ignored = ::fchown(temporary.fd(), old.st_uid, old.st_gid);
    }
    if (options.durable && ::fsync(temporary.fd()) != 0)
        failWrite(path, errno);
    if (!temporary.close())
        failWrite(path, errno);
    fault::point("save-synced");

    if (existed && !options.backupPath.empty())
        makeBackup(target, options.backupPath);
    fault::point("save-backup-made");

    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        failWrite(path, errno);
    temporary.commit();
    fault::point("save-renamed");
    if (options.durable)
        syncFolder(folder);
}

bool sync(const std::string& path)
{
    // fsync covers the file, not the descriptor, so this also flushes what earlier descriptors
    // wrote.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace atomicfile
