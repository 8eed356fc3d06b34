// The main dictionary reader and the engine on it: any file, however damaged,
// opens or is refused with the engine's own errors, and lookups, suggestions
// and completions on it end without fault. Completions begin with what was
// typed (in its case pattern), and a word the user adds is then spelt correctly.
//
// The input is the dictionary file, then the words to try, then one byte
// that says how many bytes the words take; an input without words tries a
// few common ones.
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/TDictionary.h"
#include "spell/engine/WordConversion.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    while (!text.empty() && words.size() < 3) {
        const std::size_t end = text.find('\n');
        words.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words = {"Helo", "cat's", "th"};
    if (!bytes.empty()) {
        const std::size_t wordBytes = std::min<std::size_t>(static_cast<unsigned char>(bytes.back()), bytes.size() - 1);
        bytes.remove_suffix(1);
        if (wordBytes > 0) {
            words = wordsOf(bytes.substr(bytes.size() - wordBytes));
            bytes.remove_suffix(wordBytes);
        }
    }
    const std::string path = fuzz::writeFile("FUZZ.DCT", bytes);
    const std::string userPath = fuzz::folder() + "/CUSTOM.DIC";
    std::remove(userPath.c_str());

    spell::TDictionary dictionary;
    try {
        fuzz::check(dictionary.OpenMainDictionary(path), "an existing dictionary file is found");
    } catch (const spell::TEDictionaryCorrupt&) {
        return 0;
    } catch (const spell::DictionaryReadError&) {
        return 0;
    }
    dictionary.OpenUserDictionary(userPath);

    for (const std::string& word : words) {
        dictionary.Lookup(word);
        // In a damaged file whose links loop, every step of the suggestion
        // walk can meet a candidate, and each long candidate costs a full
        // similarity: the walk's step limit bounds that to about a second,
        // which would leave the fuzzer little time for anything else. Short
        // words keep each candidate cheap.
        for (const std::string& suggestion : dictionary.Suggest(std::string_view(word).substr(0, 12), 12))
            fuzz::check(!suggestion.empty(), "a suggestion is never empty");
        const std::vector<std::string> completions = dictionary.CompleteWord(word, 10);
        fuzz::check(completions.size() <= 10, "completions keep to the count asked for");
        // A completion takes the case pattern of what was typed, so compare
        // letters without their case; characters outside ASCII may come
        // back as others after the trip through code page 437.
        const std::string_view typed = spell::WordPrefix(word);
        const bool ascii = std::all_of(typed.begin(), typed.end(), [](char c) { return c > 0 && c < 0x7F; });
        for (const std::string& completion : completions) {
            fuzz::check(completion.size() > typed.size(), "a completion is longer than what was typed");
            if (ascii)
                fuzz::check(spell::LowerAsciiLetters(completion.substr(0, typed.size())) == spell::LowerAsciiLetters(typed),
                            "a completion begins with what was typed");
        }
    }
    const std::string& added = words.front();
    if (dictionary.AddWord(added))
        fuzz::check(dictionary.Lookup(added), "an added word is spelt correctly");
    return 0;
}
