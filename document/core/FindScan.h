#pragma once

#include "document/core/CaseMap.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Find and replace over a document's text: UTF-16, line breaks "\n",
// positions and lengths in UTF-16 units, as the text area counts them.
namespace find {

enum class Direction { Down, Up };
enum class CaseMatch { IgnoreCase, MatchCase };
enum class WordMatch { AnyText, WholeWord };

struct FindOptions {
    Direction direction = Direction::Down;
    CaseMatch caseMatch = CaseMatch::IgnoreCase;
    WordMatch wordMatch = WordMatch::AnyText;
};

struct Selection {
    std::size_t start = 0;
    std::size_t length = 0;
    bool operator==(const Selection&) const = default;
};

// Word characters are the ASCII letters and digits; everything else,
// accented letters included, separates words.
bool isWordCharacter(char16_t unit);

// A scan position and the number of further steps the scan may take from it.
struct ScanPosition {
    std::ptrdiff_t position = 0;
    std::ptrdiff_t remaining = 0;
    bool operator==(const ScanPosition&) const = default;
};

// Moves a whole-word scan onto a word start. Down, it skips the rest of the
// word under the position and the separators after it; up, it skips the
// separators before the position and the word before them, then steps forward
// onto that word's first character. Each step costs one of remaining, and it
// never moves when none is left. Reads past either end of the text as NUL.
ScanPosition SkipToWordStart(std::u16string_view text, ScanPosition at, Direction direction);

// Where the next occurrence of search begins. Down the scan begins right
// after the selection; up a match must end at or before the selection start.
// Without MatchCase both sides are folded through caseMap. With WholeWord a
// match stands at a word start, is followed by no word character, and going
// down the word under the selection's end is skipped first (so "cat dog cat"
// searched from 0 gives 8). nullopt for an empty search, an empty text or a
// selection outside the text.
std::optional<std::size_t> ScanBuffer(std::u16string_view text, Selection selection, std::u16string_view search,
                                      const FindOptions& options, const CaseMap& caseMap = CaseMap::latin());

// The selection a Find leaves: the next match, or nullopt (nothing changes).
std::optional<Selection> findInText(std::u16string_view text, Selection selection, std::u16string_view search,
                                    const FindOptions& options, const CaseMap& caseMap = CaseMap::latin());

// Replace's test for the selected text: equal to search without regard to
// case, whatever the options say. Never true for an empty search.
bool selectionMatchesSearch(std::u16string_view selected, std::u16string_view search,
                            const CaseMap& caseMap = CaseMap::latin());

// The bytes a piece of the text takes in the document's file.
using PieceSize = std::function<std::size_t(std::u16string_view)>;

struct ReplaceAllRequest {
    std::u16string_view search;
    std::u16string_view replacement;
    CaseMatch caseMatch = CaseMatch::IgnoreCase;
    WordMatch wordMatch = WordMatch::AnyText;
};

// How much the document may still grow.
struct CapacityBudget {
    PieceSize pieceSize;
    std::size_t bytesLeft = 0;
};

enum class ReplaceAllEnd { NoMoreMatches, CapacityReached };

struct ReplaceAllResult {
    std::u16string text;
    std::size_t count = 0;
    Selection selection;
    ReplaceAllEnd end = ReplaceAllEnd::NoMoreMatches;
};

// Replace All in one pass, with the result of the command's loop: the
// selected text first when it equals the search (selectionMatchesSearch),
// then every later match, each search beginning after the text just inserted;
// always downwards. It ends at the first replacement that would grow the file
// past the budget, leaving that match selected. Otherwise the selection is
// the caret after the last replacement (or unchanged when none was made).
ReplaceAllResult replaceAll(std::u16string_view text, Selection selection, const ReplaceAllRequest& request,
                            const CapacityBudget& budget, const CaseMap& caseMap = CaseMap::latin());

} // namespace find
