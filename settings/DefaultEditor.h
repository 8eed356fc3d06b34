#pragma once

#include <string>
#include <string_view>

// The Default Windows Notepad option on this desktop: the default application
// for plain text, key text/plain of [Default Applications] in
// $XDG_CONFIG_HOME/mimeapps.list, names our desktop entry wrenlet.desktop in
// $XDG_DATA_HOME/applications. Making Wrenlet+ the default parks the value it
// replaces in the settings file; restoring puts that value back.
namespace defaulteditor {

// True exactly when text/plain names wrenlet.desktop first and that entry
// (the user's own, else the first in $XDG_DATA_DIRS) starts this program
// file, links resolved (so a moved program is no longer the default).
bool isDefault();

// Writes our desktop entry for this program file (unless the user has none
// and the system-wide entry of an installed program starts it), parks text/plain's present
// value (or that there was none) and names our entry under text/plain. A
// value that already names our entry is not parked again, so restoring never
// brings our own entry back. Throws ProfileWriteError ("Unable to write to
// %s") when a file cannot be written, mimeapps.list included when it is
// read-only for this user.
void makeDefault();

// Puts the parked value back under text/plain, or removes the key when none
// was parked, and forgets the parked value. Throws ProfileWriteError.
void restore();

// Our desktop entry for a program file, from the template that the install
// script fills too.
std::string desktopEntry(const std::string& programFile);

// The program argument of Exec for a program file: "%" doubled, quoted when
// it holds a blank or another reserved character, and escaped for the file.
std::string execProgram(const std::string& programFile);

// The program that an Exec value as stored in the file starts; empty when
// the value is malformed.
std::string programOfExec(std::string_view storedExec);

} // namespace defaulteditor
