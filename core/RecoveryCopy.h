#pragma once

#include "core/FileIdentity.h"
#include "core/TextFile.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The emergency copy of one unsaved document: what a program that ended
// unexpectedly needs to give the document back as it was.
namespace recovery {

struct Copy {
    std::string path; // empty for an untitled document
    // The file as the document last loaded or saved it, so that a save of
    // the restored text still notices another program's change.
    std::optional<FileIdentity> file;
    textfile::Format format;
    long processId = 0; // the program that kept the copy
    std::u16string text; // line breaks are "\n"
};

// The bytes of a copy file: a short header of "key: value" lines, a blank
// line, then the text in UTF-8 (a lone surrogate, which a text area can hold,
// is kept in the same three-byte form). The header carries the text's length
// and checksum, so that a torn or damaged copy is recognised.
std::string serialize(const Copy& copy);

// The copy that bytes hold; nullopt when they are truncated, damaged or not
// a copy at all.
std::optional<Copy> parse(std::string_view bytes);

// FNV-1a over bytes, going on from hash (a text in pieces is summed piece by
// piece): enough to tell a damaged copy from a whole one.
inline constexpr std::uint64_t kChecksumStart = 14695981039346656037ull;
std::uint64_t checksum(std::string_view bytes, std::uint64_t hash = kChecksumStart);

// What a write in place leaves beside its safety copy until it is done: the
// file it writes, the copy of that file's old contents, and what the file
// holds when the write went through whole. A program killed half-way leaves
// the record for the next start.
struct SaveRecord {
    std::string file; // links resolved: the file written in place
    std::uint64_t fileDevice = 0;
    std::uint64_t fileInode = 0;
    std::string copy;
    std::uint64_t copyDevice = 0;
    std::uint64_t copyInode = 0;
    std::uint64_t oldSize = 0;
    std::uint64_t oldChecksum = 0;
    std::uint64_t newSize = 0;
    std::uint64_t newChecksum = 0;
};

// The bytes of a record file, in the copies' "key: value" form.
std::string serialize(const SaveRecord& record);
// The record that bytes hold; nullopt when they hold anything else.
std::optional<SaveRecord> parseSaveRecord(std::string_view bytes);

// When a document's copy is due: a short pause after the last change, and
// never longer than a fixed time after the first change that no copy holds
// yet, so that typing without a pause is still kept.
class CopySchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPause{2000};
    static constexpr std::chrono::milliseconds kLongest{10000};

    // A change of the text at now.
    void changed(Clock::time_point now);
    // A copy was written (or is no longer needed): nothing is due.
    void clear();
    // When the next copy is due; nullopt when no change waits for one.
    std::optional<Clock::time_point> due() const;

private:
    std::optional<Clock::time_point> m_firstChange;
    Clock::time_point m_lastChange;
};

} // namespace recovery
