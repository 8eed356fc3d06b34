#include "spell/engine/BestSuggestions.h"

#include "core/Paths.h"
#include "spell/engine/Candidates.h"
#include "spell/engine/CaseMatching.h"
#include "spell/engine/Similarity.h"
#include "spell/engine/SoundCode.h"
#include "spell/engine/SpokenForm.h"
#include "spell/engine/TDictionary.h"
#include "spell/engine/WordConversion.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

namespace spell {
namespace {

// The most suggestions one request may ask for (an 8-bit count).
constexpr unsigned kMaxSuggestions = 255;

// The words of one or two letters that a writer means as words; any other
// (a lone "t", "eh", "th") is a piece of a word, never the first offer.
bool isEverydayShortWord(std::string_view word)
{
    static constexpr std::string_view kWords[] = {
        "a",  "i",  "am", "an", "as", "at", "be", "by", "do", "go", "he", "hi", "if", "in", "is",
        "it", "me", "my", "no", "of", "oh", "ok", "on", "or", "ox", "so", "to", "up", "us", "we",
    };
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

bool isFragment(std::string_view word)
{
    return word.size() <= 2 && !isEverydayShortWord(word);
}

// A letter that code page 437 has no form for comes from the scanner as a
// byte below 0x20: such a word gets no suggestions.
bool holdsControlByte(std::string_view word)
{
    return std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The suggestions in ANSI and in the case of the typed word; a word the
// word list knows only capitalised as the list writes it, unless the typed
// word is in capitals. The typed word itself, when it is such a word
// written small, comes first.
std::vector<std::string> presented(const TDictionary& dictionary, const std::vector<std::string>& words,
                                   std::string_view given, std::string_view ending, unsigned maxCount)
{
    std::vector<std::string> result = words;
    for (std::string& word : result)
        word += ending;
    ConvertAndMatchCase(result, given);
    // The case rule's test for a word typed in capitals.
    const auto second = static_cast<unsigned char>(given[given.size() >= 2 ? 1 : 0]);
    if (UpCaseAccent(second) != second) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (const std::optional<std::string> capitalised = dictionary.CapitalisedForm(words[i]))
                result[i] = OemToAnsiWord(*capitalised + std::string(ending));
        }
    }
    dictionary.PutCapitalisedFormFirst(result, given, maxCount);
    return result;
}

struct Candidate {
    std::string word;
    int distance = 0;
    int score = 0;
};

// The candidates of one request, each once, with their scores (lower is better).
class CandidatePool {
public:
    CandidatePool(std::string_view typed, const TDictionary& dictionary, const WordTiers& tiers, const BestRanking& ranking)
        : m_typed(typed), m_excluded(dictionary.ExclusionWords()), m_tiers(tiers), m_ranking(ranking),
          m_typedCode(SoundCode(typed, SoundPadding::Pad)), m_typedForm(SpokenForm(typed))
    {
    }

    // A single word; tier is its commonness, or nothing to look it up. A
    // word of the exclusion list is never offered.
    void add(std::string_view word, int distance, std::optional<WordTier> tier = std::nullopt)
    {
        if (m_excluded && std::any_of(m_excluded->begin(), m_excluded->end(), [&](const std::string& excluded) {
                return paths::equalsIgnoringAsciiCase(excluded, word);
            }))
            return;
        auto [at, added] = m_index.try_emplace(std::string(word), m_candidates.size());
        if (!added) {
            Candidate& known = m_candidates[at->second];
            if (distance < known.distance) {
                known.score -= known.distance - distance;
                known.distance = distance;
            }
            return;
        }
        int score = distance + tierCost(tier.value_or(m_tiers.Of(word))) + soundCost(word);
        if (!BeginAlike(m_typed, word))
            score += m_ranking.firstLetter;
        score += (100 - Similarity(m_typed, word)) * m_ranking.similarity / 10;
        score += SpokenDistance(m_typedForm, SpokenForm(word)) * m_ranking.spoken;
        m_candidates.push_back({std::string(word), distance, score});
    }

    void addSplit(std::string_view left, std::string_view right, WordTier leftTier, WordTier rightTier)
    {
        std::string pair(left);
        pair += ' ';
        pair += right;
        const int score = m_ranking.split + tierCost(leftTier) + tierCost(rightTier);
        m_candidates.push_back({std::move(pair), m_ranking.split, score});
    }

    // The best candidates, best first.
    std::vector<Candidate> best(unsigned count)
    {
        const auto better = [](const Candidate& a, const Candidate& b) {
            if (a.score != b.score)
                return a.score < b.score;
            if (a.distance != b.distance)
                return a.distance < b.distance;
            return a.word < b.word;
        };
        const auto end = m_candidates.begin() + std::min<std::ptrdiff_t>(count, static_cast<std::ptrdiff_t>(m_candidates.size()));
        std::partial_sort(m_candidates.begin(), end, m_candidates.end(), better);
        m_candidates.erase(end, m_candidates.end());
        return std::move(m_candidates);
    }

    std::string_view typed() const { return m_typed; }
    std::size_t size() const { return m_candidates.size(); }

private:
    int tierCost(WordTier tier) const
    {
        return m_ranking.tierCost[std::min<std::size_t>(tier.tier, m_ranking.tierCost.size() - 1)]
            + (tier.name ? m_ranking.name : 0);
    }

    int soundCost(std::string_view word) const
    {
        const std::string code = SoundCode(word, SoundPadding::Pad);
        int differing = 0;
        for (std::size_t i = 0; i < code.size(); ++i)
            differing += code[i] != m_typedCode[i] ? 1 : 0;
        return differing * m_ranking.soundCodeMismatch;
    }

