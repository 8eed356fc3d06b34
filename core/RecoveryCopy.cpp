/*
 * Turns an emergency copy of a document, and a record of a save in place, into bytes and back, and
 * works out when the next copy is due. Both formats have a first line naming the kind, "key:
 * value" lines and a blank line; in a copy the document's text follows. The parsers split the
 * header with headerOf(), convert the fields they need strictly and give nothing on a mismatch, so
 * damaged input is not used in part. Writer and parser of a format must change together.
 */
#include "core/RecoveryCopy.h"

#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace recovery {
namespace {

constexpr std::string_view kMagic = "Wrenlet+ emergency copy";
constexpr std::string_view kSaveRecordMagic = "Wrenlet+ save in place";
// Both parsers want exactly this text, so changing it makes them refuse what was written before.
constexpr std::string_view kVersion = "1";
// Three UTF-8 bytes per UTF-16 unit at most: anything longer is no copy.
constexpr std::size_t kLongestText = 3 * (2 * textfile::kCapacity + 2);

// Every encoding a document can have; nameOf names each.
constexpr std::array kEncodings{textfile::Encoding::Utf8, textfile::Encoding::Utf8WithBom,
                                textfile::Encoding::Windows1252, textfile::Encoding::Utf16Le,
                                textfile::Encoding::Utf16Be};

// These names are stored in the copies: after a renaming, parse() refuses copies that carry the
// old name.
std::string_view nameOf(textfile::Encoding encoding)
{
    switch (encoding) {
    case textfile::Encoding::Utf8:
        return "utf-8";
    case textfile::Encoding::Utf8WithBom:
        return "utf-8-bom";
    case textfile::Encoding::Windows1252:
        return "windows-1252";
    case textfile::Encoding::Utf16Le:
        return "utf-16le";
    case textfile::Encoding::Utf16Be:
        return "utf-16be";
    }
    return {};
}

std::string_view nameOf(textfile::LineBreak lineBreak)
{
    switch (lineBreak) {
    case textfile::LineBreak::Lf:
        return "lf";
    case textfile::LineBreak::CrLf:
        return "crlf";
    case textfile::LineBreak::Cr:
        return "cr";
    }
    return {};
}

// Searches with nameOf() itself, so both directions agree. An encoding missing from kEncodings
// would be written but not read back.
std::optional<textfile::Encoding> encodingNamed(std::string_view name)
{
    for (const textfile::Encoding encoding : kEncodings)
        if (nameOf(encoding) == name)
            return encoding;
    return std::nullopt;
}

std::optional<textfile::LineBreak> lineBreakNamed(std::string_view name)
{
    for (const textfile::LineBreak lineBreak : {textfile::LineBreak::Lf, textfile::LineBreak::CrLf, textfile::LineBreak::Cr})
        if (nameOf(lineBreak) == name)
            return lineBreak;
    return std::nullopt;
}

// Fills from the right and keeps leading zeros: 31 gives fourteen zeros and "1f". parse() counts
// on the 16 digits.
std::string hex(std::uint64_t value)
{
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return text;
}

template <typename Number>
std::optional<Number> number(std::string_view text, int base = 10)
{
    Number value{};
    // from_chars skips no blanks, takes no plus sign or "0x", and reports a value too large for
    // Number. Comparing end refuses leftovers such as the "x" in "12x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A path may hold any byte but NUL; line breaks and "%" are escaped so that
// it stays on its header line.
std::string escaped(std::string_view path)
{
    std::string text;
    for (const char c : path) {
        // "50%" becomes "50%25". Were "%" left alone, a path that really contains "%0A" would come
        // back with a line break.
        if (c == '%' || c == '\n' || c == '\r') {
            text += '%';
            text += "0123456789ABCDEF"[(static_cast<unsigned char>(c) >> 4) & 0xF];
            text += "0123456789ABCDEF"[static_cast<unsigned char>(c) & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<std::string> unescaped(std::string_view text)
{
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            path += text[i];
            continue;
        }
        // Two characters must follow: in "a%2" i is 1 and i + 2 equals the size 3, so it is
        // refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        // Unsigned, so that "%-1" is refused.
        const auto byte = number<unsigned>(text.substr(i + 1, 2), 16);
        if (!byte)
            return std::nullopt;
        path += static_cast<char>(*byte);
        i += 2;
    }
    return path;
}

// fileOf() reads the five numbers in this order; nothing in the text would show a swap.
std::string fileText(const FileIdentity& file)
{
    return std::to_string(file.device) + " " + std::to_string(file.inode) + " " + std::to_string(file.size) + " "
        + std::to_string(file.modifiedSeconds) + " " + std::to_string(file.modifiedNanoseconds);
}

std::optional<FileIdentity> fileOf(std::string_view text)
{
    std::string_view fields[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t space = text.find(' ');
        fields[i] = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // The blank must be missing after the fifth field and nowhere else: four numbers fail at i
        // = 3, six at i = 4. A doubled blank leaves an empty field, which number() refuses.
        if ((space == std::string_view::npos) != (i == 4))
            return std::nullopt;
    }
    const auto device = number<std::uint64_t>(fields[0]);
    const auto inode = number<std::uint64_t>(fields[1]);
    const auto size = number<std::int64_t>(fields[2]);
    const auto seconds = number<std::int64_t>(fields[3]);
    const auto nanoseconds = number<std::int64_t>(fields[4]);
    if (!device || !inode || !size || !seconds || !nanoseconds)
        return std::nullopt;
    return FileIdentity{*device, *inode, *size, *seconds, *nanoseconds};
}

// The "key: value" lines after a first line of magic, up to a blank line.
struct Header {
    // Views into the bytes given to headerOf(), which must outlive the header.
    std::map<std::string_view, std::string_view> fields;
    std::size_t end = 0; // where the bytes after the blank line begin

    std::optional<std::string_view> field(std::string_view key) const
    {
        const auto found = fields.find(key);
        if (found == fields.end())
            return std::nullopt;
        return found->second;
    }
};

std::optional<Header> headerOf(std::string_view bytes, std::string_view magic)
{
    Header header;
    bool first = true;
    for (;;) {
        // A line counts only with its newline, so bytes cut off within the header give nothing.
        // For "M\na: 1\n\nxyz" header.end goes 2, 7, 8, and "xyz" begins at 8.
        const std::size_t end = bytes.find('\n', header.end);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = bytes.substr(header.end, end - header.end);
        header.end = end + 1;
        if (first) {
            if (line != magic)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line.empty())
            return header;
        // The first ": " splits, so a path may contain another. emplace() fails on a key seen
        // before, so a doubled key refuses the header instead of one value winning.
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos
            || !header.fields.emplace(line.substr(0, colon), line.substr(colon + 2)).second)
            return std::nullopt;
    }
}

// Two numbers separated by one blank.
template <typename First, typename Second>
std::optional<std::pair<First, Second>> pairOf(std::string_view text)
{
    // A further blank lands in the second part, where number() refuses it.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto first = number<First>(text.substr(0, space));
    const auto second = number<Second>(text.substr(space + 1));
    if (!first || !second)
        return std::nullopt;
    return std::pair{*first, *second};
}

} // namespace

std::uint64_t checksum(std::string_view bytes, std::uint64_t hash)
{
    // FNV-1a: enough to tell a damaged copy from a whole one.
    for (const char byte : bytes) {
        // Without the cast a byte from 0x80 up could be negative and its sign would spread over
        // the upper bits of hash. The product wraps at 64 bits. Passing an earlier result as hash
        // continues the sum over the next piece.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string serialize(const Copy& copy)
{
    // Converted first, because the length and checksum lines stand before the text and describe
    // its UTF-8 bytes, not the UTF-16 units.
    const std::string text = utf8::fromUtf16(copy.text);
    std::string bytes;
    bytes.reserve(text.size() + 256 + copy.path.size());
    bytes.append(kMagic).append("\n");
    bytes.append("version: ").append(kVersion).append("\n");
    bytes.append("process: ").append(std::to_string(copy.processId)).append("\n");
    bytes.append("path: ").append(escaped(copy.path)).append("\n");
    // The one optional line: parse() accepts its absence, but not a malformed one.
    if (copy.file)
        bytes.append("file: ").append(fileText(*copy.file)).append("\n");
    bytes.append("encoding: ").append(nameOf(copy.format.encoding)).append("\n");
    bytes.append("line-break: ").append(nameOf(copy.format.lineBreak)).append("\n");
    bytes.append("length: ").append(std::to_string(text.size())).append("\n");
    bytes.append("checksum: ").append(hex(checksum(text))).append("\n");
    bytes.append("\n");
    bytes.append(text);
    return bytes;
}

std::optional<Copy> parse(std::string_view bytes)
{
    const std::optional<Header> header = headerOf(bytes, kMagic);
    if (!header)
        return std::nullopt;
    const auto field = [&header](std::string_view key) { return header->field(key); };
    const std::size_t at = header->end;
    const auto version = field("version");
    const auto process = field("process");
    const auto path = field("path");
    const auto encoding = field("encoding");
    const auto lineBreak = field("line-break");
    const auto length = field("length");
    const auto sum = field("checksum");
    const auto file = field("file");
    if (!version || *version != kVersion || !process || !path || !encoding || !lineBreak || !length || !sum)
        return std::nullopt;

    Copy copy;
    const auto processId = number<long>(*process);
    const auto unescapedPath = unescaped(*path);
    const auto textEncoding = encodingNamed(*encoding);
    const auto textLineBreak = lineBreakNamed(*lineBreak);
    const auto textLength = number<std::size_t>(*length);
    // number() alone would also take a sum that has lost digits.
    const auto expectedSum = sum->size() == 16 ? number<std::uint64_t>(*sum, 16) : std::nullopt;
    const auto fileIdentity = file ? fileOf(*file) : std::nullopt;
    if ((file && !fileIdentity) || !processId || !unescapedPath || !textEncoding || !textLineBreak || !textLength
        || !expectedSum || *textLength > kLongestText)
        return std::nullopt;
    const std::string_view text = bytes.substr(at);
    // The text is all that follows the header, so a copy cut short or with bytes added fails on
    // its size; the checksum is there for damage that keeps the size.
    if (text.size() != *textLength || checksum(text) != *expectedSum)
        return std::nullopt;
    auto decoded = utf8::toUtf16(text, utf8::Surrogates::Accept);
    if (!decoded)
        return std::nullopt;
    copy.processId = *processId;
    copy.path = std::move(*unescapedPath);
    copy.file = fileIdentity;
    copy.format = {*textEncoding, *textLineBreak};
    copy.text = std::move(*decoded);
    return copy;
}

std::string serialize(const SaveRecord& record)
{
    // Decimal for the checksums too, unlike the sum in a copy, because pairOf() reads decimal
    // numbers.
    const auto pair = [](auto first, auto second) { return std::to_string(first) + " " + std::to_string(second); };
    std::string bytes;
    bytes.append(kSaveRecordMagic).append("\n");
    bytes.append("version: ").append(kVersion).append("\n");
    bytes.append("file: ").append(escaped(record.file)).append("\n");
    bytes.append("file-id: ").append(pair(record.fileDevice, record.fileInode)).append("\n");
    bytes.append("copy: ").append(escaped(record.copy)).append("\n");
    bytes.append("copy-id: ").append(pair(record.copyDevice, record.copyInode)).append("\n");
    bytes.append("old: ").append(pair(record.oldSize, record.oldChecksum)).append("\n");
    bytes.append("new: ").append(pair(record.newSize, record.newChecksum)).append("\n");
    bytes.append("\n");
    return bytes;
}

std::optional<SaveRecord> parseSaveRecord(std::string_view bytes)
{
    const std::optional<Header> header = headerOf(bytes, kSaveRecordMagic);
    // A record ends with its blank line, so bytes after it are refused. A missing version compares
    // unequal and is refused too.
    if (!header || header->end != bytes.size() || header->field("version") != kVersion)
        return std::nullopt;
    // A missing field reads as empty text. number() refuses that in the pairs, but unescaped()
    // returns an empty path, hence the empty() tests below.
    const auto text = [&header](std::string_view key) { return header->field(key).value_or(std::string_view()); };
    const auto file = unescaped(text("file"));
    const auto copy = unescaped(text("copy"));
    const auto fileId = pairOf<std::uint64_t, std::uint64_t>(text("file-id"));
    const auto copyId = pairOf<std::uint64_t, std::uint64_t>(text("copy-id"));
    const auto old = pairOf<std::uint64_t, std::uint64_t>(text("old"));
    const auto now = pairOf<std::uint64_t, std::uint64_t>(text("new"));
    if (!file || file->empty() || !copy || copy->empty() || !fileId || !copyId || !old || !now)
        return std::nullopt;
    SaveRecord record;
    record.file = *file;
    record.copy = *copy;
    std::tie(record.fileDevice, record.fileInode) = *fileId;
    std::tie(record.copyDevice, record.copyInode) = *copyId;
    std::tie(record.oldSize, record.oldChecksum) = *old;
    std::tie(record.newSize, record.newChecksum) = *now;
    return record;
}

void CopySchedule::changed(Clock::time_point now)
{
    // Kept from the first change until clear(), so that the longest wait does not start again with
    // later ones.
    if (!m_firstChange)
        m_firstChange = now;
    m_lastChange = now;
}

void CopySchedule::clear()
{
    // m_lastChange can stay: due() ignores it while m_firstChange is unset, and changed() sets it
    // anew.
    m_firstChange.reset();
}

std::optional<CopySchedule::Clock::time_point> CopySchedule::due() const
{
    if (!m_firstChange)
        return std::nullopt;
    // A further change moves the first time but not the second, so steady changes cannot put a
    // copy off for ever. If kPause were 2 seconds and kLongest 10, changes each second from 0
    // would give 2, 3, 4 and so on up to 10, and no later.
    return std::min(m_lastChange + kPause, *m_firstChange + kLongest);
}

} // namespace recovery
