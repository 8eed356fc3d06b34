#pragma once

namespace spell {
class TDictionary;
}

// The one dictionary object of the program, shared by the spell-check
// components of every document window. Whoever uses it asks for it anew
// each time: any component may free it (a document window closing), and the
// next use opens it again.
namespace programdictionary {

// The dictionary object, or nullptr while none exists.
spell::TDictionary* current();

// Creates the object when none exists and returns it.
spell::TDictionary& create();

// Frees the object (which saves the user's words when they changed).
void release();

} // namespace programdictionary