    std::string_view m_typed;
    const std::optional<std::vector<std::string>>& m_excluded;
    const WordTiers& m_tiers;
    const BestRanking& m_ranking;
    std::string m_typedCode;
    std::string m_typedForm;
    std::vector<Candidate> m_candidates;
    std::unordered_map<std::string, std::size_t> m_index;
};

void addSplitPairs(TDictionary& dictionary, const WordTiers& tiers, const BestRanking& ranking, CandidatePool& pool)
{
    const std::string_view typed = pool.typed();
    const auto commonTier = [&](std::string_view half) -> std::optional<WordTier> {
        if (isFragment(half) || !dictionary.Lookup(half))
            return std::nullopt;
        const WordTier tier = tiers.Of(half);
        return tier.tier <= ranking.commonTier && !tier.name ? std::optional(tier) : std::nullopt;
    };
    for (std::size_t i = 1; i < typed.size(); ++i) {
        const std::optional<WordTier> left = commonTier(typed.substr(0, i));
        if (!left)
            continue;
        if (const std::optional<WordTier> right = commonTier(typed.substr(i)))
            pool.addSplit(typed.substr(0, i), typed.substr(i), *left, *right);
    }
}

} // namespace

std::vector<std::string> BestSuggestions(TDictionary& dictionary, const WordTiers& tiers, std::string_view word,
                                         unsigned maxCount, const BestRanking& ranking)
{
    const std::string_view given = WordPrefix(word);
    maxCount = std::min(maxCount, kMaxSuggestions);
    if (given.empty() || maxCount == 0 || holdsControlByte(given))
        return {};
    std::string typed = LowerAsciiLetters(given);
    // A possessive is looked for by its word, as a lookup takes it, and keeps its ending.
    std::string ending;
    if (typed.size() > 2 && typed.compare(typed.size() - 2, 2, "'s") == 0) {
        ending = "'s";
        typed.resize(typed.size() - 2);
    }

    CandidatePool pool(typed, dictionary, tiers, ranking);
    SlipMeter meter(typed, ranking.slips);
    const auto addFound = [&](std::string_view found, int) { pool.add(found, meter.DistanceTo(found)); };
    PrefixLengths below = ranking.belowPrefix;
    below.longest = std::min(below.longest, typed.size() - 1);
    for (const auto& file : dictionary.MainFiles()) {
        FindNearWords(*file, typed, ranking.searchLimits, ranking.searchSlips, addFound);
        if (ranking.belowLimit > 0)
            FindNearWordsBelow(*file, typed, below, ranking.belowLimit, ranking.slips, addFound);
        if (ranking.nearPrefix > 0 && typed.size() > ranking.nearPrefix)
            FindNearWordsBelow(*file, typed, {ranking.nearPrefix, ranking.nearPrefix}, ranking.nearLimit, ranking.slips, addFound);
    }

    // Nothing came near: look further below the first letter.
    if (pool.size() < ranking.fewCandidates) {
        for (const auto& file : dictionary.MainFiles())
            FindNearWordsBelow(*file, typed, {1, 1}, ranking.fewLimit, ranking.slips, addFound);
    }

    TSuggestList soundAlikes;
    const auto room = static_cast<std::uint8_t>(std::min(ranking.soundAlikes, kMaxSuggestions));
    for (const auto& file : dictionary.MainFiles())
        GenerateCandidates(soundAlikes, typed, room, *file);
    for (const TSuggestion& s : soundAlikes.Suggestions())
        pool.add(s.Word, meter.DistanceTo(s.Word));

    // The user chose these words: they count as common.
    for (const std::string& userWord : dictionary.UserWords().Words()) {
        const std::string lowered = LowerAsciiLetters(userWord);
        const int distance = meter.DistanceTo(lowered);
        if (distance <= ranking.searchLimits.sameFirstLetter)
            pool.add(lowered, distance, WordTier{});
    }
    addSplitPairs(dictionary, tiers, ranking, pool);
    // "todays" may be the possessive of a word the dictionary holds.
    if (ending.empty() && typed.size() > 2 && typed.back() == 's') {
        const std::string_view base = std::string_view(typed).substr(0, typed.size() - 1);
        if (dictionary.Lookup(base))
            pool.add(std::string(base) + "'s", ranking.possessive, tiers.Of(base));
    }

    std::vector<Candidate> best = pool.best(maxCount);
    const auto firstWord = std::find_if(best.begin(), best.end(), [](const Candidate& c) { return !isFragment(c.word); });
    if (firstWord != best.end())
        std::rotate(best.begin(), firstWord, firstWord + 1);

    std::vector<std::string> words;
    words.reserve(best.size());
    for (Candidate& c : best)
        words.push_back(std::move(c.word));
    return presented(dictionary, words, given, ending, maxCount);
}

WordTiers WordTiersFor(const TDictionary& dictionary)
{
    const TDCTFile* first = dictionary.FirstMainFile();
    if (!first)
        return {};
    return WordTiers::Load(WordTiers::FileNameFor(first->FileName())).value_or(WordTiers());
}

SuggestionSource BestSuggestionSource()
{
    struct Tiers {
        std::optional<std::string> dictionaryName;
        WordTiers tiers;
    };
    auto held = std::make_shared<Tiers>();
    return [held](TDictionary& dictionary, std::string_view word, unsigned maxCount) {
        const TDCTFile* first = dictionary.FirstMainFile();
        const std::string name = first ? first->FileName() : std::string();
        if (held->dictionaryName != name) {
            held->tiers = WordTiersFor(dictionary);
            held->dictionaryName = name;
        }
        return BestSuggestions(dictionary, held->tiers, word, maxCount);
    };
}

} // namespace spell
