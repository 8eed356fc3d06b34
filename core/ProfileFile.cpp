/*
 * Holds a settings file as a list of lines, finds sections and keys in it, and writes changes
 * back. load() splits the contents into views, and new texts live in m_owned, so the lines depend
 * on both stores. Reads and writes find their section through cached header indexes. An edit takes
 * its lines from editableLines() and hands them to commit(), which rewrites the file, or in a
 * batch leaves that to commitBatch(); edits that shift lines must also correct or reset the header
 * indexes.
 */
#include "core/ProfileFile.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "core/Strings.h"
#include "core/Utf8.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file larger than this is not ours; it reads as empty and is
// never rewritten (a rewrite would drop what could not be read).
constexpr std::size_t kMaxFileSize = 64 * 1024 * 1024;

// Trimmed again after the cut: a name cut at a blank is written with that
// blank, which the reader trims.
bool sameName(std::string_view a, std::string_view b)
{
    // Both sides are cut to 127 characters, so a longer name still finds what writeString() stored
    // cut; names that differ only beyond that count as one.
    const auto stored = [](std::string_view name) {
        return strings::trimmed(utf8::firstCharacters(strings::trimmed(name), ProfileFile::kMaxNameLength));
    };
    return paths::equalsIgnoringAsciiCase(stored(a), stored(b));
}

bool isComment(std::string_view line)
{
    const std::string_view text = strings::trimmed(line);
    return !text.empty() && text.front() == ';';
}

// "[name]" (blanks allowed around it): true with the name.
bool sectionHeader(std::string_view line, std::string_view& name)
{
    const std::string_view text = strings::trimmed(line);
    if (text.empty() || text.front() != '[')
        return false;
    // Without a closing bracket the rest of the line is the name. In "[ab] x" close is 3, so two
    // characters give "ab".
    const auto close = text.find(']');
    name = strings::trimmed(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// "key=value": true with the key and value, both trimmed.
bool keyLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    if (isComment(line))
        return false;
    // The first "=" splits: "a=b=c" gives "a" and "b=c".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = strings::trimmed(line.substr(0, equals));
    value = strings::trimmed(line.substr(equals + 1));
    return !key.empty();
}

// A value holds one line: anything from a line break on cannot be stored.
std::string_view storableValue(std::string_view value)
{
    // The cut also keeps a value from adding lines: "a\n[b]" is stored as "a" and starts no
    // section.
    const auto end = value.find_first_of("\r\n");
    return strings::trimmed(value.substr(0, end));
}

} // namespace

ProfileFile::ProfileFile(std::string path) : ProfileFile(std::move(path), Options{}) {}

ProfileFile::ProfileFile(std::string path, Options options)
    : m_path(std::move(path)), m_options(options)
{
    load();
}

void ProfileFile::load()
{
    // The lines are views into m_owned and m_contents, so they go first. commitBatch() calls this
    // on an object in use.
    m_lines.clear();
    m_headers.reset();
    m_owned.clear();
    m_contents.clear();
    m_unreadable = false;
    regularfile::ReadResult file = regularfile::read(m_path, kMaxFileSize);
    // A missing file reads as empty; any other trouble keeps it from being
    // rewritten.
    if (file.error != regularfile::ReadError::None) {
        m_unreadable = file.error != regularfile::ReadError::Missing;
        return;
    }
    m_contents = std::move(file.bytes);
    const std::string_view view = m_contents;

    // Searched with memchr: a large settings file must load at once.
    m_lines.reserve(view.size() / 32 + 1);
    const char* const begin = view.data();
    const char* const finish = begin + view.size();
    const char* start = begin;
    while (start < finish) {
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(finish - start)));
        const char* limit = newline ? newline : finish;
        // Searched only up to the newline, so the nearer of the two ends the line: "a\r\nb\rc"
        // gives "a" with a two-byte end, "b" with "\r" and "c" with none.
        const auto* carriageReturn = static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(limit - start)));
        const char* end = carriageReturn ? carriageReturn : limit;
        // A last line without an end. Contents that close with a line break add no empty line
        // after it.
        if (end == finish) {
            m_lines.push_back({std::string_view(start, static_cast<std::size_t>(finish - start)), {}});
            break;
        }
        const std::size_t terminatorLength = *end == '\r' && end + 1 < finish && end[1] == '\n' ? 2 : 1;
        m_lines.push_back({std::string_view(start, static_cast<std::size_t>(end - start)),
                           std::string_view(end, terminatorLength)});
        start = end + terminatorLength;
    }
}

const std::vector<std::size_t>& ProfileFile::headerLines() const
{
    // Unset means not worked out yet, unlike an empty list. Code that inserts or removes lines
    // must update or reset it, or findSections() returns wrong ranges.
    if (!m_headers) {
        m_headers.emplace();
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            std::string_view name;
            if (sectionHeader(m_lines[i].text, name))
                m_headers->push_back(i);
        }
    }
    return *m_headers;
}

