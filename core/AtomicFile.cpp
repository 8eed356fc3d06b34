#include "core/AtomicFile.h"

#include "core/Errors.h"
#include "core/FaultInjection.h"
#include "core/FileDescriptor.h"
#include "core/Paths.h"
#include "core/Places.h"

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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void makeFolders(const std::string& folder)
{
    if (folder.empty() || paths::exists(folder))
        return;
    makeFolders(folderOf(folder));
    ::mkdir(folder.c_str(), 0777);
}

std::size_t sizeOf(Pieces pieces)
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    return size;
}

// Writes all bytes at offset (or at the file position when offset < 0). A
// test can make the write at faultPoint fail as a full disk would.
bool writeAll(int fd, Pieces pieces, off_t offset = -1, const char* faultPoint = nullptr)
{
    if (const int injected = faultPoint ? fault::injectedError(faultPoint) : 0) {
        errno = injected;
        return false;
    }
    for (const std::string_view bytes : pieces) {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t written = offset < 0 ? ::write(fd, data, left) : ::pwrite(fd, data, left, offset);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (written == 0) {
                errno = ENOSPC;
                return false;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
            if (offset >= 0)
                offset += written;
        }
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes, off_t offset = -1)
{
    return writeAll(fd, Pieces(&bytes, 1), offset);
}

std::optional<std::string> readAll(int fd)
{
    std::string contents;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return contents;
        contents.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

[[noreturn]] void refuse(const std::string& path)
{
    throw FileError("Cannot create file " + path);
}

[[noreturn]] void failWrite(const std::string& path, int error)
{
    throw FileError("Cannot write file " + path + ": " + std::strerror(error));
}

// An open file that is closed, and unless kept removed, when it goes away.
class ScratchFile {
public:
    ScratchFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~ScratchFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    bool close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0;
    }
    void keep() { m_kept = true; }

private:
    int m_fd;
    std::string m_path;
    bool m_kept = false;
};

// A new hidden file beside the name in folder, or nullopt with errno set.
std::optional<int> createScratch(const std::string& folder, const std::string& target, std::string& path)
{
    path = paths::join(folder, "." + std::string(paths::fileNamePart(target)) + ".XXXXXX");
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return fd;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file's own permission decides, not its folder's; the superuser, whom
// the system lets write anything, is held to the mode for a read-only file.
bool mayWrite(const std::string& target, const struct stat& info)
{
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    return ::geteuid() != 0 || (info.st_mode & 0222) != 0;
}

bool isFolderRefusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The previous contents under the backup name, as a second name of the old
// file (it leaves the document's name at the rename). Failures are silent: a
// save never stops for want of a backup.
void linkBackup(const std::string& target, const std::string& backupPath)
{
    if (backupPath == target || resolveLinks(backupPath) == target)
        return;
    ::unlink(backupPath.c_str());
    if (::link(target.c_str(), backupPath.c_str()) == 0)
        return;
    // File systems without hard links: copy the old contents instead.
    const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    FileDescriptor file(in);
    const std::optional<std::string> contents = readAll(in);
    if (!contents)
        return;
    try {
        write(backupPath, *contents);
    } catch (const FileError&) {
    }
}

// The backup of a file written in place: a copy of its old contents.
void copyBackup(const std::string& target, const std::string& backupPath, std::string_view old)
{
    if (backupPath == target || resolveLinks(backupPath) == target)
        return;
    try {
        write(backupPath, old);
    } catch (const FileError&) {
    }
}

// Puts the old contents back after a failed write in place. The reserved
// space holds them, since they fitted before.
bool restoreInPlace(int fd, std::string_view old)
{
    return writeAll(fd, old, 0) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
}

// A copy of the old contents that outlives a crash of the write in place:
// beside the file, or in the settings folder when the file's folder refuses
// new files. The write does not start without it.
std::string makeSafetyCopy(const std::string& path, const std::string& target, std::string_view old)
{
    std::string copyPath;
    std::optional<int> fd = createScratch(folderOf(target), target, copyPath);
    if (!fd) {
        makeFolders(places::windowsDirectory());
        fd = createScratch(places::windowsDirectory(), target, copyPath);
    }
    if (!fd)
        refuse(path);
    ScratchFile copy(*fd, copyPath);
    if (!writeAll(copy.fd(), old) || ::fsync(copy.fd()) != 0)
        failWrite(path, errno);
    if (!copy.close())
        failWrite(path, errno);
    copy.keep();
    return copyPath;
}

FileIdentity writeInPlace(const std::string& path, const std::string& target, const struct stat& old,
                          Pieces bytes, const Options& options)
{
    const std::size_t newSize = sizeOf(bytes);
    FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !sameFile(opened, old) || !S_ISREG(opened.st_mode))
        refuse(path);
    const std::optional<std::string> oldContents = readAll(file.get());
    if (!oldContents)
        failWrite(path, errno);
    fault::point("in-place-start");

    // Space first: a full disk then fails here, before any byte of the file
    // changes. A file system that cannot reserve goes on: the safety copy
    // and the restore below still hold the old contents.
    if (newSize > oldContents->size()) {
        int error = fault::injectedError("save-reserve");
        if (!error && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) != 0)
            error = errno;
        if (error && error != EOPNOTSUPP && error != ENOSYS)
            failWrite(path, error);
    }
    fault::point("in-place-reserved");

    const std::string safetyCopy = makeSafetyCopy(path, target, *oldContents);
    fault::point("in-place-copied");
    if (!options.backupPath.empty())
        copyBackup(target, options.backupPath, *oldContents);
    fault::point("in-place-backup-made");

    if (!writeAll(file.get(), bytes, 0, "save-write-in-place")) {
        const int error = errno;
        if (restoreInPlace(file.get(), *oldContents))
            ::unlink(safetyCopy.c_str());
        failWrite(path, error);
    }
    fault::point("in-place-written");
    if (::ftruncate(file.get(), static_cast<off_t>(newSize)) != 0 || ::fsync(file.get()) != 0) {
        const int error = errno;
        if (restoreInPlace(file.get(), *oldContents))
            ::unlink(safetyCopy.c_str());
        failWrite(path, error);
    }
    fault::point("in-place-synced");
    struct stat written {};
    ::fstat(file.get(), &written);
    if (!file.close())
        failWrite(path, errno);
    ::unlink(safetyCopy.c_str());
    fault::point("in-place-done");
    return FileIdentity::of(written);
}

