#pragma once

#include "spell/engine/SortedWordList.h"
#include "spell/engine/TDCTFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace spell {

// The list of words that the word list of a main dictionary knows only
// capitalised ("Paris", "Monday", "I'm"), kept beside it: the same name
// with the extension ".CAP" (".cap" beside a ".dct"). A text file of OEM
// (code page 437) bytes, one word a line as the word list writes it, A-Z
// case kept, no final "'s"; lines end with LF or CR LF. mkdct writes it.
std::string CapitalisedListName(const std::string& mainDictionaryPath);

// The program's one dictionary object: the open main dictionaries, the
// user's words and an optional exclusion list. Words are OEM (code page 437)
// bytes; only their first 50 characters count.
//
// Calling order: creation, OpenMainDictionary, OpenUserDictionary,
// SetExclusionList (when one is named), then Lookup, AddWord, Suggest and
// CompleteWord; SaveUserDictionary at the end of each run.
class TDictionary {
public:
    // Shows the "Programmer Error" box and throws TEDictionaryInUse while
    // another dictionary object exists.
    TDictionary();
    // CloseAll; a failing save is dropped here, so an owner that wants to
    // hear of it calls CloseAll first.
    ~TDictionary();
    TDictionary(const TDictionary&) = delete;
    TDictionary& operator=(const TDictionary&) = delete;

    // Opens a main dictionary and appends it; true when it is open afterwards
    // (also when a file of that file name is open already), false when no
    // such file exists. Its list of capitalised words is read too, when
    // there is one. Throws TEDictionaryCorrupt and DictionaryReadError.
    bool OpenMainDictionary(const std::string& path);

    // Finds the user dictionary ("CUSTOM.DIC" first in the Windows
    // directory's MSAPPS/PROOF folder; a name without a folder beside the
    // first main dictionary), remembers it and loads its words; true when the
    // file existed. Throws DictionaryReadError when it exists but cannot be read.
    bool OpenUserDictionary(const std::string& fileName);

    // Loads the exclusion words (a name not found as it stands is looked for
    // beside the first main dictionary); true when a file was loaded.
    bool SetExclusionList(const std::string& fileName);

    // Whether the word is spelt correctly: A-Z case and a final "'s" do not count.
    bool Lookup(std::string_view word);

    // The form in which the word list writes a word that it knows only
    // capitalised ("Paris" for "paris" or "PARIS"); nothing for any other
    // word, and for a word that the user's words hold.
    std::optional<std::string> CapitalisedForm(std::string_view word) const;

    // Lookup, and a word known only capitalised must be written with a
    // capital first letter: "paris" is no word, "Paris" and "PARIS" are.
    bool KnowsAsWritten(std::string_view word);

    // Adds the word, A-Z lowered and without a final "'s", to the user's
    // words; false when it is spelt correctly already as written (or empty,
    // or holds a byte that is no character of a dictionary word).
    bool AddWord(std::string_view word);

    // Writes the user's words to the user dictionary, first merging the words
    // that another program added to it since it was opened. Throws FileError
    // or DictionaryReadError; the words stay marked modified then.
    void SaveUserDictionary();

    // Saves when modified, then closes every main dictionary.
    void CloseAll();

    // Replacements for a misspelt OEM word, best first, at most maxCount
    // (1 to 255): the ways of splitting it into two words, then sound-alike
    // words ranked by similarity. ANSI, in the case pattern of the word. A
    // word known only capitalised and written small gets its capitalised
    // form first; a word holding a byte below 0x20 (a letter that code page
    // 437 has no form for, as the scanner writes it) gets none.
    std::vector<std::string> Suggest(std::string_view word, unsigned maxCount);

    // When the OEM word is one the word list knows only capitalised, written
    // small, puts it first among the ANSI suggestions as the list writes it
    // (keeping its "'s"), once, and keeps at most maxCount.
    void PutCapitalisedFormFirst(std::vector<std::string>& suggestions, std::string_view word, unsigned maxCount) const;

    // The words of the first main dictionary that begin with an ANSI prefix
    // (the prefix itself excluded), at most maxCount, in dictionary order;
    // ANSI, keeping the prefix as typed.
    std::vector<std::string> CompleteWord(std::string_view prefix, unsigned maxCount);

    // The open main dictionaries in the order opened. The list is the
    // dictionary's own; its files are not const, since reading entries moves
    // their block cache.
    const std::vector<std::unique_ptr<TDCTFile>>& MainFiles() const { return m_mainFiles; }
    TDCTFile* FirstMainFile() const { return m_mainFiles.empty() ? nullptr : m_mainFiles.front().get(); }
    const std::string& UserDictionaryName() const { return m_userDictionaryName; }
    const SortedWordList& UserWords() const { return m_userWords; }
    std::uint64_t UserDictionarySize() const { return m_userDictionarySize; }
    bool UserWordsModified() const { return m_userWordsModified; }
    const std::optional<std::vector<std::string>>& ExclusionWords() const { return m_exclusionWords; }

private:
    std::vector<std::string> SplitPairs(std::string_view word, unsigned maxCount);
    std::string folderOfFirstMainFile() const;
    void readCapitalisedList(const std::string& path);

    std::vector<std::unique_ptr<TDCTFile>> m_mainFiles;
    std::string m_userDictionaryName;
    SortedWordList m_userWords;
    std::optional<std::vector<std::string>> m_exclusionWords;
    // A-Z lowered -> as the word list writes it.
    std::unordered_map<std::string, std::string> m_capitalised;
    std::uint64_t m_userDictionarySize = 0;
    bool m_userWordsModified = false;
};

// True exactly while a TDictionary object exists.
bool DictionaryInUse();

} // namespace spell
