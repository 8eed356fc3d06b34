/*
 * Converts file names between the system's bytes and the QString form used in the windows, and
 * recovers bytes that the toolkit's decoding lost. fromBytes() puts stray bytes into lone
 * surrogates and toBytes() takes them out again; toBytes(), shown() and isText() all rely on
 * walk() to tell such a unit from half of a pair. fromToolkit() cannot compute its answer, so it
 * searches the folders on disk. Nothing is kept between calls: absolute() and fromToolkit() depend
 * on the working folder or the file system at that moment.
 */
#include "platform/FileName.h"

#include "core/Paths.h"
#include "core/Utf8.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace filename {
namespace {

// A byte that is not valid UTF-8 is at least 0x80, so 0xDC00 plus the byte stays within these
// bounds: 0xE9 is held as 0xDCE9.
constexpr char16_t kFirstByte = 0xDC80;
constexpr char16_t kLastByte = 0xDCFF;
constexpr char16_t kReplacement = 0xFFFD;

// Walks the name's UTF-16: a pair calls character with the pair's
// character, an unpaired unit calls alone with it.
template <typename Character, typename Alone>
void walk(const QString& name, Character character, Alone alone)
{
    const auto* units = reinterpret_cast<const char16_t*>(name.utf16());
    const auto size = static_cast<std::size_t>(name.size());
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (utf8::isHighSurrogate(unit) && i + 1 < size && utf8::isLowSurrogate(units[i + 1])) {
            // For the pair D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low
            // half is then stepped over, or it would be reported again as a lone unit.
            character(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (utf8::isHighSurrogate(unit) || utf8::isLowSurrogate(unit)) {
            alone(unit);
        } else {
            character(char32_t(unit));
        }
    }
}

// The reverse of the sum in walk(): 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D and
// whose lower ten give DE00.
void appendCharacter(std::u16string& units, char32_t c)
{
    if (c >= 0x10000) {
        units += char16_t(0xD800 + ((c - 0x10000) >> 10));
        units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        units += char16_t(c);
    }
}

bool isHeldByte(char16_t unit)
{
    return unit >= kFirstByte && unit <= kLastByte;
}

std::string workingFolder()
{
    std::string folder(PATH_MAX, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        // ERANGE means only that the buffer is too small, so it is doubled and the call repeated.
        // After another error, such as a working folder that was removed, "/" keeps the result
        // absolute.
        if (errno != ERANGE)
            return "/";
        folder.resize(folder.size() * 2);
    }
    // The buffer is longer than the path; without this cut the zeros after it would become part of
    // the name.
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return folder;
}

bool present(const std::string& path)
{
    // lstat() looks at a link itself, so a link whose target is gone still counts as present.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The one entry of folder whose name the toolkit shows as part; empty when
// none or several do.
std::string entryShownAs(const std::string& folder, const QString& part)
{
    // An empty folder stands for the working folder, where the first part of a relative name is
    // looked up.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!listing)
        return {};
    std::string match;
    int matches = 0;
    // The listing is read to its end even after a match, because a second one makes the answer
    // ambiguous: names differing only in one stray byte can both be shown with the same U+FFFD.
    while (const dirent* entry = ::readdir(listing.get())) {
        if (QFile::decodeName(entry->d_name) == part && ++matches == 1)
            match = entry->d_name;
    }
    return matches == 1 ? match : std::string();
}

bool isLocalHost(std::string_view host)
{
    if (host.empty() || host == "localhost")
        return true;
    // One byte more than gethostname() may fill stays zero, so the name is terminated even if it
    // was cut short.
    char own[HOST_NAME_MAX + 1] = {};
    return ::gethostname(own, sizeof own - 1) == 0 && paths::equalsIgnoringAsciiCase(host, own);
}

} // namespace

QString fromBytes(std::string_view bytes)
{
    std::u16string units;
    units.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            units += char16_t(byte);
            ++i;
        } else if (const std::optional<char32_t> c = utf8::decode(bytes, i)) {
            // decode() itself moves i past the character, so this branch has no step of its own.
            appendCharacter(units, *c);
        } else {
            // Only this one byte is held, and reading resumes at the next: the bytes 61 E9 62
            // become "a", U+DCE9, "b".
            units += char16_t(0xDC00 + byte);
            ++i;
        }
    }
    return QString::fromStdU16String(units);
}

