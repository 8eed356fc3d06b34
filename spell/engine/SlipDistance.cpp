#include "spell/engine/SlipDistance.h"

#include "spell/engine/TDCTFile.h"
#include "spell/engine/WordConversion.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace spell {
namespace {

constexpr bool isVowel(unsigned char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

constexpr bool isMark(unsigned char c)
{
    return c == '\'' || c == '-';
}

// Letters next to each other on a QWERTY keyboard, along a row or to the
// row above or below (which is set half a key to the right).
bool areKeyboardNeighbours(char a, char b)
{
    constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    for (std::size_t row = 0; row < 3; ++row) {
        const std::size_t at = rows[row].find(a);
        if (at == std::string_view::npos)
            continue;
        const auto holds = [&](std::size_t r, std::size_t column) { return column < rows[r].size() && rows[r][column] == b; };
        return (at > 0 && holds(row, at - 1)) || holds(row, at + 1)
            || (row > 0 && (holds(row - 1, at) || holds(row - 1, at + 1)))
            || (row < 2 && ((at > 0 && holds(row + 1, at - 1)) || holds(row + 1, at)));
    }
    return false;
}

// Letters that stand for the same sound in some English words.
bool soundAlike(char a, char b)
{
    constexpr std::string_view pairs[] = {"ck", "cs", "sz", "gj", "iy", "kq", "dt", "mn", "fv", "bp", "xz"};
    return std::any_of(std::begin(pairs), std::end(pairs), [&](std::string_view pair) {
        return (pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a);
    });
}

// A letter and two that spell the same sound in other words: writers type
// "fone" for "phone", "lauf" for "laugh", "nife" for "knife".
struct Spelling {
    char one;
    char first;
    char second;
};
constexpr Spelling kSpellings[] = {{'f', 'p', 'h'}, {'f', 'g', 'h'}, {'k', 'c', 'h'}, {'k', 'c', 'k'}, {'n', 'k', 'n'},
                                   {'n', 'g', 'n'}, {'r', 'w', 'r'}, {'w', 'w', 'h'}, {'s', 'p', 's'}, {'s', 's', 'c'},
                                   {'j', 'd', 'g'}};

// What one letter typed for another (a to z) may be: each a bit.
enum SlipKind : std::uint8_t { kVowelSlip = 1, kKeyboardSlip = 2, kSoundSlip = 4 };

using SlipKindTable = std::array<std::array<std::uint8_t, 26>, 26>;

SlipKindTable makeSlipKinds()
{
    SlipKindTable kinds{};
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) {
            std::uint8_t kind = 0;
            if (isVowel(static_cast<unsigned char>(a)) && isVowel(static_cast<unsigned char>(b)))
                kind |= kVowelSlip;
            if (areKeyboardNeighbours(a, b))
                kind |= kKeyboardSlip;
            if (soundAlike(a, b))
                kind |= kSoundSlip;
            kinds[static_cast<std::size_t>(a - 'a')][static_cast<std::size_t>(b - 'a')] = kind;
        }
    }
    return kinds;
}

const SlipKindTable& slipKinds()
{
    static const SlipKindTable kinds = makeSlipKinds();
    return kinds;
}

} // namespace

// The edit distances of the typed word against a word that grows one
// character at a time: row d holds, for each i, the cheapest way to turn the
// first i typed characters into the word's first d.
class SlipRows {
public:
    SlipRows(std::string_view typed, const SlipCosts& costs) : m_typed(WordPrefix(typed)), m_costs(costs)
    {
        m_rows[0][0] = 0;
        for (std::size_t i = 1; i <= m_typed.size(); ++i) {
            m_extra[i] = extraCost(i);
            m_rows[0][i] = m_rows[0][i - 1] + m_extra[i];
            for (const Spelling& spelling : kSpellings) {
                if (m_typed[i - 1] == spelling.one) {
                    m_typedOne.push_back({static_cast<std::uint8_t>(i), spelling});
                    m_beginsSpelling[static_cast<unsigned char>(spelling.first)] = true;
                    m_endsSpelling[static_cast<unsigned char>(spelling.second)] = true;
                }
            }
            if (i < 2)
                continue;
            // Position i can end a swap of the typed characters i - 1 and i.
            const auto first = static_cast<unsigned char>(m_typed[i - 2]);
            const auto second = static_cast<unsigned char>(m_typed[i - 1]);
            if (first == second)
                continue;
            m_nextInto[i] = m_headInto[first];
            m_headInto[first] = static_cast<std::uint8_t>(i);
            m_nextFrom[i] = m_headFrom[second];
            m_headFrom[second] = static_cast<std::uint8_t>(i);
        }
        m_least[0] = 0;
        m_swap[0] = kOutOfReach;
    }

