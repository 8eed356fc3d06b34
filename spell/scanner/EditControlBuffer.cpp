/*
 * Binds the word scanner to a live edit control: text is read from the control, converted to one
 * OEM byte per UTF-16 unit and scanned as a copy, while selecting and replacing act on the
 * control. Scanner positions count from 1 and the control's from 0, hence the subtractions of one.
 * A replacement is made only when the control's text still converts to the word last found, and
 * the copy is then reloaded.
 */
#include "spell/scanner/EditControlBuffer.h"

#include "spell/scanner/EditControl.h"
#include "spell/scanner/TextConversion.h"

namespace spell {

EditControlBuffer::EditControlBuffer(EditControl& control)
    : m_control(&control)
{
    Initialize();
}

// m_owned is declared before m_control and so is set first; m_control must come from it, as the
// parameter has been moved from.
EditControlBuffer::EditControlBuffer(std::unique_ptr<EditControl> control)
    : m_owned(std::move(control)), m_control(m_owned.get())
{
    Initialize();
}

bool EditControlBuffer::GetModified() const
{
    return m_control->isModified();
}

void EditControlBuffer::SetModified(bool value)
{
    m_control->setModified(value);
}

std::size_t EditControlBuffer::GetTextSize() const
{
    return m_control->textLength() + 1;
}

void EditControlBuffer::LoadText()
{
    const std::u16string text = m_control->text();
    OemOfText(text, PrepareText(text.size()));
}

void EditControlBuffer::SelectWord()
{
    m_control->setSelection(m_wordStart - 1, m_wordEnd - m_wordStart);
}

bool EditControlBuffer::ReplaceWord(std::u16string_view newWord)
{
    // An edit made since the word was found may have moved it: never replace
    // other text than the word.
    const std::u16string text = m_control->text();
    const auto start = static_cast<std::size_t>(m_wordStart - 1);
    const auto length = static_cast<std::size_t>(m_wordEnd - m_wordStart);
    if (LastWord().empty() || start + length > text.size()
        || OemOfText(std::u16string_view(text).substr(start, length)) != LastWord())
        return false;

    m_control->setFocus();
    SelectWord();
    const std::int32_t oldLength = m_wordEnd - m_wordStart;
    // The position moves by the change in length: at 9 behind a four-letter word, a six-letter
    // replacement leaves it at 9 - 4 + 6 = 11. This must precede LoadText, which clamps the
    // position to the new text.
    m_position -= oldLength;
    if (!m_control->replaceSelection(newWord)) {
        m_position += oldLength;
        return false;
    }
    m_position += static_cast<std::int32_t>(newWord.size());
    LoadText();
    return true;
}

std::u16string EditControlBuffer::SourceText(std::int32_t start, std::int32_t length) const
{
    const std::u16string text = m_control->text();
    const auto from = static_cast<std::size_t>(start - 1);
    // A start of 0 would wrap to a huge index, and substr throws beyond the end.
    if (start < 1 || from >= text.size())
        return TPCharBuffer::SourceText(start, length);
    return text.substr(from, static_cast<std::size_t>(length));
}

int EditControlBuffer::GetWordScreenY() const
{
    const int top = m_control->clientScreenTop();
    if (!m_control->isMultiLine())
        return top;
    const int line = m_control->lineFromPosition(m_control->selectionStart());
    return top + (line - m_control->firstVisibleLine()) * m_control->lineHeight();
}

} // namespace spell
