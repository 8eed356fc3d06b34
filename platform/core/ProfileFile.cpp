/*
 * Reads a profile file into a list of lines once, answers lookups by scanning that list, and
 * rewrites the whole file for each change. load() keeps each line's own terminator, so joining the
 * lines gives the same bytes back. findSections() turns headers into index ranges, on which reads,
 * inserts and removals work. The changing methods build a new list and hand it to commit(), which
 * takes it over as m_lines only once the file is written, so a failed write leaves the object as
 * it was. close() flushes and empties the list; a write after it would start from an empty file.
 */
#include "ProfileFile.h"

#include "AtomicFile.h"
#include "Errors.h"
#include "Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file larger than this is not ours; it reads as empty and is
// never rewritten (a rewrite would drop what could not be read).
constexpr off_t kMaxFileSize = 64 * 1024 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first count characters of text; a UTF-8 sequence counts as one character.
std::string_view firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut never
        // splits one: "aéb" cut to 2 gives the three bytes of "aé".
        if ((byte & 0xC0) != 0x80) {
            if (characters == count)
                return text.substr(0, i);
            ++characters;
        }
    }
    return text;
}

// Trimmed again after the cut: a name cut at a blank is written with that
// blank, which the reader trims.
bool sameName(std::string_view a, std::string_view b)
{
    return paths::equalsIgnoringAsciiCase(trimmed(firstCharacters(trimmed(a), ProfileFile::kMaxNameLength)),
                                           trimmed(firstCharacters(trimmed(b), ProfileFile::kMaxNameLength)));
}

bool isComment(std::string_view line)
{
    const std::string_view text = trimmed(line);
    return !text.empty() && text.front() == ';';
}

// "[name]" (blanks allowed around it): true with the name.
bool sectionHeader(std::string_view line, std::string_view& name)
{
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() != '[')
        return false;
    const auto close = text.find(']');
    // A header without "]" runs to the end of the line, so "[Main" still names Main.
    name = trimmed(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// "key=value": true with the key and value, both trimmed.
bool keyLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    if (isComment(line))
        return false;
    // The first "=" divides the line: "a=b=c" has key a and value b=c. An empty value is allowed,
    // an empty key is not.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = trimmed(line.substr(0, equals));
    value = trimmed(line.substr(equals + 1));
    return !key.empty();
}

// A value holds one line: anything from a line break on cannot be stored.
std::string_view storableValue(std::string_view value)
{
    const auto end = value.find_first_of("\r\n");
    return trimmed(value.substr(0, end));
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
    m_lines.clear();
    // O_NONBLOCK keeps open from waiting for a writer when the path names a pipe; the S_ISREG test
    // then leaves such a path unread.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    std::string contents;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileSize) {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            contents.append(buffer, static_cast<std::size_t>(got));
            if (contents.size() > static_cast<std::size_t>(kMaxFileSize))
                break;
        }
    }
    ::close(fd);

    std::size_t start = 0;
    while (start < contents.size()) {
        // "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}; only the last line can lack a terminator.
        const auto end = contents.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            m_lines.push_back({contents.substr(start), {}});
            break;
        }
        const std::size_t terminatorLength =
            contents[end] == '\r' && end + 1 < contents.size() && contents[end + 1] == '\n' ? 2 : 1;
        m_lines.push_back({contents.substr(start, end - start), contents.substr(end, terminatorLength)});
        start = end + terminatorLength;
    }
}

// Ranges come in file order and do not overlap. A section runs to the next header of whatever
// name, or to the end of the file; lines before the first header belong to none.
std::vector<ProfileFile::SectionRange> ProfileFile::findSections(std::string_view section) const
{
    std::vector<SectionRange> found;
    bool inside = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name;
        if (!sectionHeader(m_lines[i].text, name))
            continue;
        if (inside)
            found.back().end = i;
        inside = sameName(name, section);
        if (inside)
            found.push_back({i, m_lines.size()});
    }
    return found;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const
{
    const auto sections = findSections(section);
    if (!sections.empty()) {
        // Only the first section of that name is searched: a key missing there gives the default
        // even if a later duplicate holds it.
        const SectionRange range = sections.front();
        // Starts past the header, since "[a=b]" would itself read as a key line.
        for (std::size_t i = range.header + 1; i < range.end; ++i) {
            std::string_view lineKey, value;
            if (keyLine(m_lines[i].text, lineKey, value) && sameName(lineKey, key))
                return std::string(firstCharacters(value, kMaxValueLength));
        }
    }
    return std::string(firstCharacters(defaultValue, kMaxValueLength));
}

std::vector<std::string> ProfileFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        std::string_view name;
        if (!sectionHeader(line.text, name))
            continue;
        bool seen = false;
        // Names compare as in the lookups, so "[Main]" followed by "[MAIN]" lists Main once.
        for (const std::string& known : names)
            seen = seen || sameName(known, name);
        if (!seen)
            names.emplace_back(name);
    }
    return names;
}