    // Sets the word's character at depth (1-based) and works out its row.
    void extend(std::size_t depth, unsigned char c)
    {
        m_word[depth - 1] = c;
        const int* replace = replaceCosts(c);
        const int* above = m_rows[depth - 1].data();
        int* row = m_rows[depth].data();
        const int* extra = m_extra.data();
        const int missing = missingCost(depth);
        const std::size_t size = m_typed.size();
        int left = above[0] + missing;
        row[0] = left;
        int least = left;
        for (std::size_t i = 1; i <= size; ++i) {
            const int replaced = above[i - 1] + replace[i - 1];
            const int added = left + extra[i];
            const int leftOut = above[i] + missing;
            left = std::min(replaced, std::min(added, leftOut));
            row[i] = left;
            least = std::min(least, left);
        }
        // Steps of two characters: the typed pair "c previous" for the word's
        // "previous c", and one typed letter for two of the word.
        if (depth >= 2) {
            const int* twoAbove = m_rows[depth - 2].data();
            const unsigned char previous = m_word[depth - 2];
            for (std::uint8_t i = m_headInto[c]; i != kNone; i = m_nextInto[i]) {
                if (static_cast<unsigned char>(m_typed[i - 1]) == previous)
                    least = std::min(least, lower(row, i, twoAbove[i - 2] + m_costs.transposition));
            }
            for (const TypedSpelling& typed : m_endsSpelling[c] ? m_typedOne : kNoSpellings) {
                if (typed.spelling.first == previous && typed.spelling.second == c)
                    least = std::min(least, lower(row, typed.at, twoAbove[typed.at - 1] + m_costs.spelling));
            }
        }
        // c may be the second of two typed characters swapped, should the first come next.
        int swap = kOutOfReach;
        for (std::uint8_t i = m_headFrom[c]; i != kNone; i = m_nextFrom[i])
            swap = std::min(swap, above[i - 2] + m_costs.transposition);
        // c may begin two letters that stand for one typed letter.
        for (const TypedSpelling& typed : m_beginsSpelling[c] ? m_typedOne : kNoSpellings) {
            if (typed.spelling.first == c)
                swap = std::min(swap, above[typed.at - 1] + m_costs.spelling);
        }
        m_least[depth] = least;
        m_swap[depth] = swap;
    }

    std::string_view typed() const { return m_typed; }

    // The distance of the whole typed word from the word's first depth characters.
    int whole(std::size_t depth) const { return m_rows[depth][m_typed.size()]; }

    // Whether a longer word with these first depth characters can still come
    // within limit: through this row, or by a swap that skips it.
    bool canReach(std::size_t depth, int limit) const { return m_least[depth] <= limit || m_swap[depth] <= limit; }

private:
    static constexpr int kOutOfReach = 1 << 20;

    struct TypedSpelling {
        std::uint8_t at; // the typed position (1-based) that ends it
        Spelling spelling;
    };

    // Lowers cell i of the row to value, if that is lower, and carries it on
    // through the added-letter steps, the only ones that lead on within a row.
    // Returns the least value it set.
    int lower(int* row, std::size_t i, int value) const
    {
        if (value >= row[i])
            return kOutOfReach;
        row[i] = value;
        for (std::size_t j = i + 1; j <= m_typed.size() && row[j - 1] + m_extra[j] < row[j]; ++j)
            row[j] = row[j - 1] + m_extra[j];
        return value;
    }

