#pragma once

#include "core/FileIdentity.h"
#include "core/TextFile.h"

#include <chrono>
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
