/*
 * Turns the bytes of a file into UTF-16 text with "\n" breaks plus a Format, and turns such text
 * back into bytes. load checks that the path is a regular file, reads it through one descriptor,
 * has classify refuse binary content, and passes the rest to decode, which picks the encoding and
 * the majority line break. encode reverses this from the same Format, while encodedSize and
 * firstUnencodable walk the text by the same rules without building the bytes. These three must
 * change together, or sizes and error positions stop matching what encode does.
 */
#include "core/TextFile.h"

#include "core/Charsets.h"
#include "core/FileDescriptor.h"
#include "core/RegularFile.h"
#include "core/Utf8.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

void appendWindows1252(std::u16string& out, std::string_view bytes)
{
    // The cast to unsigned char matters where char is signed: a byte such as 0x80 would otherwise
    // reach the table lookup as a negative number.
    for (const char byte : bytes)
        out.push_back(static_cast<char16_t>(charsets::ansiToUnicode(static_cast<unsigned char>(byte))));
}

// The break convention held by most breaks; ties (and no breaks) give LF.
LineBreak majority(std::size_t crlf, std::size_t cr, std::size_t lf)
{
    // A winner must beat both others strictly, so a tie between the two leaders gives LF even if
    // no LF occurs: 2 CR LF, 2 CR and 0 LF end as Lf.
    if (crlf > cr && crlf > lf)
        return LineBreak::CrLf;
    if (cr > crlf && cr > lf)
        return LineBreak::Cr;
    return LineBreak::Lf;
}

// Every CR LF, lone CR and lone LF becomes one "\n"; counts each kind.
template <typename Unit>
std::basic_string<Unit> normaliseBreaks(std::basic_string_view<Unit> units, LineBreak& convention)
{
    std::basic_string<Unit> out;
    out.reserve(units.size());
    std::size_t crlf = 0;
    std::size_t cr = 0;
    std::size_t lf = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit c = units[i];
        if (c == Unit('\r')) {
            // The LF of a pair is consumed here, so it is not counted again as a lone one.
            // "\r\r\n" therefore gives one CR and one CR LF, two breaks in all; a CR at the very
            // end counts as lone.
            if (i + 1 < units.size() && units[i + 1] == Unit('\n')) {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
            out.push_back(Unit('\n'));
        } else {
            if (c == Unit('\n'))
                ++lf;
            out.push_back(c);
        }
    }
    convention = majority(crlf, cr, lf);
    return out;
}

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool isUtf16(Encoding encoding)
{
    return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
}

// The units after the byte-order mark.
std::u16string utf16Units(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Starts at 2 to skip the mark, which the caller has already found there. The bound i + 1
    // keeps a trailing half unit from being read past the end.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return units;
}

// The unit 0x20AC goes out as 20 AC in big-endian order and as AC 20 in little-endian order.
void appendUtf16Unit(std::string& out, char16_t unit, bool bigEndian)
{
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

std::string_view breakBytes(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::Lf:
        return "\n";
    case LineBreak::CrLf:
        return "\r\n";
    case LineBreak::Cr:
        return "\r";
    }
    return "\n";
}

// Serves both stat and open, so a path that fails at either step gets the same answer. Anything
// not listed, such as a refused permission, is Unreadable.
LoadError openError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return LoadError::Missing;
    case ENXIO: // a socket, or a device without a driver
    case ENODEV:
        return LoadError::NotAFile;
    default:
        return LoadError::Unreadable;
    }
}

LoadResult failure(LoadError error)
{
    return LoadResult{std::nullopt, error, {}};
}

} // namespace