    // The typed character i (1-based) that the word does not have.
    int extraCost(std::size_t i) const
    {
        const auto t = static_cast<unsigned char>(m_typed[i - 1]);
        if (isMark(t))
            return m_costs.mark;
        if (i >= 2 && static_cast<unsigned char>(m_typed[i - 2]) == t)
            return m_costs.doubleAdded;
        return m_costs.added;
    }

    // The word's character at depth that the typed word left out.
    int missingCost(std::size_t depth) const
    {
        const unsigned char c = m_word[depth - 1];
        if (isMark(c))
            return m_costs.mark;
        if (depth >= 2 && m_word[depth - 2] == c)
            return m_costs.doubleMissed;
        return isVowel(c) ? m_costs.vowelLeftOut : m_costs.leftOut;
    }

    // The cost of typing each typed character for c, worked out once per character.
    const int* replaceCosts(unsigned char c)
    {
        int* costs = m_replace[c].data();
        if (!m_replaceKnown[c]) {
            for (std::size_t i = 0; i < m_typed.size(); ++i)
                costs[i] = replaceCost(static_cast<unsigned char>(m_typed[i]), c);
            m_replaceKnown[c] = true;
        }
        return costs;
    }

    int replaceCost(unsigned char typed, unsigned char c) const
    {
        if (typed == c)
            return 0;
        if (typed < 'a' || typed > 'z' || c < 'a' || c > 'z')
            return m_costs.replaced;
        const std::uint8_t kind = m_kinds[typed - 'a'][c - 'a'];
        int cost = m_costs.replaced;
        if (kind & kVowelSlip)
            cost = std::min(cost, m_costs.vowel);
        if (kind & kKeyboardSlip)
            cost = std::min(cost, m_costs.keyboard);
        if (kind & kSoundSlip)
            cost = std::min(cost, m_costs.sound);
        return cost;
    }

    static constexpr std::size_t kDepths = kMaxWordLength + 1;
    static constexpr std::uint8_t kNone = 0;
    const std::string m_typed;
    const SlipCosts m_costs;
    const SlipKindTable& m_kinds = slipKinds();
    // Each row is worked out before it is read, so none is cleared first.
    std::array<std::array<int, kMaxWordLength + 1>, kDepths> m_rows;
    std::array<int, kMaxWordLength + 1> m_extra;
    std::array<int, kDepths> m_least;
    std::array<int, kDepths> m_swap;
    std::array<unsigned char, kMaxWordLength> m_word;
    std::array<std::array<int, kMaxWordLength>, 256> m_replace;
    std::array<bool, 256> m_replaceKnown{};
    // The positions that end a swap, by their first typed character (into)
    // and by their second (from), as lists through the next arrays.
    std::array<std::uint8_t, 256> m_headInto{};
    std::array<std::uint8_t, 256> m_headFrom{};
    std::array<std::uint8_t, kMaxWordLength + 1> m_nextInto{};
    std::array<std::uint8_t, kMaxWordLength + 1> m_nextFrom{};
    // The typed letters that may stand for two of the word's. The other way
    // round is no slip writers make: "speach" is not "speak".
    std::vector<TypedSpelling> m_typedOne;
    inline static const std::vector<TypedSpelling> kNoSpellings;
    // The characters that begin or end the two letters of one of them.
    std::array<bool, 256> m_beginsSpelling{};
    std::array<bool, 256> m_endsSpelling{};
};

namespace {

// The depth-first search below one sibling list.
class NearWordSearch {
public:
    NearWordSearch(TDCTFile& dictionary, std::string_view typed, const NearWordLimits& limits, const SlipCosts& costs,
                   const std::function<void(std::string_view, int)>& found)
        : m_dictionary(dictionary), m_rows(typed, costs), m_limits(limits), m_first(typed.empty() ? 0 : typed[0]),
          m_found(found)
    {
    }

    void run() { visit(1, 0, kMaxRootEntries); }

