/*
 * Turns command-line words into Arguments, then carries them out: listing the unknown words of
 * files, suggesting for words or completing prefixes. ParseArguments settles every contradiction
 * first, so Run can rely on a count in range and on at least one operand unless help or the
 * version was asked for. Run opens the dictionaries once and shares them among the operands. For a
 * check, inputtext hands a file's text on in pieces to a FileCheck, which scans each for words and
 * writes the unknown ones with line and column. Results go to one stream and messages to the
 * other, and the return value is the exit status.
 */
#include "tools/wrenlet-spell/SpellCommand.h"

#include "core/Errors.h"
#include "core/Paths.h"
#include "core/Places.h"
#include "core/TextFile.h"
#include "spell/engine/BestSuggestions.h"
#include "spell/engine/ErrorBox.h"
#include "spell/engine/TDictionary.h"
#include "spell/scanner/EditControlBuffer.h"
#include "spell/scanner/TextConversion.h"
#include "spell/scanner/WordCheck.h"
#include "tools/wrenlet-spell/InputText.h"
#include "tools/wrenlet-spell/ReadOnlyText.h"

#include <charconv>
#include <filesystem>
#include <ostream>
#include <unordered_map>

namespace spellcommand {

// The limits, defaults and exit statuses are spelt out here as plain text, so a change to
// kMaxCount or to a default name has to be repeated here.
const char* const kUsage =
    "usage: wrenlet-spell [-d DICT] [-u USERDIC] [FILE...]\n"
    "       wrenlet-spell [-d DICT] [-u USERDIC] [-n N] [--best] --suggest WORD...\n"
    "       wrenlet-spell [-d DICT] [-n N] --complete PREFIX...\n"
    "       wrenlet-spell --help | --version\n"
    "Lists the words of each FILE (\"-\" or none: the standard input) that the\n"
    "dictionaries do not know, one FILE:LINE:COLUMN: WORD line each; or the\n"
    "suggestions for each WORD (\"WORD: *\" when it is spelt right); or the\n"
    "words that begin with each PREFIX (at most N, 1 to 255, default 10).\n"
    "--best ranks the suggestions to find the word meant (Best Suggestions),\n"
    "with the word tiers beside DICT.\n"
    "DICT defaults to ENGLISH.DCT beside the program, USERDIC to CUSTOM.DIC found as\n"
    "the editor finds it. Exit status: 0 all known, 1 unknown words, 2 an error.\n";

namespace {

constexpr const char* kDefaultDictionary = "ENGLISH.DCT";
constexpr const char* kDefaultUserDictionary = "CUSTOM.DIC";
// The suggestion count is an 8-bit number.
constexpr unsigned kMaxCount = 255;

std::string utf8(std::u16string_view text)
{
    // Text that cannot be encoded becomes a single "?" as a whole, not one for each character.
    return textfile::encode(text, textfile::Format{}).value_or("?");
}

std::u16string unicodeOf(const std::string& argument)
{
    return textfile::decode(argument).text;
}

std::string utf8OfAnsi(std::string_view ansi)
{
    return utf8(spell::TextOfAnsi(ansi));
}

// Turns positions of a piece of text into lines and columns (in
// characters), moving forward only, as the words come in text order.
class LineCounter {
public:
    // Keeps a reference to the text, which must outlive the counter.
    LineCounter(const std::u16string& text, std::size_t firstLine) : m_text(text), m_line(firstLine) {}

    void advanceTo(std::size_t position)
    {
        for (; m_at < position && m_at < m_text.size(); ++m_at) {
            const char16_t unit = m_text[m_at];
            if (unit == u'\n') {
                ++m_line;
                // Low surrogates are left out below, so a character made of two units moves the
                // column by one.
                m_column = 1;
            } else if (unit < 0xDC00 || unit > 0xDFFF) {
                ++m_column;
            }
        }
    }

