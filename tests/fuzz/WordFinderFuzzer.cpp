// The scanner's word finder over an edit control, driven as a spell-check
// run drives it: find a word, maybe replace it (with a word of any length,
// which the control may refuse when full), maybe let the user edit the text
// while the run waits. Every word found is a run of spelling characters that
// stands in the control's text where the scanner says, the scan stays within
// the text, and the run comes to its end.
#include "spell/scanner/EditControl.h"
#include "spell/scanner/EditControlBuffer.h"
#include "spell/scanner/SpellingCharacters.h"
#include "spell/scanner/TextConversion.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

namespace {

// A few units of each kind: spelling letters, an apostrophe, digits, word
// separators, tag marks, characters without a code page 437 form (letters
// and others) and the halves of a character beyond U+FFFF.
constexpr char16_t kUnits[] = {u'a',      u'b',      u'Z',      u'\'',     u'7',      u' ',      u'\n',
                               u'<',      u'>',      u'.',      u'\u00e9', u'\u00c7', u'\u00ff', u'\u20ac',
                               u'\u4e2d', u'-',      u'\u2019', u'\u2018', u'\u0159', u'\u00df', u'\xd835',
                               u'\xdc00'};

std::u16string textOf(std::string_view bytes)
{
    std::u16string text;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // Long runs of one letter reach the 50-character word limit.
        if (b >= 0xF0)
            text.append(static_cast<std::size_t>(b - 0xEC) * 8, u'w');
        else
            text += kUnits[b % std::size(kUnits)];
    }
    return text;
}

class Control : public spell::EditControl {
public:
    explicit Control(std::u16string text, std::size_t capacity) : m_text(std::move(text)), m_capacity(capacity) {}

    std::u16string text() const override { return m_text; }
    int selectionStart() const override { return m_start; }
    int selectionLength() const override { return m_length; }
    void setSelection(int start, int length) override
    {
        fuzz::check(start >= 0 && length >= 0 && static_cast<std::size_t>(start) + length <= m_text.size(),
                    "the scanner selects inside the text");
        m_start = start;
        m_length = length;
    }
    bool replaceSelection(std::u16string_view replacement) override
    {
        if (m_text.size() - static_cast<std::size_t>(m_length) + replacement.size() > m_capacity)
            return false;
        m_text.replace(static_cast<std::size_t>(m_start), static_cast<std::size_t>(m_length), replacement);
        m_start += static_cast<int>(replacement.size());
        m_length = 0;
        m_modified = true;
        return true;
    }
    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override { m_modified = modified; }
    void setFocus() override {}
    bool isMultiLine() const override { return true; }
    int clientScreenTop() const override { return 0; }
    int lineFromPosition(int) const override { return 0; }
    int firstVisibleLine() const override { return 0; }
    int lineHeight() const override { return 16; }

    // The user's own edit while the run waits.
    void edit(std::size_t at, std::size_t removed, std::u16string_view inserted)
    {
        at = std::min(at, m_text.size());
        removed = std::min(removed, m_text.size() - at);
        m_text.replace(at, removed, inserted);
        m_modified = true;
    }

private:
    std::u16string m_text;
    std::size_t m_capacity;
    int m_start = 0;
    int m_length = 0;
    bool m_modified = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const bool html = input.byte() % 2 == 1;
    const std::size_t capacity = 1 + input.number(4096);
    Control control(textOf(input.piece(2048)), capacity);
    spell::EditControlBuffer scanner(control);
    scanner.SetSupportHTML(html);

    // Between two changes of the text every step moves the scan on, so a
    // run that takes more steps than the text has characters has stopped moving.
    std::size_t stepsSinceChange = 0;
    for (;;) {
        fuzz::check(++stepsSinceChange <= control.text().size() + 2, "a spell-check run comes to its end");
        const std::string word = scanner.GetNextWord();
        fuzz::check(scanner.Position() >= 1 && scanner.Position() <= scanner.TextLength(),
                    "the scan stays within the text");
        if (word.empty()) {
            if (!scanner.WordTooLong())
                break;
            fuzz::check(scanner.WordEnd() - scanner.WordStart() >= 50 && scanner.Position() == scanner.WordEnd(),
                        "a word too long is passed over whole");
            continue;
        }
        const std::u16string text = control.text();
        const std::string oemText = spell::OemOfText(text);
        fuzz::check(word.size() < 50, "a word found is shorter than 50 characters");
        fuzz::check(scanner.WordStart() >= 1 && scanner.WordEnd() - scanner.WordStart() == static_cast<int>(word.size())
                        && static_cast<std::size_t>(scanner.WordEnd() - 1) <= text.size(),
                    "a word found lies inside the text");
        for (std::size_t i = 0; i < word.size(); ++i) {
            const auto oem = static_cast<unsigned char>(word[i]);
            fuzz::check(spell::IsSpellingCharacter(oem), "a word holds only spelling characters");
            fuzz::check(static_cast<unsigned char>(oemText[static_cast<std::size_t>(scanner.WordStart() - 1) + i]) == oem,
                        "a word found is the text where the scanner says");
        }
        const std::size_t after = static_cast<std::size_t>(scanner.WordEnd() - 1);
        fuzz::check(after == text.size() || !spell::IsSpellingCharacter(static_cast<unsigned char>(oemText[after])),
                    "a word found is whole");

        switch (input.byte() % 4) {
        case 0: {
            const std::u16string replacement = textOf(input.piece(12));
            if (scanner.ReplaceWord(replacement))
                stepsSinceChange = 0;
            break;
        }
        case 1: {
            control.edit(input.number(control.text().size()), input.number(8), textOf(input.piece(8)));
            if (scanner.ReloadFollowingWord()) {
                const std::string edited = spell::OemOfText(control.text());
                const auto start = static_cast<std::size_t>(scanner.WordStart() - 1);
                fuzz::check(start + word.size() <= edited.size(), "a word followed through an edit lies inside the text");
                for (std::size_t i = 0; i < word.size(); ++i)
                    fuzz::check(edited[start + i] == word[i],
                                "a word followed through an edit is still where the scanner says");
                fuzz::check(scanner.Position() == scanner.WordEnd(), "the scan goes on behind a followed word");
            }
            fuzz::check(scanner.Position() >= 1 && scanner.Position() <= scanner.TextLength(),
                        "the scan stays within the text after an edit");
            scanner.LoadText();
            scanner.BackToWordStart();
            stepsSinceChange = 0;
            break;
        }
        default:
            break;
        }
    }
    return 0;
}
