// mkdct WORDS.txt OUT.DCT: builds a main dictionary from a UTF-8 word list.

#include "AtomicFile.h"
#include "DctBuilder.h"
#include "DictionaryErrors.h"
#include "TDCTFile.h"
#include "WordList.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr int kFailure = 1;

bool readFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return !in.bad();
}

void listSkipped(const char* why, const std::vector<std::string>& words)
{
    for (const std::string& word : words)
        std::cout << "  skipped (" << why << "): " << word << '\n';
}

// Every kept word must be found again, and the file must hold no other.
bool verify(const std::string& path, const std::vector<std::string>& words)
{
    spell::TDCTFile file(path);
    for (const std::string& word : words) {
        if (!file.ContainsWord(word)) {
            std::cerr << "mkdct: " << path << " does not hold a word it was given\n";
            return false;
        }
    }
    const std::uint64_t count = mkdct::CountWords(path, words.size() + 1);
    if (count != words.size()) {
        std::cerr << "mkdct: " << path << " holds " << count << " words instead of " << words.size() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkdct WORDS.txt OUT.DCT\n"
                     "Builds a main dictionary from a UTF-8 word list, one word a line.\n";
        return kFailure;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];

    std::string text;
    if (!readFile(input, text)) {
        std::cerr << "mkdct: cannot read " << input << '\n';
        return kFailure;
    }
    const mkdct::WordList list = mkdct::ReadWordList(text);
    try {
        const mkdct::Dictionary dictionary = mkdct::BuildDictionary(list.words);
        atomicfile::write(output, dictionary.bytes);
        if (!verify(output, list.words))
            return kFailure;

        std::cout << "mkdct: " << output << ": " << list.words.size() << " words kept from "
                  << list.lines << " lines, " << dictionary.entries << " entries ("
                  << dictionary.rootEntries << " first characters, " << dictionary.sharedLists
                  << " shared lists), " << dictionary.bytes.size() << " bytes\n"
                  << "mkdct: skipped " << list.possessives << " possessive forms (\"'s\"), "
                  << list.duplicates << " duplicates, " << list.notCodable.size()
                  << " not in code page 437, " << list.tooLong.size() << " longer than 50 characters, "
                  << list.emptyLines << " empty lines\n";
        listSkipped("not in code page 437", list.notCodable);
        listSkipped("longer than 50 characters", list.tooLong);
    } catch (const WrenletError& error) {
        std::cerr << "mkdct: " << error.what() << '\n';
        return kFailure;
    }
    return 0;
}
