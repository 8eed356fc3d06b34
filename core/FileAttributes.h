#pragma once

#include <chrono>
#include <string>

// A file's DOS attributes and last-write time, as the properties sheet shows
// them. This system has no attribute bits, so each is read from what stands
// for it here: read-only when this user may not write the file, hidden when
// its name begins with ".", system when another user owns it, and archive
// for every regular file (DOS set it on every write).
class FileAttributes {
public:
    // The DOS bit values.
    enum Bit : unsigned { ReadOnly = 1, Hidden = 2, System = 4, Archive = 32 };
    enum class Status { Found, Missing, Unreadable };

    // Looks at the file (following links) without changing it.
    static FileAttributes of(const std::string& path);

    // Missing: no file of that name; Unreadable: the system would not say
    // (a folder on the way refused). Only Found carries bits and a time.
    Status status() const { return m_status; }
    unsigned bits() const { return m_bits; }
    bool has(Bit bit) const { return (m_bits & bit) != 0; }
    std::chrono::system_clock::time_point lastWrite() const { return m_lastWrite; }

private:
    Status m_status = Status::Missing;
    unsigned m_bits = 0;
    std::chrono::system_clock::time_point m_lastWrite;
};