    // Goes down the trie along the typed word as far as it leads, up to
    // longest characters, and searches below there when that is at least
    // shortest characters down.
    void runBelow(std::size_t shortest, std::size_t longest, int limit)
    {
        const std::string_view typed = m_rows.typed();
        longest = std::min({longest, typed.size(), kMaxWordLength - 1});
        m_limit = limit;
        std::uint32_t list = 1;
        std::size_t depth = 0;
        for (; depth < longest; ++depth) {
            const auto c = static_cast<unsigned char>(typed[depth]);
            const NodeEntry entry = m_dictionary.FindSibling(list, c);
            if (EntryChar(entry) != c || ChildIndex(entry) == 0)
                break;
            m_prefix[depth] = static_cast<char>(c);
            m_rows.extend(depth + 1, c);
            list = ChildIndex(entry);
        }
        if (depth < shortest || depth == 0)
            return;
        m_below = true;
        visit(list, depth, kMaxEntries);
    }

private:
    void visit(std::uint32_t first, std::size_t depth, std::uint32_t maxEntries)
    {
        for (std::uint32_t n = 0; n < maxEntries && m_steps < kWalkStepLimit; ++n) {
            const NodeEntry entry = m_dictionary.GetEntry(first + n);
            ++m_steps;
            const unsigned char c = EntryChar(entry);
            m_prefix[depth] = static_cast<char>(c);
            if (depth == 0 && !m_below)
                m_limit = c == m_first ? m_limits.sameFirstLetter : m_limits.otherFirstLetter;
            const std::size_t below = depth + 1;
            m_rows.extend(below, c);
            if (IsEndOfWord(entry) && m_rows.whole(below) <= m_limit)
                m_found(std::string_view(m_prefix.data(), below), m_rows.whole(below));
            if (ChildIndex(entry) != 0 && below < kMaxWordLength && m_rows.canReach(below, m_limit))
                visit(ChildIndex(entry), below, kMaxEntries);
            if (IsLastSibling(entry))
                return;
        }
    }

    TDCTFile& m_dictionary;
    SlipRows m_rows;
    const NearWordLimits m_limits;
    const char m_first;
    int m_limit = 0;
    bool m_below = false;
    const std::function<void(std::string_view, int)>& m_found;
    std::array<char, kMaxWordLength> m_prefix{};
    std::uint32_t m_steps = 0;
};

} // namespace

void FindNearWordsBelow(TDCTFile& dictionary, std::string_view typed, const PrefixLengths& prefix, int limit,
                        const SlipCosts& costs, const std::function<void(std::string_view word, int distance)>& found)
{
    NearWordSearch search(dictionary, typed, {}, costs, found);
    search.runBelow(prefix.shortest, prefix.longest, limit);
}

bool BeginAlike(std::string_view typed, std::string_view word)
{
    if (typed.empty() || word.empty() || typed[0] == word[0])
        return typed.empty() == word.empty();
    return word.size() >= 2 && std::any_of(std::begin(kSpellings), std::end(kSpellings), [&](const Spelling& s) {
               return s.one == typed[0] && s.first == word[0] && s.second == word[1];
           });
}

SlipMeter::SlipMeter(std::string_view typed, const SlipCosts& costs) : m_rows(std::make_unique<SlipRows>(typed, costs)) {}

SlipMeter::~SlipMeter() = default;

int SlipMeter::DistanceTo(std::string_view word)
{
    word = WordPrefix(word);
    for (std::size_t i = 0; i < word.size(); ++i)
        m_rows->extend(i + 1, static_cast<unsigned char>(word[i]));
    return m_rows->whole(word.size());
}

int SlipDistance(std::string_view typed, std::string_view word, const SlipCosts& costs)
{
    return SlipMeter(typed, costs).DistanceTo(word);
}

void FindNearWords(TDCTFile& dictionary, std::string_view typed, const NearWordLimits& limits, const SlipCosts& costs,
                   const std::function<void(std::string_view word, int distance)>& found)
{
    NearWordSearch search(dictionary, typed, limits, costs, found);
    search.run();
}

} // namespace spell
