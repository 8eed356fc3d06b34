/*
 * Keeps a locked record on disk while a file is written in place, and at a later start turns the
 * records left behind into saves that can be undone. PendingSave::begin writes the record and
 * holds its lock until finish removes it. findInterruptedSaves hands each record to examine, which
 * takes the lock, then checks the record, the safety copy and the file in that order. An
 * InterruptedSave results when the file matches neither its old nor its new contents; it owns the
 * lock's descriptor for as long as it lives.
 */
#include "core/InterruptedSave.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/FileDescriptor.h"
#include "core/Paths.h"
#include "core/PrivateFolder.h"
#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace recovery {
namespace {

constexpr std::size_t kLongestRecord = 65536;
// Added after the whole name, so "x.save" becomes "x.save.damaged", which no longer ends in
// kSaveRecordSuffix and is passed over by later searches.
constexpr std::string_view kDamagedSuffix = ".damaged";

std::string newRecordName()
{
    std::random_device random;
    // Two 32-bit draws fill 64 bits, printed as 16 hex digits, so the buffer has room to spare.
    // The names carry no time: sorting them says nothing about which save came first.
    const unsigned long long token = (static_cast<unsigned long long>(random()) << 32) ^ random();
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", token);
    return name + std::string(kSaveRecordSuffix);
}

void report(const std::string& line)
{
    std::fprintf(stderr, "Wrenlet+: %s\n", line.c_str());
}

// Opened without following a link, never waiting on a FIFO.
int openNoFollow(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

std::string openFailure(int error)
{
    // With O_NOFOLLOW, open fails with ELOOP when the path's last part is a link; the system's own
    // text for that error would speak of too many links.
    return error == ELOOP ? "it is a link" : std::strerror(error);
}

// The contents of an open file when they are size bytes long and sum to
// checksum.
std::optional<std::string> contentsIf(int fd, std::uint64_t size, std::uint64_t sum)
{
    regularfile::ReadResult read = regularfile::read(fd, static_cast<std::size_t>(size));
    if (read.error != regularfile::ReadError::None || read.bytes.size() != size || checksum(read.bytes) != sum)
        return std::nullopt;
    // A member isn't moved out by a plain return; without std::move the whole contents would be
    // copied.
    return std::move(read.bytes);
}

std::optional<InterruptedSave> examine(const std::string& recordFile)
{
    FileDescriptor lock(openNoFollow(recordFile));
    struct stat info {};
    // The chain stops at the first call that fails, so errno is still that call's, and info is
    // looked at only once fstat has filled it. An empty why means that all went well.
    std::string why = lock.get() < 0 ? openFailure(errno)
                      : ::fstat(lock.get(), &info) != 0 ? std::strerror(errno)
                                                       : privatefolder::whyNotOwnFile(info);
    if (!why.empty()) {
        report("ignored " + recordFile + ": " + why);
        return std::nullopt;
    }
    // A save that runs now holds its record locked.
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    // Read only under the lock, so that the record of a running save is left unparsed and is not
    // set aside as damaged.
    const regularfile::ReadResult bytes = regularfile::read(lock.get(), kLongestRecord);
    const std::optional<SaveRecord> record =
        bytes.error == regularfile::ReadError::None ? parseSaveRecord(bytes.bytes) : std::nullopt;
    if (!record) {
        const std::string aside = recordFile + std::string(kDamagedSuffix);
        report("skipped a damaged record of a save, kept as " + aside);
        ::rename(recordFile.c_str(), aside.c_str());
        return std::nullopt;
    }

    FileDescriptor copy(openNoFollow(record->copy));
    if (copy.get() < 0 && errno == ENOENT) {
        // The save was done but for removing its record.
        ::unlink(recordFile.c_str());
        return std::nullopt;
    }
    struct stat copyInfo {};
    std::optional<std::string> oldContents;
    why = copy.get() < 0 ? openFailure(errno) : ::fstat(copy.get(), &copyInfo) != 0 ? std::strerror(errno)
                                                                                     : privatefolder::whyNotOwnFile(copyInfo);
    // The name alone proves nothing: a file put there later has another inode, and its text must
    // not be offered as the old contents.
    if (why.empty() && (copyInfo.st_dev != record->copyDevice || copyInfo.st_ino != record->copyInode))
        why = "it is not the copy the save made";
    // oldContents is filled inside this condition. Past the next check it holds a value, which the
    // last line of this function relies on.
    if (why.empty() && !(oldContents = contentsIf(copy.get(), record->oldSize, record->oldChecksum)))
        why = "it is damaged";
    // The record goes, so this is reported once; whatever lies at the copy's name is left alone.
    if (!why.empty()) {
        report("ignored " + record->copy + ", the copy of " + record->file + " from a save that was interrupted: " + why);
        ::unlink(recordFile.c_str());
        return std::nullopt;
    }

    FileDescriptor file(openNoFollow(record->file));
    struct stat fileInfo {};
    why = file.get() < 0 ? (errno == ENOENT ? "the file is gone" : openFailure(errno))
          : ::fstat(file.get(), &fileInfo) != 0 ? std::strerror(errno)
                                                 : std::string();
    // Unlike the record and the copy, the file may have any owner and mode. It only has to be the
    // same regular file that the save was writing.
    if (why.empty()
        && (!S_ISREG(fileInfo.st_mode) || fileInfo.st_dev != record->fileDevice || fileInfo.st_ino != record->fileInode))
        why = "another file has its name now";
    if (!why.empty()) {
        report("a save of " + record->file + " was interrupted; the text it held before is kept in " + record->copy
               + " (" + why + ")");
        ::unlink(recordFile.c_str());
        return std::nullopt;
    }
    // Killed before its first byte changed, or after its last: the file is
    // whole, and there is nothing to ask.
    const auto size = static_cast<std::uint64_t>(fileInfo.st_size);
    // Sizes are compared first, so contents are read only when they could match. If a save takes a
    // file from 100 bytes to 80 and dies after writing the 80 but before shortening it, the size
    // is still 100 and the old checksum fails: that file is offered for putting back.
    if ((size == record->oldSize && contentsIf(file.get(), record->oldSize, record->oldChecksum))
        || (size == record->newSize && contentsIf(file.get(), record->newSize, record->newChecksum))) {
        ::unlink(record->copy.c_str());
        ::unlink(recordFile.c_str());
        return std::nullopt;
    }
    // release gives up the descriptor without closing it; closing it here would drop the lock
    // before the user has decided.
    return InterruptedSave(*record, recordFile, lock.release(), FileIdentity::of(fileInfo), std::move(*oldContents));
}

} // namespace

PendingSave PendingSave::begin(const std::string& folder, const SaveRecord& record)
{
    PendingSave pending;
    if (folder.empty())
        return pending;
    pending.m_file = paths::join(folder, newRecordName());
    try {
        pending.m_lockFd = atomicfile::replace(pending.m_file, serialize(record), 0600, atomicfile::Hold::Locked);
    } catch (const FileError&) {
        // m_lockFd is still -1 here, so finish and the destructor have nothing to do.
        pending.m_file.clear();
    }
    return pending;
}

// The -1 left in other keeps its destructor from closing the descriptor, which would unlock the
// record under the new owner.
PendingSave::PendingSave(PendingSave&& other) noexcept
    : m_file(std::move(other.m_file)), m_lockFd(std::exchange(other.m_lockFd, -1))
{
}

PendingSave::~PendingSave()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void PendingSave::finish()
{
    if (m_lockFd < 0)
        return;
    // Gone before it is unlocked: nobody starting now finds it.
    ::unlink(m_file.c_str());
    ::close(m_lockFd);
    // Keeps the destructor from closing the same number again, which by then may belong to another
    // open file.
    m_lockFd = -1;
}

InterruptedSave::InterruptedSave(SaveRecord record, std::string recordFile, int lockFd, FileIdentity fileNow,
                                 std::string oldContents)
    : m_record(std::move(record)), m_recordFile(std::move(recordFile)), m_lockFd(lockFd), m_fileNow(fileNow),
      m_oldContents(std::move(oldContents))
{
}

// A growing vector moves its elements and destroys the old ones; with -1 left in them, the locks
// survive that.
InterruptedSave::InterruptedSave(InterruptedSave&& other) noexcept
    : m_record(std::move(other.m_record)), m_recordFile(std::move(other.m_recordFile)),
      m_lockFd(std::exchange(other.m_lockFd, -1)), m_fileNow(other.m_fileNow),
      m_oldContents(std::move(other.m_oldContents))
{
}

InterruptedSave::~InterruptedSave()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void InterruptedSave::putBack()
{
    // The file as it was found, not a link or another file put at its name since.
    atomicfile::Options options;
    options.expected = m_fileNow;
    // When this throws, discard isn't reached, so the old contents can still be put back later.
    atomicfile::write(m_record.file, m_oldContents, options);
    discard();
}

// The copy goes first. Stopped between the two, a record without its copy remains, which examine
// clears away; the other order would leave a copy that no record names.
void InterruptedSave::discard()
{
    ::unlink(m_record.copy.c_str());
    ::unlink(m_recordFile.c_str());
}

std::vector<InterruptedSave> findInterruptedSaves(const std::string& folder)
{
    // Names are gathered before any is examined, because examine renames and removes files in this
    // same folder. A folder that can't be read gives an empty list, not an exception.
    std::vector<std::string> records;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error); !error && entry != std::filesystem::directory_iterator();
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.ends_with(kSaveRecordSuffix) && !name.starts_with("."))
            records.push_back(paths::join(folder, name));
    }
    // Directory order is not defined; sorting makes it repeatable.
    std::sort(records.begin(), records.end());
    std::vector<InterruptedSave> found;
    for (const std::string& record : records)
        if (std::optional<InterruptedSave> save = examine(record))
            found.push_back(std::move(*save));
    return found;
}

} // namespace recovery