std::string ProfileFile::newLineTerminator() const
{
    // New lines take the style of the first ended line; a file without a line end gets "\n".
    for (const Line& line : m_lines)
        if (!line.terminator.empty())
            return line.terminator;
    return "\n";
}

void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string keyName(firstCharacters(trimmed(key), kMaxNameLength));
    const std::string_view newValue = storableValue(value);
    std::vector<Line> lines = m_lines;
    const std::string terminator = newLineTerminator();

    const auto sections = findSections(section);
    if (sections.empty()) {
        // A last line without a line end gets one, and a blank line sets the new section apart:
        // "[A]", "x=1" becomes "[A]", "x=1", "", "[B]", "y=2".
        if (!lines.empty() && lines.back().terminator.empty())
            lines.back().terminator = terminator;
        if (!lines.empty() && !trimmed(lines.back().text).empty())
            lines.push_back({{}, terminator});
        lines.push_back({"[" + std::string(firstCharacters(trimmed(section), kMaxNameLength)) + "]", terminator});
        lines.push_back({keyName + "=" + std::string(newValue), terminator});
        commit(lines);
        return;
    }

    const SectionRange range = sections.front();
    // A new key goes after the section's last line that is not blank, so blank lines before the
    // next section stay there: y=2 added to "[A]", "x=1", "", "[B]" lands at index 2, right after
    // x=1.
    std::size_t lastContent = range.header;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        std::string_view lineKey, oldValue;
        if (keyLine(lines[i].text, lineKey, oldValue) && sameName(lineKey, key)) {
            // lineKey points into the text replaced here; its copy is made before the assignment.
            // The key keeps the spelling it has in the file, while blanks around "=" go.
            lines[i].text = std::string(lineKey) + "=" + std::string(newValue);
            commit(lines);
            return;
        }
        if (!trimmed(lines[i].text).empty())
            lastContent = i;
    }
    if (lines[lastContent].terminator.empty())
        lines[lastContent].terminator = terminator;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1),
                 Line{keyName + "=" + std::string(newValue), terminator});
    commit(lines);
}

void ProfileFile::eraseSection(std::string_view section)
{
    const auto sections = findSections(section);
    if (sections.empty())
        return;
    std::vector<Line> lines;
    // The range not yet passed. It moves on at a range's last line, so two adjacent sections of
    // the same name are both dropped.
    std::size_t next = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (next < sections.size() && i >= sections[next].header && i < sections[next].end) {
            if (i + 1 == sections[next].end)
                ++next;
            continue;
        }
        lines.push_back(m_lines[i]);
    }
    commit(lines);
}

void ProfileFile::deleteKey(std::string_view section, std::string_view key)
{
    const auto sections = findSections(section);
    if (sections.empty())
        return;
    const SectionRange range = sections.front();
    std::vector<Line> lines;
    bool found = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view lineKey, value;
        // Every duplicate goes too: the next one would read in its place.
        if (i > range.header && i < range.end && keyLine(m_lines[i].text, lineKey, value) && sameName(lineKey, key)) {
            found = true;
            continue;
        }
        lines.push_back(m_lines[i]);
    }
    if (found)
        commit(lines);
}

void ProfileFile::commit(const std::vector<Line>& lines)
{
    std::string contents;
    for (const Line& line : lines) {
        contents += line.text;
        contents += line.terminator;
    }
    // Loading takes nothing from a file this large, so writing would replace it with just the new
    // lines.
    struct stat info {};
    if (::stat(m_path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kMaxFileSize)
        throw ProfileWriteError("Unable to write to " + m_path);
    try {
        atomicfile::Options options;
        options.createFolders = m_options.createFolder;
        // No flush here: several writes in a row share the one in close().
        options.durable = false;
        atomicfile::write(m_path, contents, options);
        m_written = true;
    } catch (const FileError&) {
        throw ProfileWriteError("Unable to write to " + m_path);
    }
    m_lines = lines;
}

void ProfileFile::close()
{
    // One flush for all the writes of this use; each rename already left a
    // whole file behind.
    if (m_written)
        atomicfile::sync(m_path);
    // Reset so that the destructor does not flush again after an explicit close().
    m_written = false;
    m_lines.clear();
}

ProfileFile::~ProfileFile()
{
    close();
}

// Accepts what fits in a signed 32-bit number and sets value only on success. The sign comes
// before the base prefix: "-0x10" gives -16 and "$1F" gives 31. "0x" alone fails, as x is not a
// decimal digit.
bool parseProfileInteger(std::string_view text, long long& value)
{
    text = trimmed(text);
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
        return false;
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
            return false;
        // Stops long digit strings before they overflow. In base 10 the limit is 2147483648 / 10 +
        // 16 = 214748380: 2147483647 passes, its prefix being 214748364, and what slips just past
        // is caught by the range test below.
        if (result > (0x7fffffffLL + 1) / base + 16)
            return false;
        result = result * base + digit;
    }
    result = negative ? -result : result;
    if (result < -2147483648LL || result > 2147483647LL)
        return false;
    value = result;
    return true;
}
