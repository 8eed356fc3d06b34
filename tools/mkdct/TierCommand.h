#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace mkdct {

// mkdct --tiers OUT.TIR SMALLEST.txt ... LARGEST.txt, given the arguments
// after --tiers: writes the word tiers of UTF-8 word lists given from the
// smallest to the largest, checks the file it wrote and says what it holds.
// Returns the exit status.
int RunTiersCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace mkdct
