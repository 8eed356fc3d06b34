#pragma once

#include "core/Errors.h"

// The errors of the dictionary engine; each carries only its message.
namespace spell {

// A second dictionary object was asked for while one exists.
class TEDictionaryInUse : public WrenletError {
public:
    TEDictionaryInUse() : WrenletError("Multiple Dictionaries not supported.") {}
};

// A main dictionary file that does not carry the dictionary signature.
class TEDictionaryCorrupt : public WrenletError {
public:
    TEDictionaryCorrupt() : WrenletError("Dictionary Corrupt.") {}
};

// No main dictionary file of that name ("Dictionary not found : %s").
class DictionaryNotFound : public WrenletError {
public:
    using WrenletError::WrenletError;
};

// A dictionary file that exists but cannot be read: shorter than its header,
// not a regular file, refused or failing.
class DictionaryReadError : public WrenletError {
public:
    using WrenletError::WrenletError;
};

} // namespace spell