LoadResult load(const std::string& path)
{
    // Look before opening: opening some devices has effects of its own.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0)
        return failure(openError(errno));
    if (!S_ISREG(before.st_mode))
        return failure(LoadError::NotAFile);

    // Should a FIFO have taken the name since the look, O_NONBLOCK keeps this open from waiting
    // for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return failure(openError(errno));
    // The name may have been replaced between the look and the open.
    if (::fstat(file.get(), &before) != 0)
        return failure(LoadError::Unreadable);
    if (!S_ISREG(before.st_mode))
        return failure(LoadError::NotAFile);

    // A binary file is named as such whatever its size (offering a word
    // processor for it would not help), so a large file gives its start.
    regularfile::ReadResult read = regularfile::read(file.get(), kCapacity, regularfile::Beyond::KeepTheStart);
    switch (read.error) {
    case regularfile::ReadError::None:
    case regularfile::ReadError::TooLarge:
        break;
    case regularfile::ReadError::NotAFile:
        return failure(LoadError::NotAFile);
    // The file is already open at this point, so its name no longer matters and Missing is
    // reported like any other failed read.
    case regularfile::ReadError::Missing:
    case regularfile::ReadError::Unreadable:
        return failure(LoadError::Unreadable);
    }
    // A file over the limit comes with one byte more than kCapacity. With an even kCapacity that
    // byte would give a UTF-16 start an odd length, which classify calls binary.
    const std::string_view head = std::string_view(read.bytes).substr(0, kCapacity);
    if (classify(head) == Content::Binary)
        return failure(LoadError::Binary);
    if (read.error == regularfile::ReadError::TooLarge)
        return failure(LoadError::TooLarge);

    struct stat after {};
    if (::fstat(file.get(), &after) != 0)
        return failure(LoadError::Unreadable);
    // The second look catches a file that another program lengthened during the read: the bytes
    // held may then lack its end, and saving them would cut it off.
    if (after.st_size > before.st_size)
        return failure(LoadError::TooLarge);

    // Lone breaks among a majority of CR LF grow by a byte each when saved: a
    // file that would save over the capacity could not be opened again.
    Document document = decode(read.bytes);
    // For example "a\r\nb\r\nc\n" is 8 bytes, but CR LF wins by 2 to 1, so it would be saved as 9.
    if (encodedSize(document.text, document.format) > kCapacity)
        return failure(LoadError::TooLarge);
    // The identity comes from the open descriptor, so it describes the file that was read even if
    // the name now leads to another.
    return LoadResult{std::move(document), LoadError::None, FileIdentity::of(after)};
}

Content classify(std::string_view bytes)
{
    // A UTF-16 mark decides alone, whatever follows: were a half unit to
    // make such a file Windows-1252 instead, a save that changes its line
    // breaks could turn it into UTF-16 on the next load.
    const bool littleEndian = bytes.substr(0, 2) == kUtf16LeBom;
    if (littleEndian || bytes.substr(0, 2) == kUtf16BeBom) {
        if (bytes.size() % 2 != 0)
            return Content::Binary;
        // Only a unit with both bytes zero is a NUL. "A" in little-endian order is 41 00 and
        // passes. The even length checked above keeps i + 1 in range.
        for (std::size_t i = 2; i < bytes.size(); i += 2)
            if (bytes[i] == '\0' && bytes[i + 1] == '\0')
                return Content::Binary;
        return littleEndian ? Content::Utf16Le : Content::Utf16Be;
    }
    return bytes.find('\0') == std::string_view::npos ? Content::Text : Content::Binary;
}

// Binary content is not refused here: it takes the UTF-8 or Windows-1252 path like text, so a
// caller that minds must ask classify first, as load does.
Document decode(std::string_view bytes)
{
    Document document;
    const Content content = classify(bytes);
    if (content == Content::Utf16Le || content == Content::Utf16Be) {
        const bool bigEndian = content == Content::Utf16Be;
        document.format.encoding = bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le;
        const std::u16string units = utf16Units(bytes, bigEndian);
        document.text = normaliseBreaks(std::u16string_view(units), document.format.lineBreak);
        return document;
    }
    // Plain ASCII and empty input are valid UTF-8 and are labelled so. The mark is stripped only
    // when the whole input is valid; otherwise its three bytes are decoded as Windows-1252
    // characters.
    if (utf8::isValid(bytes)) {
        document.format.encoding = Encoding::Utf8;
        if (bytes.substr(0, kBom.size()) == kBom) {
            document.format.encoding = Encoding::Utf8WithBom;
            bytes.remove_prefix(kBom.size());
        }
    } else {
        document.format.encoding = Encoding::Windows1252;
    }

    // Working on bytes is sound for both encodings left, since 0x0D and 0x0A never occur inside a
    // longer UTF-8 sequence. UTF-16 had to be joined into units first, because a unit such as
    // 0x010A contains that byte.
    const std::string lines = normaliseBreaks(bytes, document.format.lineBreak);
    if (document.format.encoding == Encoding::Windows1252) {
        document.text.reserve(lines.size());
        appendWindows1252(document.text, lines);
    } else {
        // Still valid: only line breaks changed.
        document.text = utf8::toUtf16(lines).value_or(std::u16string());
    }
    return document;
}

