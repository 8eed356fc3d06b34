#pragma once

#include "document/core/Document.h"

#include <QPlainTextEdit>

#include <cstdint>
#include <vector>

class QTextBlock;

// The multi-line text area of a document window, with the operations the
// document's commands use: text, selection start and length, replacing the
// selection, the modified flag, the visual lines (word wrap counts), word
// wrap, scroll bars and alignment. Positions count UTF-16 units of the text,
// where a line break is one character.
//
// It is the view of a Document, whose encoding, line breaks and capacity it
// follows: the text never holds more than the capacity as saved, so typing,
// pasting or dropping that would pass it is refused whole, as is a
// replacement that would not fit.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Center };
    enum class ScrollBars { Vertical, Both };

    // The view of file, which outlives it.
    explicit TextArea(const Document& file, QWidget* parent = nullptr);
    // The view of a new document's rules (UTF-8, LF), for a text area of its own.
    explicit TextArea(QWidget* parent = nullptr);

    QString text() const;
    // Replaces the whole text (loading a file): no undo step, the modified flag is cleared.
    void loadText(const QString& text);

    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;
    void setSelection(int start, int length);

    // Replaces the selection as one undo step, leaving the caret after the new
    // text. Returns false and changes nothing when the result would not fit.
    bool replaceSelection(const QString& text);
    // Replaces the whole text as one undo step, caret at the start.
    bool replaceAll(const QString& text);

    // Whether the text differs from where it was last loaded or saved: an
    // undo back there clears it. The window keeps its document in step.
    bool isModified() const;
    void setModified(bool modified);

    // The visual line (0-based) that holds position; a wrapped paragraph is several lines.
    int lineFromPosition(int position) const;
    // The visual line that holds position and the position's column (0-based) in it.
    struct LinePosition {
        int line = 0;
        int column = 0;
    };
    LinePosition linePosition(int position) const;
    // The position of the first character of a visual line.
    int lineStart(int line) const;
    int lineCount() const;
    // The visual lines in order, as they are shown.
    QStringList visualLines() const;
    // The line of the first line shown at the top.
    int firstVisibleLine() const;

    void setWordWrap(bool on);
    bool wordWrap() const;
    void setScrollBars(ScrollBars bars);
    ScrollBars scrollBars() const;
    void setAlignment(Alignment alignment);
    Alignment alignment() const;

    // The bytes the text takes as saved; kept up to date from each change of the text.
    std::size_t byteSize() const;
    // Whether replacing the selection with text keeps the document within capacity.
    bool fits(const QString& replacement) const;
    bool fitsWholeText(const QString& text) const;

signals:
    // The user's key release, click and mouse press, for the caret panel.
    void keyReleased();
    void clicked();
    void mousePressed();
    // An edit was refused whole because the document would pass its capacity.
    void editRefused();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Keeps m_blockBytes and m_textBytes up to date after a change of the text.
    void countChange(int position, int charsAdded);
    void countAllBlocks() const;
    // Counts again when the document's encoding is no longer the one counted
    // in; true when it did.
    bool recountForEncoding() const;
    std::uint32_t blockBytes(const QTextBlock& block) const;
    // The visual lines of the paragraphs before block, laying them out where needed.
    int linesBefore(const QTextBlock& block) const;
    void refuseEdit();

    const Document& m_file;
    // The bytes of each paragraph's text in the encoding they were counted
    // in, line breaks left out (they depend on the convention alone), and
    // their sum: a cache of the document's rule, which it follows.
    mutable std::vector<std::uint32_t> m_blockBytes;
    mutable std::size_t m_textBytes = 0;
    mutable textfile::Encoding m_countedIn = textfile::Encoding::Utf8;
    Alignment m_alignment = Alignment::Left;
    ScrollBars m_scrollBars = ScrollBars::Vertical;
};
