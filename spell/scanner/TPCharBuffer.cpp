/*
 * Finds words by moving one position forward through the OEM copy, first over separators and then
 * over a run of spelling characters. Each search leaves the word's bounds, its digit flags and its
 * bytes behind, and narrowing, selecting and replacing rely on these until the next search. The
 * end bound is exclusive, so end minus start is the length.
 */
#include "spell/scanner/TPCharBuffer.h"

#include "core/Utf8.h"
#include "spell/scanner/ScannerMessages.h"
#include "spell/scanner/SpellingCharacters.h"
#include "spell/scanner/TextConversion.h"

#include <cstring>

namespace spell {

TPCharBuffer::TPCharBuffer(std::string_view oemText)
    : m_plainText(oemText)
{
    Initialize();
    m_modified = false;
}

void TPCharBuffer::LoadText()
{
    unsigned char* into = PrepareText(m_plainText.size());
    std::memcpy(into, m_plainText.data(), m_plainText.size());
}

bool TPCharBuffer::ReplaceWord(std::u16string_view)
{
    LoadText();
    return false;
}

std::u16string TPCharBuffer::SourceText(std::int32_t start, std::int32_t length) const
{
    std::string oem;
    for (std::int32_t p = start; p < start + length && p < m_textLength; ++p)
        oem.push_back(static_cast<char>(CharAt(p)));
    return TextOfOem(oem);
}

std::u16string TPCharBuffer::WordText() const
{
    return SourceText(m_wordStart, m_wordEnd - m_wordStart);
}

void TPCharBuffer::NarrowWord(std::size_t leading, std::size_t trailing)
{
    // After a run that was too long m_lastWord is empty although the bounds are not, so this test
    // keeps bounds and bytes from parting.
    if (leading + trailing > m_lastWord.size())
        return;
    TAbsBuffer::NarrowWord(leading, trailing);
    m_lastWord = m_lastWord.substr(leading, m_lastWord.size() - leading - trailing);
}

std::string TPCharBuffer::GetNextWord()
{
    m_wordStart = m_position;
    m_wordEnd = m_position;
    m_allDigits = true;
    m_hasDigit = false;
    m_wordTooLong = false;
    m_lastWord.clear();
    std::string word;

    // The flag can start false on each call because a word ends before a "<", which the next call
    // then meets. In "a<b>c" the first call returns "a" and the second skips to "c" at position 5.
    // A "<" that is never closed skips the rest of the text.
    bool inTag = false;
    while (m_position < m_textLength) {
        const unsigned char c = CharAt(m_position);
        if (IsSpellingCharacter(c) && !inTag)
            break;
        if (m_supportHtml) {
            if (inTag && c == '>')
                inTag = false;
            else if (c == '<')
                inTag = true;
        }
        ++m_position;
    }
    if (m_position >= m_textLength)
        return {};

    m_wordStart = m_position;
    while (m_position < m_textLength) {
        const unsigned char c = CharAt(m_position);
        if (!IsSpellingCharacter(c))
            break;
        // Only the first 50 bytes are kept, but the position and m_wordEnd go on to the end of the
        // run, so its length is measured by the bounds and not by word.
        if (word.size() < static_cast<std::size_t>(kInvalidWordLength))
            word.push_back(static_cast<char>(c));
        ++m_position;
        if (IsDigitCharacter(c))
            m_hasDigit = true;
        else
            m_allDigits = false;
        m_wordEnd = m_position;
    }
    // A run of 49 is returned. One of 50 leaves m_lastWord empty, which makes a derived class
    // comparing against it refuse to replace.
    if (m_wordEnd - m_wordStart < kInvalidWordLength) {
        m_lastWord = word;
        return word;
    }
    // The rest of the text is still checked: the scan goes on behind the whole run.
    m_wordTooLong = true;
    if (m_messages && !m_hasDigit) {
        std::u16string shown = SourceText(m_wordStart, kInvalidWordLength);
        // Fifty characters, not half of one.
        if (!shown.empty() && utf8::isHighSurrogate(shown.back()))
            shown.pop_back();
        std::u16string text(kInvalidWordMessage);
        text += u'\r';
        text += shown;
        m_messages->ShowInvalidWord(text);
    }
    return {};
}

void TPCharBuffer::BackToWordStart()
{
    // Stops on the separator, or at position 1 when the text opens with the word. From the "d" of
    // "ab cd" it goes from 5 to 3. On a separator or the NUL it does not move.
    while (IsSpellingCharacter(CharAt(m_position)) && m_position >= 2)
        --m_position;
}

} // namespace spell
