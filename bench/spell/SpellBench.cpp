// Measures our Lookup over a corpus of English text and our Suggest over a
// set of misspellings made from known words, and the same through hunspell
// and aspell, in one run. Prints lookups per second, suggestion latency p50
// and p99, their ratios, and how often the intended word comes first and
// among the first ten.

#include "core/TextFile.h"
#include "spell/engine/TDictionary.h"
#include "spell/scanner/TextConversion.h"
#include "spell/scanner/TPCharBuffer.h"

#include <aspell.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kSuggestions = 10;
constexpr std::size_t kMisspellings = 500;
constexpr std::size_t kMinimumLookups = 2'000'000;
constexpr std::uint32_t kSeed = 4242;

struct Word {
    std::string oem;
    std::string utf8;
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string utf8Of(std::u16string_view text)
{
    return textfile::encode(text, textfile::Format{}).value_or("");
}

// The words a spell-check run would look up: two characters or more, not all digits.
void collectWords(const std::u16string& text, std::vector<Word>& words)
{
    spell::TPCharBuffer scanner(spell::OemOfText(text));
    for (;;) {
        const std::string word = scanner.GetNextWord();
        if (word.empty()) {
            if (!scanner.WordTooLong())
                break;
            continue;
        }
        if (word.size() < 2 || scanner.AllDigits())
            continue;
        const auto start = static_cast<std::size_t>(scanner.WordStart() - 1);
        const auto length = static_cast<std::size_t>(scanner.WordEnd() - scanner.WordStart());
        words.push_back({word, utf8Of(std::u16string_view(text).substr(start, length))});
    }
}

std::vector<Word> readCorpus(const std::string& folder, std::size_t& files)
{
    std::vector<Word> words;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.is_symlink())
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths)
        collectWords(textfile::decode(readAll(path.string())).text, words);
    files = paths.size();
    return words;
}

class Aspell {
public:
    explicit Aspell(const char* mode)
    {
        AspellConfig* config = new_aspell_config();
        aspell_config_replace(config, "lang", "en_US");
        aspell_config_replace(config, "encoding", "utf-8");
        aspell_config_replace(config, "sug-mode", mode);
        AspellCanHaveError* made = new_aspell_speller(config);
        delete_aspell_config(config);
        if (aspell_error_number(made) != 0) {
            std::cerr << "aspell: " << aspell_error_message(made) << '\n';
            delete_aspell_can_have_error(made);
            std::exit(2);
        }
        m_speller = to_aspell_speller(made);
    }
    ~Aspell() { delete_aspell_speller(m_speller); }
    Aspell(const Aspell&) = delete;
    Aspell& operator=(const Aspell&) = delete;

    bool check(const std::string& word) { return aspell_speller_check(m_speller, word.data(), static_cast<int>(word.size())) == 1; }

    std::vector<std::string> suggest(const std::string& word)
    {
        std::vector<std::string> result;
        const AspellWordList* list = aspell_speller_suggest(m_speller, word.data(), static_cast<int>(word.size()));
        AspellStringEnumeration* elements = aspell_word_list_elements(list);
        while (const char* s = aspell_string_enumeration_next(elements))
            result.emplace_back(s);
        delete_aspell_string_enumeration(elements);
        return result;
    }

private:
    AspellSpeller* m_speller = nullptr;
};

struct LookupFigures {
    double perSecond = 0;
    std::size_t rejected = 0;
};

template <typename Check>
LookupFigures measureLookups(const std::vector<Word>& corpus, Check check)
{
    LookupFigures figures;
    for (const Word& word : corpus)
        figures.rejected += check(word) ? 0 : 1;
    const std::size_t rounds = std::max<std::size_t>(1, kMinimumLookups / std::max<std::size_t>(1, corpus.size()));
    std::size_t known = 0;
    const auto start = Clock::now();
    for (std::size_t round = 0; round < rounds; ++round) {
        for (const Word& word : corpus)
            known += check(word) ? 1 : 0;
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    if (known == 0)
        std::cerr << "";
    figures.perSecond = static_cast<double>(rounds * corpus.size()) / elapsed.count();
    return figures;
}

struct Misspelling {
    std::string intended;
    std::string typed;
};

std::string misspell(const std::string& word, std::mt19937& random)
{
    static const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<int> kindOf(0, 3);
    std::uniform_int_distribution<std::size_t> letterOf(0, letters.size() - 1);
    std::string typed = word;
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, word.size() - 1)(random);
    switch (kindOf(random)) {
    case 0:
        typed.erase(at, 1);
        break;
    case 1:
        typed.insert(at, 1, letters[letterOf(random)]);
        break;
    case 2:
        typed[at] = letters[letterOf(random)];
        break;
    default:
        if (at + 1 < typed.size())
            std::swap(typed[at], typed[at + 1]);
        break;
    }
    return typed;
}

struct SuggestFigures {
    double p50 = 0;
    double p99 = 0;
    double mean = 0;
    double first = 0;
    double topTen = 0;
};

template <typename Suggest>
SuggestFigures measureSuggestions(const std::vector<Misspelling>& misspellings, Suggest suggest)
{
    std::vector<double> millis;
    std::size_t first = 0;
    std::size_t topTen = 0;
    for (const Misspelling& m : misspellings) {
        const auto start = Clock::now();
        std::vector<std::string> list = suggest(m.typed);
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
        millis.push_back(elapsed.count());
        if (list.size() > kSuggestions)
            list.resize(kSuggestions);
        if (!list.empty() && list[0] == m.intended)
            ++first;
        if (std::find(list.begin(), list.end(), m.intended) != list.end())
            ++topTen;
    }
    SuggestFigures figures;
    std::vector<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&sorted](double share) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
    };
    figures.p50 = at(0.50);
    figures.p99 = at(0.99);
    for (double m : millis)
        figures.mean += m / static_cast<double>(millis.size());
    figures.first = 100.0 * static_cast<double>(first) / static_cast<double>(misspellings.size());
    figures.topTen = 100.0 * static_cast<double>(topTen) / static_cast<double>(misspellings.size());
    return figures;
}

