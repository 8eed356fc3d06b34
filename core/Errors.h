#pragma once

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
};

// A file that is no longer the one the program loaded or last saved: another
// program replaced, changed or removed it, or a link now names another file.
// Nothing was written; the caller may ask the user and write without the check.
class FileChangedError : public FileError {
public:
    using FileError::FileError;
};

// Text that should have held a number ("'%s' is not a valid integer value").
class ConvertError : public WrenletError {
public:
    using WrenletError::WrenletError;
};
