/*
 * A plain text editor that keeps its text within the capacity of a Document. User input and the
 * replace methods first ask fits or fitsWholeText, and an edit that would be too large is refused
 * whole with a beep and editRefused. To answer quickly, the class caches the byte size of each
 * paragraph; contentsChange updates the cache through countChange, and a change of encoding
 * rebuilds it. Visual lines are not cached here: they are read from the document's layout,
 * paragraph by paragraph, with paragraphs laid out on demand.
 */
#include "platform/TextArea.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The view borrows the string's buffer, so the string must outlive it; a temporary lasts only to
// the end of the full expression.
std::u16string_view view(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The text a key press would type, or an empty text for keys that type nothing.
QString typedText(const QKeyEvent* event)
{
    // Handled before the test for printable characters, because the key's own text is a carriage
    // return and would be taken as typing nothing.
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

// The rules of a new document, for a text area that belongs to no window's document.
const Document& newDocument()
{
    // Shared and static, because a text area keeps a reference to its document for its whole life.
    static const Document document;
    return document;
}

} // namespace

TextArea::TextArea(QWidget* parent) : TextArea(newDocument(), parent) {}

TextArea::TextArea(const Document& file, QWidget* parent) : QPlainTextEdit(parent), m_file(file)
{
    setTabChangesFocus(false);
    setUndoRedoEnabled(true);
    setWordWrap(true);
    setScrollBars(ScrollBars::Vertical);
    // The first count comes before the connection, so countChange always starts from one entry per
    // paragraph. Even an empty document has one paragraph.
    countAllBlocks();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int charsAdded) { countChange(position, charsAdded); });
}

