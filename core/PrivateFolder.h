#pragma once

#include <string>

struct stat;

// Folders that hold this user's private state (the settings folder, the
// emergency copies, the runtime folder of the single-instance socket). Such a
// folder is used only while it is the user's own and closed to everyone else,
// so that no other user can plant a link or a file where the program writes.
namespace privatefolder {

struct Outcome {
    bool usable = false;
    // Why the folder is not used, for the one message that names it.
    std::string problem;
};

// Makes folder (and the missing folders on the way, each 0700), or checks the
// existing one: it must be a real folder (no link) owned by this user. One
// of the user's that is open to the group or others is closed to 0700 first,
// so that a loose umask costs nobody their state. Another user's folder, or
// one that cannot be made, is not usable.
Outcome ensure(const std::string& folder);

// The same check without making or changing anything: the folder exists, is
// a real folder of this user's and closed to everyone else.
bool isPrivate(const std::string& folder);

// Why a file the program finds in such a folder (opened without following a
// link) is not to be trusted; empty when it is a plain file of the user's own
// that only the user may read or change (mode 0600). Anything else was put
// there by someone else, or while the folder was open to others.
std::string whyNotOwnFile(const struct stat& file);

} // namespace privatefolder
