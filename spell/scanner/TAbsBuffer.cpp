#include "spell/scanner/TAbsBuffer.h"

#include "spell/scanner/SpellingCharacters.h"

#include <algorithm>

namespace spell {

void TAbsBuffer::Initialize()
{
    m_buffer.assign(GetTextSize() + kHeadroom, 0);
    Reset();
    LoadText();
}

void TAbsBuffer::NarrowWord(std::size_t leading, std::size_t trailing)
{
    if (leading + trailing > static_cast<std::size_t>(m_wordEnd - m_wordStart))
        return;
    m_wordStart += static_cast<std::int32_t>(leading);
    m_wordEnd -= static_cast<std::int32_t>(trailing);
}

void TAbsBuffer::Reset()
{
    m_textLength = 0;
    m_position = 1;
}

unsigned char* TAbsBuffer::PrepareText(std::size_t length)
{
    const std::size_t needed = length + 1;
    if (needed > m_buffer.size())
        m_buffer.resize(needed + kHeadroom, 0);
    m_buffer[length] = 0;
    m_textLength = static_cast<std::int32_t>(needed);
    // Text removed since the last load must not leave the scan outside it.
    if (m_position > m_textLength)
        m_position = m_textLength;
    if (m_position < 1)
        m_position = 1;
    return m_buffer.data();
}

bool TAbsBuffer::ReloadFollowingWord()
{
    const auto oldLength = static_cast<std::size_t>(m_textLength > 0 ? m_textLength - 1 : 0);
    const std::vector<unsigned char> old(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(oldLength));
    // The reload keeps the position inside a shorter text; the shift starts from where it was.
    const std::int32_t position = m_position;
    LoadText();
    const auto newLength = static_cast<std::size_t>(m_textLength - 1);

    // The edits lie between the longest common start and the longest common end.
    std::size_t same = 0;
    while (same < oldLength && same < newLength && old[same] == m_buffer[same])
        ++same;
    std::size_t sameEnd = 0;
    while (sameEnd < oldLength - same && sameEnd < newLength - same
           && old[oldLength - 1 - sameEnd] == m_buffer[newLength - 1 - sameEnd])
        ++sameEnd;

    const auto start = static_cast<std::size_t>(m_wordStart - 1);
    const auto end = static_cast<std::size_t>(m_wordEnd - 1);
    // An edit that touched the word: the text is read again from the start
    // of the word at the first changed character.
    const auto readAgain = [&] {
        m_position = static_cast<std::int32_t>(std::min(start, same)) + 1;
        BackToWordStart();
        return false;
    };
    std::ptrdiff_t shift = 0;
    if (end <= same)
        shift = 0;
    else if (start >= oldLength - sameEnd)
        shift = static_cast<std::ptrdiff_t>(newLength) - static_cast<std::ptrdiff_t>(oldLength);
    else
        return readAgain();
    // A letter typed right beside the word makes it another word.
    const auto newStart = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(start) + shift);
    const auto newEnd = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(end) + shift);
    if ((newStart > 0 && IsSpellingCharacter(m_buffer[newStart - 1]))
        || (newEnd < newLength && IsSpellingCharacter(m_buffer[newEnd])))
        return readAgain();
    const auto by = static_cast<std::int32_t>(shift);
    m_wordStart += by;
    m_wordEnd += by;
    m_position = position + by;
    return true;
}

} // namespace spell
