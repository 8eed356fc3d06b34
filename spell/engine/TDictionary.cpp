/*
 * Decides whether a word is spelt correctly and offers replacements and completions, drawing on
 * the open main dictionaries, the user's words, an exclusion list and a map of words known only
 * capitalised. Main dictionaries are opened first, because user and exclusion names may be
 * resolved beside the first of them. Checking, adding and the capitalised map all reduce a word
 * through LookupWord, so their keys agree. Suggestions start from split pairs, and ranked
 * candidates fill the remaining room. Added words stay in memory until a save, which CloseAll also
 * triggers.
 */
#include "spell/engine/TDictionary.h"

#include "core/AtomicFile.h"
#include "core/Paths.h"
#include "core/Places.h"
#include "spell/engine/Candidates.h"
#include "spell/engine/CaseMatching.h"
#include "spell/engine/Completions.h"
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/ErrorBox.h"
#include "spell/engine/LineFile.h"
#include "spell/engine/TSuggestList.h"
#include "spell/engine/WordConversion.h"

#include <algorithm>
#include <array>

namespace spell {
namespace {

bool g_dictionaryInUse = false;

constexpr std::string_view kUserDictionaryDefault = "CUSTOM.DIC";
constexpr std::string_view kProofFolder = "MSAPPS/PROOF";

// The most suggestions one request may ask for (an 8-bit count).
constexpr unsigned kMaxSuggestions = 255;

// A word as Lookup compares it: its first 50 characters, A-Z lowered, a
// final "'s" removed. Held in place, so a lookup allocates nothing.
class LookupWord {
public:
    // The cut to 50 characters comes before the possessive test, so an "'s" lying beyond the cut
    // is gone already. "Dog's" becomes "dog's" and its length drops from 5 to 3, giving "dog";
    // "'s" alone gives an empty view, which Lookup and AddWord turn away.
    explicit LookupWord(std::string_view word)
    {
        word = WordPrefix(word);
        for (std::size_t i = 0; i < word.size(); ++i)
            m_bytes[i] = static_cast<char>(LowerAsciiLetter(static_cast<unsigned char>(word[i])));
        m_length = word.size();
        if (m_length >= 2 && m_bytes[m_length - 2] == '\'' && m_bytes[m_length - 1] == 's')
            m_length -= 2;
    }

