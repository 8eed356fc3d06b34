// Measures our Lookup over a corpus of English text and our Suggest over a
// set of misspellings made from known words, and the same through hunspell
// and aspell, in one run. Prints lookups per second, suggestion latency p50
// and p99, their ratios, and how often the intended word comes first and
// among the first ten. With --misspellings, does the same for a file of
// real-world misspellings, for our two rankings (Suggest and Best
// Suggestions, with the word tiers of --tiers), hunspell and aspell, and
// says what Best Suggestions adds to the memory.

#include "core/TextFile.h"
#include "spell/engine/BestSuggestions.h"
#include "spell/engine/TDictionary.h"
#include "spell/scanner/TextConversion.h"
#include "spell/scanner/TPCharBuffer.h"

#include <aspell.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <array>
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

// Passed to our engine as its limit, and used to cut the longer lists of hunspell and aspell, so
// that every checker is judged on the same number of suggestions.
constexpr unsigned kSuggestions = 10;
constexpr std::size_t kMisspellings = 500;
constexpr std::size_t kMinimumLookups = 2'000'000;
// A fixed seed draws the same misspellings again as long as the word list, the checkers and the
// standard library stay the same.
constexpr std::uint32_t kSeed = 4242;

// One corpus word in two encodings: the OEM bytes go to our Lookup, the UTF-8 to hunspell and
// aspell. Both are made beforehand, so no lookup is charged for a conversion.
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

// Text that cannot be encoded becomes an empty string instead of an error.
std::string utf8Of(std::u16string_view text)
{
    return textfile::encode(text, textfile::Format{}).value_or("");
}

