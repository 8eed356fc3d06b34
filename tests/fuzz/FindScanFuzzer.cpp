// Find's scan and Replace All. A find over any text, selection and options
// gives a match that really is one, in the direction asked, and the same as
// a plain search where no word rules apply; Replace All in one pass gives
// exactly what the command's step-by-step loop (select the selection when it
// matches, then find and replace the next match until none is left or the
// next one would not fit) gives.
#include "core/TextFile.h"
#include "document/core/FindScan.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

using find::CaseMatch;
using find::Direction;
using find::Selection;
using find::WordMatch;

// A small alphabet, so that matches are many: letters in both cases (some
// outside ASCII, whose case folds too), a digit, separators and a line break.
constexpr char16_t kUnits[] = {u'a', u'b', u'A', u'B', u' ', u'\n', u'\u00e9', u'\u00c9',
                               u'1', u'-', u'\u00ff', u'\u0178', u'_', u'\u0153', u'\u0152', u'a'};

std::u16string textOf(std::string_view bytes)
{
    std::u16string text;
    for (const char byte : bytes)
        text += kUnits[static_cast<unsigned char>(byte) % std::size(kUnits)];
    return text;
}

bool matchesAt(std::u16string_view text, std::size_t at, std::u16string_view search, CaseMatch caseMatch)
{
    if (at + search.size() > text.size())
        return false;
    const find::CaseMap& map = find::CaseMap::latin();
    for (std::size_t i = 0; i < search.size(); ++i) {
        const char16_t a = text[at + i];
        const char16_t b = search[i];
        if (caseMatch == CaseMatch::MatchCase ? a != b : map[a] != map[b])
            return false;
    }
    return true;
}

bool wordCharacterAt(std::u16string_view text, std::ptrdiff_t at)
{
    return at >= 0 && at < static_cast<std::ptrdiff_t>(text.size())
        && find::isWordCharacter(text[static_cast<std::size_t>(at)]);
}

// The plain search: the first match from the selection's end down, or the
// last one that ends at or before the selection's start going up.
std::optional<std::size_t> plainSearch(std::u16string_view text, Selection selection, std::u16string_view search,
                                       Direction direction, CaseMatch caseMatch)
{
    if (text.empty() || search.empty())
        return std::nullopt;
    if (direction == Direction::Down) {
        for (std::size_t at = selection.start + selection.length; at + search.size() <= text.size(); ++at)
            if (matchesAt(text, at, search, caseMatch))
                return at;
        return std::nullopt;
    }
    if (search.size() > selection.start)
        return std::nullopt;
    for (std::size_t at = selection.start - search.size() + 1; at-- > 0;)
        if (matchesAt(text, at, search, caseMatch))
            return at;
    return std::nullopt;
}

void checkFind(std::u16string_view text, Selection selection, std::u16string_view search,
               const find::FindOptions& options)
{
    const std::optional<std::size_t> found = find::ScanBuffer(text, selection, search, options);
    if (options.wordMatch == WordMatch::AnyText) {
        fuzz::check(found == plainSearch(text, selection, search, options.direction, options.caseMatch),
                    "a find without word rules finds what a plain search finds");
        return;
    }
    if (!found)
        return;
    fuzz::check(matchesAt(text, *found, search, options.caseMatch), "a whole-word find finds a match");
    fuzz::check(!wordCharacterAt(text, static_cast<std::ptrdiff_t>(*found) - 1)
                    && !wordCharacterAt(text, static_cast<std::ptrdiff_t>(*found + search.size())),
                "a whole-word match stands between separators");
    if (options.direction == Direction::Down)
        fuzz::check(*found >= selection.start + selection.length, "a find down begins after the selection");
    else
        fuzz::check(*found + search.size() <= selection.start, "a find up ends before the selection");
}

// The Replace All command done the long way, one find and one replacement
// at a time on the whole text.
find::ReplaceAllResult replaceStepByStep(std::u16string text, Selection selection,
                                         const find::ReplaceAllRequest& request, const textfile::Format& format,
                                         std::size_t capacity)
{
    find::ReplaceAllResult result;
    const auto fits = [&](Selection match) {
        std::u16string changed = text;
        changed.replace(match.start, match.length, request.replacement);
        return textfile::encodedSize(changed, format) <= capacity
            || textfile::encodedSize(changed, format) <= textfile::encodedSize(text, format);
    };
    const auto replace = [&](Selection match) {
        text.replace(match.start, match.length, request.replacement);
        selection = {match.start + request.replacement.size(), 0};
        ++result.count;
    };
    const std::u16string_view selected = std::u16string_view(text).substr(selection.start, selection.length);
    if (find::selectionMatchesSearch(selected, request.search)) {
        if (!fits(selection)) {
            result.end = find::ReplaceAllEnd::CapacityReached;
            result.text = text;
            result.selection = selection;
            return result;
        }
        replace(selection);
    }
    const find::FindOptions options{Direction::Down, request.caseMatch, request.wordMatch};
    while (const std::optional<Selection> match = find::findInText(text, selection, request.search, options)) {
        if (!fits(*match)) {
            selection = *match;
            result.end = find::ReplaceAllEnd::CapacityReached;
            break;
        }
        replace(*match);
    }
    result.text = text;
    result.selection = selection;
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::uint8_t flags = input.byte();
    const CaseMatch caseMatch = flags & 1 ? CaseMatch::MatchCase : CaseMatch::IgnoreCase;
    const WordMatch wordMatch = flags & 2 ? WordMatch::WholeWord : WordMatch::AnyText;
    const std::u16string search = textOf(input.piece(6));
    const std::u16string replacement = textOf(input.piece(8));
    const std::u16string text = textOf(input.piece(4096));
    Selection selection{input.number(text.size()), 0};
    selection.length = input.number(text.size() - selection.start);
    const std::size_t room = input.number(64);

    checkFind(text, selection, search, {Direction::Down, caseMatch, wordMatch});
    checkFind(text, selection, search, {Direction::Up, caseMatch, wordMatch});

    textfile::Format format;
    format.encoding = flags & 4 ? textfile::Encoding::Windows1252 : textfile::Encoding::Utf8;
    format.lineBreak = flags & 8 ? textfile::LineBreak::CrLf : textfile::LineBreak::Lf;
    const std::size_t capacity = textfile::encodedSize(text, format) + room;
    const find::ReplaceAllRequest request{search, replacement, caseMatch, wordMatch};
    const find::CapacityBudget budget{
        [&](std::u16string_view piece) { return textfile::encodedPieceSize(piece, format); }, room};
    const find::ReplaceAllResult oneByOne = replaceStepByStep(text, selection, request, format, capacity);
    const find::ReplaceAllResult onePass = find::replaceAll(text, selection, request, budget);
    fuzz::check(onePass.text == oneByOne.text, "Replace All gives the text of the step-by-step loop");
    fuzz::check(onePass.count == oneByOne.count, "Replace All counts the replacements of the step-by-step loop");
    fuzz::check(onePass.selection == oneByOne.selection, "Replace All leaves the selection of the step-by-step loop");
    fuzz::check(onePass.end == oneByOne.end, "Replace All stops where the step-by-step loop stops");
    return 0;
}