// All or nothing: one character the encoding cannot hold gives nullopt, and the bytes built so far
// are dropped. firstUnencodable finds its position. UTF-16 cannot fail.
std::optional<std::string> encode(std::u16string_view text, const Format& format)
{
    std::string out;
    out.reserve(encodedSize(text, format));
    if (format.encoding == Encoding::Utf8WithBom)
        out.append(kBom);
    const std::string_view lineBreak = breakBytes(format.lineBreak);
    if (isUtf16(format.encoding)) {
        // Every unit goes back as it came, a lone surrogate too.
        const bool bigEndian = format.encoding == Encoding::Utf16Be;
        out.append(bigEndian ? kUtf16BeBom : kUtf16LeBom);
        for (const char16_t unit : text) {
            if (unit == u'\n') {
                // Each character of the break becomes a whole unit, so CR LF in big-endian order
                // is 00 0D 00 0A.
                for (const char c : lineBreak)
                    appendUtf16Unit(out, static_cast<char16_t>(c), bigEndian);
            } else {
                appendUtf16Unit(out, unit, bigEndian);
            }
        }
        return out;
    }

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\n') {
            out.append(lineBreak);
            continue;
        }
        if (format.encoding == Encoding::Windows1252) {
            const std::optional<unsigned char> byte = charsets::unicodeToAnsi(unit);
            if (!byte)
                return std::nullopt;
            out.push_back(static_cast<char>(*byte));
            continue;
        }
        char32_t c = unit;
        if (utf8::isHighSurrogate(unit) && i + 1 < text.size() && utf8::isLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (utf8::isHighSurrogate(unit) || utf8::isLowSurrogate(unit)) {
            return std::nullopt;
        }
        utf8::append(out, c);
    }
    return out;
}

// Leaves out the byte-order mark, so the sizes of consecutive pieces can be added up, provided no
// piece ends between the halves of a surrogate pair. It does not check that the text can be
// encoded: in Windows-1252 each unit other than a break counts as one byte.
std::size_t encodedPieceSize(std::u16string_view text, const Format& format)
{
    const std::size_t breakSize = format.lineBreak == LineBreak::CrLf ? 2 : 1;
    std::size_t size = 0;
    if (isUtf16(format.encoding)) {
        for (const char16_t unit : text)
            size += unit == u'\n' ? 2 * breakSize : 2;
        return size;
    }
    if (format.encoding == Encoding::Windows1252) {
        for (const char16_t unit : text)
            size += unit == u'\n' ? breakSize : 1;
        return size;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            size += unit == u'\n' ? breakSize : 1;
        } else if (utf8::isHighSurrogate(unit) && i + 1 < text.size() && utf8::isLowSurrogate(text[i + 1])) {
            // A pair takes two units of text but four bytes in UTF-8, so its low half is skipped
            // rather than counted again.
            size += 4;
            ++i;
        } else {
            size += utf8::length(unit);
        }
    }
    return size;
}

std::size_t encodedSize(std::u16string_view text, const Format& format)
{
    const std::size_t bom = format.encoding == Encoding::Utf8WithBom ? kBom.size()
                            : isUtf16(format.encoding)               ? kUtf16LeBom.size()
                                                                     : 0;
    return bom + encodedPieceSize(text, format);
}

// The result is an index in UTF-16 units, not in characters or bytes, and nullopt means encode
// will succeed.
std::optional<std::size_t> firstUnencodable(std::u16string_view text, Encoding encoding)
{
    if (isUtf16(encoding))
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (encoding == Encoding::Windows1252) {
            if (!charsets::unicodeToAnsi(unit))
                return i;
            continue;
        }
        // Pairs must be stepped over before the test for lone halves below, or every character
        // beyond U+FFFF would be reported.
        if (utf8::isHighSurrogate(unit) && i + 1 < text.size() && utf8::isLowSurrogate(text[i + 1])) {
            ++i;
            continue;
        }
        if (utf8::isHighSurrogate(unit) || utf8::isLowSurrogate(unit))
            return i;
    }
    return std::nullopt;
}

} // namespace textfile
