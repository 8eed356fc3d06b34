#include "tools/mkdct/WordList.h"

#include "core/Charsets.h"
#include "core/Strings.h"
#include "core/Utf8.h"
#include "spell/engine/DictionaryFormat.h"
#include "spell/engine/WordConversion.h"
#include "spell/scanner/SpellingCharacters.h"

#include <algorithm>
#include <optional>
#include <set>

namespace mkdct {
namespace {

// Whether the checker can meet the word: one run of spelling characters
// with no digit in it (a token holding a digit is never looked up).
bool readAsOneWord(std::string_view oem)
{
    return std::all_of(oem.begin(), oem.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return spell::IsSpellingCharacter(byte) && !spell::IsDigitCharacter(byte) && byte != spell::kLetterWithoutOemForm;
    });
}

bool endsPossessive(std::string_view oem)
{
    return oem.size() >= 2 && oem[oem.size() - 2] == '\'' && (oem.back() == 's' || oem.back() == 'S');
}

} // namespace

void Skipped::add(std::string_view entry)
{
    ++count;
    if (examples.size() < kExamples)
        examples.emplace_back(entry);
}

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

    // Words as the list writes them, without "'s": which are written small, which capitalised.
    std::set<std::string> writtenSmall;
    std::vector<std::string> writtenCapitalised;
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
            list.invalidUtf8.add(word);
            continue;
        }
        if (word.find_first_of(" \t") != std::string_view::npos) {
            list.withBlanks.add(word);
            continue;
        }
        std::string written = ToOem(word);
        if (written.empty()) {
            list.notCodable.add(word);
            continue;
        }
        if (!readAsOneWord(written)) {
            list.neverAWord.add(word);
            continue;
        }
        if (written.size() > spell::kMaxWordLength) {
            list.tooLong.add(word);
            continue;
        }
        if (endsPossessive(written)) {
            ++list.possessives;
            written.resize(written.size() - 2);
            if (written.empty())
                continue;
        }
        std::string oem = spell::LowerAsciiLetters(written);
        // Only A-Z have two cases in a dictionary (É and é are other words to it).
        if (written[0] >= 'A' && written[0] <= 'Z')
            writtenCapitalised.push_back(written);
        else if (oem == written)
            writtenSmall.insert(oem);
        list.words.push_back(std::move(oem));
    }

    std::sort(list.words.begin(), list.words.end());
    const auto unique = std::unique(list.words.begin(), list.words.end());
    list.duplicates = static_cast<std::size_t>(list.words.end() - unique);
    list.words.erase(unique, list.words.end());

    // The lists hold every letter in both cases, as the letters' names; of
    // the words of one letter only the pronoun I is always a capital.
    for (std::string& word : writtenCapitalised) {
        if (word == "I" || !writtenSmall.count(spell::LowerAsciiLetters(word)))
            list.capitalised.push_back(std::move(word));
    }
    std::sort(list.capitalised.begin(), list.capitalised.end(), [](const std::string& a, const std::string& b) {
        const std::string lowerA = spell::LowerAsciiLetters(a);
        const std::string lowerB = spell::LowerAsciiLetters(b);
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
    // One form of each word: the first in sorted order, the capitals before the small letters.
    list.capitalised.erase(std::unique(list.capitalised.begin(), list.capitalised.end(),
                                       [](const std::string& a, const std::string& b) {
                                           return spell::LowerAsciiLetters(a) == spell::LowerAsciiLetters(b);
                                       }),
                           list.capitalised.end());
    return list;
}

} // namespace mkdct