std::vector<ProfileFile::SectionRange> ProfileFile::findSections(std::string_view section) const
{
    std::vector<SectionRange> found;
    const std::vector<std::size_t>& headers = headerLines();
    for (std::size_t h = 0; h < headers.size(); ++h) {
        std::string_view name;
        sectionHeader(m_lines[headers[h]].text, name);
        // A section runs to the next header of whatever name: headers 0 and 4 in six lines give 0
        // to 4 and 4 to 6.
        if (sameName(name, section))
            found.push_back({headers[h], h + 1 < headers.size() ? headers[h + 1] : m_lines.size()});
    }
    return found;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const
{
    const auto sections = findSections(section);
    if (!sections.empty()) {
        // A key missing here is not looked for in a later duplicate section.
        const SectionRange range = sections.front();
        for (std::size_t i = range.header + 1; i < range.end; ++i) {
            std::string_view lineKey, value;
            if (keyLine(m_lines[i].text, lineKey, value) && sameName(lineKey, key))
                return std::string(utf8::firstCharacters(value, kMaxValueLength));
        }
    }
    return std::string(utf8::firstCharacters(defaultValue, kMaxValueLength));
}

std::vector<std::string> ProfileFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        std::string_view name;
        if (!sectionHeader(line.text, name))
            continue;
        bool seen = false;
        // Same rule as lookups: "[Main]" and "[main]" give one name, spelled as met first.
        for (const std::string& known : names)
            seen = seen || sameName(known, name);
        if (!seen)
            names.emplace_back(name);
    }
    return names;
}

std::string_view ProfileFile::newLineTerminator() const
{
    // New lines take over the first line end found, so a "\r\n" file keeps its style.
    for (const Line& line : m_lines)
        if (!line.terminator.empty())
            return line.terminator;
    return "\n";
}

void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string keyName(utf8::firstCharacters(strings::trimmed(key), kMaxNameLength));
    const std::string_view newValue = storableValue(value);
    // The terminator and the sections are worked out before editableLines(), which in a batch
    // moves m_lines away and leaves it empty.
    const std::string_view terminator = newLineTerminator();
    const auto sections = findSections(section);
    std::vector<Line> lines = editableLines();
    if (sections.empty()) {
        // Without an end the last line would run into the new header. "[a]", "x=1" becomes "[a]",
        // "x=1", a blank line, "[b]", "k=v".
        if (!lines.empty() && lines.back().terminator.empty())
            lines.back().terminator = terminator;
        if (!lines.empty() && !strings::trimmed(lines.back().text).empty())
            lines.push_back({{}, terminator});
        const std::size_t firstNew = lines.size();
        lines.push_back({own("[" + std::string(utf8::firstCharacters(strings::trimmed(section), kMaxNameLength)) + "]"), terminator});
        lines.push_back({own(keyName + "=" + std::string(newValue)), terminator});
        commit(std::move(lines));
        // After commit(), because it reads m_lines, and a failed write must leave the header list
        // as it was.
        noteHeaders(firstNew);
        return;
    }

    const SectionRange range = sections.front();
    // The new key goes below the last line that is not blank, or below the header itself. With
    // "[a]", "x=1", a blank line, "[b]" it takes index 2 and "[b]" moves from 3 to 4.
    std::size_t lastContent = range.header;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        std::string_view lineKey, oldValue;
        if (keyLine(lines[i].text, lineKey, oldValue) && sameName(lineKey, key)) {
            // The key keeps the file's spelling. No line is added, so the header list stays right.
            lines[i].text = own(std::string(lineKey) + "=" + std::string(newValue));
            commit(std::move(lines));
            return;
        }
        if (!strings::trimmed(lines[i].text).empty())
            lastContent = i;
    }
    if (lines[lastContent].terminator.empty())
        lines[lastContent].terminator = terminator;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1),
                 Line{own(keyName + "=" + std::string(newValue)), terminator});
    commit(std::move(lines));
    // The new line pushes every later section down by one; it may itself read
    // as a header (a key name that begins with "[").
    if (m_headers) {
        std::string_view name;
        for (std::size_t& header : *m_headers)
            header += header > lastContent ? 1 : 0;
        if (sectionHeader(m_lines[lastContent + 1].text, name))
            m_headers.reset();
    }
}

void ProfileFile::eraseSection(std::string_view section)
{
    const auto sections = findSections(section);
    if (sections.empty())
        return;
    std::vector<Line> lines = editableLines();
    // From the last range to the first, so that the indexes still to be used stay valid.
    for (auto range = sections.rbegin(); range != sections.rend(); ++range)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    commit(std::move(lines));
    m_headers.reset();
}

