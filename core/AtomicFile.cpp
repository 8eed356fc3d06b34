#include "core/AtomicFile.h"

#include "core/Errors.h"
#include "core/FaultInjection.h"
#include "core/FileDescriptor.h"
#include "core/InterruptedSave.h"
#include "core/Paths.h"
#include "core/Places.h"
#include "core/PrivateFolder.h"

#include <acl/libacl.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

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

void makePlainFolders(const std::string& folder)
{
    if (folder.empty() || paths::exists(folder))
        return;
    makePlainFolders(folderOf(folder));
    ::mkdir(folder.c_str(), 0777);
}

bool isInside(const std::string& folder, const std::string& parent)
{
    return folder == parent || folder.starts_with(parent + "/");
}

// Makes the folders on the way to a file. The Windows directory holds the
// user's private state: it is made 0700 and used only while it is the user's
// own. Returns why the folder is not used; empty when it is there.
std::string makeFolders(const std::string& folder)
{
    const std::string windows = places::windowsDirectory();
    if (isInside(folder, windows)) {
        const privatefolder::Outcome outcome = privatefolder::ensure(windows);
        if (!outcome.usable)
            return outcome.problem;
    }
    makePlainFolders(folder);
    return {};
}

// A private folder of the user's for the program's own files, or empty when
// it cannot be used.
std::string privateFolder(const std::string& folder)
{
    return privatefolder::ensure(folder).usable ? folder : std::string();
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

[[noreturn]] void failBackup(const std::string& backupPath, int error)
{
    throw BackupError(backupPath, std::strerror(error));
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
    // The descriptor is the caller's from now on.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
    std::string m_path;
    bool m_kept = false;
};

// A new hidden file for name in folder (".name.XXXXXX", mode 0600), or
// nullopt with errno set. It is made with O_EXCL, so a link or file already
// at the name it tries is passed by, never opened. A test may choose the
// name tried first at point.
std::optional<int> createScratch(const std::string& folder, std::string_view name, const char* point, std::string& path)
{
    const std::string stem = paths::join(folder, "." + std::string(name) + ".");
    if (const char* wanted = fault::injectedName(point)) {
        path = stem + wanted;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return std::nullopt;
    }
    path = stem + "XXXXXX";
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

bool isUnsupported(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

FileIdentity writeTarget(const std::string& path, const std::string& target, Pieces bytes, const Options& options);

// Why the old backup may not give way to the new one; empty when it may:
// nothing is there, or a file or link of this user's own. A link or file of
// another user's, a folder or a device is not the program's to remove.
std::string backupNameProblem(const std::string& backupPath)
{
    struct stat info {};
    if (::lstat(backupPath.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : std::string(std::strerror(errno));
    const bool own = info.st_uid == ::geteuid();
    if (S_ISLNK(info.st_mode))
        return own ? std::string() : "another user's link is at that name";
    if (!S_ISREG(info.st_mode))
        return "something other than a file is at that name";
    return own ? std::string() : "another user's file is at that name";
}

// A file of this user's own with no other name, which may be written over.
bool isOwnSingleFile(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
           && info.st_nlink == 1;
}

std::optional<std::string> attributeNames(const std::string& path)
{
    for (;;) {
        const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return isUnsupported(errno) ? std::optional<std::string>(std::string()) : std::nullopt;
        std::string names(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::llistxattr(path.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return names;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

std::optional<std::string> attributeValue(const std::string& path, const char* name)
{
    for (;;) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// Gives the new file in fd the ACL and the extended attributes of the file
// at source; false when one of them cannot be kept (the caller then writes in
// place, where the file keeps them all). Copying the mode alone would turn an
// ACL's mask into permissions of the owning group.
bool keepAttributes(const std::string& source, int fd)
{
    if (const int injected = fault::injectedError("save-keep-attributes")) {
        errno = injected;
        return false;
    }
    // The mode bits stand for a minimal ACL; an extended one, or the default
    // ACL of the folder that the new file took, is set to the old file's.
    if (acl_t old = ::acl_get_file(source.c_str(), ACL_TYPE_ACCESS)) {
        acl_t made = ::acl_get_fd(fd);
        const bool kept = (made && ::acl_cmp(old, made) == 0) || ::acl_set_fd(fd, old) == 0;
        if (made)
            ::acl_free(made);
        ::acl_free(old);
        if (!kept)
            return false;
    } else if (!isUnsupported(errno)) {
        return false;
    }
    const std::optional<std::string> names = attributeNames(source);
    if (!names)
        return false;
    for (std::size_t at = 0; at < names->size(); at = names->find('\0', at) + 1) {
        const char* name = names->c_str() + at;
        // The ACL, set above.
        if (std::strncmp(name, "system.posix_acl_", 17) == 0)
            continue;
        const std::optional<std::string> value = attributeValue(source, name);
        if (!value || ::fsetxattr(fd, name, value->data(), value->size(), 0) != 0)
            return false;
    }
    return true;
}

// The backup as a copy of the old contents: a new file, flushed, that then
// takes the backup's name (an old backup or link of the user's own there
// goes by the rename). It is never more open than the file: it takes the
// file's mode and ACL, or is the owner's alone. In a folder that refuses new
// files, an old backup of the user's own with no other name is written over
// instead. Throws BackupError.
void copyBackup(const std::string& target, const std::string& backupPath, std::string_view old, mode_t mode)
{
    std::string copyPath;
    const std::optional<int> fd =
        createScratch(folderOf(backupPath), paths::fileNamePart(backupPath), "save-backup-copy", copyPath);
    if (!fd) {
        const int error = errno;
        if (isFolderRefusal(error) && isOwnSingleFile(backupPath)) {
            try {
                writeTarget(backupPath, backupPath, Pieces(&old, 1), {});
                return;
            } catch (const FileError&) {
            }
        }
        failBackup(backupPath, error);
    }
    ScratchFile copy(*fd, copyPath);
    if (::fchmod(copy.fd(), mode) != 0 || (!keepAttributes(target, copy.fd()) && ::fchmod(copy.fd(), mode & 0700) != 0))
        failBackup(backupPath, errno);
    if (!writeAll(copy.fd(), old) || ::fsync(copy.fd()) != 0 || !copy.close())
        failBackup(backupPath, errno);
    if (::rename(copy.path().c_str(), backupPath.c_str()) != 0)
        failBackup(backupPath, errno);
    copy.keep();
}

// The backup on the rename path: a second name of the old file, which the
// rename then leaves holding the old contents; a copy where the file system
// has no hard links. Throws BackupError.
void linkBackup(const std::string& target, const std::string& backupPath, mode_t mode)
{
    // Looked at again: the temporary file took a while.
    if (const std::string problem = backupNameProblem(backupPath); !problem.empty())
        throw BackupError(backupPath, problem);
    if (::unlink(backupPath.c_str()) != 0 && errno != ENOENT)
        failBackup(backupPath, errno);
    // link() never follows a link at the new name: a name taken since fails.
    if (::link(target.c_str(), backupPath.c_str()) == 0)
        return;
    if (errno == EEXIST)
        failBackup(backupPath, errno);
    FileDescriptor in(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const std::optional<std::string> contents = in.get() < 0 ? std::nullopt : readAll(in.get());
    if (!contents)
        failBackup(backupPath, errno);
    copyBackup(target, backupPath, *contents, mode);
}

// Puts the old contents back after a failed write in place. The reserved
// space holds them, since they fitted before.
bool restoreInPlace(int fd, std::string_view old)
{
    return writeAll(fd, old, 0) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
}

struct SafetyCopy {
    std::string path;
    struct stat info {};
};

// A copy of the old contents that outlives a crash of the write in place:
// beside the file, or in the Windows directory when the file's folder
// refuses new files. The write does not start without it.
SafetyCopy makeSafetyCopy(const std::string& path, const std::string& target, std::string_view old)
{
    SafetyCopy made;
    const std::string_view name = paths::fileNamePart(target);
    std::optional<int> fd = createScratch(folderOf(target), name, "save-safety-copy", made.path);
    if (!fd) {
        if (const std::string windows = privateFolder(places::windowsDirectory()); !windows.empty())
            fd = createScratch(windows, name, "save-safety-copy", made.path);
    }
    if (!fd)
        refuse(path);
    ScratchFile copy(*fd, made.path);
    // The user's alone whatever the umask: the next start trusts no other mode.
    if (::fchmod(copy.fd(), 0600) != 0 || !writeAll(copy.fd(), old) || ::fsync(copy.fd()) != 0
        || ::fstat(copy.fd(), &made.info) != 0)
        failWrite(path, errno);
    if (!copy.close())
        failWrite(path, errno);
    copy.keep();
    return made;
}

recovery::SaveRecord recordOf(const std::string& target, const struct stat& old, std::string_view oldContents,
                              const SafetyCopy& copy, Pieces bytes)
{
    recovery::SaveRecord record;
    record.file = target;
    record.fileDevice = static_cast<std::uint64_t>(old.st_dev);
    record.fileInode = static_cast<std::uint64_t>(old.st_ino);
    record.copy = copy.path;
    record.copyDevice = static_cast<std::uint64_t>(copy.info.st_dev);
    record.copyInode = static_cast<std::uint64_t>(copy.info.st_ino);
    record.oldSize = oldContents.size();
    record.oldChecksum = recovery::checksum(oldContents);
    record.newChecksum = recovery::kChecksumStart;
    for (const std::string_view piece : bytes) {
        record.newSize += piece.size();
        record.newChecksum = recovery::checksum(piece, record.newChecksum);
    }
    return record;
}

FileIdentity writeInPlace(const std::string& path, const std::string& target, const struct stat& old, Pieces bytes,
                          const std::string& backupPath)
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

    // From here a failure leaves the old contents in the file (unless putting
    // them back failed), but the reservation and the putting back move its
    // modification time: the error says what the file is now.
    bool intact = true;
    SafetyCopy safetyCopy;
    std::optional<recovery::PendingSave> record;
    try {
        // Space first: a full disk then fails here, before any byte of the
        // file changes. A file system that cannot reserve goes on: the safety
        // copy and the restore below still hold the old contents.
        if (newSize > oldContents->size()) {
            int error = fault::injectedError("save-reserve");
            if (!error && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) != 0)
                error = errno;
            if (error && error != EOPNOTSUPP && error != ENOSYS)
                failWrite(path, error);
        }
        fault::point("in-place-reserved");

        safetyCopy = makeSafetyCopy(path, target, *oldContents);
        record.emplace(recovery::PendingSave::begin(privateFolder(places::recoveryDirectory()),
                                                    recordOf(target, old, *oldContents, safetyCopy, bytes)));
        fault::point("in-place-copied");
        if (!backupPath.empty()) {
            try {
                copyBackup(target, backupPath, *oldContents, old.st_mode & 0777);
            } catch (const BackupError&) {
                ::unlink(safetyCopy.path.c_str());
                record->finish();
                throw;
            }
        }
        fault::point("in-place-backup-made");

        int error = 0;
        if (!writeAll(file.get(), bytes, 0, "save-write-in-place")) {
            error = errno;
        } else {
            fault::point("in-place-written");
            if (::ftruncate(file.get(), static_cast<off_t>(newSize)) != 0 || ::fsync(file.get()) != 0)
                error = errno;
        }
        if (error) {
            // A file torn for good keeps its safety copy and the record, so
            // that the next start offers the old contents back.
            intact = restoreInPlace(file.get(), *oldContents);
            if (intact) {
                ::unlink(safetyCopy.path.c_str());
                record->finish();
            }
            failWrite(path, error);
        }
    } catch (FileError& error) {
        struct stat now {};
        if (intact && ::fstat(file.get(), &now) == 0)
            error.fileNow = FileIdentity::of(now);
        throw;
    }
    fault::point("in-place-synced");
    struct stat written {};
    ::fstat(file.get(), &written);
    if (!file.close())
        failWrite(path, errno);
    ::unlink(safetyCopy.path.c_str());
    record->finish();
    fault::point("in-place-done");
    return FileIdentity::of(written);
}

// The rename path; nullopt (with nothing changed) when the file must be
// written in place instead.
std::optional<FileIdentity> writeByRename(const std::string& path, const std::string& target, bool existed,
                                          const struct stat& old, Pieces bytes, const Options& options,
                                          const std::string& backupPath)
{
    const std::string folder = folderOf(target);
    std::string temporaryPath;
    const std::optional<int> fd = createScratch(folder, paths::fileNamePart(target), "save-temporary", temporaryPath);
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
    if (existed && !keepAttributes(target, temporary.fd()))
        return std::nullopt;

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

    if (existed && !backupPath.empty())
        linkBackup(target, backupPath, old.st_mode & 0777);
    fault::point("save-backup-made");

    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        failWrite(path, errno);
    temporary.keep();
    fault::point("save-renamed");
    if (options.durable)
        syncFolder(folder);
    return FileIdentity::of(written);
}

FileIdentity writeTarget(const std::string& path, const std::string& target, Pieces bytes, const Options& options)
{
    if (options.createFolders) {
        if (const std::string problem = makeFolders(folderOf(target)); !problem.empty())
            throw FileError("Cannot create file " + path + ": " + problem);
    }

    struct stat old {};
    const bool existed = ::lstat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        refuse(path);
    // What the path names now, as the system follows it; the link chain
    // read above must end at that same file.
    struct stat now {};
    const bool found = ::stat(path.c_str(), &now) == 0;
    // A name that had no file must hold nothing yet, not even a link.
    struct stat name {};
    bool changed = options.expectAbsent && (existed || ::lstat(path.c_str(), &name) == 0);
    if (options.expected)
        changed = !found || FileIdentity::of(now) != *options.expected || !existed || !sameFile(now, old);
    if (changed) {
        FileChangedError error(path + " has been changed by another program since it was opened.");
        if (target != path)
            error.linkTarget = target;
        if (found)
            error.found = FileIdentity::of(now);
        throw error;
    }
    if (existed && !mayWrite(target, old))
        refuse(path);
    fault::point("save-start");

    // A backup name that is the file's own name leaves nothing to keep apart.
    const bool backedUp = existed && !options.backupPath.empty() && options.backupPath != path
                          && options.backupPath != target;
    const std::string backupPath = backedUp ? options.backupPath : std::string();
    // A backup name that is a second name of the file itself is what a save
    // stopped after its backup left: the name holds those contents, so that
    // link is dropped rather than counted as the user's.
    if (backedUp && old.st_nlink > 1) {
        struct stat backup {};
        if (::lstat(backupPath.c_str(), &backup) == 0 && sameFile(backup, old) && ::unlink(backupPath.c_str()) == 0)
            --old.st_nlink;
    }
    // Before anything changes: a backup name that is not the program's to
    // take stops the save, and the user decides.
    if (backedUp) {
        if (const std::string problem = backupNameProblem(backupPath); !problem.empty())
            throw BackupError(backupPath, problem);
    }
    // A rename would split hard links: the other names would keep the old text.
    if (!existed || old.st_nlink <= 1) {
        if (const std::optional<FileIdentity> identity =
                writeByRename(path, target, existed, old, bytes, options, backupPath))
            return *identity;
    }
    return writeInPlace(path, target, old, bytes, backupPath);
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
    return writeTarget(path, resolveLinks(path), bytes, options);
}

int replace(const std::string& path, std::string_view bytes, unsigned mode, Hold hold)
{
    const std::string folder = folderOf(path);
    std::string temporaryPath;
    const std::optional<int> fd = createScratch(folder, paths::fileNamePart(path), "save-temporary", temporaryPath);
    if (!fd)
        refuse(path);
    ScratchFile temporary(*fd, temporaryPath);
    if (::fchmod(temporary.fd(), static_cast<mode_t>(mode)) != 0 || !writeAll(temporary.fd(), bytes)
        || ::fsync(temporary.fd()) != 0)
        failWrite(path, errno);
    if (hold == Hold::Closed && !temporary.close())
        failWrite(path, errno);
    // Locked before it has the name: nobody finds it unlocked.
    if (hold == Hold::Locked && ::flock(temporary.fd(), LOCK_EX | LOCK_NB) != 0)
        failWrite(path, errno);
    // A rename replaces a link at the name; it never writes through it.
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        failWrite(path, errno);
    temporary.keep();
    syncFolder(folder);
    return hold == Hold::Locked ? temporary.release() : -1;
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
