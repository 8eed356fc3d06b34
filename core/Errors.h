#pragma once

#include "core/FileIdentity.h"

#include <optional>
#include <stdexcept>
#include <string>

// The program's own error classes. Every message is UTF-8 text meant for the
// user; the window layer shows it in the application's error box.
class WrenletError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A settings file that the system refused to write ("Unable to write to %s").
class ProfileWriteError : public WrenletError {
public:
    using WrenletError::WrenletError;
};

// A document or data file that could not be created or written.
class FileError : public WrenletError {
public:
    using WrenletError::WrenletError;

    // Set when the file still holds what it held before the failed write,
    // though a write in place touched it (its modification time moved): what
    // the next save is to expect.
    std::optional<FileIdentity> fileNow;
};

// A file that is no longer the one the program loaded or last saved: another
// program replaced, changed or removed it, or a link now names another file.
// Nothing was written; the caller may ask the user and write again expecting
// what is there now.
class FileChangedError : public FileError {
public:
    using FileError::FileError;

    // The file a write would go to when the name is a link; empty when it is
    // the name itself.
    std::string linkTarget;
    // What the name leads to now; nullopt when no file is there.
    std::optional<FileIdentity> found;
};

// The backup of a save cannot be made: another user's file or a link holds
// its name, or the system refused. Nothing was written; the caller may ask
// the user and save without the backup.
class BackupError : public FileError {
public:
    BackupError(const std::string& backupPath, const std::string& reason)
        : FileError("Cannot create the backup " + backupPath + ": " + reason + ".")
    {
    }
};

// Text that should have held a number ("'%s' is not a valid integer value").
class ConvertError : public WrenletError {
public:
    using WrenletError::WrenletError;
};
