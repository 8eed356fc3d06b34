/*
 * Scores two spellings by finding a common piece, adding its length for both words, and repeating
 * the search on what lies left and right of it. Run does the recursion and collects into m_sum,
 * which Similarity turns into a percentage of the combined length.
 */
#include "spell/engine/Similarity.h"

namespace spell {
namespace {

// The two words with 1-based positions; a position outside a word reads as a
// value no character has.
class MatchRanges {
public:
    MatchRanges(std::string_view word, std::string_view candidate)
        : m_word(word), m_candidate(candidate)
    {
    }

    long Sum() const { return m_sum; }

    // Ranges are inclusive: s1..e1 over the word, s2..e2 over the candidate.
    void Run(int s1, int e1, int s2, int e2)
    {
        // A range of exactly one character is not searched, so a one-letter word scores 0 against
        // every candidate. A single matching character inside two longer ranges does count.
        if (s1 == e1 || s2 == e2)
            return;
        int best = 0;
        int bestI = 0;
        int bestJ = 0;
        int end1 = e1;
        int end2 = e2;
        int i = s1 - 1;
        while (i < end1) {
            ++i;
            int j = s2 - 1;
            while (j < end2) {
                ++j;
                if (candidateAt(j) != wordAt(i))
                    continue;
                int k = j;
                int m = i;
                while (k <= end2 && m <= end1 && candidateAt(k) == wordAt(m)) {
                    ++k;
                    ++m;
                }
                const int length = k - j;
                if (length > best) {
                    bestI = i;
                    bestJ = j;
                    best = length;
                    end1 = e1 - best - 1;
                    end2 = e2 - best - 1;
                    i += length;
                }
                j += length;
            }
        }
        if (best > 0) {
            // Searching each side separately keeps the pieces in the same order in both words. An
            // empty side, such as s1 to s1 - 1, finds nothing and ends the recursion.
            m_sum += 2 * best;
            Run(s1, bestI - 1, s2, bestJ - 1);
            Run(bestI + best, e1, bestJ + best, e2);
        }
    }

private:
    // The two outside values differ, so positions beyond both words never match each other.
    int wordAt(int i) const { return at(m_word, i, -1); }
    int candidateAt(int j) const { return at(m_candidate, j, -2); }

    static int at(std::string_view text, int position, int outside)
    {
        if (position < 1 || position > static_cast<int>(text.size()))
            return outside;
        return static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]);
    }

    std::string_view m_word;
    std::string_view m_candidate;
    long m_sum = 0;
};

} // namespace

int Similarity(std::string_view word, std::string_view candidate)
{
    const long total = static_cast<long>(word.size() + candidate.size());
    if (total == 0)
        return 0;
    MatchRanges ranges(word, candidate);
    // For "speling" and "spelling" the pieces are "spel" and "ing": 2 * 4 + 2 * 3 = 14, and 14 *
    // 100 / 15 gives 93.
    ranges.Run(1, static_cast<int>(word.size()), 1, static_cast<int>(candidate.size()));
    return static_cast<int>(ranges.Sum() * 100 / total);
}

} // namespace spell
