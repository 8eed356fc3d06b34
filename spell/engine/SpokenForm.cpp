/*
 * Reduces a spelling to a rough form of its sound and counts the edits between two such forms.
 * SpokenForm first strips marks and silent letters at the ends, then reads the rest from left to
 * right, taking one or two letters a step and passing what they sound like to emit. SpokenDistance
 * compares any two strings and does not convert them, so callers pass it finished forms.
 */
#include "spell/engine/SpokenForm.h"

#include "spell/engine/DictionaryFormat.h"

#include <algorithm>
#include <array>

namespace spell {
namespace {

constexpr bool isVowelLetter(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

} // namespace

std::string SpokenForm(std::string_view word)
{
    std::string s;
    for (char c : word) {
        if (c != '\'' && c != '-')
            s += c;
    }
    // Gives '\0' past the end, which equals no letter, so the cases below can look one or two
    // letters ahead without checking the length.
    const auto at = [&s](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
    std::size_t i = 0;
    // Reading starts at the second letter when the first is silent. For "wh" the h is overwritten
    // with w, so "what" is read as "wat".
    if (s.size() >= 2) {
        const std::string_view start(s.data(), 2);
        if (start == "kn" || start == "gn" || start == "pn" || start == "ps" || start == "wr")
            i = 1;
        else if (start == "wh")
            s[1] = 'w', i = 1;
    }
    // A final e after a consonant is not spoken.
    if (s.size() > 2 && s.back() == 'e' && !isVowelLetter(s[s.size() - 2]))
        s.pop_back();

    std::string form;
    // Compares with the last letter written, not the last one read, so equal sounds also merge
    // when a dropped letter stood between them.
    const auto emit = [&form](char c) {
        if (form.empty() || form.back() != c)
            form += c;
    };
    while (i < s.size()) {
        const char c = s[i];
        const char next = at(i + 1);
        const bool soft = next == 'e' || next == 'i' || next == 'y';
        std::size_t step = 1;
        switch (c) {
        case 'a': case 'e': case 'i': case 'o': case 'u': case 'y':
            emit('a');
            break;
        case 'p':
            if (next == 'h')
                emit('f'), step = 2;
            else
                emit('p');
            break;
        case 'c':
            if (next == 'h')
                emit('x'), step = 2;
            else if (next == 'k')
                emit('k'), step = 2;
            else
                emit(soft ? 's' : 'k');
            break;
        case 'g':
            if (next == 'h')
                step = 2;
            else
                emit(soft ? 'j' : 'g');
            break;
        case 'q':
            emit('k');
            if (next == 'u')
                step = 2;
            break;
        case 'x':
            emit('k'), emit('s');
            break;
        case 'z':
            emit('s');
            break;
        case 's':
            if (next == 'h')
                emit('x'), step = 2;
            else
                emit('s');
            break;
        case 't':
            // Only the t is consumed; the vowels after it follow as one 'a', so "nation" becomes
            // "naxan".
            if (next == 'i' && (at(i + 2) == 'o' || at(i + 2) == 'a'))
                emit('x');
            else if (next == 'h')
                emit('0'), step = 2;
            else
                emit('t');
            break;
        case 'd':
            if (next == 'g' && (at(i + 2) == 'e' || at(i + 2) == 'i' || at(i + 2) == 'y'))
                emit('j'), step = 2;
            else
                emit('d');
            break;
        case 'w':
        case 'h':
            // At the end of a word or before a consonant, w and h are dropped.
            if (isVowelLetter(next))
                emit(c);
            break;
        default:
            emit(c);
            break;
        }
        i += step;
    }
    return form;
}

int SpokenDistance(std::string_view a, std::string_view b)
{
    // One row of the edit-distance table is enough, as each new row needs only the one before it.
    // Its size leaves room for index 0 and for the longest cut form.
    std::array<int, kMaxWordLength * 2 + 2> row{};
    a = a.substr(0, row.size() - 2);
    b = b.substr(0, row.size() - 2);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value for j - 1, which the loop has already overwritten in row.
        // With it, "nat" against "nats" costs 0 for three matches and 1 for the added s.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace spell