QString TextArea::text() const
{
    // The raw text keeps no-break spaces, which the plain text turns into blanks.
    QString text = document()->toRawText();
    // One character is swapped for one, so positions in this text match positions in the document.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TextArea::loadText(const QString& text)
{
    // No capacity check is made here; a caller that needs one can ask fitsWholeText first. The
    // change still passes through countChange, which keeps the byte counts right.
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
    // The cursor orders the two ends itself, so the length is not negative when the selection was
    // made backwards.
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
    // characterCount includes the final paragraph separator, so the last caret position is one
    // less. In "hello", setSelection(2, 10) selects from 2 to 5; in an empty text both ends become
    // 0.
    const int end = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextArea::refuseEdit()
{
    QApplication::beep();
    emit editRefused();
}

bool TextArea::replaceSelection(const QString& text)
{
    if (!fits(text)) {
        refuseEdit();
        return false;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    // textCursor returned a copy, so the caret moves behind the new text only when the copy is set
    // back.
    setTextCursor(cursor);
    return true;
}

bool TextArea::replaceAll(const QString& text)
{
    if (!fitsWholeText(text)) {
        refuseEdit();
        return false;
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    // Inserting over a full selection keeps the undo history, which setPlainText would clear.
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

int TextArea::linesBefore(const QTextBlock& block) const
{
    // The layout keeps each laid-out paragraph's line count; only paragraphs
    // it has not laid out since the last change are laid out here.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int lines = 0;
    for (QTextBlock before = document()->begin(); before.isValid() && before != block; before = before.next()) {
        const QTextLayout* shown = before.layout();
        if (shown->lineCount() == 0)
            layout->blockBoundingRect(before);
        // A paragraph without laid-out lines still counts as one, as it does in lineStart and
        // lineCount, so the numbers of these methods agree.
        lines += std::max(1, shown->lineCount());
    }
    return lines;
}

TextArea::LinePosition TextArea::linePosition(int position) const
{
    // A position outside the text is moved to the nearest end, so findBlock gets a valid one.
    position = std::clamp(position, 0, document()->characterCount() - 1);
    const QTextBlock block = document()->findBlock(position);
    document()->documentLayout()->blockBoundingRect(block); // lays the caret's paragraph out
    const QTextLayout* lines = block.layout();
    const int inBlock = position - block.position();
    LinePosition result{linesBefore(block), inBlock};
    if (lines->lineCount() == 0)
        return result;
    // When no layout line is found, the result stays the paragraph's first line with the offset as
    // column.
    const QTextLine line = lines->lineForTextPosition(inBlock);
    if (!line.isValid())
        return result;
    result.line += line.lineNumber();
    result.column = inBlock - line.textStart();
    return result;
}

int TextArea::lineFromPosition(int position) const
{
    return linePosition(position).line;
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
        // Asking for the rectangle makes the layout lay the paragraph out, without which its line
        // count could be 0 or out of date. The loop visits the whole document, so the cost grows
        // with its length.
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
            // textStart is relative to the paragraph, as is the text it cuts from.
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
    // Starts from the present option so that the other settings in it, such as the wrap mode, are
    // kept.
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

std::uint32_t TextArea::blockBytes(const QTextBlock& block) const
{
    const QString text = block.text();
    // A block's text comes without its paragraph separator; byteSize adds the line breaks by their
    // number.
    return static_cast<std::uint32_t>(m_file.pieceSize(view(text)));
}

void TextArea::countAllBlocks() const
{
    // Remembered so that recountForEncoding can tell when these counts no longer apply. After this
    // method m_blockBytes has one entry per paragraph, in order, and m_textBytes is their sum.
    m_countedIn = m_file.format().encoding;
    m_blockBytes.clear();
    m_blockBytes.reserve(static_cast<std::size_t>(document()->blockCount()));
    m_textBytes = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        m_blockBytes.push_back(blockBytes(block));
        m_textBytes += m_blockBytes.back();
    }
}

bool TextArea::recountForEncoding() const
{
    // Another encoding gives characters other sizes; line breaks are counted apart.
    if (m_file.format().encoding == m_countedIn)
        return false;
    countAllBlocks();
    return true;
}

void TextArea::countChange(int position, int charsAdded)
{
    // A full recount already covers this change, so applying it again would be wrong.
    if (recountForEncoding())
        return;
    // Paragraphs before the change and after its end are untouched; the
    // change's own paragraphs in the document before it are the new ones
    // less the paragraphs it added, which tells which counts to replace.
    const QTextDocument* doc = document();
    const int last = doc->characterCount() - 1;
    const int first = doc->findBlock(std::clamp(position, 0, last)).blockNumber();
    const int newLast = doc->findBlock(std::clamp(position + charsAdded, 0, last)).blockNumber();
    // m_blockBytes still has the old number of paragraphs. Pasting "x\ny" into paragraph 2 of 5
    // gives first 2 and newLast 3; the document now has 6, so oldLast is 3 - (6 - 5) = 2, and one
    // old count makes way for two new ones.
    const int oldLast = newLast - (doc->blockCount() - static_cast<int>(m_blockBytes.size()));
    // A range that does not match the cached counts cannot be patched, so everything is counted
    // anew.
    if (first < 0 || newLast < first || oldLast < first || oldLast >= static_cast<int>(m_blockBytes.size())) {
        countAllBlocks();
        return;
    }
    const auto from = m_blockBytes.begin() + first;
    const auto to = m_blockBytes.begin() + oldLast + 1;
    for (auto it = from; it != to; ++it)
        m_textBytes -= *it;
    const std::size_t removedCount = static_cast<std::size_t>(oldLast - first + 1);
    const std::size_t addedCount = static_cast<std::size_t>(newLast - first + 1);
    // Only the number of slots matters here, since the loop below rewrites each slot of the
    // changed range. With equal counts the erased range is empty. Either call may invalidate from
    // and to, which are not used afterwards.
    if (addedCount > removedCount)
        m_blockBytes.insert(to, addedCount - removedCount, 0);
    else
        m_blockBytes.erase(from + static_cast<std::ptrdiff_t>(addedCount), to);
    QTextBlock block = doc->findBlockByNumber(first);
    for (std::size_t i = 0; i < addedCount; ++i, block = block.next()) {
        const std::uint32_t bytes = blockBytes(block);
        m_blockBytes[static_cast<std::size_t>(first) + i] = bytes;
        m_textBytes += bytes;
    }
}

std::size_t TextArea::byteSize() const
{
    // A new encoding need not change the text, so no contentsChange would announce it; the check
    // has to be made on reading too.
    recountForEncoding();
    // Three paragraphs have two line breaks between them. There is at least one paragraph, so the
    // subtraction does not wrap.
    return m_file.sizeOf(m_textBytes, m_blockBytes.size() - 1);
}

bool TextArea::fits(const QString& replacement) const
{
    // What is selected makes room for what replaces it: with 100 bytes now, 30 selected and 20 to
    // come, 90 are tested. Both pieces are measured in the document's current encoding.
    const std::size_t now = byteSize();
    const std::size_t removed = m_file.pieceSize(view(selectedText()));
    const std::size_t added = m_file.pieceSize(view(replacement));
    return Document::holds(now - removed + added);
}

bool TextArea::fitsWholeText(const QString& text) const
{
    return Document::holds(m_file.sizeOf(view(text)));
}

bool TextArea::event(QEvent* event)
{
    // The text area would take Ctrl+A for itself; left to the window's Select
    // All command, the commands that need a selection follow. With the
    // command disabled (no text) the key comes back here as a key press.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 asks for the pop-up menu at the caret, as the Menu key does.
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        const QPoint caret = cursorRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, viewport()->mapToGlobal(caret), event->modifiers());
        // Sent rather than posted, because the event lives on the stack and must be handled before
        // this method returns.
        QCoreApplication::sendEvent(viewport(), &menu);
        event->accept();
        return;
    }
    const QString typed = typedText(event);
    // Keys that type nothing, such as arrows and Backspace, skip the test, so a full document can
    // still be navigated and shortened.
    if (!typed.isEmpty() && !fits(typed)) {
        refuseEdit();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::keyReleaseEvent(QKeyEvent* event)
{
    // The base class acts first, so that slots of keyReleased see the caret where the key left it.
    // The mouse handlers below keep the same order.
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
    // Only committed text is measured; text still being composed is not yet part of the document
    // and passes through.
    if (!event->commitString().isEmpty() && !fits(event->commitString())) {
        refuseEdit();
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const
{
    // The test matches the one in insertFromMimeData, so content without text is not offered for
    // dropping or pasting.
    return source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    // The pair is replaced before the single "\r"; the other way round, "\r\n" would become two
    // line breaks.
    QString text = source->text();
    // Pasted line breaks of any convention become the text area's own.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A NUL would end the text when the file is read again.
    text.remove(QChar(u'\0'));
    // Measured after the replacements above, so the size tested is that of the text really
    // inserted.
    if (!fits(text)) {
        refuseEdit();
        return;
    }
    textCursor().insertText(text);
    ensureCursorVisible();
}
