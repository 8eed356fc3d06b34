/*
 * Turns word list files into one tiers file and checks the result by reading it back. All lists
 * are read before anything is written, so an unreadable input leaves the output as it was. The
 * table is then built, written and loaded again from disk, and the words of each list are looked
 * up in it. The summary is printed only after that check passes.
 */
#include "tools/mkdct/TierCommand.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/RegularFile.h"
#include "spell/engine/WordTiers.h"
#include "tools/mkdct/TierBuilder.h"

#include <cstring>
#include <ostream>

namespace mkdct {
namespace {

constexpr int kFailure = 2;
// The largest Debian word list is about 7 MB.
constexpr std::size_t kMaxListSize = 256u << 20;

} // namespace

int RunTiersCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.size() < 2) {
        err << "usage: mkdct --tiers OUT.TIR SMALLEST.txt ... LARGEST.txt\n";
        return kFailure;
    }
    const std::string& output = arguments[0];
    const std::vector<std::string> inputs(arguments.begin() + 1, arguments.end());
    std::vector<TierList> lists;
    // The order of the arguments sets the tiers: the first list becomes tier 0.
    for (const std::string& input : inputs) {
        const regularfile::ReadResult file = regularfile::read(input, kMaxListSize);
        if (file.error != regularfile::ReadError::None) {
            err << "mkdct: cannot read " << input
                << (file.error == regularfile::ReadError::NotAFile ? std::string(": not a file")
                    : file.systemError != 0                       ? ": " + std::string(std::strerror(file.systemError))
                                                                  : std::string())
                << '\n';
            return kFailure;
        }
        lists.push_back(ReadTierList(file.bytes));
    }
    try {
        const std::string bytes = BuildWordTiers(lists);
        atomicfile::write(output, bytes);
        const std::optional<spell::WordTiers> tiers = spell::WordTiers::Load(output);
        // Every word must come back with the tier of the first list that holds it, or a more common one.
        std::vector<std::size_t> perTier(lists.size(), 0);
        for (std::size_t list = 0; list < lists.size(); ++list) {
            for (const std::string& word : lists[list].words) {
                const unsigned tier = tiers ? tiers->Of(word).tier : list;
                // A lower number is accepted because the word may also stand in an earlier list or
                // share its key with a word from one; a higher number means its entry did not
                // survive.
                if (!tiers || tier > list) {
                    err << "mkdct: " << output << " does not give a word the tier of its list\n";
                    return kFailure;
                }
                // Counts a word only at the list whose tier it got: one held by lists 0 and 2
                // reads as tier 0, so it counts for list 0 and adds nothing at list 2.
                perTier[tier] += tier == list ? 1 : 0;
            }
        }
        out << "mkdct: " << output << ": " << lists.size() << " tiers of";
        for (std::size_t tier = 0; tier < perTier.size(); ++tier)
            out << (tier ? ", " : " ") << perTier[tier];
        out << " words, the last one not stored; " << tiers->Entries() << " entries, " << bytes.size() << " bytes\n";
    } catch (const WrenletError& error) {
        err << "mkdct: " << error.what() << '\n';
        return kFailure;
    }
    return 0;
}

} // namespace mkdct
