/*
 * Cuts an OEM text into words, one for each GetNextWord call. The constructor fills the copy
 * through Initialize and LoadText; each search then starts at m_position, passes the separators
 * and reads the word, leaving m_wordStart on its first character and m_wordEnd just after its
 * last. An empty result means the end of the text, unless m_wordTooLong is set; the position then
 * stands inside the long word, and without SkipWordCharacters the next search would return its
 * rest as a word.
 */
#include "spell/scanner/TPCharBuffer.h"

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

std::u16string TPCharBuffer::WordText() const
{
    return TextOfOem(m_lastWord);
}

std::string TPCharBuffer::GetNextWord()
{
    m_wordStart = m_position;
    m_wordEnd = m_position;
    m_allDigits = true;
    m_wordTooLong = false;
    m_lastWord.clear();
    std::string word;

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
        word.push_back(static_cast<char>(c));
        ++m_position;
        if (m_allDigits && !IsDigitCharacter(c))
            m_allDigits = false;
        m_wordEnd = m_position;
        // A word from 1 to 49 leaves m_wordEnd at 50 and is returned; a 50th character makes 51 -
        // 1 = 50 and stops here, with m_lastWord still empty.
        if (m_wordEnd - m_wordStart == kInvalidWordLength) {
            m_wordTooLong = true;
            if (m_messages) {
                std::u16string text(kInvalidWordMessage);
                text += u'\r';
                text += TextOfOem(word);
                m_messages->ShowInvalidWord(text);
            }
            return {};
        }
    }
    m_lastWord = word;
    return word;
}

void TPCharBuffer::SkipWordCharacters()
{
    while (m_position < m_textLength && IsSpellingCharacter(CharAt(m_position)))
        ++m_position;
}

void TPCharBuffer::BackToWordStart()
{
    // In "ab cd" position 5 moves back to the space at 3; a word that opens the text stops the
    // walk at 1.
    while (IsSpellingCharacter(CharAt(m_position)) && m_position >= 2)
        --m_position;
}

} // namespace spell