// The rename path; false (with nothing changed) when the file must be written
// in place instead.
std::optional<FileIdentity> writeByRename(const std::string& path, const std::string& target, bool existed,
                                          const struct stat& old, Pieces bytes, const Options& options)
{
    const std::string folder = folderOf(target);
    std::string temporaryPath;
    const std::optional<int> fd = createScratch(folder, target, temporaryPath);
    if (!fd) {
        if (existed && isFolderRefusal(errno))
            return std::nullopt;
        refuse(path);
    }
    ScratchFile temporary(*fd, temporaryPath);

    struct stat created {};
    ::fstat(temporary.fd(), &created);
    if (existed && (created.st_uid != old.st_uid || created.st_gid != old.st_gid)
        && ::fchown(temporary.fd(), old.st_uid, old.st_gid) != 0)
        return std::nullopt;
    // After the owner: a change of owner clears the set-user and set-group bits.
    ::fchmod(temporary.fd(), existed                 ? (old.st_mode & 07777)
                             : options.newFileMode ? static_cast<mode_t>(*options.newFileMode)
                                                   : defaultNewFileMode());

    if (!writeAll(temporary.fd(), bytes, -1, "save-write"))
        failWrite(path, errno);
    fault::point("save-written");
    if (options.durable && ::fsync(temporary.fd()) != 0)
        failWrite(path, errno);
    struct stat written {};
    ::fstat(temporary.fd(), &written);
    if (!temporary.close())
        failWrite(path, errno);
    fault::point("save-synced");

    if (existed && !options.backupPath.empty())
        linkBackup(target, options.backupPath);
    fault::point("save-backup-made");

    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        failWrite(path, errno);
    temporary.keep();
    fault::point("save-renamed");
    if (options.durable)
        syncFolder(folder);
    return FileIdentity::of(written);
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
        current = link.front() == '/' ? link : paths::join(paths::folderPart(current), link);
    }
    return current;
}

FileIdentity write(const std::string& path, std::string_view bytes, const Options& options)
{
    return write(path, Pieces(&bytes, 1), options);
}

FileIdentity write(const std::string& path, Pieces bytes, const Options& options)
{
    const std::string target = resolveLinks(path);
    if (options.createFolders)
        makeFolders(folderOf(target));

    struct stat old {};
    const bool existed = ::lstat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        refuse(path);
    bool changed = options.expectAbsent && existed;
    if (options.expected) {
        // What the path names now, as the system follows it; the link chain
        // read above must end at that same file.
        struct stat now {};
        changed = ::stat(path.c_str(), &now) != 0 || FileIdentity::of(now) != *options.expected || !existed
                  || !sameFile(now, old);
    }
    if (changed)
        throw FileChangedError(path + " has been changed by another program since it was opened.");
    if (existed && !mayWrite(target, old))
        refuse(path);
    fault::point("save-start");

    // A backup name that is a second name of the file itself is what a save
    // stopped after its backup left: the name holds those contents, so that
    // link is dropped rather than counted as the user's.
    if (existed && !options.backupPath.empty() && old.st_nlink > 1) {
        struct stat backup {};
        if (::lstat(options.backupPath.c_str(), &backup) == 0 && sameFile(backup, old)
            && ::unlink(options.backupPath.c_str()) == 0)
            --old.st_nlink;
    }
    // A rename would split hard links: the other names would keep the old text.
    if (!existed || old.st_nlink <= 1) {
        if (const std::optional<FileIdentity> identity = writeByRename(path, target, existed, old, bytes, options))
            return *identity;
    }
    return writeInPlace(path, target, old, bytes, options);
}

bool sync(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace atomicfile
