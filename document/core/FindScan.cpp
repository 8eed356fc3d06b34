/*
 * Finds and replaces text by stepping a position through UTF-16 units with a count of the steps
 * still allowed. ScanBuffer() turns a selection and direction into such a start and count, and
 * replaceAll() does the same after each replacement. Both hand over to scan(), which sends plain
 * searches to scanAnyText() and walks whole-word searches from word to word with
 * SkipToWordStart(). The search is folded once into a PreparedSearch, which must not outlive the
 * CaseMap it points to. Positions are signed, so that looking one unit before the text is
 * harmless.
 */
#include "document/core/FindScan.h"

namespace find {
namespace {

// The text as the scan reads it: NUL past either end, so that looking beyond
// the text finds no word character and a word ends there.
char16_t at(std::u16string_view text, std::ptrdiff_t index)
{
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(text.size()))
        return 0;
    return text[static_cast<std::size_t>(index)];
}

// The search as the scan compares it: folded once, not at every position.
struct PreparedSearch {
    // A null map means exact comparison; otherwise search and text are both folded through the
    // map. Folding is unit for unit, so the folded search keeps its length.
    PreparedSearch(std::u16string_view search, CaseMatch caseMatch, WordMatch words, const CaseMap& caseMap)
        : wordMatch(words), map(caseMatch == CaseMatch::IgnoreCase ? &caseMap : nullptr)
    {
        folded.reserve(search.size());
        for (const char16_t unit : search)
            folded.push_back(map ? (*map)[unit] : unit);
    }

    std::ptrdiff_t length() const { return static_cast<std::ptrdiff_t>(folded.size()); }

    bool matchesAt(std::u16string_view text, std::ptrdiff_t p) const
    {
        if (p < 0 || p + length() > static_cast<std::ptrdiff_t>(text.size()))
            return false;
        const char16_t* candidate = text.data() + p;
        if (map) {
            for (std::size_t i = 0; i < folded.size(); ++i) {
                if ((*map)[candidate[i]] != folded[i])
                    return false;
            }
            return true;
        }
        return std::u16string_view(candidate, folded.size()) == folded;
    }

