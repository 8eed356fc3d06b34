/*
 * Keeps track of which file a document stands for, so that a save can tell when something else is
 * at its path. Opening, restoring and renaming leave one of three expectations: the identity of a
 * known file, a flag that the name had none, or neither, where no check is wanted. A Save copies
 * that state when it is constructed. run() and agree() then take turns on the copy: a stop is kept
 * in m_last, agree() turns it into changed settings, and run() starts over with them. A successful
 * write hands identity and format back to the document; a failed one hands back at most the
 * identity.
 */
#include "document/core/Document.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/RecoveryCopy.h"
#include "document/core/BackupName.h"

Document::OpenResult Document::open(const std::string& path, MissingFile missing)
{
    textfile::LoadResult loaded = textfile::load(path);
    if (!loaded.document) {
        if (loaded.error == textfile::LoadError::TooLarge)
            return {Opened::TooLarge, loaded.error, {}};
        // An empty path can't name a new file, so it is refused even with StartNew. The format
        // stays as it was, there being no file to take one from.
        if (loaded.error == textfile::LoadError::Missing && missing == MissingFile::StartNew && !path.empty()) {
            m_naming = Naming::Named;
            m_path = path;
            m_fileIdentity.reset();
            m_fileAbsent = true;
            m_modified = false;
            return {Opened::NewFile, textfile::LoadError::None, {}};
        }
        return {Opened::Refused, loaded.error, {}};
    }
    m_naming = Naming::Named;
    m_path = path;
    m_fileIdentity = loaded.identity;
    m_fileAbsent = false;
    m_format = loaded.document->format;
    m_modified = false;
    return {Opened::Opened, textfile::LoadError::None, std::move(loaded.document->text)};
}

void Document::makeUntitled(std::string_view folder)
{
    m_naming = Naming::Untitled;
    m_path = paths::join(folder, kUntitledName);
    m_fileIdentity.reset();
    m_fileAbsent = false;
}

void Document::restore(const recovery::Copy& copy, std::string_view folder)
{
    // makeUntitled() clears the identity and the absent flag, so both have to be set after it.
    if (copy.path.empty()) {
        makeUntitled(folder);
    } else {
        m_naming = Naming::Named;
        m_path = copy.path;
    }
    // A file that another program changed since is not overwritten unasked.
    m_fileIdentity = copy.file;
    // A named copy without an identity had no file yet, so the next save expects to create one.
    m_fileAbsent = !copy.path.empty() && !copy.file;
    m_format = copy.format;
    m_modified = true;
}

void Document::rename(const std::string& path)
{
    m_naming = Naming::Named;
    m_path = path;
    // The old file's identity means nothing at the new path. If a file is there, no expectation
    // remains and the save replaces it; if none is, one that turns up before the save stops it.
    m_fileIdentity.reset();
    m_fileAbsent = !paths::exists(path);
}

std::string_view Document::name() const
{
    switch (m_naming) {
    case Naming::Untitled:
        return kUntitledName;
    case Naming::Named:
        return paths::fileNamePart(m_path);
    case Naming::LoadFailed:
        return {};
    }
    return {};
}

recovery::Copy Document::describe() const
{
    recovery::Copy copy;
    if (m_naming == Naming::Named)
        copy.path = m_path;
    copy.file = m_fileIdentity;
    copy.format = m_format;
    return copy;
}

std::size_t Document::pieceSize(std::u16string_view piece) const
{
    return textfile::encodedPieceSize(piece, m_format);
}

std::size_t Document::sizeOf(std::u16string_view text) const
{
    return textfile::encodedSize(text, m_format);
}

// Gives the size without building the text. With no byte-order mark and a two-byte break, 10 bytes
// of lines and 2 breaks give 0 + 10 + 2 * 2 = 14.
std::size_t Document::sizeOf(std::size_t lineBytes, std::size_t lineBreaks) const
{
    // The byte-order mark and one line break: what an empty text and a break take.
    return textfile::encodedSize({}, m_format) + lineBytes + lineBreaks * textfile::encodedPieceSize(u"\n", m_format);
}

// The format is a copy, so a switch to UTF-8 reaches the document only if the write succeeds. A
// known identity outranks the absent flag, because expectWhatIsThere() can set the one without
// clearing the other.
Document::Save::Save(Document& document, std::u16string_view text, Backup backup)
    : m_document(document), m_text(text), m_format(document.m_format), m_backup(backup), m_target(document.m_path),
      m_expected(document.m_fileIdentity), m_expectAbsent(document.m_fileAbsent && !document.m_fileIdentity)
{
}

Document::Save::Result Document::Save::run()
{
    m_last = {};
    // The text can't change during a save, so one pass of this check serves every later run().
    if (!m_encodingChecked) {
        if (const auto bad = textfile::firstUnencodable(m_text, m_format.encoding)) {
            m_last.outcome = Outcome::Unencodable;
            m_last.position = *bad;
            return m_last;
        }
        m_encodingChecked = true;
    }
    const std::optional<std::string> bytes = textfile::encode(m_text, m_format);
    if (!bytes) {
        // Only a lone half of a surrogate pair is left that no encoding here holds.
        m_last.outcome = Outcome::Failed;
        m_last.message = m_document.m_path + " holds a character that cannot be saved.";
        return m_last;
    }
    atomicfile::Options options;
    // The backup is named after the document's own path, even when the write itself goes to a
    // link's target.
    if (m_backup == Backup::Make)
        options.backupPath = documentfile::backupPathOf(m_document.m_path);
    options.expected = m_expected;
    options.expectAbsent = m_expectAbsent;
    try {
        const FileIdentity written = atomicfile::write(m_target, *bytes, options);
        m_document.m_fileIdentity = written;
        m_document.m_fileAbsent = false;
        m_document.m_format = m_format;
        m_document.m_modified = false;
        return m_last;
    } catch (const FileChangedError& changed) {
        m_last.outcome = Outcome::ChangedOnDisk;
        m_last.message = changed.what();
        m_last.linkTarget = changed.linkTarget;
        m_last.fileThere = changed.found.has_value();
        m_found = changed.found;
    } catch (const BackupError& backup) {
        expectWhatIsThere(backup.fileNow);
        m_last.outcome = Outcome::NoBackup;
        m_last.message = backup.what();
    } catch (const FileError& error) {
        expectWhatIsThere(error.fileNow);
        m_last.outcome = Outcome::Failed;
        m_last.message = error.what();
    }
    return m_last;
}

void Document::Save::agree()
{
    switch (m_last.outcome) {
    case Outcome::Saved:
    case Outcome::Failed:
        break;
    case Outcome::Unencodable:
        m_format.encoding = textfile::Encoding::Utf8;
        m_encodingChecked = true;
        break;
    case Outcome::ChangedOnDisk:
        // What the user was shown is what may be written: anything else there
        // by now is asked about again.
        m_expected = m_found;
        m_expectAbsent = !m_found;
        // The link leads to a file that is gone: the next run creates that file at the target the
        // user agreed to.
        if (!m_found && !m_last.linkTarget.empty())
            m_target = m_last.linkTarget;
        break;
    case Outcome::NoBackup:
        m_backup = Backup::None;
        break;
    }
}

void Document::Save::expectWhatIsThere(const std::optional<FileIdentity>& fileNow)
{
    // A failed write in place moved the file's time, not its contents.
    if (!fileNow)
        return;
    m_document.m_fileIdentity = fileNow;
    // A save that had no identity to check against doesn't gain one here; only the document does,
    // for its next save.
    if (m_expected)
        m_expected = fileNow;
}
