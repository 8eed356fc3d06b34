#include "spell/scanner/WordCheck.h"

#include "spell/scanner/SpellingCharacters.h"
#include "spell/scanner/TAbsBuffer.h"

namespace spell {
namespace {

// A small first letter: a-z, or an accented letter of the code page that has a capital.
bool startsSmall(std::string_view word)
{
    if (word.empty())
        return false;
    const auto c = static_cast<unsigned char>(word[0]);
    if (c >= 'a' && c <= 'z')
        return true;
    // ü é â ä à å ç ê ë è ï î ì, æ, ô ö ò û ù ÿ, á í ó ú ñ
    return (c >= 0x81 && c <= 0x8D) || c == 0x91 || (c >= 0x93 && c <= 0x98) || (c >= 0xA0 && c <= 0xA4);
}

} // namespace

bool HoldsLetterWithoutOemForm(std::string_view word)
{
    return word.find(static_cast<char>(kLetterWithoutOemForm)) != std::string_view::npos;
}

CheckedWord CheckNextWord(TAbsBuffer& scanner, WordKnowledge& knowledge)
{
    std::string token = scanner.GetNextWord();
    if (token.empty()) {
        if (!scanner.WordTooLong())
            return {Verdict::End, {}};
        return {scanner.HasDigit() ? Verdict::NotChecked : Verdict::TooLong, {}};
    }
    if (scanner.HasDigit())
        return {Verdict::NotChecked, token};

    const std::size_t leading = token.find_first_not_of('\'');
    if (leading == std::string::npos)
        return {Verdict::NotChecked, token};
    const std::size_t trailing = token.size() - 1 - token.find_last_not_of('\'');
    const bool quoted = leading > 0 || trailing > 0;
    std::string word = token.substr(leading, token.size() - leading - trailing);

    const auto knownAsWritten = [&](const std::string& w) {
        return knowledge.Knows(w) && !(startsSmall(w) && knowledge.KnowsOnlyCapitalised(w));
    };
    // One letter is no word to judge, but for the capital I written small.
    if (word.size() < 2) {
        if (!(startsSmall(word) && knowledge.KnowsOnlyCapitalised(word)))
            return {Verdict::NotChecked, token};
    } else if (!HoldsLetterWithoutOemForm(word) && ((quoted && knownAsWritten(token)) || knownAsWritten(word))) {
        return {Verdict::Known, token};
    }
    if (quoted)
        scanner.NarrowWord(leading, trailing);
    return {Verdict::Unknown, word};
}

} // namespace spell
