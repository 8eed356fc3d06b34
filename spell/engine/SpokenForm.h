#pragma once

#include <string>
#include <string_view>

// How a word sounds, roughly, written with one letter for each sound: every
// run of vowels is one 'a', letters that sound alike are one letter (c and k,
// ph and f, s and z, g and j before e, i and y), silent and doubled letters
// drop out. Two spellings of one sound mostly give the same form. Words are
// code page 437 bytes, A-Z lowered; other bytes stand for themselves.
namespace spell {

std::string SpokenForm(std::string_view word);

// The number of letters to add, drop or change to turn one form into the
// other (forms cut to 100 characters).
int SpokenDistance(std::string_view a, std::string_view b);

} // namespace spell
