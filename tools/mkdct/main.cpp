// mkdct WORDS.txt OUT.DCT: builds a main dictionary from a UTF-8 word list,
// and beside it the list of the words it knows only capitalised (OUT.CAP).
// mkdct --tiers OUT.TIR SMALLEST.txt ... LARGEST.txt: the word tiers beside it.

#include "core/AtomicFile.h"
#include "core/RegularFile.h"
#include "core/Utf8.h"
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/TDCTFile.h"
#include "spell/engine/TDictionary.h"
#include "tools/mkdct/DctBuilder.h"
#include "tools/mkdct/TierCommand.h"
#include "tools/mkdct/WordList.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wrong arguments, input that cannot be read, a failed build and a failed check all end with this
// status.
constexpr int kFailure = 2;

// Word lists above this are no word lists (the largest Debian list is 4 MB).
constexpr std::size_t kLongestList = std::size_t(1) << 30;

// What is wrong with a word list that could not be read, for the user.
std::string readProblem(const std::string& path, const regularfile::ReadResult& read)
{
    switch (read.error) {
    case regularfile::ReadError::None:
        break;
    case regularfile::ReadError::Missing:
    case regularfile::ReadError::Unreadable:
        return "cannot read " + path + ": " + std::strerror(read.systemError);
    case regularfile::ReadError::NotAFile: {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            return path + " is a folder, not a word list";
        return path + " is not a regular file";
    }
    case regularfile::ReadError::TooLarge:
        return path + " is larger than any word list";
    }
    return {};
}

// An entry as an example in a report line: at most 40 bytes of whole,
// valid characters; "..." marks what was left off.
std::string example(const std::string& entry)
{
    constexpr std::size_t kLongest = 40;
    std::size_t at = 0;
    while (at < entry.size()) {
        std::size_t next = at;
        if (!utf8::decode(entry, next) || next > kLongest)
            return entry.substr(0, at) + "...";
        at = next;
    }
    return entry;
}

// One line for each kind of entry left out: how many, and the first few.
void reportSkipped(const char* why, const mkdct::Skipped& skipped)
{
    if (skipped.count == 0)
        return;
    std::cout << "mkdct: skipped " << skipped.count << ' ' << why;
    for (std::size_t i = 0; i < skipped.examples.size(); ++i)
        std::cout << (i ? ", " : ", e.g. ") << example(skipped.examples[i]);
    if (skipped.count > skipped.examples.size())
        std::cout << ", ...";
    std::cout << '\n';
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
    // The lookups above show that nothing is missing; as the list has no duplicates, an equal
    // count then shows that nothing was added.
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
    if (argc >= 2 && std::strcmp(argv[1], "--tiers") == 0)
        return mkdct::RunTiersCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    if (argc != 3) {
        std::cerr << "usage: mkdct WORDS.txt OUT.DCT\n"
                     "       mkdct --tiers OUT.TIR SMALLEST.txt ... LARGEST.txt\n"
                     "Builds a main dictionary from a UTF-8 word list, one word a line, and\n"
                     "beside it OUT.CAP, the words the list knows only capitalised; or the\n"
                     "word tiers of word lists given from the most common words to the rarest.\n";
        return kFailure;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];

    const regularfile::ReadResult read = regularfile::read(input, kLongestList);
    if (read.error != regularfile::ReadError::None) {
        std::cerr << "mkdct: " << readProblem(input, read) << '\n';
        return kFailure;
    }
    const std::string& text = read.bytes;
    // A program or an image is no word list, and UTF-16 is not UTF-8.
    if (text.find('\0') != std::string::npos) {
        std::cerr << "mkdct: " << input << ": holds binary data, not text\n";
        return kFailure;
    }
    const mkdct::WordList list = mkdct::ReadWordList(text);
    try {
        const mkdct::Dictionary dictionary = mkdct::BuildDictionary(list.words);
        atomicfile::write(output, dictionary.bytes);
        if (!verify(output, list.words))
            return kFailure;
        std::string capitalised;
        for (const std::string& word : list.capitalised)
            capitalised += word + '\n';
        const std::string capitalisedName = spell::CapitalisedListName(output);
        atomicfile::write(capitalisedName, capitalised);

        std::cout << "mkdct: " << output << ": " << list.words.size() << " words kept from "
                  << list.lines << " lines, " << dictionary.entries << " entries ("
                  << dictionary.rootEntries << " first characters, " << dictionary.sharedLists
                  << " shared lists), " << dictionary.bytes.size() << " bytes\n"
                  << "mkdct: " << capitalisedName << ": " << list.capitalised.size()
                  << " words known only capitalised\n"
                  << "mkdct: " << list.possessives << " possessive forms (\"'s\") kept by their base word\n"
                  << "mkdct: skipped " << list.duplicates << " duplicates, " << list.emptyLines << " empty lines\n";
        reportSkipped("not valid UTF-8", list.invalidUtf8);
        reportSkipped("not in code page 437", list.notCodable);
        reportSkipped("holding a blank", list.withBlanks);
        reportSkipped("never read as one word (a digit or a character that parts words)", list.neverAWord);
        reportSkipped("longer than 50 characters", list.tooLong);
    } catch (const WrenletError& error) {
        std::cerr << "mkdct: " << error.what() << '\n';
        return kFailure;
    }
    return 0;
}
