#include "TAbsBuffer.h"

namespace spell {

void TAbsBuffer::Initialize()
{
    m_buffer.assign(GetTextSize() + kHeadroom, 0);
    Reset();
    LoadText();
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

} // namespace spell
