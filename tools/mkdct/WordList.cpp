#include "tools/mkdct/WordList.h"

#include "platform/core/Charsets.h"
#include "spell/engine/DictionaryFormat.h"
#include "spell/engine/WordConversion.h"

#include <algorithm>
#include <optional>

namespace mkdct {
namespace {

// Decodes one UTF-8 character at text[i], moving i past it; nothing for a
// malformed, overlong or surrogate sequence.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
        ++i;
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (!decodeUtf8(text, i))
            return false;
    }
    return true;
}

std::string ToOem(std::string_view utf8Word)
{
    std::string oem;
    for (std::size_t i = 0; i < utf8Word.size();) {
        const std::optional<char32_t> character = decodeUtf8(utf8Word, i);
        if (!character || *character < 0x20 || *character == 0x7F)
            return {};
        const std::optional<unsigned char> byte = charsets::unicodeToOem(*character);
        if (!byte)
            return {};
        oem.push_back(static_cast<char>(*byte));
    }
    return oem;
}

WordList ReadWordList(std::string_view text)
{
    WordList list;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++list.lines;
        if (word.empty()) {
            ++list.emptyLines;
            continue;
        }
        if (!IsValidUtf8(word)) {
            ++list.invalidUtf8;
            continue;
        }
        if (word.find_first_of(" \t") != std::string_view::npos) {
            list.withBlanks.emplace_back(word);
            continue;
        }
        std::string oem = spell::LowerAsciiLetters(ToOem(word));
        if (oem.empty()) {
            list.notCodable.emplace_back(word);
            continue;
        }
        if (oem.size() > spell::kMaxWordLength) {
            list.tooLong.emplace_back(word);
            continue;
        }
        if (oem.size() >= 2 && oem.compare(oem.size() - 2, 2, "'s") == 0) {
            ++list.possessives;
            oem.resize(oem.size() - 2);
            if (oem.empty())
                continue;
        }
        list.words.push_back(oem);
    }

    std::sort(list.words.begin(), list.words.end());
    const auto unique = std::unique(list.words.begin(), list.words.end());
    list.duplicates = static_cast<std::size_t>(list.words.end() - unique);
    list.words.erase(unique, list.words.end());
    return list;
}

} // namespace mkdct