// The words a spell-check run would look up: two characters or more, not all digits.
void collectWords(const std::u16string& text, std::vector<Word>& words)
{
    // The scanner reads OEM bytes, but its positions are used below as indexes into the UTF-16
    // text. That holds only while the conversion gives one byte for each UTF-16 unit.
    spell::TPCharBuffer scanner(spell::OemOfText(text));
    for (;;) {
        const std::string word = scanner.GetNextWord();
        if (word.empty()) {
            // An empty word has two meanings: the text is at its end, or a word was too long and
            // was passed over. Only the first may end the loop, or the rest of the file would be
            // lost.
            if (!scanner.WordTooLong())
                break;
            continue;
        }
        if (word.size() < 2 || scanner.AllDigits())
            continue;
        // Positions count from 1 and the end is exclusive. For "cat" at the very start, WordStart
        // is 1 and WordEnd 4, which gives start 0 and length 3.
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
        // is_regular_file follows links, so links need a test of their own. Subfolders are not
        // entered.
        if (entry.is_regular_file() && !entry.is_symlink())
            paths.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting makes the corpus the same sequence on each
    // run.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths)
        collectWords(textfile::decode(readAll(path.string())).text, words);
    files = paths.size();
    return words;
}

// Owns one aspell speller for its whole life. Copying is deleted because two objects would free
// the same speller.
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
        // The returned object is either an error or the speller itself. An error is freed here and
        // ends the program with status 2; a speller passes to m_speller and is freed by the
        // destructor.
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

    // aspell answers 1 for a known word, 0 for an unknown one and -1 for an error, so an error
    // counts as unknown.
    bool check(const std::string& word) { return aspell_speller_check(m_speller, word.data(), static_cast<int>(word.size())) == 1; }

    std::vector<std::string> suggest(const std::string& word)
    {
        std::vector<std::string> result;
        const AspellWordList* list = aspell_speller_suggest(m_speller, word.data(), static_cast<int>(word.size()));
        // The word list belongs to the speller and must not be freed here; only the enumeration is
        // ours. The strings are copied out because the next call to suggest may replace the list.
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

// Goes over the corpus once without the clock to count the rejected words, which also warms the
// caches, and then times whole rounds. The corpus must not be empty; main returns early if it is.
template <typename Check>
LookupFigures measureLookups(const std::vector<Word>& corpus, Check check)
{
    LookupFigures figures;
    for (const Word& word : corpus)
        figures.rejected += check(word) ? 0 : 1;
    // Whole rounds only, and at least one. A corpus of 300,000 words gives 2,000,000 / 300,000 = 6
    // rounds, or 1,800,000 timed lookups; one of 5,000,000 words gives 0, raised to 1.
    const std::size_t rounds = std::max<std::size_t>(1, kMinimumLookups / std::max<std::size_t>(1, corpus.size()));
    std::size_t known = 0;
    const auto start = Clock::now();
    for (std::size_t round = 0; round < rounds; ++round) {
        for (const Word& word : corpus)
            known += check(word) ? 1 : 0;
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    // Reading the sum after the loop gives the timed calls a result that is used, so the optimizer
    // has no ground to drop them.
    if (known == 0)
        std::cerr << "";
    figures.perSecond = static_cast<double>(rounds * corpus.size()) / elapsed.count();
    return figures;
}

struct Misspelling {
    std::string intended;
    std::string typed;
};

// Makes one random edit: drop, insert, replace or swap, each as likely as the others. With "word"
// and position 1, a drop gives "wrd" and a swap "wrod". The word must not be empty, or size() - 1
// would wrap. The result can equal the word, as when a letter is replaced by itself, so the caller
// has to check. Adding or reordering random draws changes the whole set for a given seed.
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
        // The last letter has no right neighbour to swap with, so the word then stays as it is.
        if (at + 1 < typed.size())
            std::swap(typed[at], typed[at + 1]);
        break;
    }
    return typed;
}

// The first three are milliseconds per call, the last two percentages of all the misspellings.
struct SuggestFigures {
    double p50 = 0;
    double p99 = 0;
    double mean = 0;
    double first = 0;
    double topTen = 0;
};

// Runs one checker over the made misspellings. The clock covers the call alone; cutting the list
// and looking for the intended word come after it is read. A word in first place counts in both
// first and topTen, and the comparison is exact, letter case included.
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
    // Takes the value at the share's index in the sorted times, without interpolation. With 500
    // times, 0.50 gives index 250 and 0.99 gives index 495. The clamp keeps a share of 1 on the
    // last value.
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

// A real-world misspelling and the word (or words) meant, in UTF-8.
struct RealMisspelling {
    std::string typed;
    // Can hold several words parted by blanks. The check for known words splits them, but a
    // suggestion has to equal the whole text to count as found.
    std::string meant;
    std::size_t line = 0; // its place in the file: odd and even places are the two halves
};

std::vector<RealMisspelling> readRealMisspellings(const std::string& path)
{
    std::vector<RealMisspelling> pairs;
    std::istringstream lines(readAll(path));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        // Blank lines, lines that start with # and lines without a tab are passed over and take no
        // place in the count.
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        // The place is the number of pairs kept so far, so it starts at 0: the first pair goes to
        // halves[0], the second to halves[1], the third to halves[0] again.
        pairs.push_back({line.substr(0, tab), line.substr(tab + 1), pairs.size()});
    }
    return pairs;
}

