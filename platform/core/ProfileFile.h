#pragma once

#include <string>
#include <string_view>
#include <vector>

// An initialisation file of the profile format: "[section]" lines, then
// "key=value" lines. Reads and writes follow the old profile functions:
// section and key names match without regard to case and are cut to 127
// characters, blanks around keys and values are ignored, ";" starts a comment,
// the first of duplicated sections or keys counts, and every line the program
// does not change comes back byte for byte. A missing file reads as empty.
//
// Each write rewrites the file at once and atomically, so the keys written
// before a failed write stay written. Open, use and close within one command:
// the file is read when the object is made and nothing is kept afterwards.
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
    struct Line {
        std::string text;       // without its line end
        std::string terminator; // "\n", "\r\n", "\r" or empty for the last line
    };
    struct SectionRange {
        std::size_t header; // index of the "[section]" line
        std::size_t end;    // one past the section's last line
    };

    void load();
    void commit(const std::vector<Line>& lines);
    std::vector<SectionRange> findSections(std::string_view section) const;
    std::string newLineTerminator() const;

    std::string m_path;
    Options m_options;
    std::vector<Line> m_lines;
    bool m_written = false;
};

// Reading a stored number: decimal with an optional minus sign, or hexadecimal
// with a leading "0x". Returns false when text is not such a number.
bool parseProfileInteger(std::string_view text, long long& value);
