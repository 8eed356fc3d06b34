#include "settings/DefaultEditor.h"

#include "DesktopEntryTemplate.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/Places.h"
#include "core/RegularFile.h"
#include "settings/Settings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace defaulteditor {
namespace {

constexpr std::string_view kExecPlaceholder = "@WRENLET_EXEC@";
// One of these in the path makes execProgram quote the whole argument; the shorter set below also
// needs a backslash inside the quotes.
constexpr std::string_view kReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";
// A desktop entry is a few hundred bytes; anything far larger is not ours.
constexpr std::size_t kMaxEntrySize = 64 * 1024;

// The first desktop id of a list value "a.desktop;b.desktop;".
std::string_view firstDesktopId(std::string_view list)
{
    // Without a semicolon find gives npos and the whole value is kept. " a.desktop ;b.desktop"
    // gives "a.desktop".
    list = list.substr(0, list.find(';'));
    while (!list.empty() && (list.front() == ' ' || list.front() == '\t'))
        list.remove_prefix(1);
    while (!list.empty() && (list.back() == ' ' || list.back() == '\t'))
        list.remove_suffix(1);
    return list;
}

// The profile functions replace a file whose folder is writable even when
// the file itself is read-only; the user's desktop settings deserve better.
void requireWritable(const std::string& path)
{
    // A file that does not exist passes, since it can still be created. AT_EACCESS tests the
    // effective user, the one that will do the writing.
    if (paths::exists(path) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        throw ProfileWriteError("Unable to write to " + path);
}

// The start of the desktop entry, where its Exec line is; empty when there
// is no entry to read.
std::string readEntryFile(const std::string& path)
{
    regularfile::ReadResult read = regularfile::read(path, kMaxEntrySize, regularfile::Beyond::KeepTheStart);
    read.bytes.resize(std::min(read.bytes.size(), kMaxEntrySize));
    return read.bytes;
}

// The Exec value of the [Desktop Entry] group, as stored; empty when missing.
std::string storedExecOf(const std::string& entry)
{
    bool inGroup = false;
    std::size_t start = 0;
    while (start < entry.size()) {
        std::size_t end = entry.find('\n', start);
        if (end == std::string::npos)
            end = entry.size();
        std::string_view line(entry.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            // Any other group header switches the search off, so the Exec line of an action group
            // is not taken for the main one.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup || line.starts_with('#'))
            continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        // The key must match in full, so TryExec is passed over. The first Exec in the group wins.
        if (key != "Exec")
            continue;
        std::string_view value = line.substr(equals + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        return std::string(value);
    }
    return {};
}

// The first wrenlet.desktop of the system-wide data folders (an installed
// program's); empty when there is none.
std::string systemEntryPath()
{
    for (const std::string& folder : places::dataDirectories()) {
        const std::string path = paths::join(paths::join(folder, "applications"), settings::key::kDesktopEntryName);
        if (paths::exists(path))
            return path;
    }
    return {};
}

// The entry the desktop starts for wrenlet.desktop: the user's own comes
// before the system's.
std::string effectiveEntryPath()
{
    const std::string own = settings::desktopEntryPath();
    return paths::exists(own) ? own : systemEntryPath();
}

// Links resolved, so that /usr/bin/wrenlet is the program in /usr/lib/wrenlet.
std::string resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    // When the path cannot be resolved it is returned as it is, and the comparison falls back to
    // the plain text.
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

bool entryStartsThisProgram(const std::string& entryPath)
{
    if (entryPath.empty())
        return false;
    const std::string program = programOfExec(storedExecOf(readEntryFile(entryPath)));
    // An empty program means a missing or malformed Exec and must not reach the comparison.
    return !program.empty() && resolved(program) == resolved(places::programFilePath());
}

void writeDesktopEntry()
{
    const std::string path = settings::desktopEntryPath();
    try {
        atomicfile::write(path, desktopEntry(places::programFilePath()),
                          {.createFolders = true, .backupPath = {}, .durable = true, .expected = {}, .expectAbsent = false, .newFileMode = {}});
    } catch (const FileError&) {
        // Callers then have one exception type to handle for the entry, the MIME list and the
        // settings alike.
        throw ProfileWriteError("Unable to write to " + path);
    }
}

} // namespace

std::string execProgram(const std::string& programFile)
{
    // A percent sign starts a field code in Exec, so a literal one is doubled.
    std::string argument;
    for (const char c : programFile) {
        argument += c;
        if (c == '%')
            argument += '%';
    }
    if (argument.find_first_of(kReservedCharacters) != std::string::npos) {
        std::string quoted = "\"";
        for (const char c : argument) {
            if (kEscapedInQuotes.find(c) != std::string_view::npos)
                quoted += '\\';
            quoted += c;
        }
        argument = quoted + '"';
    }
    // The escapes of every string value come on top of the quoting.
    std::string stored;
    // For /opt/a$b the quoting gives "/opt/a\$b", and this pass doubles the backslash:
    // "/opt/a\\$b" is what the file holds.
    for (const char c : argument) {
        switch (c) {
        case '\\': stored += "\\\\"; break;
        case '\n': stored += "\\n"; break;
        case '\t': stored += "\\t"; break;
        case '\r': stored += "\\r"; break;
        default: stored += c;
        }
    }
    return stored;
}

std::string programOfExec(std::string_view storedExec)
{
    // Undoes execProgram in reverse order: string escapes first, then the quotes, then the doubled
    // percent signs. Unknown escapes and a backslash at the very end are kept as they stand.
    std::string value;
    for (std::size_t i = 0; i < storedExec.size(); ++i) {
        const char c = storedExec[i];
        if (c != '\\' || i + 1 == storedExec.size()) {
            value += c;
            continue;
        }
        switch (const char next = storedExec[++i]) {
        case 's': value += ' '; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'r': value += '\r'; break;
        case '\\': value += '\\'; break;
        default: value += '\\'; value += next;
        }
    }

    std::size_t i = value.find_first_not_of(" \t");
    if (i == std::string::npos)
        return {};
    std::string argument;
    if (value[i] == '"') {
        bool closed = false;
        for (++i; i < value.size(); ++i) {
            if (value[i] == '"') {
                closed = true;
                break;
            }
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            argument += value[i];
        }
        // A quote that is never closed makes the value malformed, so no program is reported.
        if (!closed)
            return {};
    } else {
        // An unquoted program ends at the first blank, and what follows is dropped: "/opt/app %F"
        // gives "/opt/app". With no blank the count runs past the end and substr takes the rest.
        argument = value.substr(i, value.find_first_of(" \t", i) - i);
    }

    std::string program;
    for (std::size_t j = 0; j < argument.size(); ++j) {
        program += argument[j];
        if (argument[j] == '%' && j + 1 < argument.size() && argument[j + 1] == '%')
            ++j;
    }
    return program;
}

std::string desktopEntry(const std::string& programFile)
{
    std::string entry = kDesktopEntryTemplate;
    const auto at = entry.find(kExecPlaceholder);
    // A template without the placeholder is returned unchanged.
    if (at != std::string::npos)
        entry.replace(at, kExecPlaceholder.size(), execProgram(programFile));
    return entry;
}

bool isDefault()
{
    // The name in the list is not enough: the entry behind it may start another copy of the
    // program.
    const std::string present = settings::openMimeAppsList().readString(
        settings::section::kDefaultApplications, settings::key::kTextPlain, "");
    if (firstDesktopId(present) != settings::key::kDesktopEntryName)
        return false;
    return entryStartsThisProgram(effectiveEntryPath());
}

void makeDefault()
{
    // Checked before anything is written, so a read-only list leaves the entry and the settings
    // untouched. An entry the user already has is rewritten in any case, because it takes
    // precedence over the system's.
    requireWritable(settings::mimeAppsListPath());
    // An installed program's own entry serves; one of ours would only hide it.
    if (paths::exists(settings::desktopEntryPath()) || !entryStartsThisProgram(systemEntryPath()))
        writeDesktopEntry();
    ProfileFile list = settings::openMimeAppsList();
    const std::string present =
        list.readString(settings::section::kDefaultApplications, settings::key::kTextPlain, "");
    if (firstDesktopId(present) != settings::key::kDesktopEntryName) {
        ProfileFile stored = settings::openSettings();
        // Deleting the key clears a value parked earlier; otherwise restore would bring back a
        // default that was not in force now. A present value is parked whole, with its whole list
        // of ids, not just the first.
        if (present.empty())
            stored.deleteKey(settings::section::kDefaultEditor, settings::key::kParkedTextPlain);
        else
            stored.writeString(settings::section::kDefaultEditor, settings::key::kParkedTextPlain, present);
    }
    list.writeString(settings::section::kDefaultApplications, settings::key::kTextPlain,
                     settings::key::kDesktopEntryName);
}

void restore()
{
    requireWritable(settings::mimeAppsListPath());
    ProfileFile stored = settings::openSettings();
    const std::string parked = stored.readString(settings::section::kDefaultEditor, settings::key::kParkedTextPlain, "");
    ProfileFile list = settings::openMimeAppsList();
    if (parked.empty())
        list.deleteKey(settings::section::kDefaultApplications, settings::key::kTextPlain);
    else
        list.writeString(settings::section::kDefaultApplications, settings::key::kTextPlain, parked);
    // Forgotten last: if writing the list throws, the parked value is still there for another try.
    stored.deleteKey(settings::section::kDefaultEditor, settings::key::kParkedTextPlain);
}

} // namespace defaulteditor
