// The settings reader and writer: any file reads without fault; a written
// key reads back (from the object and from the file) as stored; a write
// changes only its own line and leaves every other line byte for byte; an
// erased section and a deleted key are gone, and nothing else is. Stored
// numbers parse as the number rules say.
#include "core/ProfileFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Names from letters, digits and a few marks, with blanks inside: nothing
// the file format would read as a comment, a section or a separator.
std::string name(fuzz::Input& input)
{
    static constexpr std::string_view kFirst = "abcABCxyzXYZ0129_.-";
    static constexpr std::string_view kRest = "abcABCxyzXYZ0129_.- ";
    std::string text(1, kFirst[input.number(kFirst.size() - 1)]);
    const std::size_t length = input.number(3) == 0 ? input.number(140) : input.number(4);
    for (std::size_t i = 0; i < length; ++i)
        text += kRest[input.number(kRest.size() - 1)];
    return text;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// What a value reads back as: its first line, trimmed, at most 255 characters.
std::string storedForm(std::string_view value)
{
    value = trimmed(value.substr(0, value.find_first_of("\r\n")));
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 && characters++ == ProfileFile::kMaxValueLength)
            return std::string(value.substr(0, i));
    }
    return std::string(value);
}

// The file's lines, each with its end, as the reader cuts them.
std::vector<std::string> linesOf(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        end += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        lines.emplace_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Lines that stay the same at the front and at the back; what lies between
// is what a write changed (a line whose end was added counts as changed).
void checkOnlyLocalChange(const std::string& before, const std::string& after, std::size_t changedBefore,
                          std::size_t changedAfter, const char* property)
{
    const std::vector<std::string> a = linesOf(before);
    const std::vector<std::string> b = linesOf(after);
    std::size_t front = 0;
    while (front < a.size() && front < b.size() && a[front] == b[front])
        ++front;
    std::size_t back = 0;
    while (back < a.size() - front && back < b.size() - front && a[a.size() - 1 - back] == b[b.size() - 1 - back])
        ++back;
    fuzz::check(a.size() - front - back <= changedBefore && b.size() - front - back <= changedAfter, property);
}

// Whether after is before with some of its lines taken out. A line that
// ends in a lone CR followed by removed lines and then an empty line ends
// in CR LF afterwards, so the empty line reads as gone too: empty lines
// are left out of the comparison.
bool onlyLinesRemoved(const std::string& before, const std::string& after)
{
    const auto texts = [](const std::string& bytes) {
        std::vector<std::string> lines;
        for (std::string line : linesOf(bytes)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            if (!line.empty())
                lines.push_back(line);
        }
        return lines;
    };
    const std::vector<std::string> kept = texts(after);
    std::size_t matched = 0;
    for (const std::string& line : texts(before))
        matched += matched < kept.size() && kept[matched] == line ? 1 : 0;
    return matched == kept.size() && after.size() <= before.size();
}

// Section and key names match without regard to A-Z case, trimmed and cut
// to their first 127 characters.
bool sameName(std::string_view a, std::string_view b)
{
    const auto cut = [](std::string_view text) {
        text = trimmed(text);
        std::size_t characters = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == ProfileFile::kMaxNameLength)
                return text.substr(0, i);
        }
        return text;
    };
    a = cut(a);
    b = cut(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The number rule worked out with the standard library's own digit reader:
// blanks around it, an optional sign, "0x" or "$" for hexadecimal, and a
// value that fits 32 bits.
void checkNumber(std::string_view text)
{
    const std::optional<long long> parsed = parseProfileInteger(text);
    const bool accepted = parsed.has_value();
    const std::size_t first = text.find_first_not_of(" \t");
    std::string_view rest = first == std::string_view::npos ? std::string_view() : text.substr(first);
    rest = rest.substr(0, rest.find_last_not_of(" \t") + 1);
    const bool negative = rest.starts_with('-');
    if (rest.starts_with('-') || rest.starts_with('+'))
        rest.remove_prefix(1);
    int base = 10;
    if (rest.size() > 2 && (rest.starts_with("0x") || rest.starts_with("0X"))) {
        base = 16;
        rest.remove_prefix(2);
    } else if (rest.starts_with('$')) {
        base = 16;
        rest.remove_prefix(1);
    }
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    const bool digitsOnly = !rest.empty() && error == std::errc() && end == rest.data() + rest.size();
    const bool fits = negative ? magnitude <= 2147483648ULL : magnitude <= 2147483647ULL;
    const bool valid = digitsOnly && fits;
    fuzz::check(accepted == valid, "a stored number is accepted exactly when it is a 32-bit number");
    if (valid) {
        const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        fuzz::check(*parsed == value, "a stored number reads as its value");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::string_view fileBytes = input.piece(4096);
    const std::string path = fuzz::writeFile("wrenlet.ini", fileBytes);
    checkNumber(input.piece(24));

    ProfileFile file(path);
    const std::vector<std::string> sections = file.sectionNames();
    for (const std::string& section : sections)
        file.readString(section, "Key", "default");

    for (int operation = 0; operation < 8 && !input.empty(); ++operation) {
        const std::string before = fuzz::readFile(path);
        const std::string section = input.byte() % 2 == 0 && !sections.empty()
                                        ? sections[input.number(sections.size() - 1)]
                                        : name(input);
        switch (input.byte() % 5) {
        case 0:
        case 1: {
            const std::string key = name(input);
            const std::string_view value = input.piece(300);
            file.writeString(section, key, value);
            const std::string expected = storedForm(value);
            fuzz::check(file.readString(section, key, "\x01") == expected, "a written key reads back as stored");
            fuzz::check(ProfileFile(path).readString(section, key, "\x01") == expected,
                        "a written key reads back from the file");
            // A changed key line, or a new key (after a line that gains its
            // end), or a new section: a blank line, its header and the key.
            checkOnlyLocalChange(before, fuzz::readFile(path), 1, 4, "a write leaves every other line as it was");
            break;
        }
        case 2:
            file.eraseSection(section);
            for (const std::string& left : ProfileFile(path).sectionNames())
                fuzz::check(!sameName(left, section), "an erased section is gone from the file");
            fuzz::check(onlyLinesRemoved(before, fuzz::readFile(path)), "an erase only removes lines");
            break;
        case 3: {
            const std::string key = name(input);
            file.deleteKey(section, key);
            fuzz::check(ProfileFile(path).readString(section, key, "\x01") == "\x01", "a deleted key reads as missing");
            fuzz::check(onlyLinesRemoved(before, fuzz::readFile(path)), "a delete only removes lines");
            break;
        }
        default:
            file.readString(section, name(input), input.piece(300));
            fuzz::check(fuzz::readFile(path) == before, "a read leaves the file as it was");
            break;
        }
    }
    file.close();
    return 0;
}