std::string toBytes(const QString& name)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(name.size()));
    walk(name, [&bytes](char32_t c) { utf8::append(bytes, c); },
         [&bytes](char16_t unit) {
             // Only a held byte comes from the system; another lone surrogate
             // has no bytes of its own.
             if (isHeldByte(unit))
                 bytes += static_cast<char>(unit - 0xDC00);
             else
                 utf8::append(bytes, kReplacement);
         });
    return bytes;
}

QString shown(const QString& name)
{
    if (isText(name))
        return name;
    std::u16string units;
    walk(name, [&units](char32_t c) { appendCharacter(units, c); }, [&units](char16_t) { units += kReplacement; });
    return QString::fromStdU16String(units);
}

bool isText(const QString& name)
{
    bool text = true;
    walk(name, [](char32_t) {}, [&text](char16_t) { text = false; });
    return text;
}

QString absolute(const QString& name)
{
    if (name.isEmpty())
        return name;
    // The string itself is cleaned: the toolkit's own file names would
    // decode the bytes held on their own.
    const QString full = name.startsWith(QLatin1Char('/')) ? name : fromBytes(workingFolder()) + QLatin1Char('/') + name;
    // The cleaning works on the text alone and follows no links: "/a/link/../b" becomes "/a/b"
    // wherever link points.
    return QDir::cleanPath(full);
}

QString fromToolkit(const QString& decoded)
{
    std::string path = toBytes(decoded);
    // A name that exists is taken as it is, even if it really contains U+FFFD.
    if (decoded.isEmpty() || present(path))
        return decoded;
    path = decoded.startsWith(QLatin1Char('/')) ? "/" : "";
    for (const QString& part : decoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const std::string given = paths::join(path, toBytes(part));
        // A part without U+FFFD lost nothing in decoding, so if it is missing there is nothing to
        // search for; it may be the name of a new file.
        if (present(given) || !part.contains(QChar(kReplacement))) {
            path = given;
            continue;
        }
        const std::string entry = entryShownAs(path, part);
        path = entry.empty() ? given : paths::join(path, entry);
    }
    return fromBytes(path);
}

QStringList fromUriList(const QByteArray& list)
{
    QStringList files;
    for (QByteArray line : list.split('\n')) {
        // Trimming also removes the "\r" that is left where lines end in "\r\n".
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || !line.toLower().startsWith("file:"))
            continue;
        QByteArray rest = line.mid(5);
        // A query or a fragment is no part of the file's name; a "?" or "#"
        // in the name itself comes percent-encoded.
        for (const char end : {'?', '#'})
            if (const qsizetype at = rest.indexOf(end); at >= 0)
                rest.truncate(at);
        // "//localhost/tmp/a" has its slash at 11, so the host is the 9 characters from 2 and
        // "/tmp/a" remains. "file:/tmp/a" has no host part and skips this block.
        if (rest.startsWith("//")) {
            const qsizetype slash = rest.indexOf('/', 2);
            const QByteArray host = rest.mid(2, slash < 0 ? -1 : slash - 2);
            if (slash < 0 || !isLocalHost(QByteArray::fromPercentEncoding(host).toStdString()))
                continue;
            rest = rest.mid(slash);
        }
        if (!rest.startsWith('/'))
            continue;
        // Percent-decoding comes last, so an encoded "?" or "#" is not mistaken for the end of the
        // name.
        files << fromBytes(QByteArray::fromPercentEncoding(rest).toStdString());
    }
    return files;
}

} // namespace filename
