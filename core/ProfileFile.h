#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An initialisation file of the profile format: "[section]" lines, then
// "key=value" lines. Reads and writes keep the format's rules:
// section and key names match without regard to case and are cut to 127
// characters, blanks around keys and values are ignored, ";" starts a comment,
// the first of duplicated sections or keys counts, and every line the program
// does not change comes back byte for byte. A missing file reads as empty.
//
// Each write rewrites the file at once and atomically, so the keys written
// before a failed write stay written; within a batch the writes of one job (a
// form's keys) go into one rewrite instead. Open, use and close within one
// command: the file is read when the object is made and nothing is kept
// afterwards. A file that exists but cannot be read is never rewritten: every
// write to it fails, so that defaults never replace what the user had.
class ProfileFile {
public:
    static constexpr std::size_t kMaxNameLength = 127;
    static constexpr std::size_t kMaxValueLength = 255;

    struct Options {
        // Create the file's folder when the first write needs it.
        bool createFolder = false;
    };

    explicit ProfileFile(std::string path);
    ProfileFile(std::string path, Options options);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    const std::string& path() const { return m_path; }

    // The value of key in section, at most 255 characters, or defaultValue
    // when the section or key is missing.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // Throws ProfileWriteError ("Unable to write to %s") when the file cannot
    // be written; the file then holds what it held before this call.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    // From here on writes change what this object reads, and commitBatch()
    // writes them all in one rewrite. Closing without it drops them.
    void beginBatch();
    // Writes the changes since beginBatch() (when there are any) and ends the
    // batch. Throws ProfileWriteError like writeString; the file then holds
    // what it held before the batch.
    void commitBatch();

    // Removes every section of that name with all its lines.
    void eraseSection(std::string_view section);

    // Removes the key from the section that reads count, so that it reads as
    // missing afterwards; every other line stays byte for byte. A missing key
    // writes nothing. Throws ProfileWriteError like writeString.
    void deleteKey(std::string_view section, std::string_view key);

    // The names of the sections in file order (the first of duplicates only).
    std::vector<std::string> sectionNames() const;

    // Ends the use of the file. Nothing is pending: writes are already on disk.
    void close();

private:
    // A line refers to the file's contents as read, or to a text this
    // object keeps: a large file is not copied line by line.
    struct Line {
        std::string_view text;       // without its line end
        std::string_view terminator; // "\n", "\r\n", "\r" or empty for the last line
    };
    struct SectionRange {
        std::size_t header; // index of the "[section]" line
        std::size_t end;    // one past the section's last line
    };

    void load();
    // Makes the lines the file's: at once, or at the end of the batch.
    void commit(std::vector<Line> lines);
    void rewrite(const std::vector<Line>& lines);
    // The lines to change: a copy, or within a batch the lines themselves.
    std::vector<Line> editableLines();
    std::vector<SectionRange> findSections(std::string_view section) const;
    // The indexes of the "[section]" lines, worked out once and kept up to
    // date by the writes, so that a form's many keys do not each scan a
    // large file.
    const std::vector<std::size_t>& headerLines() const;
    // Adds the header lines among the lines from firstNew on, just appended.
    void noteHeaders(std::size_t firstNew);
    std::string_view newLineTerminator() const;
    // Keeps a new line's text for as long as the lines may refer to it.
    std::string_view own(std::string text);

    std::string m_path;
    Options m_options;
    std::string m_contents;
    std::deque<std::string> m_owned;
    std::vector<Line> m_lines;
    mutable std::optional<std::vector<std::size_t>> m_headers;
    bool m_written = false;
    // It exists, but what it holds could not be read.
    bool m_unreadable = false;
    bool m_batch = false;
    bool m_batchChanged = false;
};

// Reading a stored number: decimal with an optional minus sign, or hexadecimal
// with a leading "0x"; nothing when text is not such a number.
std::optional<long long> parseProfileInteger(std::string_view text);