    std::u16string folded;
    WordMatch wordMatch;
    const CaseMap* map;
};

// The scan loop without word rules: every position is a candidate, so look
// for the first character before comparing the rest.
std::optional<std::size_t> scanAnyText(std::u16string_view text, std::ptrdiff_t start, std::ptrdiff_t remaining,
                                       Direction direction, const PreparedSearch& search)
{
    // Both ends are inclusive candidate positions. For a text of 10 units, a search of 3 and a
    // start of 2 going down, remaining is 5 and last is 7, where a match would end exactly at 10.
    const auto last = direction == Direction::Down ? start + remaining : start;
    const auto first = direction == Direction::Down ? start : start - remaining;
    if (remaining < 0 || first < 0 || last + search.length() > static_cast<std::ptrdiff_t>(text.size()))
        return std::nullopt;
    // find and rfind take no far limit. None is needed, since the callers choose remaining so that
    // the range reaches the last position that fits going down, and 0 going up.
    if (!search.map) {
        const std::size_t found = direction == Direction::Down ? text.find(search.folded, static_cast<std::size_t>(first))
                                                               : text.rfind(search.folded, static_cast<std::size_t>(last));
        if (found == std::u16string_view::npos)
            return std::nullopt;
        return found;
    }
    const CaseMap& map = *search.map;
    // Needs a search that isn't empty; ScanBuffer() and replaceAll() both check that before
    // scanning.
    const char16_t head = search.folded.front();
    const char16_t* data = text.data();
    if (direction == Direction::Down) {
        for (std::ptrdiff_t p = first; p <= last; ++p) {
            if (map[data[p]] == head && search.matchesAt(text, p))
                return static_cast<std::size_t>(p);
        }
    } else {
        for (std::ptrdiff_t p = last; p >= first; --p) {
            if (map[data[p]] == head && search.matchesAt(text, p))
                return static_cast<std::size_t>(p);
        }
    }
    return std::nullopt;
}

// The scan loop of a search from start with remaining further steps.
// beforeStart, when given, is the character in front of start: Replace All
// scans the old text where the new one has the inserted text in front.
std::optional<std::size_t> scan(std::u16string_view text, std::ptrdiff_t start, std::ptrdiff_t remaining,
                                Direction direction, const PreparedSearch& search,
                                std::optional<char16_t> beforeStart = std::nullopt)
{
    const std::ptrdiff_t step = direction == Direction::Down ? 1 : -1;
    const bool wholeWord = search.wordMatch == WordMatch::WholeWord;
    if (!wholeWord)
        return scanAnyText(text, start, remaining, direction, search);
    std::ptrdiff_t p = start;
    std::optional<std::ptrdiff_t> lastCandidate;
    while (remaining >= 0) {
        if (wholeWord) {
            // Traced for "cat dog cat" searched from 0 for "cat": start 0 with 8 steps moves to 4
            // with 4 left, "dog" fails, the step to 5 leaves 3, and the next skip lands on 8 with
            // 0 left, which matches.
            const ScanPosition moved = SkipToWordStart(text, {p, remaining}, direction);
            p = moved.position;
            remaining = moved.remaining;
            // Up, the skip steps forward again at its end; at the start of the
            // text that would try one candidate for ever, or one that ends
            // inside the selection.
            if (direction == Direction::Up) {
                // For " cat" searched upwards from its end for "dog", the first candidate is 1.
                // Stepping back to 0 uses the last step, the skip moves forward to 1 again, and 1
                // >= 1 ends the scan.
                if (p > start || (lastCandidate && p >= *lastCandidate))
                    return std::nullopt;
                lastCandidate = p;
            }
        }
        if (search.matchesAt(text, p)) {
            // Going down, a match at start itself needs remaining to be 0, as the skip moves
            // otherwise. Replacing "cat" by "dog-" in "catcat" with the first word selected gets
            // there: the scan starts at 3 with no steps left, and the inserted '-' makes the
            // second "cat" a whole word where the old 't' would not.
            const char16_t before = p == start && beforeStart ? *beforeStart : at(text, p - 1);
            // The front is checked as well because the skip can run out of steps in the middle of
            // a word.
            if (!isWordCharacter(before) && !isWordCharacter(at(text, p + search.length())))
                return static_cast<std::size_t>(p);
        }
        p += step;
        --remaining;
    }
    return std::nullopt;
}

bool validSelection(std::u16string_view text, Selection selection)
{
    // Comparing with what is left after start avoids start + length, which could overflow; the
    // first test keeps the subtraction from wrapping.
    return selection.start <= text.size() && selection.length <= text.size() - selection.start;
}

} // namespace

bool isWordCharacter(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
}

// Position and remaining change together: down, their sum stays the same; up, their difference
// does. So the skip can't carry a downward scan past its last candidate.
ScanPosition SkipToWordStart(std::u16string_view text, ScanPosition from, Direction direction)
{
    ScanPosition moved = from;
    std::ptrdiff_t& p = moved.position;
    std::ptrdiff_t& remaining = moved.remaining;
    const auto word = [&] { return isWordCharacter(at(text, p)); };
    if (direction == Direction::Down) {
        for (; remaining > 0 && word(); --remaining)
            ++p;
        for (; remaining > 0 && !word(); --remaining)
            ++p;
        return moved;
    }
    for (; remaining > 0 && !word(); --remaining)
        --p;
    for (; remaining > 0 && word(); --remaining)
        --p;
    // The backward walk overshot the word by one unit, so that step is taken back and its cost
    // returned. If the steps ran out on a word character, as at the start of the text, the
    // position already stands right.
    if (!word()) {
        ++p;
        ++remaining;
    }
    return moved;
}

std::optional<std::size_t> ScanBuffer(std::u16string_view text, Selection selection, std::u16string_view search,
                                      const FindOptions& options, const CaseMap& caseMap)
{
    if (text.empty() || search.empty() || !validSelection(text, selection))
        return std::nullopt;
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    const auto searchLength = static_cast<std::ptrdiff_t>(search.size());
    std::ptrdiff_t start = 0;
    std::ptrdiff_t remaining = 0;
    if (options.direction == Direction::Down) {
        start = static_cast<std::ptrdiff_t>(selection.start + selection.length);
        remaining = length - start - searchLength;
        if (remaining < 0)
            return std::nullopt;
    } else {
        // Starting a search length before the selection makes the first candidate end where the
        // selection begins. With less room than that, start is negative and the check below gives
        // nullopt.
        start = static_cast<std::ptrdiff_t>(selection.start) - searchLength;
        remaining = start;
    }
    if (start < 0 || start > length)
        return std::nullopt;
    return scan(text, start, remaining, options.direction,
                PreparedSearch(search, options.caseMatch, options.wordMatch, caseMap));
}