void ProfileFile::deleteKey(std::string_view section, std::string_view key)
{
    const auto sections = findSections(section);
    if (sections.empty())
        return;
    const SectionRange range = sections.front();
    std::vector<std::size_t> doomed;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        std::string_view lineKey, value;
        // Every duplicate goes too: the next one would read in its place.
        if (keyLine(m_lines[i].text, lineKey, value) && sameName(lineKey, key))
            doomed.push_back(i);
    }
    // Must return before editableLines(): lines moved out in a batch come back only through
    // commit().
    if (doomed.empty())
        return;
    std::vector<Line> lines = editableLines();
    for (auto at = doomed.rbegin(); at != doomed.rend(); ++at)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
    commit(std::move(lines));
    m_headers.reset();
}

// A deque leaves its strings in place when it grows at the end; in a vector they would move and
// the views would dangle. Replaced texts stay until load() or close().
std::string_view ProfileFile::own(std::string text)
{
    m_owned.push_back(std::move(text));
    return m_owned.back();
}

std::vector<ProfileFile::Line> ProfileFile::editableLines()
{
    // Within a batch nothing needs to be kept for a failed write.
    if (m_batch)
        return std::move(m_lines);
    return m_lines;
}

void ProfileFile::noteHeaders(std::size_t firstNew)
{
    if (!m_headers)
        return;
    for (std::size_t i = firstNew; i < m_lines.size(); ++i) {
        std::string_view name;
        if (sectionHeader(m_lines[i].text, name))
            m_headers->push_back(i);
    }
}

void ProfileFile::commit(std::vector<Line> lines)
{
    // Written before m_lines is replaced, so that after a throw the object still reads what it did
    // before.
    if (!m_batch)
        rewrite(lines);
    else
        m_batchChanged = true;
    m_lines = std::move(lines);
}

void ProfileFile::rewrite(const std::vector<Line>& lines)
{
    if (m_unreadable)
        throw ProfileWriteError("Unable to write to " + m_path);
    // Lines that follow each other in the contents as read go out as one
    // piece: an untouched stretch of a large file is written as it stands.
    std::vector<std::string_view> pieces;
    // Neighbours are found by address. With one line changed in the middle of a file just read,
    // three pieces go out: what stood before it, the new text, and the rest from the old line end
    // on.
    const auto add = [&pieces](std::string_view piece) {
        if (piece.empty())
            return;
        if (!pieces.empty() && pieces.back().data() + pieces.back().size() == piece.data())
            pieces.back() = std::string_view(pieces.back().data(), pieces.back().size() + piece.size());
        else
            pieces.push_back(piece);
    };
    for (const Line& line : lines) {
        add(line.text);
        add(line.terminator);
    }
    try {
        atomicfile::Options options;
        options.createFolders = m_options.createFolder;
        options.durable = false;
        atomicfile::write(m_path, atomicfile::Pieces(pieces), options);
        m_written = true;
    } catch (const FileError&) {
        throw ProfileWriteError("Unable to write to " + m_path);
    }
}

void ProfileFile::beginBatch()
{
    m_batch = true;
    m_batchChanged = false;
}

void ProfileFile::commitBatch()
{
    // The batch is over before the write is tried, so after a failure later writes go to the file
    // at once again.
    const bool changed = m_batchChanged;
    m_batch = false;
    m_batchChanged = false;
    if (!changed)
        return;
    try {
        rewrite(m_lines);
    } catch (const ProfileWriteError&) {
        // What this object reads is again what the file holds.
        load();
        throw;
    }
}

void ProfileFile::close()
{
    // One flush for all the writes of this use; each rename already left a
    // whole file behind.
    if (m_written)
        atomicfile::sync(m_path);
    // Keeps a second call, such as the destructor's, from flushing again. Changes of a batch
    // without commitBatch() are dropped with the lines.
    m_written = false;
    m_lines.clear();
    m_headers.reset();
    m_owned.clear();
    m_contents.clear();
}

ProfileFile::~ProfileFile()
{
    close();
}

// Takes one optional sign, then decimal digits, or hexadecimal ones after "0x" or "$": "-0x10"
// gives -16, "$1F" gives 31. Blanks inside, other characters, no digits, or a value beyond signed
// 32 bits give nothing.
std::optional<long long> parseProfileInteger(std::string_view text)
{
    text = strings::trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    long long result = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Stops long input before result can overflow. In base 10 the limit is 214748380, so the
        // next step reaches at most 2147483809; the slack of 16 leaves border values to the exact
        // test below, which takes -2147483648 and refuses 2147483648.
        if (result > (0x7fffffffLL + 1) / base + 16)
            return std::nullopt;
        result = result * base + digit;
    }
    result = negative ? -result : result;
    if (result < -2147483648LL || result > 2147483647LL)
        return std::nullopt;
    return result;
}