    std::size_t line() const { return m_line; }
    std::size_t column() const { return m_column; }

private:
    const std::u16string& m_text;
    std::size_t m_at = 0;
    std::size_t m_line;
    std::size_t m_column = 1;
};

// The dictionary's answers, kept: a text repeats its words, and the
// dictionary does not change during a check.
class RememberedKnowledge : public spell::WordKnowledge {
public:
    explicit RememberedKnowledge(spell::TDictionary& dictionary) : m_dictionary(dictionary) {}

    bool Knows(std::string_view word) override
    {
        // One call both looks the word up and makes room for it, so the dictionary is asked only
        // when the entry is new. The key is the exact bytes: "The" and "the" are kept apart, as
        // their answers may differ.
        auto [known, added] = m_answers.try_emplace(std::string(word), false);
        if (added)
            known->second = m_dictionary.KnowsAsWritten(word);
        return known->second;
    }
    // Passed straight to the dictionary each time; these answers are not kept.
    bool KnowsOnlyCapitalised(std::string_view word) override { return m_dictionary.CapitalisedForm(word).has_value(); }

private:
    spell::TDictionary& m_dictionary;
    std::unordered_map<std::string, bool> m_answers;
};

// The check of one file, fed its text piece by piece; each piece begins a line.
class FileCheck {
public:
    FileCheck(const std::string& name, spell::TDictionary& dictionary, std::ostream& out)
        : m_name(name), m_knowledge(dictionary), m_out(out)
    {
    }

    // The scanner and the counter are made anew for each piece; only the line number, the
    // remembered answers and the unknown flag carry over. That works because a piece ends at a
    // line break, so no word is cut and each column count rightly starts at 1.
    void check(const std::u16string& text)
    {
        ReadOnlyText control(text);
        spell::EditControlBuffer scanner(control);
        LineCounter counter(text, m_line);
        for (;;) {
            const spell::CheckedWord checked = spell::CheckNextWord(scanner, m_knowledge);
            if (checked.verdict == spell::Verdict::End)
                break;
            // The editor's run tells of a word too long and skips it; here it is reported whole.
            if (checked.verdict != spell::Verdict::Unknown && checked.verdict != spell::Verdict::TooLong)
                continue;
            // The scanner counts from 1 and its end lies one past the word: "teh" at the start of
            // a piece has start 1 and end 4, which gives offset 0 and length 3 here.
            const auto start = static_cast<std::size_t>(scanner.WordStart() - 1);
            const auto end = static_cast<std::size_t>(scanner.WordEnd() - 1);
            counter.advanceTo(start);
            m_out << m_name << ':' << counter.line() << ':' << counter.column() << ": "
                  << utf8(std::u16string_view(text).substr(start, end - start)) << '\n';
            m_unknown = true;
        }
        counter.advanceTo(text.size());
        m_line = counter.line();
    }

