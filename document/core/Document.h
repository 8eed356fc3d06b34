#pragma once

#include "core/FileIdentity.h"
#include "core/TextFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace recovery {
struct Copy;
}

// One document without its window: the file it belongs to and how it is
// named, which file it last loaded or saved (so that a save notices another
// program's change), the encoding and line breaks a save writes, the
// capacity its text keeps to, and whether the text differs from the file.
// The text itself is the view's: open hands the loaded text over, a save
// takes the text to write. Paths are the bytes the system gives.
class Document {
public:
    static constexpr char kUntitledName[] = "untitled.txt";
    // The most a document holds, in bytes as saved.
    static constexpr std::size_t kCapacity = textfile::kCapacity;

    enum class Naming {
        Untitled,   // a new document; Save asks for a name
        Named,      // the document of its path
        LoadFailed, // nothing was opened: no name, no path
    };

    // What opening a name that no file has yet does.
    enum class MissingFile { Refuse, StartNew };
    enum class Opened {
        Opened,   // the file is the document; its text is in the result
        NewFile,  // no such file: an empty document of that name, which Save creates
        TooLarge, // more than the capacity; the document is as it was
        Refused,  // the reason says why; the document is as it was
    };
    struct OpenResult {
        Opened outcome = Opened::Refused;
        textfile::LoadError reason = textfile::LoadError::None;
        std::u16string text; // line breaks are "\n"
    };
    // Loads the file at path. Only Opened and NewFile change the document:
    // named after path and not modified.
    OpenResult open(const std::string& path, MissingFile missing = MissingFile::Refuse);
    // A new document, untitled, whose file would be "untitled.txt" in folder.
    void makeUntitled(std::string_view folder);
    // The document an emergency copy describes: its path (or untitled in
    // folder), the file it last loaded or saved, its format; modified.
    void restore(const recovery::Copy& copy, std::string_view folder);
    // The name the user chose to save under: no file is expected there but
    // the one there now (the user was asked about it), or none.
    void rename(const std::string& path);

    Naming naming() const { return m_naming; }
    bool isUntitled() const { return m_naming == Naming::Untitled; }
    // The file's path; for an untitled document the one it would have.
    const std::string& path() const { return m_path; }
    // The file-name part of the path, "untitled.txt", or empty after a failed load.
    std::string_view name() const;
    // What an emergency copy keeps besides the text: the path (empty while
    // untitled), the file last loaded or saved, the format.
    recovery::Copy describe() const;

    // The encoding and line breaks the next save writes.
    const textfile::Format& format() const { return m_format; }
    void setFormat(const textfile::Format& format) { m_format = format; }

    // The capacity rule, in bytes as saved in this document's format. The
    // bytes of a piece of the text (its line breaks included), of a whole
    // text (the byte-order mark too), and of a text counted by lines: the
    // lines' own bytes and how many breaks stand between them.
    std::size_t pieceSize(std::u16string_view piece) const;
    std::size_t sizeOf(std::u16string_view text) const;
    std::size_t sizeOf(std::size_t lineBytes, std::size_t lineBreaks) const;
    static constexpr bool holds(std::size_t bytes) { return bytes <= kCapacity; }
    // How many bytes a text of size may still grow by.
    static constexpr std::size_t roomLeft(std::size_t size) { return size < kCapacity ? kCapacity - size : 0; }

    // Whether the text differs from the file: set by every edit, cleared by
    // an edit undone back to the saved text, by open and by a save.
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    class Save;

private:
    Naming m_naming = Naming::LoadFailed;
    std::string m_path;
    // The file as the document loaded or last saved it; a save first checks
    // that the path still names it.
    std::optional<FileIdentity> m_fileIdentity;
    // The name had no file when the document took it: a file another program
    // makes there meanwhile is not replaced unasked.
    bool m_fileAbsent = false;
    textfile::Format m_format;
    bool m_modified = false;
};

// One save of a document's text. It goes as far as it can and stops at the
// first thing the user has to decide; agree() is the answer Yes, and the
// next run() goes on from there. A save the user gives up changes nothing
// but what the document learnt of its file from a failed write.
class Document::Save {
public:
    enum class Backup { None, Make };
    enum class Outcome {
        Saved,         // the file holds the text; the document is not modified
        Unencodable,   // a character its encoding cannot hold, at position; Yes saves in UTF-8
        ChangedOnDisk, // another program changed the file since; Yes writes over what is there
        NoBackup,      // the backup cannot be made; Yes saves without one
        Failed,        // nothing was written
    };
    struct Result {
        Outcome outcome = Outcome::Saved;
        // Why, for the user (UTF-8): ChangedOnDisk, NoBackup and Failed.
        std::string message;
        // Unencodable: the first character that cannot be saved.
        std::size_t position = 0;
        // ChangedOnDisk where the path is a link: the file Yes writes.
        std::string linkTarget;
        // ChangedOnDisk: a file is there now (Yes overwrites it rather than creating it).
        bool fileThere = false;
    };

    // text must stay as it is until the save ends. Backup::Make keeps the
    // file's previous contents under its backup name.
    Save(Document& document, std::u16string_view text, Backup backup);

    Result run();
    // Yes to the question the last run() stopped at.
    void agree();

private:
    // After a failed write: the document expects the file as it is now.
    void expectWhatIsThere(const std::optional<FileIdentity>& fileNow);

    Document& m_document;
    std::u16string_view m_text;
    textfile::Format m_format;
    Backup m_backup;
    // The file a write goes to: the path, or the file a link there leads to
    // once the user agreed to that file.
    std::string m_target;
    std::optional<FileIdentity> m_expected;
    bool m_expectAbsent = false;
    bool m_encodingChecked = false;
    Result m_last;
    // What the user agrees to when the last run stopped at ChangedOnDisk.
    std::optional<FileIdentity> m_found;
};
