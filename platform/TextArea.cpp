#include "TextArea.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

std::u16string_view view(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The text a key press would type, or an empty text for keys that type nothing.
QString typedText(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return {};
    for (const QChar c : text)
        if (!c.isPrint() && c != QLatin1Char('\t'))
            return {};
    return text;
}

} // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(false);
    setUndoRedoEnabled(true);
    setWordWrap(true);
    setScrollBars(ScrollBars::Vertical);
}

QString TextArea::text() const
{
    // The raw text keeps no-break spaces, which the plain text turns into blanks.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TextArea::loadText(const QString& text)
{
    setPlainText(text);
    setAlignment(m_alignment);
    document()->setModified(false);
}

int TextArea::selectionStart() const
{
    return textCursor().selectionStart();
}

int TextArea::selectionLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString TextArea::selectedText() const
{
    // QTextCursor gives paragraph separators; the program's texts use "\n".
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TextArea::setSelection(int start, int length)
{
    const int end = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool TextArea::replaceSelection(const QString& text)
{
    if (!fits(text)) {
        QApplication::beep();
        return false;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

bool TextArea::replaceAll(const QString& text)
{
    if (!fitsWholeText(text)) {
        QApplication::beep();
        return false;
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    cursor.setPosition(0);
    setTextCursor(cursor);
    return true;
}

bool TextArea::isModified() const
{
    return document()->isModified();
}

void TextArea::setModified(bool modified)
{
    document()->setModified(modified);
}

int TextArea::lineFromPosition(int position) const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int line = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out when it was not yet
        const QTextLayout* lines = block.layout();
        const int count = lines ? std::max(1, lines->lineCount()) : 1;
        if (position < block.position() + block.length() || !block.next().isValid()) {
            if (!lines || lines->lineCount() == 0)
                return line;
            const int inBlock = lines->lineForTextPosition(position - block.position()).lineNumber();
            return line + std::max(0, inBlock);
        }
        line += count;
    }
    return line;
}

int TextArea::lineStart(int line) const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int first = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        const int count = lines ? std::max(1, lines->lineCount()) : 1;
        if (line < first + count) {
            if (!lines || lines->lineCount() == 0)
                return block.position();
            return block.position() + lines->lineAt(line - first).textStart();
        }
        first += count;
    }
    return document()->characterCount() - 1;
}

int TextArea::lineCount() const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        count += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    }
    return count;
}

QStringList TextArea::visualLines() const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    QStringList result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        const QString text = block.text();
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() == 0) {
            result << text;
            continue;
        }
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            result << text.mid(line.textStart(), line.textLength());
        }
    }
    return result;
}

int TextArea::firstVisibleLine() const
{
    const QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return 0;
    return lineFromPosition(block.position());
}

void TextArea::setWordWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TextArea::wordWrap() const
{
    return lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TextArea::setScrollBars(ScrollBars bars)
{
    m_scrollBars = bars;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(bars == ScrollBars::Both ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

TextArea::ScrollBars TextArea::scrollBars() const
{
    return m_scrollBars;
}

void TextArea::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    QTextOption option = document()->defaultTextOption();
    switch (alignment) {
    case Alignment::Left:
        option.setAlignment(Qt::AlignLeft);
        break;
    case Alignment::Right:
        option.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Center:
        option.setAlignment(Qt::AlignHCenter);
        break;
    }
    document()->setDefaultTextOption(option);
    viewport()->update();
}

TextArea::Alignment TextArea::alignment() const
{
    return m_alignment;
}

void TextArea::setFormat(const textfile::Format& format)
{
    m_format = format;
}

std::size_t TextArea::byteSize() const
{
    return textfile::encodedSize(view(text()), m_format);
}

bool TextArea::fits(const QString& replacement) const
{
    const std::size_t now = byteSize();
    const std::size_t removed = textfile::encodedSize(view(selectedText()), m_format);
    const std::size_t added = textfile::encodedSize(view(replacement), m_format);
    return now - removed + added <= textfile::kCapacity;
}

bool TextArea::fitsWholeText(const QString& text) const
{
    return textfile::encodedSize(view(text), m_format) <= textfile::kCapacity;
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    const QString typed = typedText(event);
    if (!typed.isEmpty() && !fits(typed)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    emit keyReleased();
}

void TextArea::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit mousePressed();
}

void TextArea::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit clicked();
}

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && !fits(event->commitString())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    // Pasted line breaks of any convention become the text area's own.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A NUL would end the text when the file is read again.
    text.remove(QChar(u'\0'));
    if (!fits(text)) {
        QApplication::beep();
        return;
    }
    textCursor().insertText(text);
    ensureCursorVisible();
}