    // Whether the file holds unknown words.
    bool unknown() const { return m_unknown; }

private:
    // A reference to the operand's name, which must live as long as the check.
    const std::string& m_name;
    RememberedKnowledge m_knowledge;
    std::ostream& m_out;
    std::size_t m_line = 1;
    bool m_unknown = false;
};

// The operand is echoed just as it was given, while the entries are converted from ANSI. With no
// entries the line ends after the colon and blank.
void printList(std::ostream& out, const std::string& operand, const std::vector<std::string>& ansiEntries)
{
    out << operand << ": ";
    for (std::size_t i = 0; i < ansiEntries.size(); ++i)
        out << (i ? ", " : "") << utf8OfAnsi(ansiEntries[i]);
    out << '\n';
}

} // namespace

// Stops at the first problem and returns its message without arguments. Words count in order:
// "--help -n 0" shows the help, "-n 0 --help" fails.
Parsed ParseArguments(const std::vector<std::string>& words)
{
    Arguments arguments;
    bool modeGiven = false;
    // Naming the same mode twice is allowed; only a second, different one is refused.
    const auto setMode = [&](Mode mode) {
        if (modeGiven && arguments.mode != mode)
            return false;
        arguments.mode = mode;
        modeGiven = true;
        return true;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const bool takesValue = word == "-d" || word == "-u" || word == "-n";
        // Checked before any option is read, which is what lets the branches below step to the
        // next word without a bounds check. That word is taken as the value even if it looks like
        // an option.
        if (takesValue && i + 1 >= words.size())
            return {std::nullopt, word + " needs a value"};
        if (word == "--") {
            // Everything after "--" is an operand, even with a leading dash.
            arguments.operands.insert(arguments.operands.end(), words.begin() + static_cast<long>(i) + 1, words.end());
            break;
        }
        if (word == "-d") {
            arguments.dictionary = words[++i];
        } else if (word == "-u") {
            arguments.userDictionary = words[++i];
        } else if (word == "-n") {
            const std::string& value = words[++i];
            unsigned count = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
            // The end must be reached as well, since from_chars stops quietly at the first
            // character that is no digit: "10x" would otherwise pass as 10. A number too large for
            // unsigned comes back as an error.
            if (error != std::errc() || end != value.data() + value.size() || count < 1 || count > kMaxCount)
                return {std::nullopt, "-n takes a number from 1 to 255"};
            arguments.count = count;
        } else if (word == "--suggest" || word == "--complete") {
            if (!setMode(word == "--suggest" ? Mode::Suggest : Mode::Complete))
                return {std::nullopt, "--suggest and --complete do not go together"};
        } else if (word == "--best") {
            // Only noted here; whether it suits the mode is checked after the loop, so the order
            // of the options does not matter.
            arguments.ranking = Ranking::Best;
        } else if (word == "-h" || word == "--help") {
            arguments.mode = Mode::Help;
            return {arguments, {}};
        } else if (word == "--version") {
            arguments.mode = Mode::Version;
            // Returns at once, as help does, and so skips the demand for an operand below.
            return {arguments, {}};
        } else if (word.size() > 1 && word[0] == '-') {
            // A lone "-" is one character long and so goes on to be an operand, the standard
            // input.
            return {std::nullopt, "unknown option " + word};
        } else {
            arguments.operands.push_back(word);
        }
    }
    if (arguments.operands.empty()) {
        if (arguments.mode != Mode::Check)
            return {std::nullopt, "no word named"};
        arguments.operands.emplace_back(kStandardInput);
    }
    if (arguments.mode == Mode::Complete && arguments.ranking == Ranking::Best)
        return {std::nullopt, "--best ranks suggestions, not completions"};
    if (arguments.mode == Mode::Complete || arguments.mode == Mode::Suggest) {
        for (const std::string& operand : arguments.operands) {
            if (operand.empty())
                return {std::nullopt, arguments.mode == Mode::Complete ? "--complete needs a prefix that is not empty"
                                                                        : "--suggest needs a word that is not empty"};
        }
    }
    return {arguments, {}};
}

int Run(const Arguments& arguments, std::ostream& out, std::ostream& err)
{
    switch (arguments.mode) {
    case Mode::Help:
        out << kUsage;
        return kAllKnown;
    case Mode::Version:
        out << "wrenlet-spell " << WRENLET_VERSION << '\n';
        return kAllKnown;
    case Mode::Check:
    case Mode::Suggest:
    case Mode::Complete:
        break;
    }
    // The handler holds err by reference, so the stream must outlive any message sent through it.
    spell::InstallErrorBox([&err](std::string_view text) { err << "wrenlet-spell: " << text << '\n'; });
    spell::TDictionary dictionary;
    const std::string main = arguments.dictionary.value_or(paths::join(places::programDirectory(), kDefaultDictionary));
    try {
        if (!dictionary.OpenMainDictionary(main)) {
            err << "wrenlet-spell: dictionary not found: " << main << '\n';
            return kError;
        }
        // A name given here is found as any file the user names: from the current folder.
        std::string user = kDefaultUserDictionary;
        if (arguments.userDictionary) {
            std::error_code error;
            const std::filesystem::path whole = std::filesystem::absolute(*arguments.userDictionary, error);
            // If no absolute path can be made, the name is used as given. The default name stays
            // bare, and finding it is left to OpenUserDictionary.
            user = error ? *arguments.userDictionary : whole.string();
        }
        const bool userFound = dictionary.OpenUserDictionary(user);
        // A missing user dictionary is an error only when it was named; without the default one
        // the run goes on.
        if (!userFound && arguments.userDictionary) {
            err << "wrenlet-spell: user dictionary not found: " << dictionary.UserDictionaryName() << '\n';
            return kError;
        }
    } catch (const WrenletError& error) {
        err << "wrenlet-spell: " << error.what() << '\n';
        return kError;
    }

    // The word tiers are read only where Best Suggestions are asked for.
    std::optional<spell::WordTiers> tiers;
    if (arguments.ranking == Ranking::Best && arguments.mode == Mode::Suggest) {
        const std::string name = spell::WordTiers::FileNameFor(main);
        try {
            tiers = spell::WordTiers::Load(name);
        } catch (const WrenletError& error) {
            // A tier file that cannot be loaded ends the run, while a missing one only brings a
            // warning below.
            err << "wrenlet-spell: " << name << ": " << error.what() << '\n';
            return kError;
        }
        if (!tiers) {
            err << "wrenlet-spell: no word tiers " << name << ": the suggestions do not know which words are common\n";
            // Empty tiers still count as present, so suggest goes on using BestSuggestions.
            tiers.emplace();
        }
    }
    const auto suggest = [&](const std::string& word) {
        return tiers ? spell::BestSuggestions(dictionary, *tiers, word, arguments.count)
                     : dictionary.Suggest(word, arguments.count);
    };

    // Moves only towards the worse: after an unknown word (1) and an unreadable file (2), another
    // file with unknown words leaves it at 2. Suggest and Complete do not change it, so a misspelt
    // WORD still ends with 0.
    int status = kAllKnown;
    try {
        for (const std::string& operand : arguments.operands) {
            switch (arguments.mode) {
            case Mode::Check: {
                FileCheck check(operand, dictionary, out);
                const inputtext::ReadError error =
                    inputtext::read(operand, [&check](const std::u16string& piece) { check.check(piece); });
                if (error != inputtext::ReadError::None) {
                    // Reading can fail after some pieces were handed on, so the lines already
                    // found are flushed to stand before the message. The remaining files are still
                    // checked.
                    out.flush();
                    err << "wrenlet-spell: " << operand << ": " << inputtext::describe(error) << '\n';
                    status = kError;
                } else if (check.unknown() && status == kAllKnown) {
                    status = kUnknownWords;
                }
                break;
            }
            case Mode::Suggest: {
                // The dictionary takes words to look up or suggest for in the OEM code page, but
                // prefixes to complete in ANSI; both lists come back as ANSI, as printList
                // expects.
                const std::string word = spell::OemOfText(unicodeOf(operand));
                // A word spelt right is said to be so, as a checker's pipe mode does.
                if (dictionary.KnowsAsWritten(word))
                    out << operand << ": *\n";
                else
                    printList(out, operand, suggest(word));
                break;
            }
            case Mode::Complete:
                printList(out, operand, dictionary.CompleteWord(spell::AnsiOfText(unicodeOf(operand)), arguments.count));
                break;
            case Mode::Help:
            case Mode::Version:
                break;
            }
        }
    } catch (const WrenletError& error) {
        // Unlike an unreadable file, an error thrown here ends the run, and later operands are not
        // tried.
        err << "wrenlet-spell: " << error.what() << '\n';
        return kError;
    }
    out.flush();
    return status;
}

} // namespace spellcommand