// Changes only A to Z. The bytes of a multi-byte UTF-8 character are all outside that range and
// stay whole, so an accented capital still differs from its small letter.
std::string lowerAscii(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

// How a checker does on some of the pairs: the intended word first and in the
// first ten (letter case aside), and the time per word.
struct RealFigures {
    std::size_t words = 0;
    std::size_t first = 0;
    std::size_t topTen = 0;
    std::vector<double> millis;

    // Stops at the first match, so a word counts once even if the list has it in two letter cases.
    // A match at index 0 adds to first and topTen, one at index 3 to topTen only, and one at index
    // 10 or later is a miss.
    void count(const std::vector<std::string>& list, const std::string& meant, double ms)
    {
        const std::string wanted = lowerAscii(meant);
        ++words;
        millis.push_back(ms);
        for (std::size_t i = 0; i < list.size() && i < kSuggestions; ++i) {
            if (lowerAscii(list[i]) == wanted) {
                first += i == 0 ? 1 : 0;
                ++topTen;
                break;
            }
        }
    }

    // Gives 0 rather than dividing by zero when no pair was counted, as for a half without common
    // pairs.
    double share(std::size_t n) const { return words ? 100.0 * static_cast<double>(n) / static_cast<double>(words) : 0; }

    // Sorts a copy, so millis keeps the order of the calls. The index rule is that of
    // measureSuggestions, and no times give 0.
    double percentile(double p) const
    {
        std::vector<double> sorted = millis;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
    }
};

// The figures of one checker on the common pairs, on each half of them and on every pair.
struct RealRow {
    RealFigures common;
    std::array<RealFigures, 2> halves;
    RealFigures all;
};

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // Skips the six characters of the label; stol then passes the blanks and stops at the
        // unit, so "VmRSS:   5120 kB" gives 5120. The result is 0 if no such line can be read.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Reads the arguments as pairs of name and value. A last name without a value is dropped, a
// repeated name keeps its last value, and unknown names are stored without complaint. A missing
// required option prints the usage and exits with 2; --tiers and --misspellings are optional, so
// callers must test for them before using at().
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
    // The memory Best Suggestions adds to the standard ranking, measured
    // before the other checkers load: both rankings run over the real-world
    // misspellings (or a few words), the tiers are loaded in between.
    std::vector<std::string> memoryWords = {"recieve", "teh", "adress", "speach", "realy", "happend"};
    if (options.count("--misspellings")) {
        // Suggest takes OEM bytes while the file is UTF-8, so each misspelling is converted first.
        for (const RealMisspelling& m : readRealMisspellings(options.at("--misspellings")))
            memoryWords.push_back(spell::OemOfText(textfile::decode(m.typed).text));
    }
    // This pass has to come before the first reading: whatever the standard ranking loads or
    // allocates on use is then already resident and is not charged to Best Suggestions.
    for (const std::string& word : memoryWords)
        ours.Suggest(word, kSuggestions);
    const long standardKiB = residentKiB();
    // Without --tiers, or if the file does not load, the tiers are default-made and Best
    // Suggestions still runs. The last line of the output shows how many entries were in use.
    const spell::WordTiers tiers = options.count("--tiers")
        ? spell::WordTiers::Load(options.at("--tiers")).value_or(spell::WordTiers())
        : spell::WordTiers();
    for (const std::string& word : memoryWords)
        spell::BestSuggestions(ours, tiers, word, kSuggestions);
    // A difference of two readings of the whole process, so it can come out negative if pages were
    // given back in between.
    const long bestKiB = residentKiB() - standardKiB;

    const std::string base = options.at("--hunspell");
    Hunspell hunspell((base + ".aff").c_str(), (base + ".dic").c_str());
    Aspell aspell("normal");
    // A second speller in another suggestion mode. It is timed on the made misspellings only, not
    // on the real-world ones.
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
    // These are lookups per second, so a ratio above 1 means wrenlet is the faster one.
    std::printf("wrenlet / hunspell: %.2f   wrenlet / aspell: %.2f\n\n", ourLookups.perSecond / hunspellLookups.perSecond,
                ourLookups.perSecond / aspellLookups.perSecond);

    // Misspellings of words that all three know, which none of them knows.
    std::vector<std::string> known;
    {
        std::istringstream list(readAll(options.at("--words")));
        for (std::string line; std::getline(list, line);) {
            // Only plain a to z passes, so a word has the same bytes in OEM and UTF-8 and can go
            // to all three checkers unconverted. A list with CR LF line ends would yield nothing,
            // since the CR stays on the line and fails the test.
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
    // Draws until there are enough, since many draws are refused below; a refused draw still uses
    // up random numbers. With no known words the loop does not start.
    while (misspellings.size() < kMisspellings && !known.empty()) {
        const std::string& intended = known[std::uniform_int_distribution<std::size_t>(0, known.size() - 1)(random)];
        const std::string typed = misspell(intended, random);
        // Refuses an edit that changed nothing, one already taken, and one that any of the three
        // checkers accepts as a word, since a checker would have no reason to correct it.
        if (typed == intended || typedBefore.count(typed) || ours.Lookup(typed) || hunspell.spell(typed)
            || aspell.check(typed))
            continue;
        typedBefore.insert(typed);
        misspellings.push_back({intended, typed});
    }

    const SuggestFigures ourSuggest
        = measureSuggestions(misspellings, [&](const std::string& w) { return ours.Suggest(w, kSuggestions); });
    // Same input and limit as the standard ranking above, so the two rows differ only by the
    // ranking.
    const SuggestFigures bestSuggest = measureSuggestions(
        misspellings, [&](const std::string& w) { return spell::BestSuggestions(ours, tiers, w, kSuggestions); });
    // hunspell and aspell take no limit here: the time is that of their full list, and
    // measureSuggestions cuts it afterwards.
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
    suggestRow("wrenlet --best", bestSuggest);
    suggestRow("hunspell", hunspellSuggest);
    suggestRow("aspell", aspellSuggest);
    suggestRow("aspell (ultra)", ultraSuggest);
    // These are times, so here a ratio above 1 means wrenlet needs less time than the other
    // checker.
    std::printf("p50 ratio hunspell / wrenlet: %.1f   aspell / wrenlet: %.1f   aspell ultra / wrenlet: %.1f\n",
                hunspellSuggest.p50 / ourSuggest.p50, aspellSuggest.p50 / ourSuggest.p50, ultraSuggest.p50 / ourSuggest.p50);
    std::printf("wrenlet p99 against aspell p50: %.4f ms / %.4f ms\n", ourSuggest.p99, aspellSuggest.p50);

    if (options.count("--misspellings")) {
        const std::string path = options.at("--misspellings");
        const std::vector<RealMisspelling> pairs = readRealMisspellings(path);
        if (pairs.empty()) {
            std::cerr << "spell_bench: no misspellings in " << path << '\n';
            return 2;
        }
        const auto oemOf = [](const std::string& utf8) { return spell::OemOfText(textfile::decode(utf8).text); };
        // Our engine takes OEM bytes but hands back ANSI ones. Both differ from UTF-8 outside
        // ASCII, so without this step an accented suggestion would never equal the intended word.
        const auto utf8OfAnsi = [](const std::vector<std::string>& ansi) {
            std::vector<std::string> list;
            for (const std::string& word : ansi)
                list.push_back(utf8Of(spell::TextOfAnsi(word)));
            return list;
        };
        // Splits at blanks and needs every word to be known, so "a lot" passes only if the checker
        // knows both "a" and "lot". A correction without words passes.
        const auto allKnown = [](const std::string& words, const auto& known) {
            std::istringstream each(words);
            for (std::string word; each >> word;) {
                if (!known(word))
                    return false;
            }
            return true;
        };
        // The pairs every checker can answer: none of them knows the
        // misspelling, and each knows every word of the correction.
        const auto common = [&](const RealMisspelling& m) {
            return !ours.Lookup(oemOf(m.typed)) && !hunspell.spell(m.typed) && !aspell.check(m.typed)
                && allKnown(m.meant, [&](const std::string& w) { return ours.Lookup(oemOf(w)); })
                && allKnown(m.meant, [&](const std::string& w) { return hunspell.spell(w); })
                && allKnown(m.meant, [&](const std::string& w) { return aspell.check(w); });
        };
        // Settled once, before any checker is measured, so that all the rows are scored on the
        // same pairs.
        std::vector<bool> isCommon;
        for (const RealMisspelling& m : pairs)
            isCommon.push_back(common(m));

        // Asks one checker for every pair and enters the answer in all. A common pair is entered
        // in common too, and in one of the two halves, so each half adds up to common. The call is
        // made once per pair and its time shared by all the entries.
        const auto measure = [&](const auto& suggest) {
            RealRow row;
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const auto start = Clock::now();
                const std::vector<std::string> list = suggest(pairs[i].typed);
                const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
                row.all.count(list, pairs[i].meant, elapsed.count());
                if (isCommon[i]) {
                    row.common.count(list, pairs[i].meant, elapsed.count());
                    row.halves[pairs[i].line % 2].count(list, pairs[i].meant, elapsed.count());
                }
            }
            return row;
        };
        // A word the checker knows gets no suggestions: it counts as missed on every pair.
        const RealRow standard = measure([&](const std::string& w) {
            // The lookup and the conversions from and to UTF-8 are inside the timed call, so
            // wrenlet's times here cover more than in the table of made misspellings.
            return ours.Lookup(oemOf(w)) ? std::vector<std::string>{} : utf8OfAnsi(ours.Suggest(oemOf(w), kSuggestions));
        });
        const RealRow best = measure([&](const std::string& w) {
            return ours.Lookup(oemOf(w)) ? std::vector<std::string>{}
                                         : utf8OfAnsi(spell::BestSuggestions(ours, tiers, oemOf(w), kSuggestions));
        });
        // The spelling check comes first and is part of the time, as in the other rows.
        const RealRow hunspellRow = measure([&](const std::string& w) {
            return hunspell.spell(w) ? std::vector<std::string>{} : hunspell.suggest(w);
        });
        const RealRow aspellRow
            = measure([&](const std::string& w) { return aspell.check(w) ? std::vector<std::string>{} : aspell.suggest(w); });

        std::size_t commonCount = 0;
        std::array<std::size_t, 2> halfCount{};
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            commonCount += isCommon[i] ? 1 : 0;
            // Uses the same remainder as measure, so these counts are the number of words behind
            // the percentages of each half. Index 0 is the half printed as odd.
            halfCount[pairs[i].line % 2] += isCommon[i] ? 1 : 0;
        }
        std::printf("\nreal-world misspellings: %zu pairs in %s, %zu that no checker knows and whose correction every "
                    "checker knows\n(%zu on the odd lines, the tuning half; %zu on the even lines, the held-out half)\n",
                    pairs.size(), path.c_str(), commonCount, halfCount[0], halfCount[1]);
        std::printf("%-18s %8s %8s %8s %8s %8s %8s %8s %8s %9s %9s\n", "", "first", "top 10", "odd 1st", "odd 10",
                    "even 1st", "even 10", "all 1st", "all 10", "p50 ms", "p99 ms");
        // The percentiles come from the common pairs only. Over every pair they would be pulled
        // down by words a checker knows, which return after a lookup without any search for
        // suggestions.
        const auto realRow = [](const char* name, const RealRow& r) {
            std::printf("%-18s %7.1f%% %7.1f%% %7.1f%% %7.1f%% %7.1f%% %7.1f%% %7.1f%% %7.1f%% %9.4f %9.4f\n", name,
                        r.common.share(r.common.first), r.common.share(r.common.topTen),
                        r.halves[0].share(r.halves[0].first), r.halves[0].share(r.halves[0].topTen),
                        r.halves[1].share(r.halves[1].first), r.halves[1].share(r.halves[1].topTen),
                        r.all.share(r.all.first), r.all.share(r.all.topTen), r.common.percentile(0.50),
                        r.common.percentile(0.99));
        };
        realRow("wrenlet", standard);
        realRow("wrenlet --best", best);
        realRow("hunspell", hunspellRow);
        realRow("aspell", aspellRow);
    }
    // Printed with or without --misspellings. The reading is in KiB, so 1536 is shown as +1.50
    // MiB; the sign is always printed because the change can go either way.
    std::printf("Best Suggestions: word tiers of %zu entries; resident memory %+.2f MiB over the standard ranking\n",
                tiers.Entries(), static_cast<double>(bestKiB) / 1024.0);
    return 0;
}
