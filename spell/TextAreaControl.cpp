/*
 * Passes the scanner's calls on to a text area and converts text between its strings and UTF-16.
 * The constructor hooks the document's change signal, which drives both the private modified flag
 * and the change count, so edits by the user and by the run are noticed alike until the destructor
 * unhooks it.
 */
#include "spell/TextAreaControl.h"

#include "platform/TextArea.h"
#include "spell/SpellText.h"

#include <QScrollBar>
#include <QTextDocument>

#include <cmath>
#include <cstdlib>

TextAreaControl::TextAreaControl(TextArea& area) : m_area(&area), m_modified(area.isModified())
{
    // The lambda holds this, so the destructor has to cut the connection when the area lives
    // longer; with the area as context, Qt drops it when the area goes first.
    m_changes = QObject::connect(area.document(), &QTextDocument::contentsChange, &area,
                                 [this](int, int removed, int added) {
                                     if (removed != 0 || added != 0) {
                                         m_modified = true;
                                         ++m_changeCount;
                                     }
                                 });
}

TextAreaControl::~TextAreaControl()
{
    QObject::disconnect(m_changes);
}

std::u16string TextAreaControl::text() const
{
    return m_area ? spelltext::toU16(m_area->text()) : std::u16string();
}

std::size_t TextAreaControl::textLength() const
{
    // The document counts one character more than its text: the end of the last paragraph.
    return m_area ? static_cast<std::size_t>(m_area->document()->characterCount() - 1) : 0;
}

int TextAreaControl::selectionStart() const
{
    return m_area ? m_area->selectionStart() : 0;
}

int TextAreaControl::selectionLength() const
{
    return m_area ? m_area->selectionLength() : 0;
}

void TextAreaControl::setSelection(int start, int length)
{
    if (!m_area)
        return;
    m_area->setSelection(start, length);
    // Scrolling can change the first visible line, so a word's screen height has to be worked out
    // after this call.
    m_area->ensureCursorVisible();
    m_area->viewport()->update();
}

bool TextAreaControl::replaceSelection(std::u16string_view replacement)
{
    return m_area && m_area->replaceSelection(spelltext::fromU16(replacement));
}

bool TextAreaControl::isModified() const
{
    return m_modified;
}

void TextAreaControl::setModified(bool modified)
{
    m_modified = modified;
    if (modified && m_area)
        m_area->setModified(true);
}

void TextAreaControl::setFocus()
{
    if (m_area)
        m_area->setFocus(Qt::OtherFocusReason);
}

bool TextAreaControl::isMultiLine() const
{
    return true;
}

int TextAreaControl::clientScreenTop() const
{
    return m_area ? m_area->viewport()->mapToGlobal(QPoint(0, 0)).y() : 0;
}

int TextAreaControl::lineFromPosition(int position) const
{
    return m_area ? m_area->lineFromPosition(position) : 0;
}

int TextAreaControl::firstVisibleLine() const
{
    return m_area ? m_area->firstVisibleLine() : 0;
}

int TextAreaControl::lineHeight() const
{
    if (!m_area)
        return 0;
    const QFont font = m_area->font();
    // Qt reports a point size of -1 for a font set in pixels, so that size is taken directly.
    // Otherwise points are converted: 12 points at 96 dpi give 12 * 96 / 72 = 16.
    if (font.pointSizeF() <= 0)
        return std::abs(font.pixelSize());
    return std::abs(static_cast<int>(std::lround(font.pointSizeF() * m_area->logicalDpiY() / 72.0)));
}
