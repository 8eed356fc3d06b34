#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// wrenlet-spell: the editor's spelling check for files, and its suggestions
// and completions for words, on the command line.
namespace spellcommand {

enum class Mode { Check, Suggest, Complete, Help, Version };

// The dictionary's own ranking, or Best Suggestions (--best).
enum class Ranking { Standard, Best };

struct Arguments {
    Mode mode = Mode::Check;
    std::optional<std::string> dictionary;
    std::optional<std::string> userDictionary;
    unsigned count = 10; // the editor's number of suggestions
    Ranking ranking = Ranking::Standard;
    std::vector<std::string> operands;
};

struct Parsed {
    std::optional<Arguments> arguments;
    std::string error; // set when arguments is not
};

Parsed ParseArguments(const std::vector<std::string>& words);

// The exit status: 0 all words known, 1 unknown words found, 2 an error.
inline constexpr int kAllKnown = 0;
inline constexpr int kUnknownWords = 1;
inline constexpr int kError = 2;

int Run(const Arguments& arguments, std::ostream& out, std::ostream& err);

extern const char* const kUsage;
// The name "-" stands for the standard input.
inline constexpr const char* kStandardInput = "-";

} // namespace spellcommand
