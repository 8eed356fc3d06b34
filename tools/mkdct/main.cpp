// mkdct WORDS.txt OUT.DCT: builds a main dictionary from a UTF-8 word list,
// and beside it the list of the words it knows only capitalised (OUT.CAP).

#include "core/AtomicFile.h"
#include "core/Utf8.h"
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/TDCTFile.h"
#include "spell/engine/TDictionary.h"
#include "tools/mkdct/DctBuilder.h"
#include "tools/mkdct/WordList.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFailure = 2;

// The bytes of a regular file; a message naming what is wrong otherwise.
std::optional<std::string> readFile(const std::string& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot read ") + path + ": " + std::strerror(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::string("cannot read ") + path + ": " + std::strerror(errno);
    if (S_ISDIR(status.st_mode))
        return path + " is a folder, not a word list";
    if (!S_ISREG(status.st_mode))
        return path + " is not a regular file";
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0)
            bytes.append(chunk, static_cast<std::size_t>(n));
        else if (n == 0)
            return std::nullopt;
        else if (errno != EINTR)
            return std::string("cannot read ") + path + ": " + std::strerror(errno);
    }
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
                     "Builds a main dictionary from a UTF-8 word list, one word a line, and\n"
                     "beside it OUT.CAP, the words the list knows only capitalised.\n";
        return kFailure;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];

    std::string text;
    if (const std::optional<std::string> problem = readFile(input, text)) {
        std::cerr << "mkdct: " << *problem << '\n';
        return kFailure;
    }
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
