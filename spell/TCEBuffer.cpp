/*
 * Joins the scanner's edit-control buffer to a text area, and loads the text again only when the
 * area's change count differs from the one noted at the last load.
 */
#include "spell/TCEBuffer.h"

#include "platform/Dialogs.h"
#include "spell/SpellText.h"
#include "spell/TextAreaControl.h"

#include <memory>

TCEBuffer::TCEBuffer(TextArea& area) : spell::EditControlBuffer(std::make_unique<TextAreaControl>(area))
{
    SetMessages(this);
    m_loadedAt = changeCount();
}

void TCEBuffer::LoadText()
{
    const unsigned long long now = changeCount();
    if (now == m_loadedAt)
        return;
    spell::EditControlBuffer::LoadText();
    m_loadedAt = now;
}

unsigned long long TCEBuffer::changeCount() const
{
    // The downcast holds because the constructor hands the base class a TextAreaControl.
    return static_cast<TextAreaControl&>(Control()).changeCount();
}

TextArea* TCEBuffer::area() const
{
    return static_cast<TextAreaControl&>(Control()).area();
}

void TCEBuffer::ShowInvalidWord(const std::u16string& text)
{
    dialogs::error(m_messageParent.data(), spelltext::fromU16(text));
}