    std::string_view View() const { return {m_bytes.data(), m_length}; }

private:
    std::array<char, kMaxWordLength> m_bytes{};
    std::size_t m_length = 0;
};

// The first character is a small letter: it has a capital form of its own.
bool startsSmall(std::string_view word)
{
    return !word.empty() && UpCaseAccent(static_cast<unsigned char>(word[0])) != static_cast<unsigned char>(word[0]);
}

// Bytes below 0x20 are no characters of a dictionary word; the scanner
// writes a letter without a code page 437 form as one.
bool holdsControlByte(std::string_view word)
{
    // The cast matters where char is signed: an accented letter such as 0x82 would be negative
    // there and count as below 0x20.
    return std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

void addLines(SortedWordList& words, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        // An empty line is no word; kept, it would be offered as an empty suggestion.
        if (!line.empty())
            words.Add(line);
    }
}

} // namespace

bool DictionaryInUse()
{
    return g_dictionaryInUse;
}

std::string CapitalisedListName(const std::string& mainDictionaryPath)
{
    // Only a dot in the file name part counts, not one in a folder name. For "/d/MAIN.DCT" the
    // stem is 11 - 8 + 4 = 7 characters, giving "/d/MAIN.CAP"; without a dot the whole path is the
    // stem.
    const std::string_view name = paths::fileNamePart(mainDictionaryPath);
    const std::size_t dot = name.rfind('.');
    const std::size_t stem = mainDictionaryPath.size() - name.size() + (dot == std::string_view::npos ? name.size() : dot);
    const bool small = dot != std::string_view::npos && dot + 1 < name.size()
                    && name[dot + 1] >= 'a' && name[dot + 1] <= 'z';
    return mainDictionaryPath.substr(0, stem) + (small ? ".cap" : ".CAP");
}

TDictionary::TDictionary()
{
    if (g_dictionaryInUse) {
        ShowErrorBox("Programmer Error. Only one dictionary\robject can be initialized at once.");
        throw TEDictionaryInUse();
    }
    g_dictionaryInUse = true;
}

TDictionary::~TDictionary()
{
    // An exception leaving a destructor would end the program, so a failed save stops here;
    // CloseAll has closed the files even then.
    try {
        CloseAll();
    } catch (const WrenletError&) {
        // Nobody is left to tell; an owner that cares calls CloseAll first.
    }
    m_mainFiles.clear();
    g_dictionaryInUse = false;
}

bool TDictionary::OpenMainDictionary(const std::string& path)
{
    // Files are told apart by name alone, without folder or A-Z case: with "/a/MAIN.DCT" open,
    // "/b/main.dct" counts as open and is not read.
    const std::string name = paths::asciiUpper(paths::fileNamePart(path));
    for (const auto& file : m_mainFiles) {
        if (paths::asciiUpper(paths::fileNamePart(file->FileName())) == name)
            return true;
    }
    try {
        m_mainFiles.push_back(std::make_unique<TDCTFile>(path));
    } catch (const DictionaryNotFound&) {
        return false;
    }
    readCapitalisedList(CapitalisedListName(path));
    return true;
}

void TDictionary::readCapitalisedList(const std::string& path)
{
    if (!FileSize(path))
        return;
    for (const std::string& line : ReadLines(path, TextEnd::AtLastLine)) {
        // The key is the form Lookup compares, the value the line as written: "Paris" is stored
        // under "paris". When two lines share a key, try_emplace keeps the first.
        if (!line.empty() && !holdsControlByte(line))
            m_capitalised.try_emplace(std::string(LookupWord(line).View()), line);
    }
}

std::optional<std::string> TDictionary::CapitalisedForm(std::string_view word) const
{
    if (m_capitalised.empty())
        return std::nullopt;
    const LookupWord lookup(word);
    const auto found = m_capitalised.find(std::string(lookup.View()));
    // The user's words win: once "paris" is among them, the small form is accepted and no
    // capitalised form is reported.
    if (found == m_capitalised.end() || m_userWords.Contains(lookup.View()))
        return std::nullopt;
    return found->second;
}

bool TDictionary::KnowsAsWritten(std::string_view word)
{
    // "paris" passes Lookup but starts small and has the form "Paris", so the answer is no;
    // "PARIS" does not start small and is accepted.
    return Lookup(word) && !(startsSmall(word) && CapitalisedForm(word));
}

std::string TDictionary::folderOfFirstMainFile() const
{
    if (const TDCTFile* first = FirstMainFile())
        return std::string(paths::folderPart(first->FileName()));
    return {};
}

bool TDictionary::OpenUserDictionary(const std::string& fileName)
{
    std::string name = fileName;
    if (name == kUserDictionaryDefault) {
        const std::string proof = paths::join(paths::join(places::windowsDirectory(), kProofFolder), name);
        if (paths::exists(proof))
            name = proof;
    }
    if (paths::folderPart(name).empty())
        name = folderOfFirstMainFile() + std::string(paths::fileNamePart(name));
    // Add must land: a dictionary this user cannot write (another user's, or
    // the installed program's, which nobody writes, root included) gives way
    // to the user's own in the Windows directory, and its words are read
    // with the user's.
    std::string shared;
    const std::string folder(paths::folderPart(name));
    const bool present = paths::exists(name);
    if (!places::mayWriteIn(folder.empty() ? "." : folder) || (present && !paths::isWritable(name))) {
        const std::string own = paths::join(places::windowsDirectory(), std::string(paths::fileNamePart(name)));
        if (own != name) {
            if (present)
                shared = name;
            name = own;
        }
    }
    // Remembered before the file is known to exist, so that a later save can create it.
    m_userDictionaryName = name;

    const std::optional<std::uint64_t> size = FileSize(name);
    m_userDictionarySize = size.value_or(0);
    if (!size && shared.empty())
        return false;
    std::vector<std::string> lines;
    if (size)
        lines = ReadLines(name, TextEnd::AtLastLine);
    if (!shared.empty()) {
        const std::vector<std::string> sharedLines = ReadLines(shared, TextEnd::AtLastLine);
        lines.insert(lines.end(), sharedLines.begin(), sharedLines.end());
    }
    // Cleared only after the reads have succeeded: a read that throws leaves the words held before
    // in place.
    m_userWords.Clear();
    addLines(m_userWords, lines);
    return true;
}

bool TDictionary::SetExclusionList(const std::string& fileName)
{
    // Dropped first, so a name that cannot be found leaves no exclusion list in force.
    m_exclusionWords.reset();
    std::string name = fileName;
    if (!paths::exists(name))
        name = folderOfFirstMainFile() + std::string(paths::fileNamePart(name));
    if (!paths::exists(name))
        return false;
    m_exclusionWords = ReadLines(name);
    return true;
}

bool TDictionary::Lookup(std::string_view word)
{
    const LookupWord lookup(word);
    const std::string_view w = lookup.View();
    if (w.empty())
        return false;
    // Exclusion comes before the other sources and overrules even the user's words. The comparison
    // uses the reduced word, so the entry "dog" bars "Dog's" as well.
    if (m_exclusionWords) {
        for (const std::string& excluded : *m_exclusionWords) {
            if (paths::equalsIgnoringAsciiCase(excluded, w))
                return false;
        }
    }
    if (m_userWords.Contains(w))
        return true;
    return std::any_of(m_mainFiles.begin(), m_mainFiles.end(),
                       [w](const std::unique_ptr<TDCTFile>& file) { return file->ContainsWord(w); });
}

bool TDictionary::AddWord(std::string_view word)
{
    // Stored as Lookup reads it: a possessive by its base word, or it would never be found.
    const LookupWord base(word);
    // KnowsAsWritten rather than Lookup decides here: a small "paris" may be added although Lookup
    // accepts it, and CapitalisedForm then stops reporting "Paris".
    if (base.View().empty() || holdsControlByte(base.View()) || KnowsAsWritten(word))
        return false;
    m_userWords.Add(std::string(base.View()));
    m_userWordsModified = true;
    return true;
}

void TDictionary::SaveUserDictionary()
{
    if (m_userDictionaryName.empty())
        return;
    // Another program may have added words since the file was opened: keep them.
    const std::optional<std::uint64_t> present = FileSize(m_userDictionaryName);
    if (present && *present != m_userDictionarySize)
        addLines(m_userWords, ReadLines(m_userDictionaryName, TextEnd::AtLastLine));
    // The Windows directory is made by its first file; any other missing
    // folder is an error to report.
    const bool inWindowsDirectory = paths::initialDirectoryOf(m_userDictionaryName) == places::windowsDirectory();
    atomicfile::write(m_userDictionaryName, JoinLines(m_userWords.Words()),
                      {.createFolders = inWindowsDirectory, .backupPath = {}, .durable = true, .expected = {}, .expectAbsent = false, .newFileMode = {}});
    m_userWordsModified = false;
}

void TDictionary::CloseAll()
{
    // A guard whose destructor runs on leaving the function, by return or by exception, so the
    // files are closed after the save even when it fails.
    struct CloseFiles {
        std::vector<std::unique_ptr<TDCTFile>>& files;
        ~CloseFiles() { files.clear(); }
    } closeFiles{m_mainFiles};
    if (m_userWordsModified)
        SaveUserDictionary();
}

std::vector<std::string> TDictionary::SplitPairs(std::string_view word, unsigned maxCount)
{
    std::vector<std::string> pairs;
    // Neither half is ever empty: "alot" is tried as "a" + "lot", "al" + "ot" and "alo" + "t". The
    // limit is tested after a pair is added, so maxCount must be at least 1, which Suggest
    // ensures.
    for (std::size_t i = 1; i < word.size(); ++i) {
        const std::string_view left = word.substr(0, i);
        const std::string_view right = word.substr(i);
        if (Lookup(left) && Lookup(right)) {
            std::string pair(left);
            pair += ' ';
            pair += right;
            pairs.push_back(std::move(pair));
        }
        if (pairs.size() == maxCount)
            break;
    }
    return pairs;
}

std::vector<std::string> TDictionary::Suggest(std::string_view word, unsigned maxCount)
{
    const std::string_view given = WordPrefix(word);
    maxCount = std::min(maxCount, kMaxSuggestions);
    if (given.empty() || maxCount == 0 || holdsControlByte(given))
        return {};
    const std::string w = LowerAsciiLetters(given);

    std::vector<std::string> result = SplitPairs(w, maxCount);
    const auto splits = static_cast<unsigned>(result.size());
    if (splits < maxCount) {
        // Split pairs use up places first: with maxCount 10 and 3 pairs, 7 are left for ranked
        // words. The files and the user's words feed one list, so they are ranked against each
        // other.
        const auto room = static_cast<std::uint8_t>(maxCount - splits);
        TSuggestList list;
        // Set here too, so that user words are ranked when no main dictionary is open.
        PrepareSuggestList(list, w, room);
        for (const auto& file : m_mainFiles)
            GenerateCandidates(list, w, room, *file);
        for (const std::string& userWord : m_userWords.Words()) {
            if (SoundMatches(userWord, list))
                AddCandidate(list, w, userWord);
        }
        for (const TSuggestion& s : list.Suggestions())
            result.push_back(s.Word);
    }
    // The search ran on a lowered copy, so the case pattern comes from the word as given. The
    // capitalised form goes in afterwards to keep the word list's own case.
    ConvertAndMatchCase(result, given);
    PutCapitalisedFormFirst(result, given, maxCount);
    return result;
}

void TDictionary::PutCapitalisedFormFirst(std::vector<std::string>& suggestions, std::string_view word,
                                          unsigned maxCount) const
{
    word = WordPrefix(word);
    if (!startsSmall(word))
        return;
    if (std::optional<std::string> capitalised = CapitalisedForm(word)) {
        // The word itself, written as the word list writes it, with its "'s".
        const std::string_view possessive = word.substr(LookupWord(word).View().size());
        // For "paris's" the reduced word has 5 characters, so the rest is "'s" and the result
        // "Paris's". Lowering changes no length, so the count fits the original word.
        std::string first = OemToAnsiWord(*capitalised + std::string(possessive));
        std::erase_if(suggestions, [&](const std::string& s) { return CompareIgnoringCase(s, first) == 0; });
        suggestions.insert(suggestions.begin(), std::move(first));
        if (suggestions.size() > maxCount)
            suggestions.resize(maxCount);
    }
}

std::vector<std::string> TDictionary::CompleteWord(std::string_view prefix, unsigned maxCount)
{
    const std::string_view pattern = WordPrefix(prefix);
    const std::string typed = AnsiToOemWord(pattern);
    const std::string rest = LowerAsciiLetters(typed);
    std::vector<std::string> result;
    TDCTFile* dictionary = FirstMainFile();
    if (!dictionary)
        return result;

    std::uint32_t index = 1;
    // Goes down one level per letter, from a sibling list to the list of letters that may follow.
    // An empty prefix stays at index 1, the first entry.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const auto ch = static_cast<unsigned char>(rest[i]);
        const NodeEntry entry = dictionary->FindSibling(index, ch);
        // FindSibling hands back the list's last entry when the letter is not there, so the
        // character must be compared before the child index is used.
        if (EntryChar(entry) != ch)
            return result;
        index = ChildIndex(entry);
        if (index == 0)
            return result;
    }
    CollectCompletions(*dictionary, index, typed, maxCount, result);
    ConvertAndMatchCase(result, pattern);
    return result;
}

} // namespace spell
