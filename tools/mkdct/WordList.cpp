#include "tools/mkdct/WordList.h"

#include "core/Charsets.h"
#include "core/Strings.h"
#include "core/Utf8.h"
#include "spell/engine/DictionaryFormat.h"
#include "spell/engine/WordConversion.h"

#include <algorithm>
#include <optional>

namespace mkdct {

std::string ToOem(std::string_view utf8Word)
{
    std::string oem;
    for (std::size_t i = 0; i < utf8Word.size();) {
        const std::optional<char32_t> character = utf8::decode(utf8Word, i);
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
        const std::string_view word = strings::trimmed(text.substr(start, end - start), " \t\r");
        start = end + 1;
        ++list.lines;
        if (word.empty()) {
            ++list.emptyLines;
            continue;
        }
        if (!utf8::isValid(word)) {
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