std::map<std::string, std::string> parseArguments(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    for (const char* required : {"--dictionary", "--words", "--hunspell", "--corpus"}) {
        if (!options.count(required)) {
            std::cerr << "usage: spell_bench --dictionary ENGLISH.DCT --words WORDLIST --hunspell AFF_DIC_BASE "
                         "--corpus FOLDER\n";
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = parseArguments(argc, argv);

    spell::TDictionary ours;
    if (!ours.OpenMainDictionary(options.at("--dictionary"))) {
        std::cerr << "spell_bench: no dictionary " << options.at("--dictionary") << '\n';
        return 2;
    }
    const std::string base = options.at("--hunspell");
    Hunspell hunspell((base + ".aff").c_str(), (base + ".dic").c_str());
    Aspell aspell("normal");
    Aspell aspellUltra("ultra");

    std::size_t files = 0;
    const std::vector<Word> corpus = readCorpus(options.at("--corpus"), files);
    if (corpus.empty()) {
        std::cerr << "spell_bench: no words in " << options.at("--corpus") << '\n';
        return 2;
    }
    std::printf("corpus: %zu words from %zu files in %s\n\n", corpus.size(), files, options.at("--corpus").c_str());

    const LookupFigures ourLookups = measureLookups(corpus, [&](const Word& w) { return ours.Lookup(w.oem); });
    const LookupFigures hunspellLookups = measureLookups(corpus, [&](const Word& w) { return hunspell.spell(w.utf8); });
    const LookupFigures aspellLookups = measureLookups(corpus, [&](const Word& w) { return aspell.check(w.utf8); });

    std::printf("%-18s %14s %12s\n", "lookups", "words/second", "rejected");
    const auto lookupRow = [&](const char* name, const LookupFigures& f) {
        std::printf("%-18s %14.0f %11.1f%%\n", name, f.perSecond,
                    100.0 * static_cast<double>(f.rejected) / static_cast<double>(corpus.size()));
    };
    lookupRow("wrenlet", ourLookups);
    lookupRow("hunspell", hunspellLookups);
    lookupRow("aspell", aspellLookups);
    std::printf("wrenlet / hunspell: %.2f   wrenlet / aspell: %.2f\n\n", ourLookups.perSecond / hunspellLookups.perSecond,
                ourLookups.perSecond / aspellLookups.perSecond);

    // Misspellings of words that all three know, which none of them knows.
    std::vector<std::string> known;
    {
        std::istringstream list(readAll(options.at("--words")));
        for (std::string line; std::getline(list, line);) {
            if (line.size() < 4 || line.size() > 12
                || !std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                continue;
            if (ours.Lookup(line) && hunspell.spell(line) && aspell.check(line))
                known.push_back(line);
        }
    }
    std::mt19937 random(kSeed);
    std::vector<Misspelling> misspellings;
    std::set<std::string> typedBefore;
    while (misspellings.size() < kMisspellings && !known.empty()) {
        const std::string& intended = known[std::uniform_int_distribution<std::size_t>(0, known.size() - 1)(random)];
        const std::string typed = misspell(intended, random);
        if (typed == intended || typedBefore.count(typed) || ours.Lookup(typed) || hunspell.spell(typed)
            || aspell.check(typed))
            continue;
        typedBefore.insert(typed);
        misspellings.push_back({intended, typed});
    }

    const SuggestFigures ourSuggest
        = measureSuggestions(misspellings, [&](const std::string& w) { return ours.Suggest(w, kSuggestions); });
    const SuggestFigures hunspellSuggest
        = measureSuggestions(misspellings, [&](const std::string& w) { return hunspell.suggest(w); });
    const SuggestFigures aspellSuggest = measureSuggestions(misspellings, [&](const std::string& w) { return aspell.suggest(w); });
    const SuggestFigures ultraSuggest
        = measureSuggestions(misspellings, [&](const std::string& w) { return aspellUltra.suggest(w); });

    std::printf("suggestions for %zu misspellings (seed %u), at most %u each\n", misspellings.size(), kSeed, kSuggestions);
    std::printf("%-18s %10s %10s %10s %8s %8s\n", "", "p50 ms", "p99 ms", "mean ms", "first", "top 10");
    const auto suggestRow = [](const char* name, const SuggestFigures& f) {
        std::printf("%-18s %10.4f %10.4f %10.4f %7.1f%% %7.1f%%\n", name, f.p50, f.p99, f.mean, f.first, f.topTen);
    };
    suggestRow("wrenlet", ourSuggest);
    suggestRow("hunspell", hunspellSuggest);
    suggestRow("aspell", aspellSuggest);
    suggestRow("aspell (ultra)", ultraSuggest);
    std::printf("p50 ratio hunspell / wrenlet: %.1f   aspell / wrenlet: %.1f   aspell ultra / wrenlet: %.1f\n",
                hunspellSuggest.p50 / ourSuggest.p50, aspellSuggest.p50 / ourSuggest.p50, ultraSuggest.p50 / ourSuggest.p50);
    std::printf("wrenlet p99 against aspell p50: %.4f ms / %.4f ms\n", ourSuggest.p99, aspellSuggest.p50);
    return 0;
}
