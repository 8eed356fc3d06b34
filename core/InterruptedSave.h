#pragma once

#include "core/FileIdentity.h"
#include "core/RecoveryCopy.h"

#include <string>
#include <string_view>
#include <vector>

// Saves written in place that a program killed half-way may have left torn.
// While such a write runs, its record lies in the recovery folder, locked;
// the next start finds the records nobody holds and offers the old contents
// back from the safety copy the record names.
namespace recovery {

inline constexpr std::string_view kSaveRecordSuffix = ".save";

// The record of one write in place while it runs.
class PendingSave {
public:
    PendingSave() = default;
    // Writes record into folder, which must be the user's own private
    // folder; an empty PendingSave when it cannot be written (the write goes
    // on without: its safety copy still holds the old contents).
    static PendingSave begin(const std::string& folder, const SaveRecord& record);
    PendingSave(PendingSave&& other) noexcept;
    PendingSave& operator=(PendingSave&&) = delete;
    // Releases the lock and leaves the record: a write that stopped with
    // the file torn is offered at the next start.
    ~PendingSave();

    // The write is done, or undone: the record goes.
    void finish();

private:
    std::string m_file;
    int m_lockFd = -1;
};

// A write in place found half-way at start; its record stays locked until
// the user decides, so that a program starting meanwhile leaves it alone.
class InterruptedSave {
public:
    InterruptedSave(SaveRecord record, std::string recordFile, int lockFd, FileIdentity fileNow,
                    std::string oldContents);
    InterruptedSave(InterruptedSave&& other) noexcept;
    InterruptedSave& operator=(InterruptedSave&&) = delete;
    // Without an answer the record and the copy stay for the next start.
    ~InterruptedSave();

    const std::string& file() const { return m_record.file; }
    // Writes the old contents back through the write policy, provided the
    // file is still as it was found; then the copy and the record go.
    // Throws FileError, and then both stay.
    void putBack();
    // The user chose not to: the copy and the record go.
    void discard();

private:
    SaveRecord m_record;
    std::string m_recordFile;
    int m_lockFd = -1;
    FileIdentity m_fileNow;
    std::string m_oldContents;
};

// The saves in folder (the user's private recovery folder) that programs no
// longer running left half-way, in the order of their records' names. One
// whose file holds its old or its new contents whole did no harm: its copy
// and record go without a word. A record or copy that is not the user's own
// and private, or that points at what is no longer the file or copy it
// recorded (a link, another file), is not trusted: a line on stderr says so.
std::vector<InterruptedSave> findInterruptedSaves(const std::string& folder);

} // namespace recovery