std::optional<Selection> findInText(std::u16string_view text, Selection selection, std::u16string_view search,
                                    const FindOptions& options, const CaseMap& caseMap)
{
    const std::optional<std::size_t> found = ScanBuffer(text, selection, search, options, caseMap);
    if (!found)
        return std::nullopt;
    return Selection{*found, search.size()};
}

bool selectionMatchesSearch(std::u16string_view selected, std::u16string_view search, const CaseMap& caseMap)
{
    if (search.empty() || selected.size() != search.size())
        return false;
    for (std::size_t i = 0; i < search.size(); ++i) {
        if (caseMap[selected[i]] != caseMap[search[i]])
            return false;
    }
    return true;
}

ReplaceAllResult replaceAll(std::u16string_view text, Selection selection, const ReplaceAllRequest& request,
                            const CapacityBudget& budget, const CaseMap& caseMap)
{
    ReplaceAllResult result;
    result.selection = selection;
    if (!validSelection(text, selection)) {
        result.text = text;
        return result;
    }

    const std::size_t replacementSize = budget.pieceSize(request.replacement);
    std::size_t bytesLeft = budget.bytesLeft;
    std::size_t copiedUpTo = 0; // the old text before this is in result.text
    result.text.reserve(text.size());

    // Charges the budget as well as testing it, so it is called once for each replacement, just
    // before replace(). With 2 bytes left, swapping 3 bytes for 5 fits and leaves 0; swapping 3
    // for 1 would leave 4. Adding before subtracting keeps the unsigned sum from wrapping.
    const auto fits = [&](std::size_t at, std::size_t length) {
        const std::size_t removedSize = budget.pieceSize(text.substr(at, length));
        if (replacementSize > removedSize && replacementSize - removedSize > bytesLeft)
            return false;
        bytesLeft = bytesLeft + removedSize - replacementSize;
        return true;
    };
    // Copies the untouched old text since the last replacement, then the new text. Matches must
    // therefore come in ascending order without overlap.
    const auto replace = [&](std::size_t at, std::size_t length) {
        result.text.append(text.substr(copiedUpTo, at - copiedUpTo));
        result.text.append(request.replacement);
        copiedUpTo = at + length;
        ++result.count;
        result.selection = {result.text.size(), 0};
    };

    if (selectionMatchesSearch(text.substr(selection.start, selection.length), request.search, caseMap)) {
        if (!fits(selection.start, selection.length)) {
            result.text = text;
            result.end = ReplaceAllEnd::CapacityReached;
            return result;
        }
        replace(selection.start, selection.length);
    }

    const PreparedSearch search(request.search, request.caseMatch, request.wordMatch, caseMap);
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    std::size_t from = selection.start + selection.length;
    while (!request.search.empty()) {
        const auto start = static_cast<std::ptrdiff_t>(from);
        const std::ptrdiff_t remaining = length - start - search.length();
        if (remaining < 0)
            break;
        // What stands in front of the scan in the new text.
        const char16_t before = from > copiedUpTo ? text[from - 1]
                                : result.text.empty() ? char16_t(0)
                                                      : result.text.back();
        // The scan reads the old text, but before comes from the new one: the end of the last
        // insertion, or NUL when nothing stands in front.
        const std::optional<std::size_t> found = scan(text, start, remaining, Direction::Down, search, before);
        if (!found)
            break;
        if (!fits(*found, request.search.size())) {
            // Translates the match into the new text. With "cat cat" and "horse", the first
            // replacement leaves 5 units and copiedUpTo 3; if the match at 4 doesn't fit, it is
            // selected at 5 + (4 - 3) = 6 in "horse cat".
            result.selection = {result.text.size() + (*found - copiedUpTo), request.search.size()};
            result.end = ReplaceAllEnd::CapacityReached;
            break;
        }
        replace(*found, request.search.size());
        from = *found + request.search.size();
    }
    // Adds the rest of the old text, including a match that didn't fit. If nothing was replaced,
    // this is the whole text.
    result.text.append(text.substr(copiedUpTo));
    return result;
}

} // namespace find
